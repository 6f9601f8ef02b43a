#include "api/speciation_export.h"

#include <algorithm>
#include <cmath>

#include "api/api_error.h"
#include "api/parallel.h"
#include "api/phreeqc_writer.h"
#include "api/units.h"
#include "api/writers.h"

namespace tavirkon::api {
namespace {

constexpr double reference_T = 25.0;  // degC, of log_k and delta_h

// A species to export: its formation, or why it cannot be formed.
struct Planned {
  std::string name;
  bool basis = false;
  FormationReaction formation;
  // Empty when the formation was found; export_reactions tests it to skip the evaluation.
  std::string refusal;
};

// Puts the basis species first, whether or not the request names them, because the other reactions
// are written in them. The requested names follow in their own order, or the whole database in
// database order.
std::vector<Planned> plan(const Basis& basis, const ExportRequest& request) {
  const Database& db = basis.database();
  std::vector<Planned> out;
  for (const BasisSpecies& b : basis.species()) out.push_back({b.name, true, basis.formation(b.name), ""});
  const bool every = request.species.empty();
  const std::vector<std::string> names = every ? db.names() : request.species;
  for (const std::string& name : names) {
    if (basis.find(name) != nullptr) continue;
    // A name given twice in the request is exported once.
    if (std::any_of(out.begin(), out.end(), [&](const Planned& p) { return p.name == name; })) continue;
    Planned p{name, false, {}, ""};
    if (!every) db.species(name);  // a name not in the database is refused with close names
    try {
      p.formation = basis.formation(name);
    } catch (const Error& e) {
      // Only an export of the whole database turns the Error into a refusal; a caller who named
      // the species gets the Error itself.
      if (!every) throw;
      p.refusal = e.what();
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Same state requested: one list's point found in another.
bool same_state(const StatePoint& a, const StatePoint& b) {
  return a.kind == b.kind && a.T == b.T && a.P == b.P && a.rho == b.rho && a.phase == b.phase;
}

// The table's temperatures and the multiples of the fit step between the
// lowest and the highest, in order.
std::vector<double> fit_temperatures(const std::vector<StatePoint>& points) {
  std::vector<double> T;
  for (const StatePoint& p : points) T.push_back(p.T);
  std::sort(T.begin(), T.end());
  T.erase(std::unique(T.begin(), T.end()), T.end());
  const double lo = T.front(), hi = T.back();
  for (double k = std::floor(lo / fit_step_celsius) + 1; k * fit_step_celsius < hi; ++k) T.push_back(k * fit_step_celsius);
  std::sort(T.begin(), T.end());
  T.erase(std::unique(T.begin(), T.end()), T.end());
  return T;
}

// The states an export computes: each distinct point once, H2O at each
// computed once for every reaction.
struct ExportStates {
  std::vector<StatePoint> points;  // the table's, then the fit's, then the 25 degC reference
  std::vector<std::size_t> state;  // of each point, its index among the distinct states
  WaterStates water;
};

ExportStates export_states(std::vector<StatePoint> points, const WaterModel& model) {
  std::vector<StatePoint> distinct;
  std::vector<std::size_t> state;
  for (const StatePoint& p : points) {
    const auto same = std::find_if(distinct.begin(), distinct.end(), [&](const StatePoint& d) { return same_state(p, d); });
    state.push_back(static_cast<std::size_t>(same - distinct.begin()));
    if (same == distinct.end()) distinct.push_back(p);
  }
  return {std::move(points), std::move(state), WaterStates(distinct, model)};
}

// The points are points[0, table) of the table, then the fit's, then the
// 25 degC reference.
ExportedReaction evaluate(const Basis& basis, const Planned& p, const ExportStates& states,
                          std::span<const PointState> fit_water, std::size_t table, const ExportRequest& request) {
  const std::span<const StatePoint> points = states.points;
  const Database& db = basis.database();
  ExportedReaction r;
  r.species = p.name;
  r.basis = p.basis;
  r.formation = p.formation;
  if (const SpeciesEntry* s = db.find(p.name)) {
    r.kind = s->kind;
    r.formula = s->formula;
  } else {
    r.formula = p.name;  // H2O, e-
  }
  const std::size_t n = points.size() - 1;  // the last point is the 25 degC reference
  if (p.formation.identity()) {
    r.points.resize(table);
    for (std::size_t i = 0; i < table; ++i) {
      const bool P_given = points[i].kind == StateKind::temperature_pressure;
      r.points[i].state = {points[i].T, P_given ? points[i].P : no_number, no_number};
      r.points[i].logK = 0;
      r.points[i].dH = 0;
    }
    r.fit_logK.assign(n - table, 0.0);
    r.logK25 = 0;
    r.dH25 = 0;
    return r;
  }
  const Reaction reaction(db, p.formation.terms());
  const std::vector<ReactionPoint> at_states = compute_reaction(reaction, states.water);
  r.points.reserve(points.size());
  for (const std::size_t k : states.state) r.points.push_back(at_states[k]);
  r.logK25 = r.points.back().logK;
  r.dH25 = r.points.back().dH;
  for (std::size_t i = table; i < n; ++i) r.fit_logK.push_back(r.points[i].logK);
  r.points.resize(table);
  for (std::size_t i = 0; i < table; ++i)
    if (!std::isfinite(r.points[i].logK)) r.rejected.push_back({points[i].T, r.points[i].rejection});
  const std::span<const StatePoint> fit_points = points.subspan(table, n - table);
  const std::vector<double> fitted = request.fit_of == FitOf::phreeqc
                                         ? phreeqc_fit_logK(fit_points, fit_water, p.formation, r.fit_logK)
                                         : r.fit_logK;
  std::vector<double> T, logK;
  for (std::size_t i = 0; i < fit_points.size(); ++i)
    if (std::isfinite(fitted[i])) {
      T.push_back(fit_points[i].T + kelvin_offset);
      logK.push_back(fitted[i]);
    }
  if (T.size() < static_cast<std::size_t>(request.fit_terms))
    throw Error("log K at " + std::to_string(T.size()) + " of " + std::to_string(fit_points.size()) +
                " temperatures fitted, too few for a fit of " + std::to_string(request.fit_terms) + " terms (" +
                rejected_text(r.rejected) + ")");
  r.fit = fit_logk(T, logK, request.fit_terms, reference_anchor(fit_points, fitted));
  return r;
}

}  // namespace

std::string rejected_text(const std::vector<RejectedPoint>& rejected) {
  std::string text;
  for (const RejectedPoint& p : rejected)
    text += (text.empty() ? "" : "; ") + shortest_text(p.T) + " C " + std::string(rejection_text(p.reason));
  return text;
}

std::vector<std::string> export_description(const SpeciationExport& data) {
  std::vector<std::string> lines;
  lines.push_back("H2O: equation of state " + std::string(water_model_label(data.water)) + ", dielectric constant " +
                  std::string(model_name(data.water.dielectric)) + " (--water " +
                  std::string(model_name(data.water.equation)) + " --dielectric " +
                  std::string(model_name(data.water.dielectric)) +
                  (data.water.equation == WaterEquation::dew
                       ? " --dew-numerics " + std::string(model_name(data.water.dew_numerics))
                       : std::string()) +
                  ")");
  std::string T;
  for (const StatePoint& p : data.points) T += (T.empty() ? "" : ", ") + shortest_text(p.T);
  const bool isobar = std::all_of(data.points.begin(), data.points.end(), [&](const StatePoint& p) {
    return p.kind == StateKind::temperature_pressure && p.P == data.points.front().P;
  });
  lines.push_back("log K at T = " + T + " C, " +
                  (isobar ? "P = " + shortest_text(data.points.front().P) + " bar"
                          : std::string("P = the saturation pressure, or 1.01322 bar where that is greater")));
  lines.push_back(std::string(data.water.equation == WaterEquation::dew
                                  ? "no log_k or delta_h at 25 C and 1.01322 bar, outside the DEW H2O model; "
                                  : "log_k and delta_h at 25 C and 1.01322 bar; ") +
                  "analytic fit log K = A1 + A2 T + A3/T + A4 log10(T) + "
                  "A5/T^2 + A6 T^2 (T in K) by least squares over the temperatures above");
  lines.push_back("basis: " + data.basis_source);
  return lines;
}

std::vector<double> speciation_temperatures() { return {0.01, 25, 60, 100, 150, 200, 250, 300}; }

std::vector<StatePoint> speciation_points() { return saturation_or_one_atmosphere(speciation_temperatures()); }

std::vector<StatePoint> fit_points_of(const std::vector<StatePoint>& points) {
  if (points.empty()) return {};
  const bool saturation = std::all_of(points.begin(), points.end(), [](const StatePoint& p) {
    return same_state(p, saturation_or_one_atmosphere({p.T}).front());
  });
  if (saturation) return saturation_or_one_atmosphere(fit_temperatures(points));
  const bool isobar = std::all_of(points.begin(), points.end(), [&](const StatePoint& p) {
    return same_state(p, temperature_pressure_grid({p.T}, {points.front().P}).front());
  });
  if (isobar) return temperature_pressure_grid(fit_temperatures(points), {points.front().P});
  return points;
}

std::optional<FitAnchor> reference_anchor(std::span<const StatePoint> fit_points, std::span<const double> fit_logK) {
  for (std::size_t i = 0; i < fit_points.size(); ++i)
    if (fit_points[i].T == reference_T && std::isfinite(fit_logK[i])) return FitAnchor{reference_T + kelvin_offset, fit_logK[i]};
  return std::nullopt;
}

SpeciationExport export_reactions(const Basis& basis, const ExportRequest& request) {
  if (request.points.empty()) throw Error("an export needs at least one temperature");
  if (request.fit_terms != 5 && request.fit_terms != 6)
    throw Error("the log K fit has 5 or 6 terms, not " + std::to_string(request.fit_terms));
  const std::vector<Planned> planned = plan(basis, request);
  const std::vector<StatePoint> fit_points = fit_points_of(request.points);
  std::vector<StatePoint> points = request.points;
  points.insert(points.end(), fit_points.begin(), fit_points.end());
  StatePoint reference;
  reference.T = reference_T;
  reference.P = one_atmosphere_bar;
  points.push_back(reference);
  const ExportStates states = export_states(std::move(points), request.compute.water);
  std::vector<PointState> fit_water;
  for (std::size_t i = 0; i < fit_points.size(); ++i)
    fit_water.push_back(states.water.water(states.state[request.points.size() + i]).state);

  std::vector<ExportedReaction> done(planned.size());
  const std::vector<std::string> failed = evaluate_each(
      planned.size(), request.compute.threads, request.compute.cancel,
      [&](std::size_t i) { return !planned[i].refusal.empty(); },
      [&](std::size_t i) { done[i] = evaluate(basis, planned[i], states, fit_water, request.points.size(), request); });

  SpeciationExport out;
  out.water = request.compute.water;
  out.basis_source = basis.source();
  out.points = request.points;
  out.fit_points = fit_points;
  out.fit_water = std::move(fit_water);
  out.fit_of = request.fit_of;
  // A species formed from a basis species that is left out goes with it:
  // its reaction would name a species the database does not define.
  std::vector<std::string> missing_basis;
  for (std::size_t i = 0; i < planned.size(); ++i)
    if (planned[i].basis && !failed[i].empty()) missing_basis.push_back(planned[i].name);
  const auto missing_in = [&](const FormationReaction& f) -> std::string {
    for (const BasisTerm& t : f.basis)
      if (std::find(missing_basis.begin(), missing_basis.end(), t.name) != missing_basis.end()) return t.name;
    return "";
  };
  for (std::size_t i = 0; i < planned.size(); ++i) {
    if (!planned[i].refusal.empty()) {
      out.left_out.push_back({planned[i].name, planned[i].refusal});
    } else if (!failed[i].empty()) {
      out.left_out.push_back({planned[i].name, failed[i]});
    } else if (const std::string m = missing_in(planned[i].formation); !m.empty()) {
      out.left_out.push_back({planned[i].name, "formed from " + m + ", which is left out"});
    } else {
      out.reactions.push_back(std::move(done[i]));
    }
  }
  return out;
}

}  // namespace tavirkon::api
