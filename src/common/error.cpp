#include "common/error.h"

namespace tavirkon {

std::string_view kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::refused: return "refused";
    case ErrorKind::usage: return "usage";
    case ErrorKind::unknown_species: return "unknown species";
    case ErrorKind::unbalanced_reaction: return "unbalanced reaction";
    case ErrorKind::file: return "file";
    case ErrorKind::stopped: return "stopped";
    case ErrorKind::cancelled: return "cancelled";
    case ErrorKind::too_large: return "too large";
    case ErrorKind::internal: return "internal";
  }
  return "internal";
}

}  // namespace tavirkon
