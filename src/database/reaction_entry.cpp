// Placeholder until console reaction entry is in place.
#include "database/reaction_entry.h"

namespace tavirkon {

bool enter_reactions(RunContext& ctx) {
  ctx.console.line(" this option is not available yet");
  return false;
}

}  // namespace tavirkon
