#pragma once
// H2O at the reference state (25 degC, 1 bar) and at every point of the state
// grid, computed once before any reaction and read by the reaction tables.
//
// Indexing: grid point (j, i), with j the increment (or nonincremental point)
// and i the isopleth, both 1-based, is h2o_grid[j - 1][i - 1], and likewise
// for the two flag arrays. State entries s = 1..4 (T, P, density, liquid
// density on the saturation curve) are state[s - 1].
#include <array>

#include "run/run_state.h"
#include "species/aqueous.h"
#include "species/reaction_properties.h"

namespace tavirkon {

struct RunContext;
struct WaterWorkspace;

struct ReferenceH2O {
  double D = 0;         // density, g cm-3
  H2OProperties props;  // V = 18.0152 / D and the eleven property-set values
};

struct H2OGridPoint {
  // What the H2O equation computed at the point: the density on a
  // temperature-pressure grid, the pressure on a temperature-density grid,
  // the saturation pressure or temperature on the saturation curve, 1 bar at
  // the 1-bar points of a saturation grid, the liquid density on the
  // saturation part of the EQ3/6 grid.
  double dependent = 0;
  H2OProperties props;  // of the phase used (the liquid on the saturation curve)
};

using GridFlags = std::array<std::array<bool, MAXISO>, MAXINC>;

struct H2OGrid {
  ReferenceH2O reference_h2o;
  BornReference born_reference;  // Z_PrTr, Y_PrTr; zero until the precomputation runs
  std::array<std::array<H2OGridPoint, MAXISO>, MAXINC> h2o_grid{};
  GridFlags h2o_state_error{};  // the H2O equation rejected the point
  GridFlags two_phase_point{};  // a one-phase request fell into the liquid-vapour dome
};

// 1-bar boiling temperature of H2O and the triple point.
inline constexpr double triple_point_temperature = 0.01;         // degC
inline constexpr double triple_point_pressure = 0.006117316772;  // bar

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
