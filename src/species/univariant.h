#pragma once
// The univariant-curve search: along each isobar (iplot 1) or isotherm
// (iplot 2) the temperature or pressure at which log K of a reaction takes a
// given value, by a golden-section search on |log K - Kfind| between the
// bounds of the run. H2O is evaluated afresh at every point visited.
// t in degC, P in bar, density in g cm-3.
#include <array>
#include <functional>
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
  std::ostream& terminal;
};

// Writes the row of a point found on isopleth m (1-based); the state holds
// t, P and the density of H2O there, and search.work the reaction's values.
using UnivariantRowWriter = std::function<void(int m, const std::array<double, 3>& state)>;

// Searches every isopleth of the run; writes the "not found" line for those
// where log K does not reach Kfind.
void univariant_table(UnivariantSearch& search, const UnivariantRowWriter& write_row);

// Golden-section search on the isopleth x for a value in (vmin, vmax) where
// |log K - Kfind| <= (|Kfind| + 1)/1.0e6. On success value and density (1.0
// when H2O is not needed) belong to the point found. Stops the run when H2O
// cannot be evaluated at a point visited.
bool foundK(UnivariantSearch& search, bool needs_h2o, double Kfind, double x, double vmin, double vmax, double& value,
            double& density);

// The fatal text of a state point (t, P, density) beyond the limits of the H2O
// equations, met by `routine` while it located a point of a table or search.
std::string beyond_h2o_limits_text(std::string_view routine, const std::array<double, 4>& state);

}  // namespace tavirkon
