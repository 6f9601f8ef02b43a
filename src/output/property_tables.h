#pragma once
// The table of a reaction at elevated temperatures and pressures: the walk
// over the state grid or the nonincremental pairs with the H2O properties
// computed once for the run, and the phase transitions of minerals crossed
// between two rows of an isopleth.
//
// Grid point (j, m) is increment j of isopleth m, both 1-based; in the H2O
// grid it is h2o_grid[j - 1][m - 1].
#include "output/table_row.h"

namespace tavirkon {

struct TableContext;

void grid_table(TableContext& ctx, int ireac);
void pair_table(TableContext& ctx, int ireac);

// Compares the phase of every mineral at this row with the previous row
// (first: starts afresh) and locates each transition crossed on the way.
void track_phase_changes(TableContext& ctx, int ireac, int j, int m, bool first, const StateVector& state,
                         PhaseTracking& tracking);

// The state where the table path between rows j - 1 and j of isopleth m meets
// the transitions that mineral i (1-based) crossed; stops the run when H2O
// cannot be evaluated there.
void getsct(TableContext& ctx, int j, int m, int i, const StateVector& state, PhaseTracking& tracking);

// Temperature where the straight isochore segment through (t1, P1), (t2, P2)
// meets the transition line of Clapeyron slope s through (tc, P2).
double isochore_transition_temperature(double P1, double P2, double t1, double t2, double tc, double s);

}  // namespace tavirkon
