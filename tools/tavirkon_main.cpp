// The TAVIRKON console program: one run of the dialogue and the computation
// on standard input and output. Exit status 0 for a completed run, 1 for a
// run that stopped.
#include <iostream>
#include <memory>

#include "run/run_context.h"
#include "run/run_sequence.h"

int main() {
  // The run's records are large fixed-size arrays: keep them off the stack.
  auto ctx = std::make_unique<tavirkon::RunContext>(std::cin, std::cout);
  const int status = tavirkon::run_main(*ctx);
  std::cout.flush();
  return status;
}
