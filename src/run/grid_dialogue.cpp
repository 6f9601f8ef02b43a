// Placeholder until the console grid dialogue is in place.
#include "run/grid_dialogue.h"

namespace tavirkon {

bool build_con_parameters(RunContext& ctx) {
  ctx.console.line(" this option is not available yet");
  return false;
}

}  // namespace tavirkon
