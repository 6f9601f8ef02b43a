#pragma once
// The TAB file and the plot files: run header, reaction blocks, tables.
#include "run/run_context.h"

namespace tavirkon {

// Run header and summaries (TAB file and, when wanted, the plot files).
void run_header(RunContext& ctx);
// Title, stoichiometry and the 25 degC, 1 bar tables of reaction i (1-based).
void reaction_block(RunContext& ctx, int i);
// The table over the grid, or the univariant-curve search, for reaction i.
void property_tables(RunContext& ctx, int i);

}  // namespace tavirkon
