// The univariant search of the typed interface: the T on each isobar or the P
// on each isotherm at which log K takes a value, with the reaction's
// properties there, as arrays over the isopleths in the caller's units.
#include <cstdint>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "api/api_error.h"
#include "api/logk_search.h"
#include "api/units.h"
#include "api/writers.h"
#include "binding.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

template <class T>
py::array_t<T> column(std::size_t n) {
  return py::array_t<T>(static_cast<py::ssize_t>(n));
}

py::dict find_logK(const api::Database& db, const ReactionGiven& given, bool check_balance, double logK,
                   const std::string& searched, const Values& isopleths, double min, double max,
                   const std::string& units, int threads, const std::string& water, const std::string& dielectric,
                   const std::string& dew_numerics) {
  const api::Units u = api::parse_units(units);
  if (searched != "T" && searched != "P") throw api::Error("the searched variable is T or P, not \"" + searched + "\"");
  if (threads < 0) throw api::Error("threads must be 1 or more (or None for one per core)");
  api::ComputeOptions options;
  options.threads = static_cast<unsigned>(threads);
  options.water = api::parse_water_model(water, dielectric, dew_numerics);
  api::LogKSearch search;
  search.logK = logK;
  const bool by_T = searched == "T";
  search.searched = by_T ? api::SearchedVariable::temperature : api::SearchedVariable::pressure;
  const auto in = [&](double v, bool temperature) {
    return temperature ? api::temperature_in(v, u.temperature) : api::pressure_in(v, u.pressure);
  };
  search.min = in(min, by_T);
  search.max = in(max, by_T);
  const double* x = isopleths.data();
  for (py::ssize_t k = 0; k < isopleths.size(); ++k) search.isopleths.push_back(in(x[k], !by_T));
  const api::Reaction reaction = make_reaction(db, given, check_balance);

  std::vector<api::LogKFound> found;
  {
    py::gil_scoped_release unlocked;
    found = api::find_logK(reaction, search, options);
  }
  const std::size_t n = found.size();
  py::dict d;
  const char* numbers[] = {"T", "P", "rho", "logK", "dG", "dH", "dS", "dV", "dCp"};
  std::vector<py::array_t<double>> values;
  for (const char* name : numbers) {
    values.push_back(column<double>(n));
    d[name] = values.back();
  }
  const char* flags[] = {"dG_only", "near_transition",         "beyond_T_limit",  "beyond_P_limit",
                         "found",   "mineral_volume_constant", "h2o_extrapolated"};
  std::vector<py::array_t<bool>> bits;
  for (const char* name : flags) {
    bits.push_back(column<bool>(n));
    d[name] = bits.back();
  }
  py::array_t<std::int8_t> rejection = column<std::int8_t>(n);
  d["rejection"] = rejection;
  py::list reasons;
  const api::EnergyUnit e = u.energy;
  for (std::size_t i = 0; i < n; ++i) {
    const api::ReactionPoint& p = found[i].point;
    const double v[] = {api::temperature_out(p.state.T, u.temperature),
                        api::pressure_out(p.state.P, u.pressure),
                        p.state.rho,
                        p.logK,
                        api::energy_out(p.dG, e),
                        api::energy_out(p.dH, e),
                        api::energy_out(p.dS, e),
                        p.dV,
                        api::energy_out(p.dCp, e)};
    for (std::size_t k = 0; k < values.size(); ++k) values[k].mutable_data()[i] = v[k];
    const bool b[] = {p.flags.dG_only,          p.flags.near_transition,         p.flags.beyond_T_limit,
                      p.flags.beyond_P_limit,   found[i].found(),                p.flags.mineral_volume_constant,
                      p.flags.h2o_extrapolated};
    for (std::size_t k = 0; k < bits.size(); ++k) bits[k].mutable_data()[i] = b[k];
    rejection.mutable_data()[i] = static_cast<std::int8_t>(p.rejection);
    std::string reason(api::search_failure_text(found[i].failure));
    if (found[i].failure == api::SearchFailure::h2o_out_of_range) {
      const api::PointState& at = found[i].stopped_at;
      reason += " (T = " + api::shortest_text(api::temperature_out(at.T, u.temperature)) + " " +
                std::string(api::unit_name(u.temperature)) + ", P = " +
                api::shortest_text(api::pressure_out(at.P, u.pressure)) + " " +
                std::string(api::unit_name(u.pressure)) + ")";
    }
    reasons.append(reason);
  }
  d["not_found_reason"] = reasons;
  d["equation"] = reaction.equation();
  d["imbalance"] = reaction.imbalance();
  return d;
}

}  // namespace

void bind_search(py::module_& m) {
  m.def("find_logK", &find_logK, py::arg("db"), py::arg("reaction"), py::arg("check_balance"), py::arg("logK"),
        py::arg("searched"), py::arg("isopleths"), py::arg("min"), py::arg("max"), py::arg("units"),
        py::arg("threads"), py::arg("water"), py::arg("dielectric"), py::arg("dew_numerics") = "");
}

}  // namespace tavirkon::python
