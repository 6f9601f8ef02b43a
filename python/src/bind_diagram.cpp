// Predominance and activity diagrams of the typed interface: the request read
// from Python values, the diagram computed with the interpreter released, and
// the result handed back as dicts and lists with numpy arrays for the
// polygons, segments and the grid of winners.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/diagram.h"
#include "api/units.h"
#include "binding.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

using Names = std::vector<std::string>;

// A polygon as an (n, 2) array of axis values.
py::array_t<double> polygon_array(const std::vector<api::DiagramPoint>& polygon) {
  py::array_t<double> a({static_cast<py::ssize_t>(polygon.size()), py::ssize_t{2}});
  auto v = a.mutable_unchecked<2>();
  for (std::size_t k = 0; k < polygon.size(); ++k) {
    v(static_cast<py::ssize_t>(k), 0) = polygon[k].x;
    v(static_cast<py::ssize_t>(k), 1) = polygon[k].y;
  }
  return a;
}

py::list polygon_list(const std::vector<std::vector<api::DiagramPoint>>& polygons) {
  py::list out;
  for (const auto& p : polygons) out.append(polygon_array(p));
  return out;
}

// Segments as an (n, 2, 2) array: segment, end, (x, y).
py::array_t<double> segment_array(const std::vector<std::pair<api::DiagramPoint, api::DiagramPoint>>& segments) {
  py::array_t<double> a({static_cast<py::ssize_t>(segments.size()), py::ssize_t{2}, py::ssize_t{2}});
  auto v = a.mutable_unchecked<3>();
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const auto i = static_cast<py::ssize_t>(k);
    v(i, 0, 0) = segments[k].first.x;
    v(i, 0, 1) = segments[k].first.y;
    v(i, 1, 0) = segments[k].second.x;
    v(i, 1, 1) = segments[k].second.y;
  }
  return a;
}

py::dict line_dict(const api::AxisLine& l) {
  py::dict d;
  d["a"] = l.a;
  d["b"] = l.b;
  d["c"] = l.c;
  return d;
}

py::dict axis_dict(const api::DiagramAxis& a, const api::Units& u) {
  py::dict d;
  d["variable"] = std::string(api::axis_variable_name(a.variable));
  d["species"] = a.species;
  d["min"] = a.min;
  d["max"] = a.max;
  d["label"] = api::axis_label(a);
  d["unit"] = api::axis_unit(a, u);
  return d;
}

