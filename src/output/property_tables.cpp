#include "output/property_tables.h"

#include <cstdlib>

#include "common/field_format.h"
#include "common/stop_run.h"
#include "output/output.h"
#include "output/table_context.h"
#include "species/reaction_properties.h"
#include "species/species_constants.h"
#include "species/univariant.h"
#include "water/water_model.h"

namespace tavirkon {
namespace {

// Ferrosilite's transition is placed on the saturation curve at this
// temperature (degC) whatever the pressure-shifted value says.
constexpr double ferrosilite_saturation_transition = 139.8888149;

const Name20 ferrosilite{"FERROSILITE"};

const ReactionRecord& reaction_of(const TableContext& ctx, int ireac) {
  return ctx.reactions.reaction[static_cast<std::size_t>(ireac - 1)];
}

const H2OGridPoint& grid_point(const TableContext& ctx, int j, int m) {
  return ctx.h2o.h2o_grid[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(m - 1)];
}

// Both output flags are overwritten on every call, so the caller can pass them on to table_row
// even when the result is false. A true result means the reaction is not evaluated at this point.
bool flagged(const TableContext& ctx, int j, int m, bool& in_dome, bool& beyond_eos) {
  in_dome = ctx.h2o.two_phase_point[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(m - 1)];
  beyond_eos = ctx.h2o.h2o_state_error[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(m - 1)];
  return in_dome || beyond_eos;
}

// Fills the increment and dependent columns of a row from grid point (j, m):
// on the saturation curve the computed pressure or temperature and the
// liquid density, elsewhere the increment value and the computed variable.
void fill_from_grid(const TableContext& ctx, const TableColumns& columns, int j, int m, double increment,
                    StateVector& state) {
  const H2OGridPoint& point = grid_point(ctx, j, m);
  // Off the saturation curve, increment and dependent are separate columns. On it the isopleth
  // value fixes the state, so the increment argument is ignored and the computed variable goes
  // into the increment column.
  if (ctx.options.isat == 0) {
    state[static_cast<std::size_t>(columns.increment)] = increment;
    state[static_cast<std::size_t>(columns.dependent)] = point.dependent;
  } else {
    state[static_cast<std::size_t>(columns.increment)] = point.dependent;
    // Density sits at index 2 of the state whatever the column order, and is molar mass over molar
    // volume: a volume of twice the molar mass gives 0.5.
    state[2] = h2o_molar_mass / point.props.V;
  }
}

void evaluate_reaction(TableContext& ctx, const ReactionRecord& reaction, const StateVector& state,
                       const H2OProperties& h2o) {
  reaction_properties(reaction, ctx.species, state[0], state[1], state[2], h2o, ctx.h2o.born_reference,
                      ctx.options.g_function_option, ctx.water, ctx.work);
}


}  // namespace

// Writes both lines as P = intercept + slope * T and equates them. With (100, 1000), (200, 2000),
// tc = 180 and s = 20: a = -1600, b = 10, c = 0, giving T = 160, where both lines stand at 1600.
// It needs t1 and t2 to differ and the segment's slope b to differ from s, since both differences
// are divisors.
double isochore_transition_temperature(double P1, double P2, double t1, double t2, double tc, double s) {
  const double a = P2 - s * tc;
  const double b = (P2 - P1) / (t2 - t1);
  const double c = P2 - t2 * b;
  return (a - c) / (b - s);
}

void getsct(TableContext& ctx, int j, int m, int i, const StateVector& state, PhaseTracking& tracking) {
  const RunOptions& options = ctx.options;
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  const auto mi = static_cast<std::size_t>(i - 1);
  const MineralRecord& mineral = ctx.species.minerals[mi];
  const MineralPhase& phase = ctx.work.mineral_phase[mi];
  const double isopleth = state[static_cast<std::size_t>(columns.isopleth)];

  for (int c = tracking.crossings[mi]; c >= 1; --c) {
    const auto ci = static_cast<std::size_t>(c - 1);
    const auto k = static_cast<std::size_t>(tracking.transition_number[mi][ci] - 1);
    const double TtrP_celsius = phase.TtrP[k] - kelvin_offset;

    // A request of its own, filled afresh: the H2O code rewrites the phase
    // mode of a point it puts on the saturation curve.
    std::array<double, 3> at{state[0], state[1], state[2]};
    int pair = options.iopt;
    if (options.isat == 1) {
      at[0] = mineral.name == ferrosilite ? ferrosilite_saturation_transition : TtrP_celsius;
      if (pair == 2) pair = 1;
    } else if (options.iplot == 2) {
      // The isotherm meets transition k where its own Clapeyron line passes.
      at[0] = isopleth;
      at[1] = (at[0] + kelvin_offset - mineral.Ttr[k]) * mineral.dPdTtr[k] + Pr;
      if (pair == 1) pair = 2;
    } else if (options.iopt == 2) {
      at[0] = TtrP_celsius;
      at[1] = isopleth;
    } else {
      at[2] = isopleth;
      // The slope of the transition being located: with several crossings in
      // one increment each has its own Clapeyron line.
      if (mineral.dPdTtr[k] == 0.0) {
        at[0] = TtrP_celsius;
      } else {
        const StateGrid& grid = ctx.grid;
        at[0] = isochore_transition_temperature(grid_point(ctx, j - 1, m).dependent, grid_point(ctx, j, m).dependent,
                                                increment_value(grid, j - 1), increment_value(grid, j), TtrP_celsius,
                                                mineral.dPdTtr[k]);
      }
    }

    WaterModelRequest request = dialogue_water_request(options.use_critical_region_eos, options.dielectric_option,
                                                       water_request_kind(options.isat, pair));
    request.T = at[0];
    request.P = at[1];
    request.rho = at[2];
    const WaterModelResult h2o = water_model_properties(ctx.water, request);
    if (h2o.out_of_range) {
      const std::string text = beyond_h2o_limits_text("SUBROUTINE getsct", at[0], at[1], at[2]);
      ctx.tab_file.stream << text;
      stop_run(text, true);
    }
    // On the saturation curve the liquid.
    tracking.transition_state[mi][ci] = {h2o.T, h2o.P, h2o.liquid.rho};
  }
}

void track_phase_changes(TableContext& ctx, int ireac, int j, int m, bool first, const StateVector& state,
                         PhaseTracking& tracking) {
  const ReactionRecord& reaction = reaction_of(ctx, ireac);
  tracking.phase_change = false;
  for (int i = 1; i <= reaction.nm; ++i) {
    const auto mi = static_cast<std::size_t>(i - 1);
    const int r = ctx.work.mineral_phase[mi].region;
    const int p = tracking.previous_region[mi];
    // A fresh start only records the region; an unchanged region only clears the crossings.
    // Neither sets phase_change.
    if (first || r == p) {
      if (first) tracking.previous_region[mi] = r;
      tracking.crossings[mi] = 0;
      continue;
    }
    tracking.phase_change = true;
    // Going from region 1 to 3 gives two crossings, numbered 2 and 1 for c = 1 and 2; going from 3
    // to 1 gives 1 and 2. In both cases c = 2 is the one met first.
    tracking.crossings[mi] = std::abs(r - p);
    // Crossing c names the transition actually met, numbered so that the
    // highest c is the first one met along the path.
    for (int c = 1; c <= tracking.crossings[mi]; ++c)
      tracking.transition_number[mi][static_cast<std::size_t>(c - 1)] = r > p ? r - c : r + c - 1;
    tracking.previous_region[mi] = r;
    getsct(ctx, j, m, i, state, tracking);
  }
}

// One PhaseTracking serves the whole table. Off saturation it restarts with each isopleth; on
// saturation consecutive isopleths are consecutive rows, so it carries over from one to the next.
void grid_table(TableContext& ctx, int ireac) {
  const RunOptions& options = ctx.options;
  const StateGrid& grid = ctx.grid;
  const ReactionRecord& reaction = reaction_of(ctx, ireac);
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  const bool saturation = options.isat == 1;
  PhaseTracking tracking;
  StateVector state{};

  for (int m = 1; m <= grid.isopleth_count; ++m) {
    double& isopleth = state[static_cast<std::size_t>(columns.isopleth)];
    // A saturation table asked to start at zero starts at the triple point instead, in degrees or
    // bar according to the variable being stepped.
    if (saturation && m == 1 && grid.isomin == 0.0)
      isopleth = options.iopt == 1 ? triple_point_celsius : triple_point_bar;
    else
      isopleth = isopleth_value(grid, m);

    for (int j = 1; j <= grid.increment_count; ++j) {
      bool in_dome = false, beyond_eos = false;
      const bool skip = flagged(ctx, j, m, in_dome, beyond_eos);
      fill_from_grid(ctx, columns, j, m, increment_value(grid, j), state);
      if (!skip) evaluate_reaction(ctx, reaction, state, grid_point(ctx, j, m).props);

      if (reaction.has_phase_transitions) {
        // Tracking starts afresh at the first row and after a row without
        // reaction values. A saturation isopleth has a single increment, so
        // there is no preceding increment to look at.
        bool before_dome = false, before_eos = false;
        // The j > 1 test must come before flagged, which would otherwise index the row before the
        // first.
        const bool first = (j == 1 && !saturation) || (m == 1 && saturation) ||
                           (j > 1 && flagged(ctx, j - 1, m, before_dome, before_eos));
        track_phase_changes(ctx, ireac, j, m, first, state, tracking);
      } else {
        tracking.phase_change = false;
      }
      // Skipped points still get a row, with the flags telling table_row why there are no reaction
      // values.
      table_row(ctx, ireac, saturation ? m : j, state, tracking, in_dome, beyond_eos);
    }
  }
}

// The pairs occupy the first isopleth of the H2O grid, so pair k is grid point (k, 1).
// Neighbouring pairs need not lie on a common path, so no transitions are tracked between them.
void pair_table(TableContext& ctx, int ireac) {
  const RunOptions& options = ctx.options;
  const StateGrid& grid = ctx.grid;
  const ReactionRecord& reaction = reaction_of(ctx, ireac);
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  const PhaseTracking no_transitions;
  StateVector state{};

  for (int k = 1; k <= options.noninc; ++k) {
    state[static_cast<std::size_t>(columns.isopleth)] = grid.oddv1[static_cast<std::size_t>(k - 1)];
    bool in_dome = false, beyond_eos = false;
    const bool skip = flagged(ctx, k, 1, in_dome, beyond_eos);
    fill_from_grid(ctx, columns, k, 1, grid.oddv2[static_cast<std::size_t>(k - 1)], state);
    if (!skip) evaluate_reaction(ctx, reaction, state, grid_point(ctx, k, 1).props);
    table_row(ctx, ireac, k, state, no_transitions, in_dome, beyond_eos);
  }
}

void property_tables(TableContext& ctx, int ireac) {
  if (ctx.options.univar == 1) {
    const ReactionRecord& reaction = reaction_of(ctx, ireac);
    const PhaseTracking no_transitions;
    UnivariantSearch search{ctx.options, ctx.grid, reaction, ctx.species, ctx.h2o.born_reference,
                            ctx.water, ctx.work, ctx.tab_file.stream};
    univariant_table(search, [&](int m, const StateVector& state) {
      table_row(ctx, ireac, m, state, no_transitions, false, false);
    });
  } else if (ctx.options.noninc == 0) {
    grid_table(ctx, ireac);
  } else {
    pair_table(ctx, ireac);
  }
}

}  // namespace tavirkon
