// Reactions, species and H2O computed over the points of numpy arrays: the
// inputs are read and the outputs written in place with the interpreter
// released, on the threads of the typed interface. Values come from the
// interface unchanged, converted only into the caller's units.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/parallel.h"
#include "api/units.h"
#include "binding.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// How the two input arrays are read.
enum class StateInput { T_P, T_rho, psat_by_T, psat_by_P, psat1 };

StateInput parse_state_input(const std::string& text) {
  if (text == "T,P") return StateInput::T_P;
  if (text == "T,rho") return StateInput::T_rho;
  if (text == "psat(T)") return StateInput::psat_by_T;
  if (text == "psat(P)") return StateInput::psat_by_P;
  if (text == "psat1(T)") return StateInput::psat1;
  throw api::Error("unknown kind of state \"" + text + "\"");
}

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
  std::span<const double> a, b;  // T (or P by saturation) and P or rho, one value per point
};

Request request(const std::string& state, const Values& a, const Values& b, const std::string& phase,
                const std::string& units, int threads, const std::string& water, const std::string& dielectric) {
  Request r;
  r.input = parse_state_input(state);
  r.phase = parse_phase(phase);
  r.units = api::parse_units(units);
  if (threads < 0) throw api::Error("threads must be 1 or more (or None for one per core)");
  r.options.threads = static_cast<unsigned>(threads);
  r.options.water.equation = api::parse_water_equation(water);
  r.options.water.dielectric = api::parse_dielectric_equation(dielectric);
  r.a = {a.data(), static_cast<std::size_t>(a.size())};
  r.b = {b.data(), static_cast<std::size_t>(b.size())};
  const bool two_inputs = r.input == StateInput::T_P || r.input == StateInput::T_rho;
  if (two_inputs ? r.b.size() != r.a.size() : !r.b.empty())
    throw api::Error("the state arrays must have one value per point");
  return r;
}

// The points of a request in degC, bar and g cm-3.
std::vector<api::StatePoint> state_points(const Request& r) {
  const auto T_in = [&](double t) { return api::temperature_in(t, r.units.temperature); };
  const auto P_in = [&](double P) { return api::pressure_in(P, r.units.pressure); };
  const auto values = [&](auto in) {
    std::vector<double> v(r.a.size());
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = in(r.a[i]);
    return v;
  };
  if (r.a.empty()) return {};
  switch (r.input) {
    case StateInput::psat_by_T: return api::saturation_by_temperature(values(T_in), r.phase);
    case StateInput::psat_by_P: return api::saturation_by_pressure(values(P_in), r.phase);
    case StateInput::psat1: return api::saturation_or_one_atmosphere(values(T_in));
    case StateInput::T_P:
    case StateInput::T_rho: break;
  }
  std::vector<api::StatePoint> points(r.a.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    api::StatePoint& p = points[i];
    p.T = T_in(r.a[i]);
    p.phase = r.phase;
    if (r.input == StateInput::T_P) {
      p.P = P_in(r.b[i]);
    } else {
      p.kind = api::StateKind::temperature_density;
      p.rho = r.b[i];
    }
  }
  return points;
}

// The output arrays of a computation, made while the interpreter is held and
// filled after it is released.
class Columns {
 public:
  explicit Columns(std::size_t n) : n_(n) {}
  double* number(const char* name) { return add<double>(name); }
  bool* flag(const char* name) { return add<bool>(name); }
  std::int8_t* code(const char* name) { return add<std::int8_t>(name); }
  py::dict& dict() { return dict_; }

 private:
  template <class T>
  T* add(const char* name) {
    py::array_t<T> column(static_cast<py::ssize_t>(n_));
    dict_[name] = column;
    return column.mutable_data();
  }
  std::size_t n_;
  py::dict dict_;
};

// The state as computed, the rejection and the cautions, shared by
// reactions and species.
struct StateColumns {
  double *T, *P, *rho;
  std::int8_t* rejection;

