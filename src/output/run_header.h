#pragma once
// Head of the TAB file and of the six plot files: the files of the run, its
// option switches and a summary of its state conditions.
#include <ostream>

#include "common/run_state.h"

namespace tavirkon {

struct TableContext;

// The summary of option switches and state conditions.
void write_run_summary(std::ostream& out, const RunOptions& options, const StateGrid& grid);

void run_summary_tab(TableContext& ctx);
void run_summary_plot(TableContext& ctx, int u);  // u = 1 ... 6

}  // namespace tavirkon
