// The JavaScript interface of the WebAssembly module: the calls of the
// Python package (reaction, species, water, names, diagrams) on the same typed
// interface, taking a plain options object and returning plain objects of
// columns. Every refusal comes back as {error: {type, message, field, ...}}
// (the wrapper in site/tavirkon.js throws it), with the message of the C++
// interface and the option that caused it; so does every other error of the
// core, and every argument the module cannot take. The module is
// single-threaded: every computation asks for one thread, which never starts
// one.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/compute.h"
#include "api/diagram.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/units.h"
#include "api/writers.h"
#include "common/float_chars.h"
#include "error_types.h"
#include "h2o_timing.h"

namespace tavirkon::web {
namespace {

using emscripten::val;
using namespace tavirkon::api;

// The option being read, so that a refusal names the field that caused it,
// and the size of the request once it is known.
struct Stage {
  std::string field = "equation";
  double points = 0;
};

bool is_array(const val& v) { return val::global("Array").call<bool>("isArray", v); }
// The option `key`, undefined when it is not given (null counts as not given).
val option(const val& options, const char* key) {
  if (options.isUndefined() || options.isNull()) return val::undefined();
  val v = options[key];
  return v.isNull() ? val::undefined() : v;
}

std::string text_option(const val& options, const char* key, const char* fallback) {
  const val v = option(options, key);
  if (v.isUndefined()) return fallback;
  if (!v.isString()) throw Error(std::string(key) + " must be a text");
  return v.as<std::string>();
}

bool is_text(const val& v, const char* text) { return v.isString() && v.as<std::string>() == text; }

// A number, an array of numbers, or a text "first:last:step" or "a,b,c".
// (Infinity and NaN are refused, as the texts refuse them.)
double finite_number(const val& v, const std::string& key) {
  const double x = v.as<double>();
  if (!std::isfinite(x)) throw Error(key + " must hold finite numbers (not NaN or Infinity)");
  return x;
}

std::vector<double> values(const val& v, const std::string& key) {
  if (v.isNumber()) return {finite_number(v, key)};
  if (v.isString()) return parse_values(v.as<std::string>());
  if (is_array(v)) {
    const unsigned n = v["length"].as<unsigned>();
    std::vector<double> out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
      const val item = v[i];
      if (!item.isNumber()) throw Error(key + " must hold numbers only");
      out.push_back(finite_number(item, key));
    }
    return out;
  }
  throw Error(key + " must be a number, an array of numbers or a text such as \"0:350:25\"");
}

// How many values values() would make of `v`, counted without making them: a
// range by its step, a list by its commas. A text that is not a range or a
// list counts one, and values() refuses it.
double value_count(const val& v) {
  if (is_array(v)) return v["length"].as<double>();
  if (!v.isString()) return 1;
  const std::string text = v.as<std::string>();
  const std::size_t a = text.find(':');
  if (a == std::string::npos) return 1.0 + static_cast<double>(std::count(text.begin(), text.end(), ','));
  const std::size_t b = text.find(':', a + 1);
  if (b == std::string::npos) return 1;
  const auto number = [&text](std::size_t first, std::size_t last) {
    while (first < last && (text[first] == ' ' || text[first] == '\t' || text[first] == '+')) ++first;
    double x = 0;
    const auto r = float_from_chars(text.data() + first, text.data() + last, x);
    return r.ec == std::errc{} ? x : std::nan("");
  };
  const double first = number(0, a), last = number(a + 1, b), step = number(b + 1, text.size());
  const double steps = std::fabs((last - first) / step);
  return std::isfinite(steps) ? std::round(steps) + 1 : 1;
}

// ---- What the page can hold ----
//
// A result is held whole: the request's points, the core's results, the
// columns packed for JavaScript (and for CSV its text) at once in the
// module's memory, which WebAssembly ends at 2 GiB, while the browser copies
// the packed columns out. A request may take a quarter of it.
constexpr double max_result_bytes = 500e6;

// A count or a size for a message: whole up to 1e15, then three digits.
std::string count_text(double x, const char* unit) {
  char buf[48];
  const int n = std::snprintf(buf, sizeof buf, x < 1e15 ? "%.0f%s" : "%.3g%s", x, unit);
  return n > 0 && static_cast<std::size_t>(n) < sizeof buf ? std::string(buf) : std::string("very many") + unit;
}

// Refuses, before anything is allocated, a request of `points` points that
// take `bytes_per_point` each, naming its size and the page's limit.
void check_result_size(double points, double bytes_per_point) {
  const double bytes = points * bytes_per_point;
  if (bytes <= max_result_bytes) return;
  throw Error(ErrorKind::too_large,
              "a request of " + count_text(points, " points") + " takes about " +
                  count_text(std::ceil(bytes / 1e6), " MB") + " to hold its result; the page holds at most " +
                  count_text(std::floor(max_result_bytes / bytes_per_point), " such points") + " (" +
                  count_text(max_result_bytes / 1e6, " MB") + ")");
}

// What every computation reads from the options besides the states.
struct Request {
  Units units;
  WaterModel water;
  Phase phase = Phase::liquid;
  std::vector<StatePoint> points;
};

// The points of the request, refused by their count before they are made
// when their results would take more than the page holds (the field named is
// the variable with the most values).
std::vector<StatePoint> state_points(const val& o, const Units& u, Phase phase, double bytes_per_point, Stage& stage) {
  const val T = option(o, "T"), P = option(o, "P"), rho = option(o, "rho");
  const auto check_size = [&](const val& a, const char* a_key, const val* b, const char* b_key) {
    const double n_a = value_count(a), n_b = b ? value_count(*b) : 1;
    stage.points = n_a * n_b;
    const std::string field = stage.field;
    stage.field = n_b > n_a ? b_key : a_key;
    check_result_size(stage.points, bytes_per_point);
    stage.field = field;
  };
  const auto read = [&stage](const val& v, const char* key) {
    stage.field = key;
    return values(v, key);
  };
  const auto T_values = [&] {
    std::vector<double> t = read(T, "T");
    for (double& x : t) x = temperature_in(x, u.temperature);
    return t;
  };
  const auto P_values = [&] {
    std::vector<double> p = read(P, "P");
    for (double& x : p) x = pressure_in(x, u.pressure);
    return p;
  };
  stage.field = "T";
  if (T.isUndefined()) throw Error("give the temperatures: T: [...] (or T: \"psat\" with pressures P: [...])");
  if (is_text(T, "psat")) {
    if (P.isUndefined()) throw Error("T: \"psat\" takes the saturation pressures P: [...]");
    check_size(P, "P", nullptr, "");
    return saturation_by_pressure(P_values(), phase);
  }
  stage.field = rho.isUndefined() ? "P" : "rho";
  if (!P.isUndefined() && !rho.isUndefined()) throw Error("give P or rho, not both");
  if (P.isUndefined() && rho.isUndefined())
    throw Error("give pressures P: [...], P: \"psat\", P: \"psat1\" or densities rho: [...] with T");
  if (!rho.isUndefined()) {
    check_size(T, "T", &rho, "rho");
    const std::vector<double> t = T_values();
    return temperature_density_grid(t, read(rho, "rho"));
  }
  const bool saturation = is_text(P, "psat") || is_text(P, "psat1");
  check_size(T, "T", saturation ? nullptr : &P, "P");
  if (is_text(P, "psat")) return saturation_by_temperature(T_values(), phase);
  if (is_text(P, "psat1")) return saturation_or_one_atmosphere(T_values());
  const std::vector<double> t = T_values();
  return temperature_pressure_grid(t, P_values());
}

// The H2O model of the options water, dielectric and dew_numerics, each
// refused in its own field; an empty dielectric is the model's default.
WaterModel water_model_option(const val& o, Stage& stage) {
  stage.field = "water";
  const std::string water = text_option(o, "water", "hgk");
  parse_water_equation(water);
  stage.field = "dielectric";
  const std::string dielectric = text_option(o, "dielectric", "");
  if (!dielectric.empty()) parse_dielectric_equation(dielectric);
  stage.field = "dew_numerics";
  return api::parse_water_model(water, dielectric, text_option(o, "dew_numerics", ""));
}

Request request(const val& o, double bytes_per_point, Stage& stage) {
  Request r;
  stage.field = "units";
  r.units = api::parse_units(text_option(o, "units", "C,bar,cal"));
  r.water = water_model_option(o, stage);
  stage.field = "phase";
  const std::string phase = text_option(o, "phase", "liquid");
  if (phase != "liquid" && phase != "vapour") throw Error("unknown phase \"" + phase + "\" (liquid or vapour)");
  r.phase = phase == "liquid" ? Phase::liquid : Phase::vapour;
  r.points = state_points(o, r.units, r.phase, bytes_per_point, stage);
  return r;
}

ComputeOptions compute_options(const Request& r) {
  ComputeOptions c;
  c.water = r.water;
  c.threads = 1;
  return c;
}

// ---- Results: columns packed into one array ----
//
// Every call into JavaScript costs more than computing a point, so a result
// crosses as a few values: the numeric columns one after the other in one
// Float64Array, the flags in one Uint8Array, the rejection of each point as
// its code, and the column names and units as texts (site/tavirkon.js
// unpacks them into an object of arrays).

class Columns {
 public:
  Columns(std::size_t points, std::size_t numbers, std::size_t flags) : n_(points) {
    numbers_.reserve(points * numbers);
    flags_.reserve(points * flags);
  }