  StateColumns(Columns& c) : T(c.number("T")), P(c.number("P")), rho(c.number("rho")), rejection(c.code("rejection")) {}
  void set(std::size_t i, const api::PointState& s, api::Rejection r, const api::Units& u) const {
    T[i] = api::temperature_out(s.T, u.temperature);
    P[i] = api::pressure_out(s.P, u.pressure);
    rho[i] = s.rho;
    rejection[i] = static_cast<std::int8_t>(r);
  }
};

struct FlagColumns {
  bool *dG_only, *near_transition, *beyond_T_limit, *beyond_P_limit;

  FlagColumns(Columns& c)
      : dG_only(c.flag("dG_only")),
        near_transition(c.flag("near_transition")),
        beyond_T_limit(c.flag("beyond_T_limit")),
        beyond_P_limit(c.flag("beyond_P_limit")) {}
  void set(std::size_t i, const api::ValidityFlags& f) const {
    dG_only[i] = f.dG_only;
    near_transition[i] = f.near_transition;
    beyond_T_limit[i] = f.beyond_T_limit;
    beyond_P_limit[i] = f.beyond_P_limit;
  }
};

// Calls set(i) for every point on the threads of the computation: writing
// fresh arrays costs a page fault every few points, as much as a few percent
// of the computation on one thread.
template <class Set>
void fill(std::size_t count, const api::ComputeOptions& options, const Set& set) {
  api::parallel_chunks(count, api::worker_count(options.threads, count),
                       [&](unsigned, std::size_t begin, std::size_t end) {
                         for (std::size_t i = begin; i < end; ++i) set(i);
                       });
}

py::dict compute_reaction(const api::Database& db, const ReactionGiven& given, bool check_balance,
                          const std::string& state, const Values& a, const Values& b, const std::string& phase,
                          const std::string& units, int threads, const std::string& water,
                          const std::string& dielectric) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric);
  const api::Reaction reaction = make_reaction(db, given, check_balance);
  Columns c(r.a.size());
  const StateColumns s(c);
  const FlagColumns f(c);
  double* logK = c.number("logK");
  double* dG = c.number("dG");
  double* dH = c.number("dH");
  double* dS = c.number("dS");
  double* dV = c.number("dV");
  double* dCp = c.number("dCp");
  {
    py::gil_scoped_release unlocked;
    const std::vector<api::StatePoint> points = state_points(r);
    const api::EnergyUnit e = r.units.energy;
    // Each chunk goes straight into the arrays on the thread that computed it.
    api::compute_reaction(reaction, points, r.options, [&](std::size_t first, std::span<const api::ReactionPoint> chunk) {
      for (std::size_t k = 0; k < chunk.size(); ++k) {
        const std::size_t i = first + k;
        const api::ReactionPoint& p = chunk[k];
        s.set(i, p.state, p.rejection, r.units);
        f.set(i, p.flags);
        logK[i] = p.logK;
        dG[i] = api::energy_out(p.dG, e);
        dH[i] = api::energy_out(p.dH, e);
        dS[i] = api::energy_out(p.dS, e);
        dV[i] = p.dV;
        dCp[i] = api::energy_out(p.dCp, e);
      }
    });
  }
  c.dict()["equation"] = reaction.equation();
  c.dict()["imbalance"] = reaction.imbalance();
  return c.dict();
}

