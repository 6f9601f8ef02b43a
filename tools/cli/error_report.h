#pragma once
// The command line's convention for every kind of error: the message on
// standard error after "tavirkon: ", exit status 2 for a usage error (with the
// hint to --help) and 1 for every other kind (a refused input, file or
// computation, a stop, a fault of the program).
#include <ostream>
#include <string>

#include "common/error.h"
#include "common/stop_run.h"

namespace tavirkon::cli {

inline constexpr int refused = 1;
inline constexpr int usage_error = 2;

inline int report_error(const Error& e, std::ostream& err) {
  if (e.kind() == ErrorKind::usage) {
    err << "tavirkon: " << e.what() << "\nRun with --help for more information.\n";
    return usage_error;
  }
  // A stop's text is laid out for the terminal: on standard error, one line.
  err << "tavirkon: " << (e.kind() == ErrorKind::stopped ? one_line(e.what()) : std::string(e.what())) << '\n';
  return refused;
}

}  // namespace tavirkon::cli