  template <class Point, class Get>
  void number(const std::vector<Point>& points, const std::string& name, const std::string& unit, Get get) {
    const bool first = names_.empty();
    names_ += (first ? "" : ",") + name;
    units_ += (first ? "" : "|") + unit;
    for (const Point& p : points) numbers_.push_back(get(p));
  }
  template <class Point, class Get>
  void flag(const std::vector<Point>& points, const std::string& name, Get get) {
    flag_names_ += (flag_names_.empty() ? "" : ",") + name;
    for (const Point& p : points) flags_.push_back(get(p) ? 1 : 0);
  }

  val packed(const std::vector<std::uint8_t>& rejection, const val& reasons, const WaterModel& model) const {
    val out = val::object();
    out.set("columns", names_);
    out.set("units", units_);
    out.set("numbers", val::global("Float64Array").new_(emscripten::typed_memory_view(numbers_.size(), numbers_.data())));
    out.set("flags", flag_names_);
    out.set("flagValues", val::global("Uint8Array").new_(emscripten::typed_memory_view(flags_.size(), flags_.data())));
    out.set("rejection", val::global("Uint8Array").new_(emscripten::typed_memory_view(n_, rejection.data())));
    out.set("reasons", reasons);
    out.set("water", std::string(model_name(model.equation)));
    out.set("dielectric", std::string(model_name(model.dielectric)));
    if (model.equation == api::WaterEquation::dew) out.set("dew_numerics", std::string(model_name(model.dew_numerics)));
    return out;
  }

