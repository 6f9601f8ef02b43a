#include "common/stop_run.h"

namespace tavirkon {

void stop_run(std::ostream& terminal) {
  terminal << "Stop - Program terminated.\n";
  terminal.flush();
  throw RunStopped{};
}

}  // namespace tavirkon
