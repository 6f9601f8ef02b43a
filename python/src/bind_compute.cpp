// Reactions, species and H2O computed over the points of numpy arrays: the
// inputs are read and the outputs written in place with the interpreter
// released, on the threads of the typed interface. Values come from the
// interface unchanged, converted only into the caller's units.
#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/units.h"
#include "binding.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// How the two input arrays are read.
enum class StateInput { T_P, T_rho, psat_by_T, psat_by_P, psat1 };

// Matches the text exactly, so "T, P" with a space or "t,p" is refused, and the message quotes
// what was given.
StateInput parse_state_input(const std::string& text) {
  if (text == "T,P") return StateInput::T_P;
  if (text == "T,rho") return StateInput::T_rho;
  if (text == "psat(T)") return StateInput::psat_by_T;
  if (text == "psat(P)") return StateInput::psat_by_P;
  if (text == "psat1(T)") return StateInput::psat1;
  throw api::Error("unknown kind of state \"" + text + "\"");
}

// Both spellings of vapour give the same phase. Case counts here too: "Liquid" is refused.
api::Phase parse_phase(const std::string& text) {
  if (text == "liquid") return api::Phase::liquid;
  if (text == "vapour" || text == "vapor") return api::Phase::vapour;
  throw api::Error("unknown phase \"" + text + "\" (liquid or vapour)");
}

// What a computation was asked for, read while the interpreter is held.
struct Request {
  StateInput input = StateInput::T_P;
  api::Phase phase = api::Phase::liquid;
  api::Units units;
  api::ComputeOptions options;
  // Views into the caller's arrays, not copies, so the Values passed to request() must outlive the
  // Request. The compute functions below hold them as parameters for their whole run, including
  // the part where the interpreter is released.
  std::span<const double> a, b;  // T (or P by saturation) and P or rho, one value per point
};

Request request(const std::string& state, const Values& a, const Values& b, const std::string& phase,
                const std::string& units, int threads, const std::string& water, const std::string& dielectric,
                const std::string& dew_numerics) {
  Request r;
  r.input = parse_state_input(state);
  r.phase = parse_phase(phase);
  r.units = api::parse_units(units);
  if (threads < 0) throw api::Error("threads must be 1 or more (or None for one per core)");
  r.options.threads = static_cast<unsigned>(threads);
  r.options.water = api::parse_water_model(water, dielectric, dew_numerics);
  r.a = {a.data(), static_cast<std::size_t>(a.size())};
  r.b = {b.data(), static_cast<std::size_t>(b.size())};
  const bool two_inputs = r.input == StateInput::T_P || r.input == StateInput::T_rho;
  if (two_inputs ? r.b.size() != r.a.size() : !r.b.empty())
    throw api::Error("the state arrays must have one value per point");
  return r;
}

// The points of a request in degC, bar and g cm-3, made from the arrays as
// the workers reach them.
api::PointGrid state_points(const Request& r) {
  if (r.a.empty()) return api::PointGrid::view({});
  const api::ValueList T =
      api::ValueList::view(r.a).converted([u = r.units.temperature](double t) { return api::temperature_in(t, u); });
  const auto P = [&](std::span<const double> values) {
    return api::ValueList::view(values).converted([u = r.units.pressure](double p) { return api::pressure_in(p, u); });
  };
  switch (r.input) {
    case StateInput::psat_by_T: return api::PointGrid::saturation_by_temperature(T, r.phase);
    case StateInput::psat_by_P: return api::PointGrid::saturation_by_pressure(P(r.a), r.phase);
    case StateInput::psat1: return api::PointGrid::saturation_or_one_atmosphere(T);
    case StateInput::T_P: return api::PointGrid::temperature_pressure_pairs(T, P(r.b));
    case StateInput::T_rho: break;
  }
  return api::PointGrid::temperature_density_pairs(T, api::ValueList::view(r.b));
}