 private:
  std::size_t n_;
  std::string names_, units_, flag_names_;
  std::vector<double> numbers_;
  std::vector<std::uint8_t> flags_;
};

// The packed rejection column: a code per point, 0 for none, and the reason
// of each code in the order the points first give it.
struct Rejections {
  std::vector<std::uint8_t> codes;
  val reasons = val::array();
};

template <class Point>
Rejections rejection_codes(const std::vector<Point>& points) {
  Rejections r;
  std::vector<Rejection> seen{Rejection::none};
  r.reasons.set(0, std::string(rejection_text(Rejection::none)));
  r.codes.reserve(points.size());
  for (const Point& p : points) {
    auto k = static_cast<std::size_t>(std::find(seen.begin(), seen.end(), p.rejection) - seen.begin());
    if (k == seen.size()) {
      if (k > UINT8_MAX) throw Error("more kinds of rejection than the page tells apart");
      seen.push_back(p.rejection);
      r.reasons.set(k, std::string(rejection_text(p.rejection)));
    }
    r.codes.push_back(static_cast<std::uint8_t>(k));
  }
  return r;
}

// What one point of a result takes in the module's memory: its request, its
// result, its packed columns and the rejection code (with `csv`, the text of
// its row as it is written and copied out, about 24 characters a cell, three
// times over).
template <class Point>
constexpr double bytes_per_point(std::size_t numbers, std::size_t flags, bool csv = false) {
  const double packed = sizeof(StatePoint) + sizeof(Point) + 8.0 * numbers + flags + 1;
  return csv ? packed + 3 * 24.0 * (numbers + flags + 1) : packed;
}
constexpr std::size_t reaction_numbers = 9, species_numbers = 8, caution_flags = 6;
const std::size_t water_numbers = 3 + water_properties_reported.size();

std::string energy_unit(const Units& u) { return std::string(unit_name(u.energy)); }

// T, P and rho of every kind of point.
template <class Point>
Columns state_columns(const std::vector<Point>& points, const Units& u, std::size_t numbers, std::size_t flags) {
  Columns c(points.size(), numbers, flags);
  c.number(points, "T", std::string(unit_name(u.temperature)),
           [&](const Point& p) { return temperature_out(p.state.T, u.temperature); });
  c.number(points, "P", std::string(unit_name(u.pressure)), [&](const Point& p) { return pressure_out(p.state.P, u.pressure); });
  c.number(points, "rho", "g/cm3", [](const Point& p) { return p.state.rho; });
  return c;
}

// The last two only under the DEW model, which alone sets them.
template <class Point>
void caution_columns(Columns& c, const std::vector<Point>& points, const WaterModel& model) {
  c.flag(points, "dG_only", [](const Point& p) { return p.flags.dG_only; });
  c.flag(points, "near_transition", [](const Point& p) { return p.flags.near_transition; });
  c.flag(points, "beyond_T_limit", [](const Point& p) { return p.flags.beyond_T_limit; });
  c.flag(points, "beyond_P_limit", [](const Point& p) { return p.flags.beyond_P_limit; });
  if (model.equation != api::WaterEquation::dew) return;
  c.flag(points, "mineral_volume_constant", [](const Point& p) { return p.flags.mineral_volume_constant; });
  c.flag(points, "h2o_extrapolated", [](const Point& p) { return p.flags.h2o_extrapolated; });
}

val reaction_object(const std::string& equation, const std::vector<ReactionPoint>& points, const Request& r) {
  Columns c = state_columns(points, r.units, reaction_numbers, caution_flags);
  const EnergyUnit e = r.units.energy;
  const std::string eu = energy_unit(r.units);
  using P = ReactionPoint;
  c.number(points, "logK", "", [](const P& p) { return p.logK; });
  c.number(points, "dG", eu + "/mol", [e](const P& p) { return energy_out(p.dG, e); });
  c.number(points, "dH", eu + "/mol", [e](const P& p) { return energy_out(p.dH, e); });
  c.number(points, "dS", eu + "/(mol K)", [e](const P& p) { return energy_out(p.dS, e); });
  c.number(points, "dV", "cm3/mol", [](const P& p) { return p.dV; });
  c.number(points, "dCp", eu + "/(mol K)", [e](const P& p) { return energy_out(p.dCp, e); });
  caution_columns(c, points, r.water);
  const Rejections rejected = rejection_codes(points);
  val out = c.packed(rejected.codes, rejected.reasons, r.water);
  out.set("equation", equation);
  return out;
}

val species_object(const std::string& name, const std::vector<SpeciesPoint>& points, const Request& r) {
  Columns c = state_columns(points, r.units, species_numbers, caution_flags);
  const EnergyUnit e = r.units.energy;
  const std::string eu = energy_unit(r.units);
  using P = SpeciesPoint;
  c.number(points, "G", eu + "/mol", [e](const P& p) { return energy_out(p.G, e); });
  c.number(points, "H", eu + "/mol", [e](const P& p) { return energy_out(p.H, e); });
  c.number(points, "S", eu + "/(mol K)", [e](const P& p) { return energy_out(p.S, e); });
  c.number(points, "Cp", eu + "/(mol K)", [e](const P& p) { return energy_out(p.Cp, e); });
  c.number(points, "V", "cm3/mol", [](const P& p) { return p.V; });
  caution_columns(c, points, r.water);
  const Rejections rejected = rejection_codes(points);
  val out = c.packed(rejected.codes, rejected.reasons, r.water);
  out.set("name", name);
  return out;
}

std::string water_unit(WaterProperty::Unit unit, const Units& u) {
  const std::string e = energy_unit(u);
  switch (unit) {
    case WaterProperty::Unit::energy: return e + "/mol";
    case WaterProperty::Unit::entropy: return e + "/(mol K)";
    case WaterProperty::Unit::per_kelvin: return "1/K";
    case WaterProperty::Unit::per_kelvin2: return "1/K2";
    case WaterProperty::Unit::per_pressure: return "1/" + std::string(unit_name(u.pressure));
    case WaterProperty::Unit::none: break;
  }
  return "";
}

double water_value(WaterProperty::Unit unit, double v, const Units& u) {
  if (unit == WaterProperty::Unit::energy || unit == WaterProperty::Unit::entropy) return energy_out(v, u.energy);
  if (unit == WaterProperty::Unit::per_pressure) return per_pressure_out(v, u.pressure);
  return v;
}

val water_object(const std::vector<WaterPoint>& points, const Request& r) {
  Columns c = state_columns(points, r.units, water_numbers, 1);
  for (const WaterProperty& w : water_properties_reported) {
    const auto slot = static_cast<std::size_t>(w.slot);
    c.number(points, std::string(w.name), water_unit(w.unit, r.units),
             [&](const WaterPoint& p) { return water_value(w.unit, p.props[slot], r.units); });
  }
  c.flag(points, "in_critical_region", [](const WaterPoint& p) { return p.in_critical_region; });
  if (r.water.equation == api::WaterEquation::dew)
    c.flag(points, "h2o_extrapolated", [](const WaterPoint& p) { return p.extrapolated; });
  const Rejections rejected = rejection_codes(points);
  return c.packed(rejected.codes, rejected.reasons, r.water);
}

val error_object(const std::string& type, const std::string& message, const std::string& field) {
  val e = val::object();
  e.set("type", type);
  e.set("message", message);
  e.set("field", field);
  val out = val::object();
  out.set("error", e);
  return out;
}

// Runs `answer`, turning a refusal, and every other error of the core, into
// the error object of its field: nothing the core throws reaches JavaScript
// as a bare exception.
template <class Answer>
val respond(Stage& stage, Answer answer) {
  try {
    return answer();
  } catch (const Error& e) {
    val out = error_object(std::string(javascript_error_type(e.kind())), e.what(), stage.field);
    if (e.kind() == ErrorKind::unknown_species) {
      const auto* unknown = dynamic_cast<const UnknownSpecies*>(&e);
      out["error"].set("name", unknown ? unknown->name() : std::string());
      val s = val::array();
      if (unknown)
        for (std::size_t i = 0; i < unknown->suggestions().size(); ++i) s.set(i, unknown->suggestions()[i]);
      out["error"].set("suggestions", s);
    } else if (e.kind() == ErrorKind::unbalanced_reaction) {
      const auto* unbalanced = dynamic_cast<const UnbalancedReaction*>(&e);
      out["error"].set("imbalance", unbalanced ? unbalanced->imbalance() : std::string());
    }
    return out;
  } catch (const std::bad_alloc&) {
    const std::string size = stage.points > 0 ? " for a request of " + count_text(stage.points, " points") : "";
    return error_object("TavirkonError", "the page ran out of memory" + size, stage.field);
  } catch (const std::exception& e) {
    return error_object("TavirkonError", e.what(), stage.field);
  } catch (...) {
    return error_object("TavirkonError", "an error the page does not know", stage.field);
  }
}

BalanceCheck balance_check(const val& o, Stage& stage) {
  const val check = option(o, "checkBalance");
  if (check.isUndefined()) return BalanceCheck::refuse;
  stage.field = "checkBalance";
  if (!check.isTrue() && !check.isFalse()) throw Error("checkBalance must be true or false");
  stage.field = "equation";
  return check.isTrue() ? BalanceCheck::refuse : BalanceCheck::skip;
}

// An argument of a call that must be a whole number from `low` to `high`.
int whole_argument(const val& v, const char* name, int low, int high) {
  const double x = v.isNumber() ? v.as<double>() : std::nan("");
  if (!(x >= low && x <= high) || x != std::floor(x))
    throw Error(std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high));
  return static_cast<int>(x);
}

