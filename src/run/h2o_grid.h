#pragma once
// H2O at the reference state (25 degC, 1 bar) and at every point of the state
// grid, computed once before any reaction and read by the reaction tables
// (the values are held in H2OGrid, output/table_context.h). State entries
// s = 1..4 (T, P, density, liquid density on the saturation curve) are
// state[s - 1].
#include <array>

#include "common/run_state.h"
#include "output/table_context.h"

namespace tavirkon {

struct RunContext;

// The H2O request of one caller: degC, g cm-3, bar, cal mol-1, standard-state
// convention; phase mode, pair and the equation selectors set by the caller.
struct H2ORequest {
  std::array<int, 10> specs{2, 2, 2, 5, 1, 0, 0, 0, 0, 0};
  std::array<double, 4> state{};
  std::array<double, 46> props{};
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
void store_grid_point(const RunOptions& options, const RunFlags& flags, int j, int i, const std::array<double, 4>& state,
                      const std::array<double, 46>& props, H2OGrid& h2o);
void copy_reference_h2o(const std::array<double, 4>& state, const std::array<double, 46>& props, H2OGrid& h2o);

}  // namespace tavirkon
