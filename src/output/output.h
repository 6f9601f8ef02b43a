#pragma once
// The TAB file and the plot files: run header, reaction blocks, tables.
#include "output/table_context.h"

namespace tavirkon {

// Run header and summaries (TAB file and, when wanted, the plot files).
void run_header(TableContext& ctx);
// Title, stoichiometry and the 25 degC, 1 bar tables of reaction i (1-based).
void reaction_block(TableContext& ctx, int i);
// The table over the grid, or the univariant-curve search, for reaction i.
void property_tables(TableContext& ctx, int i);

}  // namespace tavirkon
