#pragma once
// Building the state grid and option switches at the console.
#include "run/run_context.h"

namespace tavirkon {

// The whole dialogue, ending with the offer to save a CON file. Sets
// univariant_mode; returns whether the grid itself needs H2O properties.
bool build_con_parameters(RunContext& ctx);

}  // namespace tavirkon
