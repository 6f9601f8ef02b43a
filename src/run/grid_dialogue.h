#pragma once
// Building the state grid and option switches at the console.
//
// Every answer is checked as it comes: a choice outside its menu, and a range
// that is ill-defined, holds too many points or (for saturation temperatures)
// reaches past the critical point, are refused and that question alone is
// asked again. Nothing here stops the run except the end of the answers.
#include "run/run_context.h"

namespace tavirkon {

// Highest saturation temperature (degC) a saturation range may reach.
inline constexpr double critical_temperature_limit = 373.917;

// The whole dialogue, ending with the offer to save a CON file. Sets
// univariant_mode; returns whether the grid itself needs H2O properties.
bool build_con_parameters(RunContext& ctx);

}  // namespace tavirkon
