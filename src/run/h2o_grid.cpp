#include "run/h2o_grid.h"

#include "run/run_context.h"
#include "species/species_constants.h"
#include "water/water_workspace.h"

namespace tavirkon {

namespace {

// One call: the request's fields as the run options select them; then the
// completed state and the phase mode written back, a refused point keeping
// its state.
void call(const RunOptions& options, WaterWorkspace& water, H2ORequest& r) {
  WaterModelRequest q = dialogue_water_request(options.use_critical_region_eos, options.dielectric_option,
                                               water_request_kind(r.phase_mode, r.pair));
  q.T = r.state[0];
  q.P = r.state[1];
  q.rho = r.state[2];
  r.result = water_model_properties(water, q);
  r.out_of_range = r.result.out_of_range;
  if (r.result.saturated) r.phase_mode = 1;
  if (r.out_of_range) return;
  r.state[0] = r.result.T;
  r.state[1] = r.result.P;
  r.state[2] = r.result.saturated ? r.result.vapour.rho : r.result.liquid.rho;
  if (r.result.saturated) r.state[3] = r.result.liquid.rho;
}

}  // namespace

void precompute_h2o_grid(RunContext& ctx) {
  precompute_h2o_grid(ctx.options, ctx.grid, ctx.flags, ctx.univariant_mode, ctx.water, ctx.h2o);
}

void precompute_h2o_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, bool univariant_mode,
                         WaterWorkspace& water, H2OGrid& h2o) {
  h2o.born_reference = fixed_born_reference;

  H2ORequest ref;
  ref.phase_mode = 0;
  ref.pair = 2;
  ref.state[0] = Tr - kelvin_offset;
  ref.state[1] = Pr;
  call(options, water, ref);
  copy_reference_h2o(ref.result, h2o);

  if (univariant_mode) return;
  if (options.noninc > 0) {
    h2o_over_odd_points(options, grid, flags, water, h2o);
  } else if (options.isat == 0) {
    h2o_over_uniform_grid(options, grid, flags, water, h2o);
  } else {
    h2o_over_saturation_grid(options, grid, flags, water, h2o);
  }
}

void h2o_over_uniform_grid(const RunOptions& options, const StateGrid& grid, const RunFlags& flags,
                           WaterWorkspace& water, H2OGrid& h2o) {
  const GridLabels& labels = grid_labels(options.iopt, options.iplot);
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  H2ORequest r;
  for (int i = 1; i <= grid.isopleth_count; ++i) {
    const double iso = isopleth_value(grid, i);
    r.state[p] = iso;
    for (int j = 1; j <= grid.increment_count; ++j) {
      r.phase_mode = options.isat;
      r.pair = options.iopt;
      r.state[q] = increment_value(grid, j);
      call(options, water, r);
      h2o.h2o_state_error[j - 1][i - 1] = r.out_of_range;
      if (r.out_of_range) {
        r.state[p] = iso;
        continue;
      }
      // The H2O code reports a point inside the dome as a saturation point.
      h2o.two_phase_point[j - 1][i - 1] = r.phase_mode == 1;
      if (r.phase_mode == 1) {
        r.phase_mode = 0;
        r.state[p] = iso;
        continue;
      }
      store_grid_point(options, flags, j, i, r, h2o);
    }
  }
}

void h2o_over_odd_points(RunOptions& options, const StateGrid& grid, const RunFlags& flags, WaterWorkspace& water,
                         H2OGrid& h2o) {
  const GridLabels& labels = grid_labels(options.iopt, options.iplot);
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  // The request keeps its phase mode and pair from point to point.
  H2ORequest r;
  r.phase_mode = options.isat;
  r.pair = options.iopt;
  for (int j = 1; j <= options.noninc; ++j) {
    r.state[p] = grid.oddv1[j - 1];
    if (options.isat == 0) r.state[q] = grid.oddv2[j - 1];
    call(options, water, r);
    h2o.h2o_state_error[j - 1][0] = r.out_of_range;
    if (r.out_of_range) continue;
    const bool hit = options.iplot != 3 && r.phase_mode == 1 && !flags.eq36_grid;
    h2o.two_phase_point[j - 1][0] = hit;
    if (hit) {
      r.phase_mode = 0;
      continue;
    }
    if (flags.eq36_grid && r.phase_mode == 1) {
      // The EQ3/6 pairs have reached the saturation curve: from here on the
      // points lie on it at their temperatures.
      options.isat = 1;
      r.pair = 1;
    }
    store_grid_point(options, flags, j, 1, r, h2o);
  }
  if (flags.eq36_grid) options.isat = 0;
}

void h2o_over_saturation_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, WaterWorkspace& water,
                              H2OGrid& h2o) {
  const GridLabels& labels = grid_labels(options.iopt, 3);
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  flags.one_bar_below_boiling = options.iopt == 1 && grid.isomin <= one_bar_boiling_temperature;
  H2ORequest r;
  for (int i = 1; i <= grid.isopleth_count; ++i) {
    // A grid from 0 starts at the triple point. The run's isat stands for the
    // phase mode here: the request's own is still 0 before its first call.
    if (options.isat == 1 && i == 1 && grid.isomin == 0.0) {
      r.state[p] = options.iopt == 1 ? triple_point_celsius : triple_point_bar;
    } else {
      r.state[p] = isopleth_value(grid, i);
    }
    for (int j = 1; j <= grid.increment_count; ++j) {
      if (flags.one_bar_below_boiling && r.state[p] <= one_bar_boiling_temperature) {
        // Below the 1-bar boiling point the liquid at 1 bar stands for the curve.
        options.isat = 0;
        r.phase_mode = 0;
        r.pair = 2;
        r.state[1] = 1.0;
      } else {
        if (flags.one_bar_below_boiling) options.isat = 1;
        r.phase_mode = options.isat;
        r.pair = options.iopt;
        r.state[q] = increment_value(grid, j);
      }
      call(options, water, r);
      h2o.h2o_state_error[j - 1][i - 1] = r.out_of_range;
      if (r.out_of_range) {
        r.state[p] = isopleth_value(grid, i);
        continue;
      }
      store_grid_point(options, flags, j, i, r, h2o);
    }
  }
  options.isat = 1;
}

void store_grid_point(const RunOptions& options, const RunFlags& flags, int j, int i, const H2ORequest& request,
                      H2OGrid& h2o) {
  const int isat = options.isat;
  const std::array<double, 4>& state = request.state;
  H2OGridPoint& point = h2o.h2o_grid[j - 1][i - 1];
  if (isat == 1 && flags.eq36_grid) {
    point.dependent = state[3];
  } else if (isat == 1) {
    point.dependent = options.iopt == 1 ? state[1] : state[0];
  } else if (flags.one_bar_below_boiling) {
    point.dependent = state[1];
  } else {
    point.dependent = state[grid_labels(options.iopt, options.iplot).dependent_state - 1];
  }
  // On the saturation curve the liquid; in the one-phase region the one
  // phase, or the vapour where a point came back on the curve.
  const WaterPhase& used = isat == 1 ? request.result.liquid : request.result.vapour;
  point.props = h2o_from_phase_group(used.props, used.rho);
}

void copy_reference_h2o(const WaterModelResult& result, H2OGrid& h2o) {
  h2o.reference_h2o.D = result.liquid.rho;
  h2o.reference_h2o.props = h2o_from_phase_group(result.liquid.props, h2o.reference_h2o.D);
}

}  // namespace tavirkon
