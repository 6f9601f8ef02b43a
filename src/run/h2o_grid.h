#pragma once
// H2O at the reference state (25 degC, 1 bar) and at every point of the state
// grid, computed once before any reaction and read by the reaction tables
// (the values are held in H2OGrid, output/table_context.h). State entries
// s = 1..4 (T, P, density, liquid density on the saturation curve) are
// state[s - 1].
#include <array>

#include "common/run_state.h"
#include "output/table_context.h"
#include "water/water_model.h"

namespace tavirkon {

struct RunContext;

// The H2O request of one grid walker, rewritten by every call as the
// dialogue's request is: its phase mode (0 one phase, 1 the saturation
// curve; a point the H2O code puts on the curve comes back as 1) and pair
// (which two variables are given), and the completed state, from which the
// next point starts.
struct H2ORequest {
  int phase_mode = 0;
  int pair = 0;
  std::array<double, 4> state{};  // T, P, density (the vapour's on the curve), the liquid's on the curve
  WaterModelResult result;
  bool out_of_range = false;
};

// Reference state always; then, unless in univariant mode, the grid. May
// change isat while it works and leaves it as on entry.
void precompute_h2o_grid(RunContext& ctx);
void precompute_h2o_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, bool univariant_mode,
                         WaterWorkspace& water, H2OGrid& h2o);

// The three grid walkers.
void h2o_over_odd_points(RunOptions& options, const StateGrid& grid, const RunFlags& flags, WaterWorkspace& water,
                         H2OGrid& h2o);
void h2o_over_uniform_grid(const RunOptions& options, const StateGrid& grid, const RunFlags& flags,
                           WaterWorkspace& water, H2OGrid& h2o);
void h2o_over_saturation_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, WaterWorkspace& water,
                              H2OGrid& h2o);

// Point (j, i), 1-based, from a completed request, with the current isat.
void store_grid_point(const RunOptions& options, const RunFlags& flags, int j, int i, const H2ORequest& request,
                      H2OGrid& h2o);
void copy_reference_h2o(const WaterModelResult& result, H2OGrid& h2o);

}  // namespace tavirkon
