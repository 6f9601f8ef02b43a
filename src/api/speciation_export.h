#pragma once
// The reactions of a speciation database: every species chosen, formed from
// a basis, with log K at a list of temperatures (along the saturation curve
// at 1.01322 bar or more, or an isobar), log K and dH at 25 degC, and the
// analytic fit of log K over the temperatures where the equations give it.
// The fit takes log K every 5 degC between the table's temperatures as well
// (on the same saturation curve or isobar), so that it holds between them as
// closely as at them, and passes through 25 degC exactly where that lies in
// its range. Points the equations reject are left out of the fit; those of
// the table are named. A species
// that cannot be formed or fitted is left out of the export with the reason.
#include <optional>
#include <string>
#include <vector>

#include "api/basis.h"
#include "api/compute.h"
#include "api/logk_fit.h"
#include "api/states.h"

namespace tavirkon::api {

// What the export's fit follows: log K (a table of log K), or log K plus
// PHREEQC's volume term of the reaction's H2O at each fit point, which
// PHREEQC takes off again where it evaluates the fit (the fit a PHREEQC file
// writes).
enum class FitOf { logK, phreeqc };

// What to export; export_reactions throws Error for an empty list of
// points, a fit of other than 5 or 6 terms, and a named species the basis
// cannot form.
struct ExportRequest {
  std::vector<std::string> species;  // names of the database; empty: every species
  std::vector<StatePoint> points;    // the temperatures of the table
  int fit_terms = 6;                 // 5 or 6
  FitOf fit_of = FitOf::logK;
  ComputeOptions compute;            // H2O model and threads
};

// The default temperatures of speciation databases, degC, along the
// saturation curve at 1.01322 bar or more.
std::vector<double> speciation_temperatures();
std::vector<StatePoint> speciation_points();

// The states the log K fit is made on: the table's points and every 5 degC
// between them, on the saturation curve at 1.01322 bar or more or on the
// isobar the table is on; the table's points alone when they are on neither.
inline constexpr double fit_step_celsius = 5;
std::vector<StatePoint> fit_points_of(const std::vector<StatePoint>& points);

// log K of the fit at 25 degC: the anchor of the fit where 25 degC lies on
// the fit's points and log K is known there.
std::optional<FitAnchor> reference_anchor(std::span<const StatePoint> fit_points, std::span<const double> fit_logK);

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
  std::vector<double> fit_logK;       // at the export's fit_points, NaN where rejected
  double logK25 = no_number;        // at 25 degC and 1.01322 bar
  double dH25 = no_number;          // cal/mol, at 25 degC and 1.01322 bar
  LogKFit fit;                      // of what fit_of says; terms 0 for a basis identity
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
  std::vector<StatePoint> fit_points;  // the table's temperatures and every 5 degC between them
  std::vector<PointState> fit_water;   // H2O (P, rho) at each fit point, NaN where rejected
  FitOf fit_of = FitOf::logK;          // what the reactions' fits follow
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
