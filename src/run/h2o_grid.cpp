/*
 * Computes H2O at the reference state and then, outside univariant mode, over the grid through one
 * of three walkers picked from noninc and isat. Each walker puts a state into an H2ORequest and
 * the H2O code answers in that same request. The call can rewrite the phase mode and the state,
 * which is why the walkers set entries again between points. A point in error gets only its error
 * flag, while an accepted one goes to store_grid_point, which picks the values to keep from the
 * current isat. Two walkers therefore change options.isat on the way and put it back at the end.
 */
#include "run/h2o_grid.h"

#include "run/run_context.h"
#include "species/species_constants.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon {

namespace {

H2ORequest new_request(const RunOptions& options) {
  H2ORequest r;
  r.specs[request_code::use_critical_region_eos] = options.use_critical_region_eos;
  r.specs[request_code::dielectric_option] = options.dielectric_option;
  return r;
}

void call(WaterWorkspace& water, H2ORequest& r) { water_properties(water, r.specs, r.state, r.props, r.out_of_range); }

int& phase_mode(H2ORequest& r) { return r.specs[request_code::isat]; }
int& pair(H2ORequest& r) { return r.specs[request_code::iopt]; }

}  // namespace

void precompute_h2o_grid(RunContext& ctx) {
  precompute_h2o_grid(ctx.options, ctx.grid, ctx.flags, ctx.univariant_mode, ctx.water, ctx.h2o);
}

void precompute_h2o_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, bool univariant_mode,
                         WaterWorkspace& water, H2OGrid& h2o) {
  h2o.born_reference = fixed_born_reference;

  H2ORequest ref = new_request(options);
  // The reference is one phase given by temperature and pressure, whatever isat and iopt the run
  // itself uses.
  phase_mode(ref) = 0;
  pair(ref) = 2;
  ref.state[state_index::T] = Tr - kelvin_offset;
  ref.state[state_index::P] = Pr;
  call(water, ref);
  copy_reference_h2o(ref.state, ref.props, h2o);

  if (univariant_mode) return;
  // noninc is tested first, so a list of odd points goes to its own walker even with isat 1; that
  // walker reads isat itself.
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
  // Labels count state entries from 1, so entry 1, temperature, is state[0].
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  H2ORequest r = new_request(options);
  for (int i = 1; i <= grid.isopleth_count; ++i) {
    const double iso = isopleth_value(grid, i);
    r.state[p] = iso;
    for (int j = 1; j <= grid.increment_count; ++j) {
      // Set again for each point, since the previous call may have turned the phase mode to 1.
      phase_mode(r) = options.isat;
      pair(r) = options.iopt;
      r.state[q] = increment_value(grid, j);
      call(water, r);
      h2o.h2o_state_error[j - 1][i - 1] = r.out_of_range;
      if (r.out_of_range) {
        r.state[p] = iso;
        continue;
      }
      // The H2O code reports a point inside the dome as a saturation point.
      h2o.two_phase_point[j - 1][i - 1] = phase_mode(r) == 1;
      // Such a point is flagged but not stored. The isopleth value is put back because the move
      // onto the curve may have changed it.
      if (phase_mode(r) == 1) {
        phase_mode(r) = 0;
        r.state[p] = iso;
        continue;
      }
      store_grid_point(options, flags, j, i, r.state, r.props, h2o);
    }
  }
}

void h2o_over_odd_points(RunOptions& options, const StateGrid& grid, const RunFlags& flags, WaterWorkspace& water,
                         H2OGrid& h2o) {
  const GridLabels& labels = grid_labels(options.iopt, options.iplot);
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  // The request keeps its phase mode and pair from point to point.
  H2ORequest r = new_request(options);
  phase_mode(r) = options.isat;
  pair(r) = options.iopt;
  for (int j = 1; j <= options.noninc; ++j) {
    r.state[p] = grid.oddv1[j - 1];
    // On the saturation curve one coordinate fixes the point, so the second list is not read.
    if (options.isat == 0) r.state[q] = grid.oddv2[j - 1];
    call(water, r);
    h2o.h2o_state_error[j - 1][0] = r.out_of_range;
    if (r.out_of_range) continue;
    const bool hit = options.iplot != 3 && phase_mode(r) == 1 && !flags.eq36_grid;
    h2o.two_phase_point[j - 1][0] = hit;
    if (hit) {
      // The request is reused, so without this reset the next pair would be asked for on the
      // curve.
      phase_mode(r) = 0;
      continue;
    }
    // If the fourth of eight pairs reaches the curve, it is already stored as a liquid point, and
    // the fifth to eighth take only their oddv1 value.
    if (flags.eq36_grid && phase_mode(r) == 1) {
      // The EQ3/6 pairs have reached the saturation curve: from here on the
      // points lie on it at their temperatures.
      options.isat = 1;
      pair(r) = 1;
    }
    store_grid_point(options, flags, j, 1, r.state, r.props, h2o);
  }
  if (flags.eq36_grid) options.isat = 0;
}

