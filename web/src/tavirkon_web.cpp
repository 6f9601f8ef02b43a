// The JavaScript interface of the WebAssembly module: the calls of the
// Python package (reaction, species, water, names) on the same typed
// interface, taking a plain options object and returning plain objects of
// columns. Every refusal comes back as {error: {type, message, field, ...}}
// (the wrapper in site/tavirkon.js throws it), with the message of the C++
// interface and the option that caused it. The module is single-threaded:
// every computation asks for one thread, which never starts one.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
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
bool has(const val& options, const char* key) {
  return !options.isUndefined() && !options.isNull() && !options[key].isUndefined() && !options[key].isNull();
}

std::string text_option(const val& options, const char* key, const char* fallback) {
  if (!has(options, key)) return fallback;
  if (!options[key].isString()) throw Error(std::string(key) + " must be a text");
  return options[key].as<std::string>();
}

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

Units parse_units(const std::string& text) {
  Units u;
  std::stringstream items(text);
  std::string item;
  while (std::getline(items, item, ',')) {
    try {
      u.temperature = parse_temperature_unit(item);
      continue;
    } catch (const Error&) {
    }
    try {
      u.pressure = parse_pressure_unit(item);
      continue;
    } catch (const Error&) {
    }
    try {
      u.energy = parse_energy_unit(item);
      continue;
    } catch (const Error&) {
    }
    throw Error("unknown unit \"" + item + "\" (C or K, bar or MPa, cal or J)");
  }
  return u;
}

// What every computation reads from the options besides the states.
struct Request {
  Units units;
  WaterModel water;
  Phase phase = Phase::liquid;
  std::vector<StatePoint> points;
};

std::vector<StatePoint> state_points(const val& o, const Units& u, Phase phase, Stage& stage) {
  const auto T_values = [&] {
    stage.field = "T";
    std::vector<double> v = values(o["T"], "T");
    for (double& t : v) t = temperature_in(t, u.temperature);
    return v;
  };
  const auto P_values = [&] {
    stage.field = "P";
    std::vector<double> v = values(o["P"], "P");
    for (double& p : v) p = pressure_in(p, u.pressure);
    return v;
  };
  stage.field = "T";
  if (!has(o, "T")) throw Error("give the temperatures: T: [...] (or T: \"psat\" with pressures P: [...])");
  const val T = o["T"];
  if (T.isString() && T.as<std::string>() == "psat") {
    if (!has(o, "P")) throw Error("T: \"psat\" takes the saturation pressures P: [...]");
    return saturation_by_pressure(P_values(), phase);
  }
  stage.field = has(o, "rho") ? "rho" : "P";
  if (has(o, "P") && has(o, "rho")) throw Error("give P or rho, not both");
  if (!has(o, "P") && !has(o, "rho"))
    throw Error("give pressures P: [...], P: \"psat\", P: \"psat1\" or densities rho: [...] with T");
  if (has(o, "rho")) {
    std::vector<double> t = T_values();
    stage.field = "rho";
    return temperature_density_grid(t, values(o["rho"], "rho"));
  }
  const val P = o["P"];
  if (P.isString() && P.as<std::string>() == "psat") return saturation_by_temperature(T_values(), phase);
  if (P.isString() && P.as<std::string>() == "psat1") return saturation_or_one_atmosphere(T_values());
  std::vector<double> t = T_values();
  std::vector<double> p = P_values();
  stage.field = "P";
  return temperature_pressure_grid(t, p);
}

