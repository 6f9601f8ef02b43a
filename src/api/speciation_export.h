#pragma once
// The reactions of a speciation database: every species chosen, formed from
// a basis, with log K at a list of temperatures (along the saturation curve
// at 1.01322 bar or more, or an isobar), log K and dH at 25 degC, and the
// analytic fit of log K over the temperatures where the equations give it.
// Points the equations reject are left out of the fit and named; a species
// that cannot be formed or fitted is left out of the export with the reason.
#include <optional>
#include <string>
#include <vector>

#include "api/basis.h"
#include "api/compute.h"
#include "api/logk_fit.h"
#include "api/states.h"

namespace tavirkon::api {

// What to export; export_reactions throws Error for an empty list of
// points, a fit of other than 5 or 6 terms, and a named species the basis
// cannot form.
struct ExportRequest {
  std::vector<std::string> species;  // names of the database; empty: every species
  std::vector<StatePoint> points;    // the temperatures of the table
  int fit_terms = 5;                 // 5 or 6
  ComputeOptions compute;            // H2O model and threads
};

// The default temperatures of speciation databases, degC, along the
// saturation curve at 1.01322 bar or more.
std::vector<double> speciation_temperatures();
std::vector<StatePoint> speciation_points();

// A temperature of the table where the equations gave no log K.
struct RejectedPoint {
  double T = 0;  // degC as requested
  Rejection reason = Rejection::none;
};

// "900 C below 0.35 g/cm3 (density limit of the HKF equations for ions); ...".
std::string rejected_text(const std::vector<RejectedPoint>& rejected);

// One species formed from the basis: log K at each point (NaN where
// rejected, those points named in `rejected` and left out of the fit).
struct ExportedReaction {
  std::string species;
  SpeciesKind kind = SpeciesKind::aqueous;  // H2O and e- count as aqueous
  std::string formula;                      // as the database holds it
  FormationReaction formation;
  bool basis = false;               // a species of the basis (identity or defining reaction)
  std::vector<ReactionPoint> points;  // one per requested point, NaN where rejected
  double logK25 = no_number;        // at 25 degC and 1.01322 bar
  double dH25 = no_number;          // cal/mol, at 25 degC and 1.01322 bar
  LogKFit fit;                      // terms 0 for a basis identity
  std::vector<RejectedPoint> rejected;
};

// A species not exported, and why.
struct LeftOut {
  std::string species;
  std::string reason;
};

// An export as the writers take it: plain values, no references into the
// database or the basis.
struct SpeciationExport {
  WaterModel water;
  std::string basis_source;
  std::vector<StatePoint> points;
  std::vector<ExportedReaction> reactions;  // basis species first, then database order
  std::vector<LeftOut> left_out;
};

// What every exported file says of itself: the H2O model, the states, the
// fit and the basis, one line each.
std::vector<std::string> export_description(const SpeciationExport& data);

// Throws Error for a named species the basis cannot express or that is not
// in the database; with every species, such a species is left out instead.
SpeciationExport export_reactions(const Basis& basis, const ExportRequest& request);

}  // namespace tavirkon::api