void h2o_over_saturation_grid(RunOptions& options, const StateGrid& grid, RunFlags& flags, WaterWorkspace& water,
                              H2OGrid& h2o) {
  const GridLabels& labels = grid_labels(options.iopt, 3);
  const int p = labels.isopleth_state - 1;
  const int q = labels.increment_state - 1;
  flags.one_bar_below_boiling = options.iopt == 1 && grid.isomin <= one_bar_boiling_temperature;
  H2ORequest r = new_request(options);
  for (int i = 1; i <= grid.isopleth_count; ++i) {
    // A grid from 0 starts at the triple point. The run's isat stands for the
    // phase mode here: the request's own is still 0 before its first call.
    if (options.isat == 1 && i == 1 && grid.isomin == 0.0) {
      r.state[p] = options.iopt == 1 ? triple_point_celsius : triple_point_bar;
    } else {
      r.state[p] = isopleth_value(grid, i);
    }
    for (int j = 1; j <= grid.increment_count; ++j) {
      // The choice is made point by point. At 50 degC the request is one phase at 1 bar with isat
      // 0; at 150 degC it is the curve with isat 1. store_grid_point reads isat, so it has to be
      // switched before the point is stored.
      if (flags.one_bar_below_boiling && r.state[p] <= one_bar_boiling_temperature) {
        // Below the 1-bar boiling point the liquid at 1 bar stands for the curve.
        options.isat = 0;
        phase_mode(r) = 0;
        pair(r) = 2;
        r.state[state_index::P] = 1.0;
      } else {
        if (flags.one_bar_below_boiling) options.isat = 1;
        phase_mode(r) = options.isat;
        pair(r) = options.iopt;
        r.state[q] = increment_value(grid, j);
      }
      call(water, r);
      h2o.h2o_state_error[j - 1][i - 1] = r.out_of_range;
      if (r.out_of_range) {
        r.state[p] = isopleth_value(grid, i);
        continue;
      }
      store_grid_point(options, flags, j, i, r.state, r.props, h2o);
    }
  }
  // The last point may have been below boiling and left isat at 0.
  options.isat = 1;
}

void store_grid_point(const RunOptions& options, const RunFlags& flags, int j, int i, const std::array<double, 4>& state,
                      const std::array<double, 46>& props, H2OGrid& h2o) {
  // isat doubles as an index: 0 takes the density in entry 3 and the first phase group, 1 the
  // liquid's.
  const int isat = options.isat;
  H2OGridPoint& point = h2o.h2o_grid[j - 1][i - 1];
  if (isat == 1 && flags.eq36_grid) {
    point.dependent = state[state_index::rho_2];
  } else if (isat == 1) {
    point.dependent = options.iopt == 1 ? state[state_index::P] : state[state_index::T];
  } else if (flags.one_bar_below_boiling) {
    // A saturation grid below boiling comes here with isat 0; its dependent value is the pressure,
    // as on the curve.
    point.dependent = state[state_index::P];
  } else {
    point.dependent = state[grid_labels(options.iopt, options.iplot).dependent_state - 1];
  }
  // On the saturation curve the liquid: density entry 4, phase group 2.
  point.props = h2o_from_property_set(props, isat, state[state_index::rho_1 + isat]);
}

void copy_reference_h2o(const std::array<double, 4>& state, const std::array<double, 46>& props, H2OGrid& h2o) {
  // The reference request was one phase, so the first density and group 0 are read without regard
  // to options.isat.
  h2o.reference_h2o.D = state[state_index::rho_1];
  h2o.reference_h2o.props = h2o_from_property_set(props, 0, h2o.reference_h2o.D);
}

}  // namespace tavirkon
