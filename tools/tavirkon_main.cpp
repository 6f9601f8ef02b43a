// The TAVIRKON program. Without arguments: one run of the console dialogue
// and the computation on standard input and output, exit status 0 for a
// completed run and 1 for a run that stopped. With arguments: the command
// line (tavirkon --help).
#include <iostream>
#include <memory>

#include "last_resort.h"
#include "run/run_context.h"
#include "run/run_sequence.h"

#ifdef TAVIRKON_HAVE_CLI11
#include "cli/command_line.h"
#endif

namespace {

int run(int argc, char** argv) {
  if (argc > 1) {
#ifdef TAVIRKON_HAVE_CLI11
    return tavirkon::cli::run_command_line(argc, argv);
#else
    (void)argv;
    std::cerr << "tavirkon: this build has no command line (CLI11 was not found when it was built); run tavirkon "
                 "without arguments for the dialogue\n";
    return 2;
#endif
  }
  // The run's records are large fixed-size arrays: keep them off the stack.
  auto ctx = std::make_unique<tavirkon::RunContext>(std::cin, std::cout);
  const int status = tavirkon::run_main(*ctx);
  std::cout.flush();
  return status;
}

}  // namespace

// Whatever escapes ends with a message and exit status 1.
int main(int argc, char** argv) { return tavirkon::run_or_report("tavirkon", [&] { return run(argc, argv); }); }
