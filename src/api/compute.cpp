#include "api/compute.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "api/api_error.h"
#include "api/parallel.h"
#include "species/aqueous.h"
#include "species/species_constants.h"
#include "water/water_workspace.h"

namespace tavirkon::api {
namespace {

// The working records of one thread.
struct Worker {
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  SteamRequest steam;
  std::vector<SpeciesProperties> minerals, gases, aqueous;
  std::vector<MineralPhase> phases;

  explicit Worker(const Reaction* r = nullptr) {
    if (r == nullptr) return;
    minerals.resize(r->mineral_count());
    phases.resize(r->mineral_count());
    gases.resize(r->gas_count());
    aqueous.resize(r->aqueous_count());
  }
  SpeciesResultsSpans results() { return {minerals, gases, aqueous, phases}; }
};

WaterRequestKind request_kind(StateKind kind) {
  switch (kind) {
    case StateKind::temperature_pressure: return WaterRequestKind::temperature_pressure;
    case StateKind::temperature_density: return WaterRequestKind::temperature_density;
    case StateKind::saturation_by_temperature: return WaterRequestKind::saturation_by_temperature;
    case StateKind::saturation_by_pressure: break;
  }
  return WaterRequestKind::saturation_by_pressure;
}

bool on_saturation_curve(StateKind kind) {
  return kind == StateKind::saturation_by_temperature || kind == StateKind::saturation_by_pressure;
}

// H2O at a point: the completed state and the properties of the phase used
// (the liquid on the saturation curve unless the vapour is asked for).
struct H2OAtPoint {
  Rejection rejection = Rejection::none;
  PointState state;
  bool in_critical_region = false;
  PhaseGroup phase{};
  H2OProperties h2o;
};

H2OAtPoint h2o_at(const StatePoint& s, const WaterModel& model, WaterWorkspace& ws) {
  H2OAtPoint out;
  out.state.T = s.kind == StateKind::saturation_by_pressure ? no_number : s.T;
  out.state.P = s.kind == StateKind::temperature_pressure || s.kind == StateKind::saturation_by_pressure ? s.P
                                                                                                        : no_number;
  if (s.kind == StateKind::temperature_density) out.state.rho = s.rho;
  WaterModelRequest request;
  request.equation = model.equation;
  request.dielectric = model.dielectric;
  request.kind = request_kind(s.kind);
  request.T = s.T;
  request.P = s.P;
  request.rho = s.rho;
  const WaterModelResult r = water_model_properties(ws, request);
  if (r.out_of_range) {
    out.rejection = Rejection::h2o_out_of_range;
    return out;
  }
  // The variables given stay as given (the H2O code returns them through its
  // units, which can move the last digit); the others are what it computed.
  out.state.T = s.kind == StateKind::saturation_by_pressure ? r.T : s.T;
  out.state.P = s.kind == StateKind::temperature_pressure || s.kind == StateKind::saturation_by_pressure ? s.P : r.P;
  if (r.saturated && !on_saturation_curve(s.kind)) {
    out.rejection = Rejection::two_phase_point;
    return out;
  }
  const std::size_t k = on_saturation_curve(s.kind) && s.phase == Phase::liquid ? 1 : 0;
  out.state.rho = r.rho[k];
  out.in_critical_region = r.in_critical_region;
  out.phase = r.phase[k];
  out.h2o = h2o_from_phase_group(r.phase[k], r.rho[k]);
  return out;
}

}  // namespace

BornReference born_reference(const WaterModel& model) {
  if (model.equation == WaterEquation::hgk && model.dielectric == DielectricEquation::johnson_norton)
    return fixed_born_reference;
  auto ws = std::make_unique<WaterWorkspace>();
  StatePoint reference;
  reference.T = 25.0;
  reference.P = 1.0;
  const H2OAtPoint a = h2o_at(reference, model, *ws);
  return {a.phase[slot::born_z], a.phase[slot::born_y]};
}

namespace {

ReactionPoint reaction_point(const Reaction& reaction, const StatePoint& s, const WaterModel& model,
                             const BornReference& born, Worker& w) {
  ReactionPoint p;
  H2OProperties h2o;
  double t = s.T, P = s.P, rho = 0;
  if (reaction.needs_h2o() || s.kind != StateKind::temperature_pressure) {
    const H2OAtPoint a = h2o_at(s, model, *w.water);
    p.state = a.state;
    if (a.rejection != Rejection::none) {
      p.rejection = a.rejection;
      return p;
    }
    h2o = a.h2o;
    t = a.state.T;
    P = a.state.P;
    rho = a.state.rho;
  } else {
    p.state.T = s.T;
    p.state.P = s.P;
  }
  const ReactionTermsView terms = reaction.terms_view();
  const SpeciesRecordsView records = reaction.records_view();
  const SpeciesResultsSpans results = w.results();
  const ReactionProperties r = reaction_properties(terms, records, results, P, t, rho, h2o, born,
                                                   shock_g_function_option, *w.water, w.steam);
  p.flags = reaction_limits(terms, records, results.view(), t, P, rho);
  if (p.flags.aqueous_out_of_range) {
    p.rejection = Rejection::aqueous_out_of_range;
    return p;
  }
  p.logK = r.logK;
  p.dG = r.dG;
  if (p.flags.dG_only) return p;
  p.dH = r.dH;
  p.dS = r.dS;
  p.dV = r.dV;
  if (!p.flags.near_transition) p.dCp = r.dCp;
  return p;
}

std::string lower(std::string_view text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string_view model_name(WaterEquation e) { return e == WaterEquation::iapws95 ? "iapws95" : "hgk"; }
std::string_view model_name(DielectricEquation d) {
  return d == DielectricEquation::iapws97 ? "iapws97" : "johnson-norton";
}

WaterEquation parse_water_equation(std::string_view text) {
  const std::string s = lower(text);
  if (s == "hgk") return WaterEquation::hgk;
  if (s == "iapws95" || s == "iapws-95") return WaterEquation::iapws95;
  throw Error("unknown H2O equation \"" + std::string(text) + "\" (hgk or iapws95)");
}

DielectricEquation parse_dielectric_equation(std::string_view text) {
  const std::string s = lower(text);
  if (s == "johnson-norton" || s == "jn") return DielectricEquation::johnson_norton;
  if (s == "iapws97" || s == "iapws-97" || s == "r8-97") return DielectricEquation::iapws97;
  throw Error("unknown dielectric equation \"" + std::string(text) + "\" (johnson-norton or iapws97)");
}

std::string_view rejection_text(Rejection r) {
  switch (r) {
    case Rejection::none: return "";
    case Rejection::h2o_out_of_range: return "beyond the limits of the H2O equations";
    case Rejection::two_phase_point: return "on the liquid-vapour saturation curve or inside its dome";
    case Rejection::aqueous_out_of_range: break;
  }
  return "beyond the range of the aqueous species equations";
}

void compute_reaction(const Reaction& reaction, std::span<const StatePoint> points, const ComputeOptions& options,
                      const ReactionSink& sink) {
  const BornReference born = born_reference(options.water);
  const unsigned workers = worker_count(options.threads, points.size());
  std::vector<Worker> work;
  work.reserve(workers);
  for (unsigned k = 0; k < workers; ++k) {
    work.emplace_back(&reaction);
    work.back().steam.equation = options.water.equation;
  }
  std::vector<std::vector<ReactionPoint>> chunks(workers);
  parallel_chunks(
      points.size(), workers,
      [&](unsigned worker, std::size_t begin, std::size_t end) {
        std::vector<ReactionPoint>& chunk = chunks[worker];
        chunk.resize(end - begin);
        for (std::size_t i = begin; i < end; ++i)
          chunk[i - begin] = reaction_point(reaction, points[i], options.water, born, work[worker]);
        sink(begin, chunk);
      },
      options.progress);
}

std::vector<ReactionPoint> compute_reaction(const Reaction& reaction, std::span<const StatePoint> points,
                                            const ComputeOptions& options) {
  std::vector<ReactionPoint> out(points.size());
  compute_reaction(reaction, points, options, [&](std::size_t first, std::span<const ReactionPoint> chunk) {
    std::copy(chunk.begin(), chunk.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
  });
  return out;
}

std::vector<SpeciesPoint> compute_species(const Database& db, std::string_view name,
                                          std::span<const StatePoint> points, const ComputeOptions& options) {
  // One species is the reaction of one mole of it: its sums are its own values.
  const Reaction reaction(db, {{std::string(name), 1.0}}, BalanceCheck::skip);
  const std::vector<ReactionPoint> r = compute_reaction(reaction, points, options);
  std::vector<SpeciesPoint> out(r.size());
  for (std::size_t i = 0; i < r.size(); ++i) {
    out[i].state = r[i].state;
    out[i].rejection = r[i].rejection;
    out[i].flags = r[i].flags;
    out[i].G = r[i].dG;
    out[i].H = r[i].dH;
    out[i].S = r[i].dS;
    out[i].Cp = r[i].dCp;
    out[i].V = r[i].dV;
  }
  return out;
}

std::vector<WaterPoint> compute_water(std::span<const StatePoint> points, const ComputeOptions& options) {
  std::vector<WaterPoint> out(points.size());
  const unsigned workers = worker_count(options.threads, points.size());
  std::vector<Worker> work(workers);
  parallel_chunks(
      points.size(), workers,
      [&](unsigned worker, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
          const H2OAtPoint a = h2o_at(points[i], options.water, *work[worker].water);
          WaterPoint& p = out[i];
          p.state = a.state;
          p.rejection = a.rejection;
          p.in_critical_region = a.in_critical_region;
          if (a.rejection == Rejection::none) p.props = a.phase;
          else p.props.fill(no_number);
        }
      },
      options.progress);
  return out;
}

const std::array<WaterProperty, 15> water_properties_reported{{
    {"A", slot::helmholtz_energy, WaterProperty::Unit::energy},
    {"G", slot::gibbs_energy, WaterProperty::Unit::energy},
    {"S", slot::entropy, WaterProperty::Unit::entropy},
    {"U", slot::internal_energy, WaterProperty::Unit::energy},
    {"H", slot::enthalpy, WaterProperty::Unit::energy},
    {"Cv", slot::heat_capacity_v, WaterProperty::Unit::entropy},
    {"Cp", slot::heat_capacity_p, WaterProperty::Unit::entropy},
    {"alpha", slot::expansivity, WaterProperty::Unit::per_kelvin},
    {"beta", slot::compressibility, WaterProperty::Unit::per_pressure},
    {"epsilon", slot::dielectric_constant, WaterProperty::Unit::none},
    {"Z", slot::born_z, WaterProperty::Unit::none},
    {"Y", slot::born_y, WaterProperty::Unit::per_kelvin},
    {"Q", slot::born_q, WaterProperty::Unit::per_pressure},
    {"dalpha_dT", slot::dalpha_dt, WaterProperty::Unit::per_kelvin2},
    {"X", slot::born_x, WaterProperty::Unit::per_kelvin2},
}};

}  // namespace tavirkon::api