Request request(const val& o, Stage& stage) {
  Request r;
  stage.field = "units";
  r.units = parse_units(text_option(o, "units", "C,bar,cal"));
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

// ---- Results as plain objects of columns ----

val column(const std::vector<double>& v) {
  return val::global("Float64Array").new_(emscripten::typed_memory_view(v.size(), v.data()));
}

template <class Point, class Get>
val column_of(const std::vector<Point>& points, Get get) {
  std::vector<double> v(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) v[i] = get(points[i]);
  return column(v);
}

template <class Point, class Get>
val flags_of(const std::vector<Point>& points, Get get) {
  val a = val::array();
  for (std::size_t i = 0; i < points.size(); ++i) a.set(i, val(static_cast<bool>(get(points[i]))));
  return a;
}

std::string energy_unit(const Units& u) { return std::string(unit_name(u.energy)); }

// T, P, rho, the rejection and the cautions of reaction and species points.
template <class Point>
val state_columns(const std::vector<Point>& points, const Request& r) {
  val out = val::object();
  const Units& u = r.units;
  out.set("T", column_of(points, [&](const Point& p) { return temperature_out(p.state.T, u.temperature); }));
  out.set("P", column_of(points, [&](const Point& p) { return pressure_out(p.state.P, u.pressure); }));
  out.set("rho", column_of(points, [](const Point& p) { return p.state.rho; }));
  out.set("rejected", flags_of(points, [](const Point& p) { return p.rejection != Rejection::none; }));
  val reason = val::array();
  for (std::size_t i = 0; i < points.size(); ++i) reason.set(i, std::string(rejection_text(points[i].rejection)));
  out.set("reason", reason);
  val model = val::object();
  model.set("water", std::string(model_name(r.water.equation)));
  model.set("dielectric", std::string(model_name(r.water.dielectric)));
  out.set("water_model", model);
  return out;
}

template <class Point>
void caution_columns(val& out, const std::vector<Point>& points) {
  out.set("dG_only", flags_of(points, [](const Point& p) { return p.flags.dG_only; }));
  out.set("near_transition", flags_of(points, [](const Point& p) { return p.flags.near_transition; }));
  out.set("beyond_T_limit", flags_of(points, [](const Point& p) { return p.flags.beyond_T_limit; }));
  out.set("beyond_P_limit", flags_of(points, [](const Point& p) { return p.flags.beyond_P_limit; }));
}

val units_object(const Request& r, std::initializer_list<std::pair<const char*, std::string>> more) {
  val units = val::object();
  units.set("T", std::string(unit_name(r.units.temperature)));
  units.set("P", std::string(unit_name(r.units.pressure)));
  units.set("rho", std::string("g/cm3"));
  for (const auto& [k, v] : more) units.set(k, v);
  return units;
}

val reaction_object(const std::string& equation, const std::vector<ReactionPoint>& points, const Request& r) {
  val out = state_columns(points, r);
  const EnergyUnit e = r.units.energy;
  out.set("equation", equation);
  out.set("logK", column_of(points, [](const ReactionPoint& p) { return p.logK; }));
  out.set("dG", column_of(points, [e](const ReactionPoint& p) { return energy_out(p.dG, e); }));
  out.set("dH", column_of(points, [e](const ReactionPoint& p) { return energy_out(p.dH, e); }));
  out.set("dS", column_of(points, [e](const ReactionPoint& p) { return energy_out(p.dS, e); }));
  out.set("dV", column_of(points, [](const ReactionPoint& p) { return p.dV; }));
  out.set("dCp", column_of(points, [e](const ReactionPoint& p) { return energy_out(p.dCp, e); }));
  caution_columns(out, points);
  const std::string eu = energy_unit(r.units);
  out.set("units", units_object(r, {{"logK", ""}, {"dG", eu + "/mol"}, {"dH", eu + "/mol"}, {"dS", eu + "/(mol K)"},
                                    {"dV", "cm3/mol"}, {"dCp", eu + "/(mol K)"}}));
  return out;
}

val species_object(const std::string& name, const std::vector<SpeciesPoint>& points, const Request& r) {
  val out = state_columns(points, r);
  const EnergyUnit e = r.units.energy;
  out.set("name", name);
  out.set("G", column_of(points, [e](const SpeciesPoint& p) { return energy_out(p.G, e); }));
  out.set("H", column_of(points, [e](const SpeciesPoint& p) { return energy_out(p.H, e); }));
  out.set("S", column_of(points, [e](const SpeciesPoint& p) { return energy_out(p.S, e); }));
  out.set("Cp", column_of(points, [e](const SpeciesPoint& p) { return energy_out(p.Cp, e); }));
  out.set("V", column_of(points, [](const SpeciesPoint& p) { return p.V; }));
  caution_columns(out, points);
  const std::string eu = energy_unit(r.units);
  out.set("units", units_object(r, {{"G", eu + "/mol"}, {"H", eu + "/mol"}, {"S", eu + "/(mol K)"},
                                    {"Cp", eu + "/(mol K)"}, {"V", "cm3/mol"}}));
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
  val out = state_columns(points, r);
  val units = units_object(r, {});
  for (const WaterProperty& w : water_properties_reported) {
    const std::string name(w.name);
    const auto slot = static_cast<std::size_t>(w.slot);
    out.set(name, column_of(points, [&](const WaterPoint& p) { return water_value(w.unit, p.props[slot], r.units); }));
    units.set(name, water_unit(w.unit, r.units));
  }
  out.set("in_critical_region", flags_of(points, [](const WaterPoint& p) { return p.in_critical_region; }));
  out.set("units", units);
  return out;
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
  return has(o, "checkBalance") && !o["checkBalance"].as<bool>() ? BalanceCheck::skip : BalanceCheck::refuse;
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
  emscripten::function("h2oRequestSeconds", &h2o_request_seconds);
}

}  // namespace tavirkon::web
