#pragma once
// The page's convention for the program's errors: the JavaScript class that
// each kind is thrown as (site/tavirkon.js defines them, each a TavirkonError
// carrying the message and the option at fault).
#include <string_view>

#include "common/error.h"

namespace tavirkon::web {

inline std::string_view javascript_error_type(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::unknown_species: return "UnknownSpeciesError";
    case ErrorKind::unbalanced_reaction: return "UnbalancedReactionError";
    case ErrorKind::refused:
    case ErrorKind::usage:
    case ErrorKind::file:
    case ErrorKind::stopped:
    case ErrorKind::cancelled:
    case ErrorKind::too_large:
    case ErrorKind::internal: return "TavirkonError";
  }
  return "TavirkonError";
}

}  // namespace tavirkon::web
