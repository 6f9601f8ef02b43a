#include "species/univariant.h"

#include <cmath>
#include <string>

#include "common/field_format.h"
#include "common/stop_run.h"
#include "species/reaction_properties.h"
#include "species/species_constants.h"
#include "water/water_model.h"

namespace tavirkon {
namespace {

constexpr std::array<char, 2> variable_letters{'P', 'T'};

// One isopleth's evaluations: the state of the search (t, P and the density
// of the last evaluation) and H2O there.
struct SearchPoint {
  UnivariantSearch& search;
  bool needs_h2o;
  std::size_t held;      // state entry of the isopleth variable
  std::size_t searched;  // state entry of the searched variable
  std::array<double, 3> state{};
  PhaseGroup h2o{};
  // While this is true, a failure in H2O also puts the message in the table file, and the flag is
  // handed on to stop_run.
  bool first = true;  // no evaluation made yet in this call
};

// |log K - Kfind| at searched value c of the isopleth x.
double misfit_at(SearchPoint& p, double x, double c, double Kfind) {
  UnivariantSearch& s = p.search;
  p.state[p.held] = x;
  p.state[p.searched] = c;
  if (p.needs_h2o) {
    // Every evaluation of the search is one-phase (T, P); at a point on the
    // boiling curve the H2O code answers on the saturation curve, and the
    // search takes its vapour.
    WaterModelRequest q = dialogue_water_request(s.options.use_critical_region_eos, s.options.dielectric_option,
                                                 WaterRequestKind::temperature_pressure);
    q.T = p.state[0];
    q.P = p.state[1];
    q.rho = p.state[2];
    const WaterModelResult r = water_model_properties(s.water, q);
    if (r.out_of_range) {
      const std::string text = beyond_h2o_limits_text("LOGICAL FUNCTION foundK", q.T, q.P, q.rho);
      if (p.first) s.tab << text;
      stop_run(text, p.first);
    }
    p.state = {r.T, r.P, r.vapour.rho};
    p.h2o = r.vapour.props;
  }
  p.first = false;
  const double rho = p.state[2];
  const H2OProperties h2o = h2o_from_phase_group(p.h2o, rho);
  reaction_properties(s.reaction, s.species, p.state[0], p.state[1], rho, h2o, s.born, s.options.g_function_option,
                      s.water, s.work);
  return std::fabs(s.work.reaction.logK - Kfind);
}

}  // namespace

std::string beyond_h2o_limits_text(std::string_view routine, double t, double P, double D) {
  return "\n State conditions fall beyond validity limits of\n"
         " the Haar et al. (1984) H2O equation of state:\n"
         " T < Tfusion@P; T > 2250 degC; or P > 30kb.\n"
         " TAVIRKON stopped in " +
         std::string(routine) + ":\n\n" + Line().a(" T = ").e(t, 12, 5).str() + '\n' +
         Line().a(" P = ").e(P, 12, 5).str() + '\n' + Line().a(" D = ").e(D, 12, 5).str() + "\n\n";
}

bool foundK(UnivariantSearch& search, bool needs_h2o, double Kfind, double x, double vmin, double vmax, double& value,
            double& density) {
  const GridLabels& labels = grid_labels(2, search.options.iplot);
  SearchPoint p{search, needs_h2o, static_cast<std::size_t>(labels.isopleth_state - 1),
                static_cast<std::size_t>(labels.increment_state - 1)};

  p.state[2] = 1.0;
  bool ended = false;
  const std::optional<double> c =
      golden_section_logK(Kfind, vmin, vmax, [&](double v) { return std::optional(misfit_at(p, x, v, Kfind)); }, ended);
  if (!c) return false;
  value = *c;
  density = p.state[2];
  return true;
}

void univariant_table(UnivariantSearch& search, const UnivariantRowWriter& write_row) {
  const RunOptions& options = search.options;
  const StateGrid& grid = search.grid;
  const bool needs_h2o = search.reaction.nw > 0 || search.reaction.na > 0;
  const GridLabels& labels = grid_labels(2, options.iplot);
  const auto held = static_cast<std::size_t>(labels.isopleth_state - 1);
  const auto searched = static_cast<std::size_t>(labels.increment_state - 1);

  for (int m = 1; m <= grid.isopleth_count; ++m) {
    const double x = isopleth_value(grid, m);
    double value = 0.0, density = 0.0;
    if (foundK(search, needs_h2o, grid.Kfind, x, grid.v2min, grid.v2max, value, density)) {
      std::array<double, 3> state{};
      state[held] = x;
      state[searched] = value;
      state[2] = density;
      write_row(m, state);
    } else {
      // For iplot 1 the indices are 0 and 1, so P is held and T searched; for iplot 2 the division
      // gives 2 / 2 - 1 = 0 and the letters swap.
      const char held_letter = variable_letters[static_cast<std::size_t>(options.iplot - 1)];
      const char searched_letter = variable_letters[static_cast<std::size_t>(2 / options.iplot - 1)];
      search.tab << Line()
                        .a(" LOG K = ")
                        .e(grid.Kfind, 12, 5)
                        .a(" not found at ")
                        .a(std::string_view(&held_letter, 1), 1)
                        .a(" = ")
                        .e(x, 12, 5)
                        .a("; ")
                        .e(grid.v2min, 12, 5)
                        .a(" <= ")
                        .a(std::string_view(&searched_letter, 1), 1)
                        .a(" <= ")
                        .e(grid.v2max, 12, 5)
                        .str()
                 << '\n';
    }
  }
}

}  // namespace tavirkon
