#pragma once
// One run of the program: the set-up dialogue, then H2O over the grid, the
// run header and each reaction in turn.
#include "run/run_context.h"

namespace tavirkon {

// Database, reaction-independent parameters, reactions, output files; sets
// ctx.univariant_mode and ctx.h2o_grid_needed. Stops the run when no
// database could be opened.
void session_dialogue(RunContext& ctx);

// The whole run, from the banner to " ... execution completed.". A fatal
// condition ends it through stop_run (RunStopped).
void run_program(RunContext& ctx);

}  // namespace tavirkon