double finite_argument(const val& v, const char* name) {
  const double x = v.isNumber() ? v.as<double>() : std::nan("");
  if (!std::isfinite(x)) throw Error(std::string(name) + " must be a finite number");
  return x;
}


// ---- Diagrams ----

// Species names from an array of texts or one text of names separated by
// blanks, as the command line takes them.
std::vector<std::string> names_option(const val& o, const char* key, Stage& stage) {
  const val v = option(o, key);
  if (v.isUndefined()) return {};
  stage.field = key;
  std::vector<std::string> out;
  if (v.isString()) {
    std::istringstream words(v.as<std::string>());
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  if (!is_array(v)) throw Error(std::string(key) + " must be a text of names or an array of names");
  const unsigned n = v["length"].as<unsigned>();
  for (unsigned i = 0; i < n; ++i) {
    const val item = v[i];
    if (!item.isString()) throw Error(std::string(key) + " must hold species names only");
    out.push_back(item.as<std::string>());
  }
  return out;
}

double number_option(const val& o, const char* key, double fallback, Stage& stage) {
  const val v = option(o, key);
  if (v.isUndefined()) return fallback;
  stage.field = key;
  if (!v.isNumber()) throw Error(std::string(key) + " must be a number");
  return finite_number(v, key);
}

DiagramRequest diagram_request(const val& o, Stage& stage) {
  DiagramRequest r;
  stage.field = "units";
  r.units = api::parse_units(text_option(o, "units", "C,bar,cal"));
  r.water = water_model_option(o, stage);
  r.elements = names_option(o, "element", stage);
  r.species = names_option(o, "species", stage);
  r.minerals = names_option(o, "minerals", stage);
  r.aqueous = names_option(o, "aqueous", stage);
  r.gases = names_option(o, "gases", stage);
  for (const char* key : {"x", "y"}) {
    stage.field = key;
    const val axis = option(o, key);
    if (!axis.isString()) throw Error(std::string("give the axis ") + key + " as a text such as \"pH:0:14\"");
    (key[0] == 'x' ? r.x : r.y) = parse_axis(axis.as<std::string>());
  }
  r.T = number_option(o, "T", r.T, stage);
  stage.field = "P";
  const val P = option(o, "P");
  r.psat = is_text(P, "psat");
  if (!r.psat) r.P = number_option(o, "P", r.P, stage);
  stage.field = "activities";
  const val activities = option(o, "activities");
  if (!activities.isUndefined()) {
    if (activities.typeOf().as<std::string>() != "object" || is_array(activities))
      throw Error("activities must be an object {species: activity}");
    const val keys = val::global("Object").call<val>("keys", activities);
    const unsigned n = keys["length"].as<unsigned>();
    for (unsigned i = 0; i < n; ++i) {
      const std::string name = keys[i].as<std::string>();
      const val a = activities[name];
      if (!a.isNumber()) throw Error("the activity of " + name + " must be a number");
      r.activities.push_back({name, finite_number(a, "activities")});
    }
  }
  r.total_activity = number_option(o, "totalActivity", r.total_activity, stage);
  stage.field = "resolution";
  const val resolution = option(o, "resolution");
  if (!resolution.isUndefined()) r.resolution = whole_argument(resolution, "resolution", 2, 2000);
  r.threads = 1;
  stage.field = "element";
  return r;
}

}  // namespace

