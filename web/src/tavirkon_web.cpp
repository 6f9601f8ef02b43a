// The JavaScript interface of the WebAssembly module: the calls of the
// Python package (reaction, species, water, names) on the same typed
// interface, taking a plain options object and returning plain objects of
// columns. Every refusal comes back as {error: {type, message, field, ...}}
// (the wrapper in site/tavirkon.js throws it), with the message of the C++
// interface and the option that caused it. The module is single-threaded:
// every computation asks for one thread, which never starts one.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/units.h"
#include "api/writers.h"
#include "common/float_chars.h"
#include "h2o_timing.h"

namespace tavirkon::web {
namespace {

using emscripten::val;
using namespace tavirkon::api;

// The option being read, so that a refusal names the field that caused it.
struct Stage {
  std::string field = "equation";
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
std::vector<double> values(const val& v, const std::string& key) {
  if (v.isNumber()) return {v.as<double>()};
  if (v.isString()) return parse_values(v.as<std::string>());
  if (is_array(v)) {
    const unsigned n = v["length"].as<unsigned>();
    std::vector<double> out;
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
      const val item = v[i];
      if (!item.isNumber()) throw Error(key + " must hold numbers only");
      out.push_back(item.as<double>());
    }
    return out;
  }
  throw Error(key + " must be a number, an array of numbers or a text such as \"0:350:25\"");
}

// What every computation reads from the options besides the states.
struct Request {
  Units units;
  WaterModel water;
  Phase phase = Phase::liquid;
  std::vector<StatePoint> points;
};

std::vector<StatePoint> state_points(const val& o, const Units& u, Phase phase, Stage& stage) {
  const val T = option(o, "T"), P = option(o, "P"), rho = option(o, "rho");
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
    return saturation_by_pressure(P_values(), phase);
  }
  stage.field = rho.isUndefined() ? "P" : "rho";
  if (!P.isUndefined() && !rho.isUndefined()) throw Error("give P or rho, not both");
  if (P.isUndefined() && rho.isUndefined())
    throw Error("give pressures P: [...], P: \"psat\", P: \"psat1\" or densities rho: [...] with T");
  if (!rho.isUndefined()) {
    const std::vector<double> t = T_values();
    return temperature_density_grid(t, read(rho, "rho"));
  }
  if (is_text(P, "psat")) return saturation_by_temperature(T_values(), phase);
  if (is_text(P, "psat1")) return saturation_or_one_atmosphere(T_values());
  const std::vector<double> t = T_values();
  return temperature_pressure_grid(t, P_values());
}

Request request(const val& o, Stage& stage) {
  Request r;
  stage.field = "units";
  r.units = api::parse_units(text_option(o, "units", "C,bar,cal"));
  stage.field = "water";
  r.water.equation = parse_water_equation(text_option(o, "water", "hgk"));
  stage.field = "dielectric";
  r.water.dielectric = parse_dielectric_equation(text_option(o, "dielectric", "johnson-norton"));
  stage.field = "phase";
  const std::string phase = text_option(o, "phase", "liquid");
  if (phase != "liquid" && phase != "vapour") throw Error("unknown phase \"" + phase + "\" (liquid or vapour)");
  r.phase = phase == "liquid" ? Phase::liquid : Phase::vapour;
  r.points = state_points(o, r.units, r.phase, stage);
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
  explicit Columns(std::size_t points) : n_(points) {}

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

  val packed(const std::vector<std::uint8_t>& rejection, const WaterModel& model) const {
    val out = val::object();
    out.set("columns", names_);
    out.set("units", units_);
    out.set("numbers", val::global("Float64Array").new_(emscripten::typed_memory_view(numbers_.size(), numbers_.data())));
    out.set("flags", flag_names_);
    out.set("flagValues", val::global("Uint8Array").new_(emscripten::typed_memory_view(flags_.size(), flags_.data())));
    out.set("rejection", val::global("Uint8Array").new_(emscripten::typed_memory_view(n_, rejection.data())));
    out.set("water", std::string(model_name(model.equation)));
    out.set("dielectric", std::string(model_name(model.dielectric)));
    return out;
  }

 private:
  std::size_t n_;
  std::string names_, units_, flag_names_;
  std::vector<double> numbers_;
  std::vector<std::uint8_t> flags_;
};

// The codes of the packed rejection column are the places in api's
// `rejections`, the order of rejection_texts().

template <class Point>
std::vector<std::uint8_t> rejection_codes(const std::vector<Point>& points) {
  std::vector<std::uint8_t> codes;
  codes.reserve(points.size());
  for (const Point& p : points)
    codes.push_back(static_cast<std::uint8_t>(std::find(rejections.begin(), rejections.end(), p.rejection) - rejections.begin()));
  return codes;
}

std::string energy_unit(const Units& u) { return std::string(unit_name(u.energy)); }

// T, P and rho of every kind of point.
template <class Point>
Columns state_columns(const std::vector<Point>& points, const Units& u) {
  Columns c(points.size());
  c.number(points, "T", std::string(unit_name(u.temperature)),
           [&](const Point& p) { return temperature_out(p.state.T, u.temperature); });
  c.number(points, "P", std::string(unit_name(u.pressure)), [&](const Point& p) { return pressure_out(p.state.P, u.pressure); });
  c.number(points, "rho", "g/cm3", [](const Point& p) { return p.state.rho; });
  return c;
}

template <class Point>
void caution_columns(Columns& c, const std::vector<Point>& points) {
  c.flag(points, "dG_only", [](const Point& p) { return p.flags.dG_only; });
  c.flag(points, "near_transition", [](const Point& p) { return p.flags.near_transition; });
  c.flag(points, "beyond_T_limit", [](const Point& p) { return p.flags.beyond_T_limit; });
  c.flag(points, "beyond_P_limit", [](const Point& p) { return p.flags.beyond_P_limit; });
}

val reaction_object(const std::string& equation, const std::vector<ReactionPoint>& points, const Request& r) {
  Columns c = state_columns(points, r.units);
  const EnergyUnit e = r.units.energy;
  const std::string eu = energy_unit(r.units);
  using P = ReactionPoint;
  c.number(points, "logK", "", [](const P& p) { return p.logK; });
  c.number(points, "dG", eu + "/mol", [e](const P& p) { return energy_out(p.dG, e); });
  c.number(points, "dH", eu + "/mol", [e](const P& p) { return energy_out(p.dH, e); });
  c.number(points, "dS", eu + "/(mol K)", [e](const P& p) { return energy_out(p.dS, e); });
  c.number(points, "dV", "cm3/mol", [](const P& p) { return p.dV; });
  c.number(points, "dCp", eu + "/(mol K)", [e](const P& p) { return energy_out(p.dCp, e); });
  caution_columns(c, points);
  val out = c.packed(rejection_codes(points), r.water);
  out.set("equation", equation);
  return out;
}

val species_object(const std::string& name, const std::vector<SpeciesPoint>& points, const Request& r) {
  Columns c = state_columns(points, r.units);
  const EnergyUnit e = r.units.energy;
  const std::string eu = energy_unit(r.units);
  using P = SpeciesPoint;
  c.number(points, "G", eu + "/mol", [e](const P& p) { return energy_out(p.G, e); });
  c.number(points, "H", eu + "/mol", [e](const P& p) { return energy_out(p.H, e); });
  c.number(points, "S", eu + "/(mol K)", [e](const P& p) { return energy_out(p.S, e); });
  c.number(points, "Cp", eu + "/(mol K)", [e](const P& p) { return energy_out(p.Cp, e); });
  c.number(points, "V", "cm3/mol", [](const P& p) { return p.V; });
  caution_columns(c, points);
  val out = c.packed(rejection_codes(points), r.water);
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
  Columns c = state_columns(points, r.units);
  for (const WaterProperty& w : water_properties_reported) {
    const auto slot = static_cast<std::size_t>(w.slot);
    c.number(points, std::string(w.name), water_unit(w.unit, r.units),
             [&](const WaterPoint& p) { return water_value(w.unit, p.props[slot], r.units); });
  }
  c.flag(points, "in_critical_region", [](const WaterPoint& p) { return p.in_critical_region; });
  return c.packed(rejection_codes(points), r.water);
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

// Runs `answer`, turning a refusal into the error object of its field.
template <class Answer>
val respond(Stage& stage, Answer answer) {
  try {
    return answer();
  } catch (const UnknownSpecies& e) {
    val out = error_object("UnknownSpeciesError", e.what(), stage.field);
    out["error"].set("name", e.name());
    val s = val::array();
    for (std::size_t i = 0; i < e.suggestions().size(); ++i) s.set(i, e.suggestions()[i]);
    out["error"].set("suggestions", s);
    return out;
  } catch (const UnbalancedReaction& e) {
    val out = error_object("UnbalancedReactionError", e.what(), stage.field);
    out["error"].set("imbalance", e.imbalance());
    return out;
  } catch (const std::exception& e) {
    return error_object("TavirkonError", e.what(), stage.field);
  }
}

BalanceCheck balance_check(const val& o) {
  const val check = option(o, "checkBalance");
  return !check.isUndefined() && !check.as<bool>() ? BalanceCheck::skip : BalanceCheck::refuse;
}

}  // namespace

// One database for the life of the page; every call reads it only. A file
// that cannot be read leaves the calculator with its error() and nothing else.
class Calculator {
 public:
  explicit Calculator(const std::string& path) {
    try {
      db_.emplace(path);
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }
  const std::string& error() const { return error_; }

  val reaction(const std::string& equation, const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Reaction reaction = Reaction::parse(*db_, equation, balance_check(options));
      const Request r = request(options, stage);
      return reaction_object(reaction.equation(), compute_reaction(reaction, r.points, compute_options(r)), r);
    });
  }