// The output arrays of a computation, made while the interpreter is held and
// filled after it is released. A request whose arrays cannot be held is
// refused before any is made, naming its points and bytes (MemoryError).
class Columns {
 public:
  Columns(std::size_t n, std::size_t bytes_per_point) : n_(n), bytes_per_point_(bytes_per_point) {
    api::hold_results(n_, bytes_per_point_, [] {});
  }
  double* number(const char* name) { return add<double>(name); }
  bool* flag(const char* name) { return add<bool>(name); }
  std::int8_t* code(const char* name) { return add<std::int8_t>(name); }
  py::dict& dict() {
    // The size named in a refusal is that of the arrays made.
    if (added_ != bytes_per_point_) throw std::logic_error("the columns take other bytes per point than declared");
    return dict_;
  }

 private:
  template <class T>
  T* add(const char* name) {
    T* data = nullptr;
    api::hold_results(n_, bytes_per_point_, [&] {
      try {
        py::array_t<T> column(static_cast<py::ssize_t>(n_));
        dict_[name] = column;
        data = column.mutable_data();
      } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_MemoryError)) throw;
        throw std::bad_alloc();
      }
    });
    added_ += sizeof(T);
    return data;
  }
  std::size_t n_, bytes_per_point_, added_ = 0;
  py::dict dict_;
};

// The state as computed, the rejection and the cautions, shared by
// reactions and species.
struct StateColumns {
  static constexpr std::size_t bytes = 3 * sizeof(double) + sizeof(std::int8_t);
  double *T, *P, *rho;
  std::int8_t* rejection;

  // The columns belong to the dict of c and this struct holds bare pointers, so c must outlive it.
  StateColumns(Columns& c) : T(c.number("T")), P(c.number("P")), rho(c.number("rho")), rejection(c.code("rejection")) {}
  // Writes through plain pointers and touches no Python object, so it can run with the interpreter
  // released, and on several threads at once as long as no two of them share an i.
  void set(std::size_t i, const api::PointState& s, api::Rejection r, const api::Units& u) const {
    T[i] = api::temperature_out(s.T, u.temperature);
    P[i] = api::pressure_out(s.P, u.pressure);
    rho[i] = s.rho;
    rejection[i] = static_cast<std::int8_t>(r);
  }
};

// The last two only under the DEW model, which alone sets them.
struct FlagColumns {
  static std::size_t bytes(const api::WaterModel& m) { return (dew(m) ? 6 : 4) * sizeof(bool); }
  static bool dew(const api::WaterModel& m) { return m.equation == api::WaterEquation::dew; }
  bool *dG_only, *near_transition, *beyond_T_limit, *beyond_P_limit;
  bool *mineral_volume_constant = nullptr, *h2o_extrapolated = nullptr;

  FlagColumns(Columns& c, const api::WaterModel& m)
      : dG_only(c.flag("dG_only")),
        near_transition(c.flag("near_transition")),
        beyond_T_limit(c.flag("beyond_T_limit")),
        beyond_P_limit(c.flag("beyond_P_limit")) {
    if (!dew(m)) return;
    mineral_volume_constant = c.flag("mineral_volume_constant");
    h2o_extrapolated = c.flag("h2o_extrapolated");
  }
  void set(std::size_t i, const api::ValidityFlags& f) const {
    dG_only[i] = f.dG_only;
    near_transition[i] = f.near_transition;
    beyond_T_limit[i] = f.beyond_T_limit;
    beyond_P_limit[i] = f.beyond_P_limit;
    if (mineral_volume_constant == nullptr) return;
    mineral_volume_constant[i] = f.mineral_volume_constant;
    h2o_extrapolated[i] = f.h2o_extrapolated;
  }
};

// Computes with the interpreter released, each chunk written into the arrays
// on the thread that computed it. Meanwhile the calling thread looks for
// signals every 50 ms with the interpreter held: Ctrl-C stops the workers
// between chunks, the arrays are dropped and KeyboardInterrupt is raised.
template <class Point>
void compute_into(const Request& r, const std::function<void(const api::ComputeOptions&,
                                                             const api::ResultStream<Point>&)>& compute,
                  const std::function<void(std::size_t i, const Point& p)>& set) {
  std::atomic<bool> interrupted{false};
  api::ComputeOptions options = r.options;
  options.cancel = &interrupted;
  options.progress = [&interrupted](std::size_t, std::size_t) {
    if (interrupted.load()) return;
    const py::gil_scoped_acquire held;
    if (PyErr_CheckSignals() != 0) interrupted = true;
  };
  const api::ResultStream<Point> stream{[&](std::size_t, std::size_t first, std::span<const Point> chunk) {
                                          for (std::size_t k = 0; k < chunk.size(); ++k) set(first + k, chunk[k]);
                                        },
                                        {}};
  try {
    const py::gil_scoped_release unlocked;
    compute(options, stream);
  } catch (const api::Cancelled&) {
    if (!interrupted) throw;
  }
  if (interrupted) throw py::error_already_set();
}