// One database for the life of the page; every call reads it only. A file
// that cannot be read leaves the calculator with its error(), which every
// call then gives.
class Calculator {
 public:
  explicit Calculator(const std::string& path) {
    Stage stage;
    stage.field = "database";
    const val out = respond(stage, [&] {
      db_.emplace(path);
      return val::undefined();
    });
    if (!out.isUndefined()) error_ = out["error"]["message"].as<std::string>();
  }
  const std::string& error() const { return error_; }

  val reaction(const std::string& equation, const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Reaction reaction = Reaction::parse(db(), equation, balance_check(options, stage));
      const Request r = request(options, bytes_per_point<ReactionPoint>(reaction_numbers, caution_flags), stage);
      return reaction_object(reaction.equation(), compute_reaction(reaction, r.points, compute_options(r)), r);
    });
  }

  val species(const std::string& name, const val& options) const {
    Stage stage;
    stage.field = "name";
    return respond(stage, [&] {
      if (name != "H2O") db().species(name);  // an unknown name is refused before the states are read
      const Request r = request(options, bytes_per_point<SpeciesPoint>(species_numbers, caution_flags), stage);
      stage.field = "name";
      return species_object(name, compute_species(db(), name, r.points, compute_options(r)), r);
    });
  }

  val water(const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Request r = request(options, bytes_per_point<WaterPoint>(water_numbers, 1), stage);
      return water_object(compute_water(r.points, compute_options(r)), r);
    });
  }

  // The CSV text of the command line's --format csv for the same question.
  val reaction_csv(const std::string& equation, const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Reaction reaction = Reaction::parse(db(), equation, balance_check(options, stage));
      const Request r = request(options, bytes_per_point<ReactionPoint>(reaction_numbers, caution_flags, true), stage);
      const std::vector<ReactionTable> tables{{reaction.equation(), compute_reaction(reaction, r.points, compute_options(r))}};
      std::ostringstream out;
      write_reactions(out, tables, {Format::csv, r.units, r.water, 1});
      return val(out.str());
    });
  }

  // The equation as the interface writes it and its imbalance ("" when it
  // balances), or the refusal of a name or of the equation's text.
  val balance(const std::string& equation) const {
    Stage stage;
    return respond(stage, [&] {
      const Reaction reaction = Reaction::parse(db(), equation, BalanceCheck::skip);
      val out = val::object();
      out.set("equation", reaction.equation());
      out.set("imbalance", reaction.imbalance());
      return out;
    });
  }

  val names(const std::string& kind) const {
    Stage stage;
    stage.field = "kind";
    return respond(stage, [&] {
      const std::vector<std::string> n = kind.empty() ? db().names() : db().names(parse_kind(kind));
      val a = val::array();
      for (std::size_t i = 0; i < n.size(); ++i) a.set(i, n[i]);
      return a;
    });
  }

  // Every name with its kind, in database order, for completion.
  val catalogue() const {
    Stage stage;
    stage.field = "database";
    return respond(stage, [&] {
      val a = val::array();
      std::size_t i = 0;
      for (const std::string& n : db().names()) {
        val entry = val::object();
        entry.set("name", n);
        entry.set("kind", std::string(kind_name(db().species(n).kind)));
        a.set(i++, entry);
      }
      return a;
    });
  }

  // Up to `max_count` (a whole number from 0 to 1000) names close to `name`.
  val close_names(const std::string& name, const val& max_count) const {
    Stage stage;
    stage.field = "maxCount";
    return respond(stage, [&] {
      const std::vector<std::string> n = db().close_names(name, whole_argument(max_count, "maxCount", 0, 1000));
      val a = val::array();
      for (std::size_t i = 0; i < n.size(); ++i) a.set(i, n[i]);
      return a;
    });
  }

  // The diagram as the command line writes it in `format` ("json", "svg",
  // "csv"), computed from the bundled basis (read once, on the first call).
  val diagram_text(const val& options, const std::string& format) const {
    Stage stage;
    stage.field = "format";
    return respond(stage, [&] {
      const DiagramFormat f = parse_diagram_format(format);
      const DiagramRequest request = diagram_request(options, stage);
      if (!basis_) basis_.emplace(Basis::bundled(db()));
      return val(api::diagram_text(compute_diagram(*basis_, request), f));
    });
  }

 private:
  const api::Database& db() const {
    if (!db_) throw Error(error_);
    return *db_;
  }

  std::optional<api::Database> db_;
  mutable std::optional<api::Basis> basis_;
  std::string error_;
};