py::dict compute_species(const api::Database& db, const std::string& name, const std::string& state, const Values& a,
                         const Values& b, const std::string& phase, const std::string& units, int threads,
                         const std::string& water, const std::string& dielectric) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric);
  Columns c(r.a.size());
  const StateColumns s(c);
  const FlagColumns f(c);
  double* G = c.number("G");
  double* H = c.number("H");
  double* S = c.number("S");
  double* Cp = c.number("Cp");
  double* V = c.number("V");
  {
    py::gil_scoped_release unlocked;
    const std::vector<api::StatePoint> points = state_points(r);
    const std::vector<api::SpeciesPoint> out = api::compute_species(db, name, points, r.options);
    const api::EnergyUnit e = r.units.energy;
    fill(out.size(), r.options, [&](std::size_t i) {
      const api::SpeciesPoint& p = out[i];
      s.set(i, p.state, p.rejection, r.units);
      f.set(i, p.flags);
      G[i] = api::energy_out(p.G, e);
      H[i] = api::energy_out(p.H, e);
      S[i] = api::energy_out(p.S, e);
      Cp[i] = api::energy_out(p.Cp, e);
      V[i] = p.V;
    });
  }
  return c.dict();
}

// An H2O property in the caller's units: energies and entropies follow the
// energy unit, per-pressure quantities the pressure unit; per-kelvin ones
// are the same per degree Celsius.
double water_value_out(double v, api::WaterProperty::Unit unit, const api::Units& u) {
  switch (unit) {
    case api::WaterProperty::Unit::energy:
    case api::WaterProperty::Unit::entropy: return api::energy_out(v, u.energy);
    case api::WaterProperty::Unit::per_pressure: return api::per_pressure_out(v, u.pressure);
    case api::WaterProperty::Unit::per_kelvin:
    case api::WaterProperty::Unit::per_kelvin2:
    case api::WaterProperty::Unit::none: break;
  }
  return v;
}

py::dict compute_water(const std::string& state, const Values& a, const Values& b, const std::string& phase,
                       const std::string& units, int threads, const std::string& water,
                       const std::string& dielectric) {
  const Request r = request(state, a, b, phase, units, threads, water, dielectric);
  Columns c(r.a.size());
  const StateColumns s(c);
  bool* critical = c.flag("in_critical_region");
  double* density = c.number("density");
  std::vector<double*> properties;
  for (const api::WaterProperty& w : api::water_properties_reported)
    properties.push_back(c.number(std::string(w.name).c_str()));
  {
    py::gil_scoped_release unlocked;
    const std::vector<api::StatePoint> points = state_points(r);
    const std::vector<api::WaterPoint> out = api::compute_water(points, r.options);
    fill(out.size(), r.options, [&](std::size_t i) {
      const api::WaterPoint& p = out[i];
      s.set(i, p.state, p.rejection, r.units);
      critical[i] = p.in_critical_region;
      density[i] = p.state.rho;
      for (std::size_t k = 0; k < properties.size(); ++k) {
        const api::WaterProperty& w = api::water_properties_reported[k];
        properties[k][i] = water_value_out(p.props[static_cast<std::size_t>(w.slot)], w.unit, r.units);
      }
    });
  }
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
    d[py::str(std::string(w.name))] = kind;
  }
  return d;
}

}  // namespace

void bind_compute(py::module_& m) {
  m.def("compute_reaction", &compute_reaction, py::arg("db"), py::arg("reaction"), py::arg("check_balance"),
        py::arg("state"), py::arg("a"), py::arg("b"), py::arg("phase"), py::arg("units"), py::arg("threads"),
        py::arg("water"), py::arg("dielectric"));
  m.def("compute_species", &compute_species, py::arg("db"), py::arg("name"), py::arg("state"), py::arg("a"),
        py::arg("b"), py::arg("phase"), py::arg("units"), py::arg("threads"), py::arg("water"),
        py::arg("dielectric"));
  m.def("compute_water", &compute_water, py::arg("state"), py::arg("a"), py::arg("b"), py::arg("phase"),
        py::arg("units"), py::arg("threads"), py::arg("water"), py::arg("dielectric"));
  m.def("water_property_units", &water_property_units);
  m.def("rejection_reasons", [] {
    std::vector<std::string> texts;
    for (api::Rejection r : api::rejections) texts.emplace_back(api::rejection_text(r));
    return texts;
  });
}

}  // namespace tavirkon::python
