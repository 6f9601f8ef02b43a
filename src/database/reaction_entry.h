#pragma once
// Entering reactions at the console and saving them as a reaction file.
#include "run/run_context.h"

namespace tavirkon {

// The whole dialogue, including the offer to save; fills ctx.reactions
// (nreac, wet). Returns false when console entry is not available.
bool enter_reactions(RunContext& ctx);

}  // namespace tavirkon