py::dict compute_reaction(const api::Database& db, const ReactionGiven& given, bool check_balance,
                          const std::string& state, const Values& a, const Values& b, const std::string& phase,
                          const std::string& units, int threads, const std::string& water,
                          const std::string& dielectric, const std::string& dew_numerics) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric, dew_numerics);
  const api::Reaction reaction = make_reaction(db, given, check_balance);
  Columns c(r.a.size(), StateColumns::bytes + FlagColumns::bytes(r.options.water) + 6 * sizeof(double));
  const StateColumns s(c);
  const FlagColumns f(c, r.options.water);
  double* logK = c.number("logK");
  double* dG = c.number("dG");
  double* dH = c.number("dH");
  double* dS = c.number("dS");
  double* dV = c.number("dV");
  double* dCp = c.number("dCp");
  const api::EnergyUnit e = r.units.energy;
  compute_into<api::ReactionPoint>(
      r,
      [&](const api::ComputeOptions& o, const api::ResultStream<api::ReactionPoint>& stream) {
        api::compute_reaction(reaction, state_points(r), o, stream);
      },
      [&](std::size_t i, const api::ReactionPoint& p) {
        s.set(i, p.state, p.rejection, r.units);
        f.set(i, p.flags);
        logK[i] = p.logK;
        dG[i] = api::energy_out(p.dG, e);
        dH[i] = api::energy_out(p.dH, e);
        dS[i] = api::energy_out(p.dS, e);
        dV[i] = p.dV;
        dCp[i] = api::energy_out(p.dCp, e);
      });
  c.dict()["equation"] = reaction.equation();
  c.dict()["imbalance"] = reaction.imbalance();
  return c.dict();
}

py::dict compute_species(const api::Database& db, const std::string& name, const std::string& state, const Values& a,
                         const Values& b, const std::string& phase, const std::string& units, int threads,
                         const std::string& water, const std::string& dielectric,
                         const std::string& dew_numerics) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric, dew_numerics);
  Columns c(r.a.size(), StateColumns::bytes + FlagColumns::bytes(r.options.water) + 5 * sizeof(double));
  const StateColumns s(c);
  const FlagColumns f(c, r.options.water);
  double* G = c.number("G");
  double* H = c.number("H");
  double* S = c.number("S");
  double* Cp = c.number("Cp");
  double* V = c.number("V");
  const api::EnergyUnit e = r.units.energy;
  compute_into<api::SpeciesPoint>(
      r,
      [&](const api::ComputeOptions& o, const api::ResultStream<api::SpeciesPoint>& stream) {
        api::compute_species(db, name, state_points(r), o, stream);
      },
      [&](std::size_t i, const api::SpeciesPoint& p) {
        s.set(i, p.state, p.rejection, r.units);
        f.set(i, p.flags);
        G[i] = api::energy_out(p.G, e);
        H[i] = api::energy_out(p.H, e);
        S[i] = api::energy_out(p.S, e);
        Cp[i] = api::energy_out(p.Cp, e);
        V[i] = p.V;
      });
  return c.dict();
}

// An H2O property in the caller's units: energies and entropies follow the
// energy unit, per-pressure quantities the pressure unit; per-kelvin ones
// are the same per degree Celsius.
double water_value_out(double v, api::WaterProperty::Unit unit, const api::Units& u) {
  switch (unit) {
    case api::WaterProperty::Unit::energy:
    case api::WaterProperty::Unit::entropy: return api::energy_out(v, u.energy);
    // A value per bar is ten times as large per MPa, the inverse of how a pressure converts.
    case api::WaterProperty::Unit::per_pressure: return api::per_pressure_out(v, u.pressure);
    case api::WaterProperty::Unit::per_kelvin:
    case api::WaterProperty::Unit::per_kelvin2:
    case api::WaterProperty::Unit::none: break;
  }
  return v;
}