// Values with a fixed number of decimals as the command line's table writes
// them ("-" where there is no number). A magnitude of 1e15 or more, whose
// fixed digits would be a row of figures no double holds, is written in the
// shortest form that reads back as the same double ("1e+308", "inf"). The
// decimals are a whole number from 0 to 100, as Number.toFixed takes them.
val fixed_text(const val& numbers, const val& decimals) {
  Stage stage;
  stage.field = "values";
  return respond(stage, [&] {
    if (!is_array(numbers)) throw Error("fixedText takes an array of numbers");
    stage.field = "decimals";
    const int d = whole_argument(decimals, "decimals", 0, 100);
    stage.field = "values";
    const unsigned n = numbers["length"].as<unsigned>();
    val out = val::array();
    for (unsigned i = 0; i < n; ++i) {
      const val item = numbers[i];
      if (!item.isNumber()) throw Error("fixedText takes numbers only");
      const double v = item.as<double>();
      char buf[128];  // sign, 15 figures, point and 100 decimals
      std::to_chars_result r{buf, std::errc::value_too_large};
      if (std::isnan(v)) {
        buf[0] = '-';
        r = {buf + 1, std::errc{}};
      } else {
        if (std::fabs(v) < 1e15) r = float_to_chars_fixed(buf, buf + sizeof buf, v, d);
        if (r.ec != std::errc{}) r = float_to_chars(buf, buf + sizeof buf, v);
      }
      if (r.ec != std::errc{}) throw Error("cannot write the number " + std::to_string(v));
      out.set(i, std::string(buf, r.ptr));
    }
    return out;
  });
}

