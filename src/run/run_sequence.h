#pragma once
// One run of the program: the set-up dialogue, then H2O over the grid, the
// run header and each reaction in turn.
#include <ostream>

#include "common/stop_run.h"
#include "run/run_context.h"

namespace tavirkon {

// Database, reaction-independent parameters, reactions, output files; sets
// ctx.univariant_mode and ctx.h2o_grid_needed. Stops the run when no
// database could be opened.
void session_dialogue(RunContext& ctx);

// The whole run, from the banner to " ... execution completed.". A fatal
// condition, wherever it arises, ends it through stop_run (RunStopped), which
// prints nothing: run_main writes the stop. Every write to the output files
// is checked; they are closed before the completed line.
void run_program(RunContext& ctx);

// A stop on the terminal: its message, then the line
// "Stop - Program terminated.", flushed.
void write_stop(std::ostream& terminal, const RunStopped& stop);

// After a stop: an output file that this run created and wrote nothing into
// is removed; a TAB file that holds part of a table gets the stop's message
// at its end (unless the stopping routine wrote it there itself).
void finish_stopped_run(RunContext& ctx, const RunStopped& stop);

// What follows the dialogue: H2O over the grid, the run header and each
// reaction, from " execution in progress ... " to " ... execution completed.".
void run_computation(RunContext& ctx);

// run_program, then the exit status: 0 for a completed run, 1 for a stop
// (written to the terminal, then the output files finished).
int run_main(RunContext& ctx);

}  // namespace tavirkon
