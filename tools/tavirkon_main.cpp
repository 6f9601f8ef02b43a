// The TAVIRKON console program: one run of the dialogue and the computation
// on standard input and output. Every stop ends with exit status 0.
#include <iostream>
#include <memory>

#include "common/stop_run.h"
#include "run/run_context.h"
#include "run/run_sequence.h"

int main() {
  // The run's records are large fixed-size arrays: keep them off the stack.
  auto ctx = std::make_unique<tavirkon::RunContext>(std::cin, std::cout);
  try {
    tavirkon::run_program(*ctx);
  } catch (const tavirkon::RunStopped&) {
  }
  std::cout.flush();
  return 0;
}