  val species(const std::string& name, const val& options) const {
    Stage stage;
    stage.field = "name";
    return respond(stage, [&] {
      if (name != "H2O") db_->species(name);  // an unknown name is refused before the states are read
      const Request r = request(options, stage);
      stage.field = "name";
      return species_object(name, compute_species(*db_, name, r.points, compute_options(r)), r);
    });
  }

  val water(const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Request r = request(options, stage);
      return water_object(compute_water(r.points, compute_options(r)), r);
    });
  }

  // The CSV text of the command line's --format csv for the same question.
  val reaction_csv(const std::string& equation, const val& options) const {
    Stage stage;
    return respond(stage, [&] {
      const Reaction reaction = Reaction::parse(*db_, equation, balance_check(options));
      const Request r = request(options, stage);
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
      const Reaction reaction = Reaction::parse(*db_, equation, BalanceCheck::skip);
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
      const std::vector<std::string> n = kind.empty() ? db_->names() : db_->names(parse_kind(kind));
      val a = val::array();
      for (std::size_t i = 0; i < n.size(); ++i) a.set(i, n[i]);
      return a;
    });
  }

  // Every name with its kind, in database order, for completion.
  val catalogue() const {
    val a = val::array();
    std::size_t i = 0;
    for (const std::string& n : db_->names()) {
      val entry = val::object();
      entry.set("name", n);
      entry.set("kind", std::string(kind_name(db_->find(n)->kind)));
      a.set(i++, entry);
    }
    return a;
  }

  val close_names(const std::string& name, unsigned max_count) const {
    const std::vector<std::string> n = db_->close_names(name, max_count);
    val a = val::array();
    for (std::size_t i = 0; i < n.size(); ++i) a.set(i, n[i]);
    return a;
  }

 private:
  std::optional<api::Database> db_;
  std::string error_;
};