// Seconds per H2O request (T degC, P bar) in the module, or the refusal of
// its arguments.
val h2o_request_seconds(const val& T, const val& P, const val& repeats, const val& rounds) {
  Stage stage;
  stage.field = "T";
  return respond(stage, [&] {
    const double t = finite_argument(T, "T");
    stage.field = "P";
    const double p = finite_argument(P, "P");
    stage.field = "repeats";
    const int n = whole_argument(repeats, "repeats", 1, 100000000);
    stage.field = "rounds";
    const int m = whole_argument(rounds, "rounds", 1, max_h2o_timing_rounds);
    stage.field = "T";
    return val(seconds_per_h2o_request(t, p, n, m));
  });
}

EMSCRIPTEN_BINDINGS(tavirkon) {
  emscripten::class_<Calculator>("Calculator")
      .constructor<std::string>()
      .function("error", &Calculator::error)
      .function("reaction", &Calculator::reaction)
      .function("species", &Calculator::species)
      .function("water", &Calculator::water)
      .function("reactionCSV", &Calculator::reaction_csv)
      .function("balance", &Calculator::balance)
      .function("names", &Calculator::names)
      .function("catalogue", &Calculator::catalogue)
      .function("closeNames", &Calculator::close_names)
      .function("diagramText", &Calculator::diagram_text);
  emscripten::function("fixedText", &fixed_text);
  emscripten::function("h2oRequestSeconds", &h2o_request_seconds);
}

}  // namespace tavirkon::web