py::dict diagram_dict(const api::Diagram& d) {
  py::dict out;
  out["kind"] = std::string(api::diagram_kind_name(d.kind));
  out["x"] = axis_dict(d.x, d.units);
  out["y"] = axis_dict(d.y, d.units);
  out["elements"] = d.elements;
  py::dict state;
  state["T"] = d.state.T;
  state["P"] = d.state.P;
  state["rho"] = d.state.rho;
  state["psat"] = d.psat;
  out["state"] = state;
  py::dict models;
  models["water"] = std::string(api::water_model_label(d.water));
  models["dielectric"] = std::string(api::model_name(d.water.dielectric));
  out["models"] = models;
  py::dict units;
  units["T"] = std::string(api::unit_name(d.units.temperature));
  units["P"] = std::string(api::unit_name(d.units.pressure));
  out["units"] = units;
  out["total_activity"] = d.total_activity;
  py::dict activities;
  for (const api::FixedActivity& a : d.activities) activities[py::str(a.species)] = a.activity;
  out["activities"] = activities;

  py::list candidates;
  for (const api::DiagramCandidate& c : d.candidates) {
    py::dict e;
    e["species"] = c.species;
    e["kind"] = std::string(api::kind_name(c.kind));
    e["formation"] = c.formation;
    e["atoms"] = c.atoms;
    e["has_field"] = c.has_field;
    e["note"] = c.note;
    candidates.append(e);
  }
  out["candidates"] = candidates;

  py::list fields;
  for (const api::DiagramField& f : d.fields) {
    py::dict e;
    e["species"] = f.species;
    e["kind"] = std::string(api::kind_name(f.kind));
    e["polygons"] = polygon_list(f.polygons);
    e["area"] = f.area;
    e["label"] = py::make_tuple(f.label.x, f.label.y);
    fields.append(e);
  }
  out["fields"] = fields;

  py::list boundaries;
  for (const api::DiagramBoundary& b : d.boundaries) {
    py::dict e;
    e["left"] = b.left;
    e["right"] = b.right;
    e["reaction"] = b.reaction;
    e["logK"] = b.logK;
    e["line"] = line_dict(b.line);
    e["equation"] = b.equation;
    e["segments"] = segment_array(b.segments);
    boundaries.append(e);
  }
  out["boundaries"] = boundaries;

  py::list limits;
  for (const api::DiagramLimit& l : d.limits) {
    py::dict e;
    e["kind"] = std::string(api::limit_kind_name(l.kind));
    e["species"] = l.species;
    e["reaction"] = l.reaction;
    e["logK"] = l.logK;
    e["line"] = line_dict(l.line);
    e["equation"] = l.equation;
    e["segments"] = segment_array(l.segments);
    limits.append(e);
  }
  out["limits"] = limits;
  py::dict unclaimed;
  unclaimed["area"] = d.unclaimed_area;
  unclaimed["polygons"] = polygon_list(d.unclaimed);
  out["unclaimed"] = unclaimed;

  if (d.kind == api::DiagramKind::raster) {
    const std::size_t nx = d.grid.x.size(), ny = d.grid.y.size();
    if (d.grid.winner.size() != nx * ny) throw api::Error(ErrorKind::internal, "the grid of winners is not x by y");
    py::dict grid;
    grid["x"] = py::array_t<double>(static_cast<py::ssize_t>(nx), d.grid.x.data());
    grid["y"] = py::array_t<double>(static_cast<py::ssize_t>(ny), d.grid.y.data());
    py::array_t<std::int32_t> winner({static_cast<py::ssize_t>(ny), static_cast<py::ssize_t>(nx)});
    std::int32_t* w = winner.mutable_data();
    for (std::size_t k = 0; k < d.grid.winner.size(); ++k) w[k] = static_cast<std::int32_t>(d.grid.winner[k]);
    grid["winner"] = winner;
    out["grid"] = grid;
  } else {
    out["grid"] = py::none();
  }
  return out;
}

py::dict compute_diagram(const api::Database& db, const Names& elements, const std::string& x, const std::string& y,
                         double T, const std::optional<double>& P, const std::vector<std::pair<std::string, double>>& activities,
                         double total_activity, const Names& species, const Names& minerals, const Names& aqueous,
                         const Names& gases, int resolution, const std::optional<std::string>& basis,
                         const std::string& units, int threads, const std::string& water,
                         const std::string& dielectric, const std::string& dew_numerics) {
  api::DiagramRequest r;
  r.elements = elements;
  r.species = species;
  r.minerals = minerals;
  r.aqueous = aqueous;
  r.gases = gases;
  r.x = api::parse_axis(x);
  r.y = api::parse_axis(y);
  r.T = T;
  r.psat = !P.has_value();
  if (P) r.P = *P;
  for (const auto& [name, activity] : activities) r.activities.push_back({name, activity});
  r.total_activity = total_activity;
  r.resolution = resolution;
  r.units = api::parse_units(units);
  r.water = api::parse_water_model(water, dielectric, dew_numerics);
  if (threads < 0) throw api::Error("threads must be 1 or more (or None for one per core)");
  r.threads = static_cast<unsigned>(threads);
  api::Diagram d;
  {
    py::gil_scoped_release unlocked;
    const api::Basis b = basis ? api::Basis::read(db, *basis) : api::Basis::bundled(db);
    d = api::compute_diagram(b, r);
  }
  return diagram_dict(d);
}

}  // namespace

void bind_diagram(py::module_& m) {
  m.def("compute_diagram", &compute_diagram, py::arg("db"), py::arg("elements"), py::arg("x"), py::arg("y"),
        py::arg("T"), py::arg("P"), py::arg("activities"), py::arg("total_activity"), py::arg("species"),
        py::arg("minerals"), py::arg("aqueous"), py::arg("gases"), py::arg("resolution"), py::arg("basis"),
        py::arg("units"), py::arg("threads"), py::arg("water"), py::arg("dielectric"), py::arg("dew_numerics") = "");
}

}  // namespace tavirkon::python
