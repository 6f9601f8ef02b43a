#include "api/compute.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <new>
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

// The reference Born functions of the aqueous equations: the fixed values of
// the Haar-Gallagher-Kell and Johnson-Norton equations, as the dialogue uses
// them, or those of another model at 25 degC and 1 bar.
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
    work.back().steam.equation = options.water.equation;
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

WaterPoint water_point(const H2OAtPoint& a) {
  WaterPoint p;
  p.state = a.state;
  p.rejection = a.rejection;
  p.in_critical_region = a.in_critical_region;
  if (a.rejection == Rejection::none) p.props = a.phase;
  else p.props.fill(no_number);
  return p;
}

}  // namespace

void compute_reaction(const Reaction& reaction, const PointGrid& grid, const ComputeOptions& options,
                      const ResultStream<ReactionPoint>& stream) {
  const BornReference born = born_reference(options.water);
  const unsigned workers = worker_count(options.threads, grid.size());
  std::vector<Worker> work = reaction_workers(reaction, options, workers);
  stream_points(grid, options, workers, stream, [&](unsigned worker, const StatePoint& s) {
    return reaction_point(reaction, s, options.water, born, work[worker]);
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

void compute_species(const Database& db, std::string_view name, const PointGrid& grid,
                     const ComputeOptions& options, const ResultStream<SpeciesPoint>& stream) {
  // One species is the reaction of one mole of it: its sums are its own values.
  const Reaction reaction(db, {{std::string(name), 1.0}}, BalanceCheck::skip);
  const BornReference born = born_reference(options.water);
  const unsigned workers = worker_count(options.threads, grid.size());
  std::vector<Worker> work = reaction_workers(reaction, options, workers);
  stream_points(grid, options, workers, stream, [&](unsigned worker, const StatePoint& s) {
    return species_point(reaction_point(reaction, s, options.water, born, work[worker]));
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
    return water_point(h2o_at(s, options.water, *work[worker].water));
  });
}

std::vector<WaterPoint> compute_water(std::span<const StatePoint> points, const ComputeOptions& options) {
  std::vector<WaterPoint> out(points.size());
  compute_water(PointGrid::view(points), options, into(out));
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
