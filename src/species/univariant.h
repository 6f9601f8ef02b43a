#pragma once
// The univariant-curve search: along each isobar (iplot 1) or isotherm
// (iplot 2) the temperature or pressure at which log K of a reaction takes a
// given value, by a golden-section search on |log K - Kfind| between the
// bounds of the run. H2O is evaluated afresh at every point visited.
// t in degC, P in bar, density in g cm-3.
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "database/reaction_record.h"
#include "database/species_records.h"
#include "common/run_state.h"
#include "species/aqueous.h"
#include "species/reaction_work.h"

namespace tavirkon {

struct WaterWorkspace;

// What one search reads and writes.
struct UnivariantSearch {
  const RunOptions& options;
  const StateGrid& grid;
  const ReactionRecord& reaction;
  const SpeciesRecords& species;
  const BornReference& born;
  WaterWorkspace& water;
  ReactionWork& work;  // holds the reaction at the point found
  std::ostream& tab;
};

// Writes the row of a point found on isopleth m (1-based); the state holds
// t, P and the density of H2O there, and search.work the reaction's values.
using UnivariantRowWriter = std::function<void(int m, const std::array<double, 3>& state)>;

// Searches every isopleth of the run; writes the "not found" line for those
// where log K does not reach Kfind.
void univariant_table(UnivariantSearch& search, const UnivariantRowWriter& write_row);

// The golden-section search on the misfit |log K - Kfind| between vmin and
// vmax (never evaluated themselves): `misfit(c)` evaluates the reaction at
// the searched value c and gives the misfit there, or nothing to end the
// search. Returns the first interior point whose misfit is within
// (|Kfind| + 1)/1.0e6, evaluated once more so that whatever `misfit` leaves
// behind belongs to it; nothing after 51 contractions without one, or when
// `misfit` gave nothing (`ended` is then set).
template <class Misfit>
std::optional<double> golden_section_logK(double Kfind, double vmin, double vmax, Misfit&& misfit, bool& ended) {
  constexpr int max_contractions = 50;  // the search gives up after 51
  ended = false;
  int steps = 0;
  double a = vmin;
  double b = vmax;
  const double g = (3.0 - std::sqrt(5.0)) / 2.0;
  const double d = (b - a) * g;
  double c1 = a + d;
  double c2 = b - d;
  const double tol = (std::fabs(Kfind) + 1.0) / 1.0e6;
  const auto at = [&](double c, double& f) {
    const std::optional<double> m = misfit(c);
    if (!m) ended = true;
    else f = *m;
    return !ended;
  };
  double f1 = 0, f2 = 0;
  if (!at(c1, f1) || !at(c2, f2)) return std::nullopt;
  for (;;) {
    if (f1 <= tol) return at(c1, f1) ? std::optional(c1) : std::nullopt;
    if (f2 <= tol) return at(c2, f2) ? std::optional(c2) : std::nullopt;
    if (steps > max_contractions) return std::nullopt;
    ++steps;
    if (f1 < f2) {
      b = c2;
      c2 = c1;
      f2 = f1;
      c1 = (b - a) * g + a;
      if (!at(c1, f1)) return std::nullopt;
    } else {
      a = c1;
      c1 = c2;
      f1 = f2;
      c2 = b - (b - a) * g;
      if (!at(c2, f2)) return std::nullopt;
    }
  }
}

// Golden-section search on the isopleth x for a value in (vmin, vmax) where
// |log K - Kfind| <= (|Kfind| + 1)/1.0e6. On success value and density (1.0
// when H2O is not needed) belong to the point found. Stops the run when H2O
// cannot be evaluated at a point visited.
bool foundK(UnivariantSearch& search, bool needs_h2o, double Kfind, double x, double vmin, double vmax, double& value,
            double& density);

// The fatal text of a state point (t, P, density) beyond the limits of the H2O
// equations, met by `routine` while it located a point of a table or search.
std::string beyond_h2o_limits_text(std::string_view routine, double t, double P, double D);

}  // namespace tavirkon