py::dict compute_water(const std::string& state, const Values& a, const Values& b, const std::string& phase,
                       const std::string& units, int threads, const std::string& water,
                       const std::string& dielectric, const std::string& dew_numerics) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric, dew_numerics);
  const bool dew = FlagColumns::dew(r.options.water);
  Columns c(r.a.size(), StateColumns::bytes + (dew ? 2 : 1) * sizeof(bool) + sizeof(double) +
                            api::water_properties_reported.size() * sizeof(double));
  const StateColumns s(c);
  bool* critical = c.flag("in_critical_region");
  bool* extrapolated = dew ? c.flag("h2o_extrapolated") : nullptr;
  double* density = c.number("density");
  std::vector<double*> properties;
  for (const api::WaterProperty& w : api::water_properties_reported)
    properties.push_back(c.number(std::string(w.name).c_str()));
  compute_into<api::WaterPoint>(
      r,
      [&](const api::ComputeOptions& o, const api::ResultStream<api::WaterPoint>& stream) {
        api::compute_water(state_points(r), o, stream);
      },
      [&](std::size_t i, const api::WaterPoint& p) {
        s.set(i, p.state, p.rejection, r.units);
        critical[i] = p.in_critical_region;
        if (extrapolated != nullptr) extrapolated[i] = p.extrapolated;
        density[i] = p.state.rho;
        for (std::size_t k = 0; k < properties.size(); ++k) {
          const api::WaterProperty& w = api::water_properties_reported[k];
          properties[k][i] = water_value_out(p.props[static_cast<std::size_t>(w.slot)], w.unit, r.units);
        }
      });
  return c.dict();
}

// The unit kinds of the reported H2O properties, by name, for the docs and
// the result's units.
py::dict water_property_units() {
  py::dict d;
  for (const api::WaterProperty& w : api::water_properties_reported) {
    const char* kind = "";
    switch (w.unit) {
      case api::WaterProperty::Unit::energy: kind = "energy"; break;
      case api::WaterProperty::Unit::entropy: kind = "entropy"; break;
      case api::WaterProperty::Unit::per_kelvin: kind = "per_kelvin"; break;
      case api::WaterProperty::Unit::per_kelvin2: kind = "per_kelvin2"; break;
      case api::WaterProperty::Unit::per_pressure: kind = "per_pressure"; break;
      case api::WaterProperty::Unit::none: kind = "none"; break;
    }
    // The keys are the names compute_water gives its columns, so a column's unit kind can be
    // looked up by its own name.
    d[py::str(std::string(w.name))] = kind;
  }
  return d;
}

}  // namespace

void bind_compute(py::module_& m) {
  m.def("compute_reaction", &compute_reaction, py::arg("db"), py::arg("reaction"), py::arg("check_balance"),
        py::arg("state"), py::arg("a"), py::arg("b"), py::arg("phase"), py::arg("units"), py::arg("threads"),
        py::arg("water"), py::arg("dielectric"), py::arg("dew_numerics") = "");
  m.def("compute_species", &compute_species, py::arg("db"), py::arg("name"), py::arg("state"), py::arg("a"),
        py::arg("b"), py::arg("phase"), py::arg("units"), py::arg("threads"), py::arg("water"),
        py::arg("dielectric"), py::arg("dew_numerics") = "");
  m.def("compute_water", &compute_water, py::arg("state"), py::arg("a"), py::arg("b"), py::arg("phase"),
        py::arg("units"), py::arg("threads"), py::arg("water"), py::arg("dielectric"), py::arg("dew_numerics") = "");
  m.def("water_property_units", &water_property_units);
  m.def("rejection_reasons", [] {
    std::vector<std::string> texts;
    for (api::Rejection r : api::rejections) texts.emplace_back(api::rejection_text(r));
    return texts;
  });
}

}  // namespace tavirkon::python
