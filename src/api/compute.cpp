#include "api/compute.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "api/api_error.h"
#include "api/core_types.h"
#include "api/parallel.h"
#include "species/aqueous.h"
#include "species/reaction_properties.h"
#include "species/species_constants.h"
#include "water/water_workspace.h"

namespace tavirkon::api {
namespace {

// The working records of one thread.
struct Worker {
  // Reused from point to point, but by one thread only, since the H2O calls take it as a writable
  // argument.
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  SteamRequest steam;
  std::vector<SpeciesProperties> minerals, gases, aqueous;
  std::vector<MineralPhase> phases;

  // Without a reaction the species records stay empty, which is enough for compute_water: it uses
  // the H2O workspace alone.
  explicit Worker(const Reaction* r = nullptr) {
    if (r == nullptr) return;
    minerals.resize(r->mineral_count());
    phases.resize(r->mineral_count());
    gases.resize(r->gas_count());
    aqueous.resize(r->aqueous_count());
  }
  // The spans point into the vectors, so these must not be resized while the spans are in use.
  SpeciesResultsSpans results() { return {minerals, gases, aqueous, phases}; }
};

WaterRequestKind request_kind(StateKind kind) {
  switch (kind) {
    case StateKind::temperature_pressure: return WaterRequestKind::temperature_pressure;
    case StateKind::temperature_density: return WaterRequestKind::temperature_density;
    case StateKind::saturation_by_temperature: return WaterRequestKind::saturation_by_temperature;
    // The last kind leaves the switch for the return below; without a default label, compilers can
    // still warn about a kind added later and forgotten here.
    case StateKind::saturation_by_pressure: break;
  }
  return WaterRequestKind::saturation_by_pressure;
}

bool on_saturation_curve(StateKind kind) {
  return kind == StateKind::saturation_by_temperature || kind == StateKind::saturation_by_pressure;
}

constexpr double absolute_zero_celsius = -273.15;

// A state no equation holds, whatever the species: at or below absolute zero,
// at zero or negative pressure or density (NaN included).
Rejection impossible_state(const StatePoint& s) {
  if (s.kind != StateKind::saturation_by_pressure && !(s.T > absolute_zero_celsius))
    return Rejection::below_absolute_zero;
  if ((s.kind == StateKind::temperature_pressure || s.kind == StateKind::saturation_by_pressure) && !(s.P > 0.0))
    return Rejection::nonpositive_pressure;
  if (s.kind == StateKind::temperature_density && !(s.rho > 0.0)) return Rejection::nonpositive_density;
  return Rejection::none;
}

// The reason for a state the H2O model refused, by the limit it crossed.
Rejection h2o_rejection(WaterEquation equation, WaterLimit limit) {
  if (equation == WaterEquation::dew) {
    switch (limit) {
      case WaterLimit::temperature: return Rejection::dew_temperature;
      case WaterLimit::pressure: return Rejection::dew_pressure;
      case WaterLimit::no_solution: return Rejection::dew_no_solution;
      case WaterLimit::request_kind: return Rejection::dew_request_kind;
      default: return Rejection::h2o_out_of_range;
    }
  }
  const bool hgk = equation == WaterEquation::hgk;
  switch (limit) {
    case WaterLimit::temperature: return hgk ? Rejection::hgk_temperature : Rejection::iapws95_temperature;
    case WaterLimit::pressure: return hgk ? Rejection::hgk_pressure : Rejection::iapws95_pressure;
    case WaterLimit::density: return hgk ? Rejection::hgk_density : Rejection::iapws95_density;
    case WaterLimit::ice: return hgk ? Rejection::hgk_ice : Rejection::iapws95_ice;
    case WaterLimit::saturation: return hgk ? Rejection::hgk_saturation : Rejection::iapws95_saturation;
    case WaterLimit::no_solution: return hgk ? Rejection::hgk_no_solution : Rejection::iapws95_no_solution;
    case WaterLimit::request_kind:
    case WaterLimit::none: break;
  }
  return Rejection::h2o_out_of_range;
}

bool dielectric_slot(int slot) {
  return slot == slot::dielectric_constant || slot == slot::born_z || slot == slot::born_y ||
         slot == slot::born_q || slot == slot::born_x;
}

// H2O at a point: the completed state and the properties of the phase used
// (the liquid on the saturation curve unless the vapour is asked for).
// dielectric_out_of_range: the dielectric slots are NaN, the others stand.
struct H2OAtPoint {
  Rejection rejection = Rejection::none;
  PointState state;
  bool in_critical_region = false;
  bool dielectric_out_of_range = false;
  bool extrapolated = false;  // beyond the fits of the H2O model
  PhaseGroup phase{};
  H2OProperties h2o;
};

H2OAtPoint h2o_at(const StatePoint& s, const WaterModel& model, WaterWorkspace& ws) {
  H2OAtPoint out;
  out.state.T = s.kind == StateKind::saturation_by_pressure ? no_number : s.T;
  out.state.P = s.kind == StateKind::temperature_pressure || s.kind == StateKind::saturation_by_pressure ? s.P
                                                                                                        : no_number;
  if (s.kind == StateKind::temperature_density) out.state.rho = s.rho;
  out.rejection = impossible_state(s);
  if (out.rejection != Rejection::none) return out;
  WaterModelRequest request;
  request.equation = core_equation(model.equation);
  request.dielectric = core_dielectric(model.dielectric);
  request.dew_numerics = core_dew_numerics(model.dew_numerics);
  request.kind = request_kind(s.kind);
  request.T = s.T;
  request.P = s.P;
  request.rho = s.rho;
  const WaterModelResult r = water_model_properties(ws, request);
  if (r.out_of_range) {
    out.rejection = h2o_rejection(model.equation, r.limit);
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
  const WaterPhase& used = on_saturation_curve(s.kind) && s.phase == Phase::liquid ? r.liquid : r.vapour;
  out.state.rho = used.rho;
  out.in_critical_region = r.in_critical_region;
  out.dielectric_out_of_range = r.dielectric_out_of_range;
  out.extrapolated = r.extrapolated;
  out.phase = used.props;
  // A state whose numbers are not all finite (a density so small that the
  // terms overflow) is beyond what the equations give.
  bool finite = std::isfinite(out.state.T) && std::isfinite(out.state.P) && std::isfinite(out.state.rho);
  for (const WaterProperty& w : water_properties_reported)
    if (!(out.dielectric_out_of_range && dielectric_slot(w.slot)))
      finite = finite && std::isfinite(out.phase[static_cast<std::size_t>(w.slot)]);
  if (!finite) {
    out.rejection = Rejection::not_finite;
    return out;
  }
  out.h2o = h2o_from_phase_group(used.props, used.rho);
  // Each equation of state turns its density into a molar volume with its
  // own molar mass.
  out.h2o.V = r.molar_mass / used.rho;
  return out;
}

}  // namespace

BornReference born_reference(const WaterModel& model) {
  if (model.equation == WaterEquation::hgk && model.dielectric == DielectricEquation::johnson_norton)
    return fixed_born_reference;
  // The DEW species data were regressed with its own reference, and neither
  // its H2O model nor its power-function dielectric constant reaches 25 degC
  // and 1 bar: the power function over another equation of state takes the
  // reference it was made with.
  if (model.equation == WaterEquation::dew || model.dielectric == DielectricEquation::sverjensky2014)
    return dew_born_reference;
  auto ws = std::make_unique<WaterWorkspace>();
  StatePoint reference;
  reference.T = 25.0;
  reference.P = 1.0;
  const H2OAtPoint a = h2o_at(reference, model, *ws);
  return {a.phase[slot::born_z], a.phase[slot::born_y]};
}

SpeciesModel species_model(const WaterModel& model) {
  SpeciesModel m;
  if (model.equation == WaterEquation::dew) m = dew_species_model(model.dew_numerics == DewNumerics::spreadsheet);
  m.solvent.born = born_reference(model);
  return m;
}

Rejection dielectric_rejection(const WaterModel& model) {
  return model.dielectric == DielectricEquation::sverjensky2014 ? Rejection::sverjensky2014_dielectric
                                                                : Rejection::iapws97_dielectric;
}

namespace {

// H2O is needed at a point for a reaction with H2O or aqueous species, and
// for any state but a given T and P (which H2O completes).
bool needs_h2o_at(const Reaction& reaction, const StatePoint& s) {
  return reaction.needs_h2o() || s.kind != StateKind::temperature_pressure;
}

// The reaction at a point with H2O there (null where it is not needed).
ReactionPoint reaction_point(const Reaction& reaction, const StatePoint& s, const H2OAtPoint* water,
                             const WaterModel& model, const SpeciesModel& species, Worker& w) {
  ReactionPoint p;
  H2OProperties h2o;
  double t = s.T, P = s.P, rho = 0;
  bool extrapolated = false;
  if (water != nullptr) {
    const H2OAtPoint& a = *water;
    p.state = a.state;
    if (a.rejection != Rejection::none) {
      p.rejection = a.rejection;
      return p;
    }
    // The aqueous species need the Born functions, which need ε.
    if (a.dielectric_out_of_range && reaction.aqueous_count() > 0) {
      p.rejection = dielectric_rejection(model);
      return p;
    }
    extrapolated = a.extrapolated;
    h2o = a.h2o;
    t = a.state.T;
    P = a.state.P;
    rho = a.state.rho;
  } else {
    p.state.T = s.T;
    p.state.P = s.P;
    p.rejection = impossible_state(s);
    if (p.rejection != Rejection::none) return p;
  }
  const ReactionTermsView terms = reaction.terms_view();
  const SpeciesRecordsView records = reaction.records_view();
  const SpeciesResultsSpans results = w.results();
  const ReactionProperties r =
      reaction_properties(terms, records, results, t, P, rho, h2o, species, *w.water, w.steam);
  const tavirkon::ValidityFlags limits = reaction_limits(terms, records, results.view(), t, P, rho, species);
  p.flags = public_flags(limits);
  p.flags.h2o_extrapolated = extrapolated;
  if (p.flags.aqueous_out_of_range) {
    switch (limits.aqueous_limit) {
      case AqueousLimit::ion_density: p.rejection = Rejection::aqueous_ion_density; break;
      case AqueousLimit::ion_near_critical: p.rejection = Rejection::aqueous_ion_near_critical; break;
      case AqueousLimit::neutral_density: p.rejection = Rejection::aqueous_neutral_density; break;
      default: p.rejection = Rejection::aqueous_out_of_range; break;
    }
    return p;
  }
  // The heat-capacity fits of minerals and gases start near 25 degC: below
  // 0 degC they are as far outside their range as above their upper limit.
  if (t < 0.0 && (reaction.mineral_count() > 0 || reaction.gas_count() > 0)) p.flags.beyond_T_limit = true;
  const bool all = !p.flags.dG_only, with_dCp = all && !p.flags.near_transition;
  if (!std::isfinite(r.logK) || !std::isfinite(r.dG) ||
      (all && !(std::isfinite(r.dH) && std::isfinite(r.dS) && std::isfinite(r.dV))) ||
      (with_dCp && !std::isfinite(r.dCp))) {
    p.rejection = Rejection::not_finite;
    return p;
  }
  p.logK = r.logK;
  p.dG = r.dG;
  if (!all) return p;
  p.dH = r.dH;
  p.dS = r.dS;
  p.dV = r.dV;
  if (with_dCp) p.dCp = r.dCp;
  return p;
}

ReactionPoint reaction_point(const Reaction& reaction, const StatePoint& s, const WaterModel& model,
                             const SpeciesModel& species, Worker& w) {
  if (!needs_h2o_at(reaction, s)) return reaction_point(reaction, s, nullptr, model, species, w);
  const H2OAtPoint a = h2o_at(s, model, *w.water);
  return reaction_point(reaction, s, &a, model, species, w);
}

// H2O as the interface reports it: a state beyond the dielectric equation
// keeps the equation of state's numbers and names why ε and the Born
// functions have none.
WaterPoint water_point(const H2OAtPoint& a, const WaterModel& model) {
  WaterPoint p;
  p.state = a.state;
  p.rejection = a.rejection;
  p.in_critical_region = a.in_critical_region;
  if (a.rejection == Rejection::none) p.props = a.phase;
  else p.props.fill(no_number);
  if (a.rejection == Rejection::none && a.dielectric_out_of_range) p.rejection = dielectric_rejection(model);
  p.extrapolated = a.rejection == Rejection::none && a.extrapolated;
  return p;
}

WaterPoint water_point(const StatePoint& s, const WaterModel& model, WaterWorkspace& ws) {
  return water_point(h2o_at(s, model, ws), model);
}

std::string lower(std::string_view text) {
  std::string s(text);
  // tolower is undefined for negative values other than EOF, and a plain char can be negative,
  // hence the unsigned char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string_view model_name(WaterEquation e) {
  switch (e) {
    case WaterEquation::iapws95: return "iapws95";
    case WaterEquation::dew: return "dew";
    case WaterEquation::hgk: break;
  }
  return "hgk";
}
std::string_view model_name(DielectricEquation d) {
  switch (d) {
    case DielectricEquation::iapws97: return "iapws97";
    case DielectricEquation::sverjensky2014: return "sverjensky2014";
    case DielectricEquation::johnson_norton: break;
  }
  return "johnson-norton";
}
std::string_view model_name(DewNumerics n) { return n == DewNumerics::spreadsheet ? "spreadsheet" : "sound"; }

std::string_view water_model_label(const WaterModel& m) {
  if (m.equation == WaterEquation::dew && m.dew_numerics == DewNumerics::spreadsheet) return "dew-spreadsheet";
  return model_name(m.equation);
}

DielectricEquation default_dielectric(WaterEquation e) {
  return e == WaterEquation::dew ? DielectricEquation::sverjensky2014 : DielectricEquation::johnson_norton;
}

WaterModel dew_water_model(DewNumerics numerics) {
  return {WaterEquation::dew, DielectricEquation::sverjensky2014, numerics};
}

WaterEquation parse_water_equation(std::string_view text) {
  const std::string s = lower(text);
  if (s == "hgk") return WaterEquation::hgk;
  if (s == "iapws95" || s == "iapws-95") return WaterEquation::iapws95;
  if (s == "dew") return WaterEquation::dew;
  throw Error("unknown H2O equation \"" + std::string(text) + "\" (hgk, iapws95 or dew)");
}

DielectricEquation parse_dielectric_equation(std::string_view text) {
  const std::string s = lower(text);
  if (s == "johnson-norton" || s == "jn") return DielectricEquation::johnson_norton;
  if (s == "iapws97" || s == "iapws-97" || s == "r8-97") return DielectricEquation::iapws97;
  if (s == "sverjensky2014") return DielectricEquation::sverjensky2014;
  throw Error("unknown dielectric equation \"" + std::string(text) +
              "\" (johnson-norton, iapws97 or sverjensky2014)");
}

DewNumerics parse_dew_numerics(std::string_view text) {
  const std::string s = lower(text);
  if (s == "sound") return DewNumerics::sound;
  if (s == "spreadsheet") return DewNumerics::spreadsheet;
  throw Error("unknown DEW numerics \"" + std::string(text) + "\" (sound or spreadsheet)");
}

WaterModel parse_water_model(std::string_view equation, std::string_view dielectric, std::string_view dew_numerics) {
  WaterModel m;
  m.equation = parse_water_equation(equation);
  m.dielectric = dielectric.empty() ? default_dielectric(m.equation) : parse_dielectric_equation(dielectric);
  if (!dew_numerics.empty()) m.dew_numerics = parse_dew_numerics(dew_numerics);
  if (m.dew_numerics == DewNumerics::spreadsheet && m.equation != WaterEquation::dew)
    throw Error("the spreadsheet numerics are those of the DEW model: they go with the H2O equation dew, not " +
                std::string(model_name(m.equation)));
  return m;
}

const std::array<Rejection, 29> rejections{
    Rejection::none,
    Rejection::h2o_out_of_range,
    Rejection::two_phase_point,
    Rejection::aqueous_out_of_range,
    Rejection::below_absolute_zero,
    Rejection::nonpositive_pressure,
    Rejection::nonpositive_density,
    Rejection::hgk_temperature,
    Rejection::hgk_pressure,
    Rejection::hgk_density,
    Rejection::hgk_ice,
    Rejection::hgk_saturation,
    Rejection::iapws95_temperature,
    Rejection::iapws95_pressure,
    Rejection::iapws95_density,
    Rejection::iapws95_ice,
    Rejection::iapws95_saturation,
    Rejection::iapws95_no_solution,
    Rejection::iapws97_dielectric,
    Rejection::not_finite,
    Rejection::aqueous_ion_density,
    Rejection::aqueous_ion_near_critical,
    Rejection::aqueous_neutral_density,
    Rejection::hgk_no_solution,
    Rejection::dew_temperature,
    Rejection::dew_pressure,
    Rejection::dew_no_solution,
    Rejection::dew_request_kind,
    Rejection::sverjensky2014_dielectric,
};

std::string_view rejection_text(Rejection r) {
  switch (r) {
    case Rejection::none: return "";
    case Rejection::h2o_out_of_range: return "beyond the limits of the H2O equations";
    case Rejection::two_phase_point: return "on the liquid-vapour saturation curve or inside its dome";
    case Rejection::aqueous_out_of_range: return "above 1000 degC or 5000 bar (range of the HKF aqueous species equations)";
    case Rejection::aqueous_ion_density: return "below 0.35 g/cm3 (density limit of the HKF equations for ions)";
    case Rejection::aqueous_ion_near_critical:
      return "at 350 to 400 degC below 500 bar (near-critical limit of the HKF equations for ions)";
    case Rejection::aqueous_neutral_density:
      return "below 0.05 g/cm3 (density limit of the HKF equations for neutral species)";
    case Rejection::hgk_no_solution: return "no HGK H2O state found here";
    case Rejection::below_absolute_zero: return "at or below absolute zero";
    case Rejection::nonpositive_pressure: return "at zero or negative pressure";
    case Rejection::nonpositive_density: return "at zero or negative density";
    case Rejection::hgk_temperature: return "outside -20 to 2250 degC (temperature range of the HGK H2O equations)";
    case Rejection::hgk_pressure: return "outside 0.001 to 30000 bar (pressure range of the HGK H2O equations)";
    case Rejection::hgk_density: return "outside the density range of the HGK H2O equations";
    case Rejection::hgk_ice: return "on the ice side of the melting or sublimation curve (limit of the HGK H2O equations)";
    case Rejection::hgk_saturation:
      return "beyond the triple or critical point where the saturation curve of the HGK H2O equations ends";
    case Rejection::iapws95_temperature: return "outside 273.16 to 1273 K (temperature range of IAPWS-95)";
    case Rejection::iapws95_pressure: return "above 1000 MPa (pressure limit of IAPWS-95)";
    case Rejection::iapws95_density: return "outside the density range of IAPWS-95";
    case Rejection::iapws95_ice: return "on the ice side of the melting curve (limit of IAPWS-95)";
    case Rejection::iapws95_saturation:
      return "beyond the triple or critical point where the saturation curve of IAPWS-95 ends";
    case Rejection::iapws95_no_solution: return "no IAPWS-95 state found here";
    case Rejection::iapws97_dielectric:
      return "outside 238 to 1200 K or above 10000 bar (range of the IAPWS R8-97 dielectric constant)";
    case Rejection::dew_temperature:
      return "outside 100 to 1200 degC (temperature range of the DEW H2O model)";
    case Rejection::dew_pressure: return "outside 1000 to 60000 bar (pressure range of the DEW H2O model)";
    case Rejection::dew_no_solution: return "no DEW H2O state found here";
    case Rejection::dew_request_kind:
      return "on the saturation curve (the DEW H2O model has no saturation curve)";
    case Rejection::sverjensky2014_dielectric:
      return "outside 100 to 1200 degC or 1000 to 60000 bar (range of the Sverjensky et al. 2014 dielectric constant)";
    case Rejection::not_finite: break;
  }
  return "no finite number from the equations at this state";
}

std::size_t stream_slots(const ComputeOptions& options, std::size_t points) {
  return ordered_slots(worker_count(options.threads, points));
}

namespace {

// A grid computed chunk by chunk on the workers: evaluate(worker, point)
// gives the result of a point.
template <class Point, class Evaluate>
void stream_points(const PointGrid& grid, const ComputeOptions& options, unsigned workers,
                   const ResultStream<Point>& stream, const Evaluate& evaluate) {
  struct Buffers {
    std::vector<StatePoint> points;
    std::vector<Point> results;
  };
  std::vector<Buffers> buffers(workers);
  const std::function<void(std::size_t, std::size_t, std::size_t)> in_order =
      stream.in_order ? [&](std::size_t slot, std::size_t, std::size_t) { stream.in_order(slot); }
                      : std::function<void(std::size_t, std::size_t, std::size_t)>();
  ordered_chunks(
      grid.size(), workers,
      [&](unsigned worker, std::size_t slot, std::size_t begin, std::size_t end) {
        Buffers& b = buffers[worker];
        b.points.resize(end - begin);
        b.results.resize(end - begin);
        grid.fill(begin, b.points);
        for (std::size_t i = 0; i < b.points.size(); ++i) b.results[i] = evaluate(worker, b.points[i]);
        stream.computed(slot, begin, b.results);
      },
      in_order, options.progress, options.cancel);
}

// Results of a grid into an array of all of them.
template <class Point>
ResultStream<Point> into(std::vector<Point>& out) {
  return {[&out](std::size_t, std::size_t first, std::span<const Point> chunk) {
            std::copy(chunk.begin(), chunk.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
          },
          {}};
}

std::vector<Worker> reaction_workers(const Reaction& reaction, const ComputeOptions& options, unsigned workers) {
  std::vector<Worker> work;
  work.reserve(workers);
  for (unsigned k = 0; k < workers; ++k) {
    work.emplace_back(&reaction);
    work.back().steam.equation = steam_equation(options.water.equation);
  }
  return work;
}

SpeciesPoint species_point(const ReactionPoint& r) {
  SpeciesPoint out;
  out.state = r.state;
  out.rejection = r.rejection;
  out.flags = r.flags;
  out.G = r.dG;
  out.H = r.dH;
  out.S = r.dS;
  out.Cp = r.dCp;
  out.V = r.dV;
  return out;
}

}  // namespace

void compute_reaction(const Reaction& reaction, const PointGrid& grid, const ComputeOptions& options,
                      const ResultStream<ReactionPoint>& stream) {
  const SpeciesModel species = species_model(options.water);
  const unsigned workers = worker_count(options.threads, grid.size());
  std::vector<Worker> work = reaction_workers(reaction, options, workers);
  stream_points(grid, options, workers, stream, [&](unsigned worker, const StatePoint& s) {
    return reaction_point(reaction, s, options.water, species, work[worker]);
  });
}

void compute_reaction(const Reaction& reaction, std::span<const StatePoint> points, const ComputeOptions& options,
                      const ReactionSink& sink) {
  compute_reaction(reaction, PointGrid::view(points), options,
                   {[&sink](std::size_t, std::size_t first, std::span<const ReactionPoint> chunk) { sink(first, chunk); },
                    {}});
}

std::vector<ReactionPoint> compute_reaction(const Reaction& reaction, std::span<const StatePoint> points,
                                            const ComputeOptions& options) {
  std::vector<ReactionPoint> out(points.size());
  compute_reaction(reaction, PointGrid::view(points), options, into(out));
  return out;
}

ReactionPoint compute_reaction(const Reaction& reaction, const StatePoint& point, const ComputeOptions& options) {
  // One point is one chunk, computed by the calling thread.
  return compute_reaction(reaction, std::span(&point, 1), options).front();
}

void compute_species(const Database& db, std::string_view name, const PointGrid& grid,
                     const ComputeOptions& options, const ResultStream<SpeciesPoint>& stream) {
  // One species is the reaction of one mole of it: its sums are its own values.
  const Reaction reaction(db, {{std::string(name), 1.0}}, BalanceCheck::skip);
  const SpeciesModel species = species_model(options.water);
  const unsigned workers = worker_count(options.threads, grid.size());
  std::vector<Worker> work = reaction_workers(reaction, options, workers);
  stream_points(grid, options, workers, stream, [&](unsigned worker, const StatePoint& s) {
    return species_point(reaction_point(reaction, s, options.water, species, work[worker]));
  });
}

std::vector<SpeciesPoint> compute_species(const Database& db, std::string_view name,
                                          std::span<const StatePoint> points, const ComputeOptions& options) {
  std::vector<SpeciesPoint> out(points.size());
  compute_species(db, name, PointGrid::view(points), options, into(out));
  return out;
}

void compute_water(const PointGrid& grid, const ComputeOptions& options, const ResultStream<WaterPoint>& stream) {
  const unsigned workers = worker_count(options.threads, grid.size());
  std::vector<Worker> work(workers);
  stream_points(grid, options, workers, stream, [&](unsigned worker, const StatePoint& s) {
    return water_point(s, options.water, *work[worker].water);
  });
}

std::vector<WaterPoint> compute_water(std::span<const StatePoint> points, const ComputeOptions& options) {
  std::vector<WaterPoint> out(points.size());
  compute_water(PointGrid::view(points), options, into(out));
  return out;
}

struct WaterStates::Data {
  std::vector<StatePoint> points;
  WaterModel model;
  SpeciesModel species;
  std::vector<H2OAtPoint> h2o;  // at each point
};

WaterStates::WaterStates(std::span<const StatePoint> points, const WaterModel& water) {
  auto data = std::make_shared<Data>();
  data->points.assign(points.begin(), points.end());
  data->model = water;
  data->species = species_model(water);
  const auto ws = std::make_unique<WaterWorkspace>();
  data->h2o.reserve(points.size());
  for (const StatePoint& s : points) data->h2o.push_back(h2o_at(s, water, *ws));
  data_ = std::move(data);
}

std::size_t WaterStates::size() const { return data_->points.size(); }

WaterPoint WaterStates::water(std::size_t i) const { return water_point(data_->h2o.at(i), data_->model); }

std::vector<ReactionPoint> compute_reaction(const Reaction& reaction, const WaterStates& states) {
  const WaterStates::Data& d = states.data();
  Worker w(&reaction);
  w.steam.equation = steam_equation(d.model.equation);
  std::vector<ReactionPoint> out(d.points.size());
  for (std::size_t i = 0; i < d.points.size(); ++i) {
    const StatePoint& s = d.points[i];
    out[i] = reaction_point(reaction, s, needs_h2o_at(reaction, s) ? &d.h2o[i] : nullptr, d.model, d.species, w);
  }
  return out;
}

std::vector<SpeciesPoint> compute_species(const Database& db, std::string_view name, const WaterStates& states) {
  // One species is the reaction of one mole of it: its sums are its own values.
  const Reaction reaction(db, {{std::string(name), 1.0}}, BalanceCheck::skip);
  const std::vector<ReactionPoint> r = compute_reaction(reaction, states);
  std::vector<SpeciesPoint> out;
  out.reserve(r.size());
  for (const ReactionPoint& p : r) out.push_back(species_point(p));
  return out;
}

std::size_t held_results_limit() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page <= 0) return std::size_t{4} << 30;
  return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(page);
}

void hold_results(std::size_t points, std::size_t bytes_per_point, const std::function<void()>& allocate,
                  std::size_t limit) {
  const bool overflows = bytes_per_point != 0 && points > std::numeric_limits<std::size_t>::max() / bytes_per_point;
  const std::string size = std::to_string(points) + " points, whose results would take " +
                           (overflows ? "more than " + std::to_string(std::numeric_limits<std::size_t>::max())
                                      : std::to_string(points * bytes_per_point)) +
                           " bytes";
  if (overflows || points * bytes_per_point > limit)
    throw ResultsTooLarge("a request of " + size + ", more than the " + std::to_string(limit) +
                          " bytes that results held in memory may take");
  try {
    allocate();
  } catch (const std::bad_alloc&) {
    throw ResultsTooLarge("a request of " + size + ": not so much memory could be had");
  }
}

// A row ties a reported name to its place in PhaseGroup and to its kind of unit. The heat
// capacities share the unit of entropy, energy per mole and kelvin. Although const, the array is
// visible to other sources, because the header declares it extern.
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