// Why a point has no numbers, by the codes of the packed rejection column.
val rejection_texts() {
  val a = val::array();
  for (std::size_t k = 0; k < rejections.size(); ++k) a.set(k, std::string(rejection_text(rejections[k])));
  return a;
}

// Values with a fixed number of decimals as the command line's table writes
// them ("-" where there is no number).
val fixed_text(const val& numbers, int decimals) {
  const unsigned n = numbers["length"].as<unsigned>();
  val out = val::array();
  for (unsigned i = 0; i < n; ++i) {
    const double v = numbers[i].as<double>();
    char buf[400];
    std::size_t size = 1;
    buf[0] = '-';
    if (!std::isnan(v)) size = static_cast<std::size_t>(float_to_chars_fixed(buf, buf + sizeof buf, v, decimals).ptr - buf);
    out.set(i, std::string(buf, size));
  }
  return out;
}

double h2o_request_seconds(double T, double P, int repeats, int rounds) {
  return seconds_per_h2o_request(T, P, repeats, rounds);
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
      .function("closeNames", &Calculator::close_names);
  emscripten::function("fixedText", &fixed_text);
  emscripten::function("rejectionTexts", &rejection_texts);
  emscripten::function("h2oRequestSeconds", &h2o_request_seconds);
}

}  // namespace tavirkon::web
