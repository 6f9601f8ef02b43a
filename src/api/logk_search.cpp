#include "api/logk_search.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "api/api_error.h"
#include "api/core_types.h"
#include "api/parallel.h"
#include "common/float_chars.h"
#include "species/g_function.h"
#include "species/reaction_properties.h"
#include "species/univariant.h"
#include "water/water_workspace.h"

namespace tavirkon::api {
namespace {

constexpr double absolute_zero_celsius = -273.15;

// The working records of one thread of the search.
struct SearchWorker {
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  SteamRequest steam;
  std::vector<SpeciesProperties> minerals, gases, aqueous;
  std::vector<MineralPhase> phases;
  explicit SearchWorker(const Reaction& r, WaterEquation equation)
      : minerals(r.mineral_count()), gases(r.gas_count()), aqueous(r.aqueous_count()), phases(r.mineral_count()) {
    steam.equation = steam_equation(equation);
  }
};

std::string number_text(double v) {
  char tmp[32];
  const auto r = float_to_chars(tmp, tmp + sizeof tmp, v);
  return std::string(tmp, r.ptr);
}

void check_state(double v, SearchedVariable variable, const char* what) {
  if (!std::isfinite(v)) throw Error(std::string(what) + " is not a finite number");
  if (variable == SearchedVariable::temperature && v <= absolute_zero_celsius)
    throw Error(std::string(what) + " " + number_text(v) + " degC lies at or below absolute zero");
  if (variable == SearchedVariable::pressure && v <= 0)
    throw Error(std::string(what) + " " + number_text(v) + " bar is not above zero");
}

void check(const LogKSearch& s) {
  if (!std::isfinite(s.logK)) throw Error("the log K sought is not a finite number");
  if (s.isopleths.empty()) throw Error("a search needs at least one isobar or isotherm");
  const SearchedVariable held =
      s.searched == SearchedVariable::temperature ? SearchedVariable::pressure : SearchedVariable::temperature;
  for (double x : s.isopleths) check_state(x, held, held == SearchedVariable::pressure ? "an isobar" : "an isotherm");
  if (!std::isfinite(s.min) || !std::isfinite(s.max)) throw Error("a bound of the search is not a finite number");
  if (!(s.min < s.max)) throw Error("the search range " + number_text(s.min) + " to " + number_text(s.max) +
                                    " does not run from a lower to a higher value");
  // The bounds themselves are never evaluated: the lower one may be zero.
  if (s.searched == SearchedVariable::temperature && s.min < absolute_zero_celsius)
    throw Error("the search range starts below absolute zero");
  if (s.searched == SearchedVariable::pressure && s.min < 0) throw Error("the search range starts below zero pressure");
}

// The search on one isopleth: the searched value, or why there is none.
struct IsoplethEnd {
  std::optional<double> value;
  SearchFailure failure = SearchFailure::none;
  PointState stopped_at;
};

IsoplethEnd search_isopleth(const Reaction& reaction, const LogKSearch& s, double x, const WaterModel& model,
                            const SpeciesModel& species, SearchWorker& w) {
  const ReactionTermsView terms = reaction.terms_view();
  const SpeciesRecordsView records = reaction.records_view();
  const SpeciesResultsSpans results{w.minerals, w.gases, w.aqueous, w.phases};
  const bool needs_h2o = reaction.needs_h2o();
  IsoplethEnd end;
  // log K as the dialogue's search reads it: whatever the cautions of the
  // point, with H2O from the first phase group (the vapour where a request
  // lands on the saturation curve) and no H2O at all where none is needed.
  const auto misfit = [&](double c) -> std::optional<double> {
    const double t = s.searched == SearchedVariable::temperature ? c : x;
    const double P = s.searched == SearchedVariable::temperature ? x : c;
    H2OProperties h2o;
    double rho = 1.0;
    if (needs_h2o) {
      WaterModelRequest request;
      request.equation = core_equation(model.equation);
      request.dielectric = core_dielectric(model.dielectric);
      request.dew_numerics = core_dew_numerics(model.dew_numerics);
      request.T = t;
      request.P = P;
      const WaterModelResult r = water_model_properties(*w.water, request);
      if (r.out_of_range) {
        end.failure = SearchFailure::h2o_out_of_range;
        end.stopped_at.T = t;
        end.stopped_at.P = P;
        return std::nullopt;
      }
      rho = r.vapour.rho;
      h2o = h2o_from_phase_group(r.vapour.props, rho);
    }
    const ReactionProperties p = reaction_properties(terms, records, results, t, P, rho, h2o, species, *w.water, w.steam);
    return std::fabs(p.logK - s.logK);
  };
  bool ended = false;
  end.value = golden_section_logK(s.logK, s.min, s.max, misfit, ended);
  if (!end.value && !ended) end.failure = SearchFailure::not_reached;
  return end;
}

}  // namespace

std::string_view search_failure_text(SearchFailure f) {
  switch (f) {
    case SearchFailure::none: return "";
    case SearchFailure::not_reached: return "log K does not reach the value sought inside the search range";
    case SearchFailure::h2o_out_of_range: break;
  }
  return "the search reached a state beyond the limits of the H2O equations";
}

std::vector<LogKFound> find_logK(const Reaction& reaction, const LogKSearch& search, const ComputeOptions& options) {
  check(search);
  const std::size_t n = search.isopleths.size();
  const SpeciesModel species = species_model(options.water);
  const unsigned workers = worker_count(options.threads, n);
  std::vector<SearchWorker> work;
  work.reserve(workers);
  for (unsigned k = 0; k < workers; ++k) work.emplace_back(reaction, options.water.equation);
  std::vector<IsoplethEnd> ends(n);
  parallel_chunks(
      n, workers,
      [&](unsigned worker, std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
          ends[i] = search_isopleth(reaction, search, search.isopleths[i], options.water, species, work[worker]);
      },
      options.progress);

  // The reaction at the points found, by the same path as every other point.
  std::vector<StatePoint> points;
  for (std::size_t i = 0; i < n; ++i) {
    if (!ends[i].value) continue;
    StatePoint p;
    p.T = search.searched == SearchedVariable::temperature ? *ends[i].value : search.isopleths[i];
    p.P = search.searched == SearchedVariable::temperature ? search.isopleths[i] : *ends[i].value;
    points.push_back(p);
  }
  ComputeOptions at_points = options;
  at_points.progress = {};
  const std::vector<ReactionPoint> computed = compute_reaction(reaction, points, at_points);

  std::vector<LogKFound> out(n);
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    LogKFound& f = out[i];
    f.isopleth = search.isopleths[i];
    f.failure = ends[i].failure;
    f.stopped_at = ends[i].stopped_at;
    if (ends[i].value) {
      f.point = computed[k++];
    } else if (search.searched == SearchedVariable::temperature) {
      f.point.state.P = f.isopleth;
    } else {
      f.point.state.T = f.isopleth;
    }
  }
  return out;
}

}  // namespace tavirkon::api
