// The TAVIRKON console program: one run of the dialogue and the computation.
#include <iostream>

#include "common/stop_run.h"

int main() {
  try {
    std::cout << "\n Welcome to TAVIRKON\n\n";
  } catch (const tavirkon::RunStopped&) {
  }
  return 0;
}
