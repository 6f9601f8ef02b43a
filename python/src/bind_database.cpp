// The species database as the package sees it: names by kind, membership,
// close names, and every parameter of a species with its unit and citation.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <pybind11/stl.h>

#include "api/species_database.h"
#include "binding.h"
#include "database/species_table.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

// The units of the species table's columns, in the scaling the database
// holds them (a column named x1e3 holds the value times 10^3).
struct ColumnUnit {
  std::string_view column;  // without the phase or transition suffix
  std::string_view unit;
};
// The unit carries the scale: 10.5 in b_x1e3 with unit 1e-3 cal/(mol K2) means 0.0105 cal/(mol
// K2). The array size is written out, so a new entry needs a new count.
constexpr std::array<ColumnUnit, 20> column_units{{
    {"Gf", "cal/mol"},
    {"Hf", "cal/mol"},
    {"S", "cal/(mol K)"},
    {"V", "cm3/mol"},
    {"a", "cal/(mol K)"},
    {"b_x1e3", "1e-3 cal/(mol K2)"},
    {"c_x1em5", "1e5 cal K/mol"},
    {"Ttr", "K"},
    {"Htr", "cal/mol"},
    {"Vtr", "cm3/mol"},
    {"dPdTtr", "bar/K"},
    {"Tmax", "K"},
    {"hkf_a1_x10", "0.1 cal/(mol bar)"},
    {"hkf_a2_x1em2", "100 cal/mol"},
    {"hkf_a3", "cal K/(mol bar)"},
    {"hkf_a4_x1em4", "1e4 cal K/mol"},
    {"hkf_c1", "cal/(mol K)"},
    {"hkf_c2_x1em4", "1e4 cal K/mol"},
    {"hkf_omega_x1em5", "1e5 cal/mol"},
    {"charge", ""},
}};

// Drops a final _1 to _4 and looks up the rest, so a_1 is found as a. A scale ending such as
// b_x1e3 is kept, because the character before its last digit is e and not an underscore.
std::string_view unit_of(std::string_view column) {
  // a_1, Ttr_2, ...: the quantity before the phase or transition number.
  if (column.size() > 2 && column[column.size() - 2] == '_' && column.back() >= '1' && column.back() <= '4')
    column.remove_suffix(2);
  for (const ColumnUnit& c : column_units)
    if (c.column == column) return c.unit;
  // A column without an entry gets the same empty unit as charge.
  return "";
}

// The parameters a species of its kind uses, as (column, value) pairs.
std::vector<std::pair<std::string_view, double>> used_parameters(const api::SpeciesParameters& r) {
  std::vector<std::pair<std::string_view, double>> out{{"Gf", r.Gf}, {"Hf", r.Hf}, {"S", r.S}};
  if (r.kind == api::SpeciesKind::aqueous) {
    const std::array<double, 8> hkf{r.a1, r.a2, r.a3, r.a4, r.c1, r.c2, r.omega, r.charge};
    for (std::size_t k = 0; k < hkf.size(); ++k)
      out.emplace_back(species_table_columns[static_cast<std::size_t>(col_hkf_a1) + k], hkf[k]);
    return out;
  }
  out.emplace_back("V", r.V);
  const int phases = r.kind == api::SpeciesKind::mineral ? r.ntran + 1 : 1;
  for (int k = 0; k < phases; ++k) {
    const std::size_t first = static_cast<std::size_t>(col_a1_phase + 3 * k);
    out.emplace_back(species_table_columns[first], r.a[k]);
    out.emplace_back(species_table_columns[first + 1], r.b[k]);
    out.emplace_back(species_table_columns[first + 2], r.c[k]);
  }
  for (int k = 0; k < (r.kind == api::SpeciesKind::mineral ? r.ntran : 0); ++k) {
    const std::size_t first = static_cast<std::size_t>(col_Ttr_1 + 4 * k);
    out.emplace_back(species_table_columns[first], r.Ttr[k]);
    out.emplace_back(species_table_columns[first + 1], r.Htr[k]);
    out.emplace_back(species_table_columns[first + 2], r.Vtr[k]);
    out.emplace_back(species_table_columns[first + 3], r.dPdTtr[k]);
  }
  out.emplace_back("Tmax", r.Tmax);
  return out;
}

py::dict species_info(const api::Database& db, const std::string& name) {
  const api::SpeciesParameters row = db.parameters(name);
  py::dict parameters, units;
  for (const auto& [column, value] : used_parameters(row)) {
    parameters[py::str(std::string(column))] = value;
    units[py::str(std::string(column))] = std::string(unit_of(column));
  }
  py::dict info;
  info["name"] = row.name;
  info["formula"] = row.formula;
  info["kind"] = std::string(api::kind_name(row.kind));
  info["phase_transitions"] = row.kind == api::SpeciesKind::mineral ? row.ntran : 0;
  info["parameters"] = parameters;
  info["units"] = units;
  info["citations"] = db.citations(name);
  info["notes"] = row.notes;
  return info;
}

std::optional<api::SpeciesKind> kind_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return api::parse_kind(*text);
}

[[noreturn]] void raise_os_error(int error, const std::string& path) {
  errno = error;
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());  // its subclass by errno
  throw py::error_already_set();
}

// A database file that cannot be opened, or is not a regular file, is an
// OSError (FileNotFoundError, PermissionError, IsADirectoryError by errno)
// before the core reads anything. Without blocking on a FIFO.
void check_database_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) raise_os_error(errno, path);
  struct stat st {};
  const bool stated = ::fstat(fd, &st) == 0;
  const int error = errno;
  ::close(fd);
  if (!stated) raise_os_error(error, path);
  if (S_ISDIR(st.st_mode)) raise_os_error(EISDIR, path);
  if (!S_ISREG(st.st_mode)) {
    PyErr_SetString(PyExc_OSError, ("not a regular file: " + path).c_str());
    throw py::error_already_set();
  }
}

}  // namespace

void bind_database(py::module_& m) {
  m.def("bundled_database_path", [](const std::string& name) { return api::Database::bundled_path(name); },
        py::arg("name"));
  py::class_<api::Database>(m, "Database")
      .def(py::init<>())
      .def(py::init([](const std::string& path) {
             const std::string file = api::Database::bundled_path(path).value_or(path);
             check_database_file(file);
             return api::Database(file);
           }),
           py::arg("path"))
      .def_property_readonly("path", &api::Database::path)
      .def("__len__", &api::Database::size)
      .def(
          "names", [](const api::Database& db, const std::optional<std::string>& kind) { return db.names(kind_of(kind)); },
          py::arg("kind") = py::none())
      .def("contains", [](const api::Database& db, const std::string& name) { return db.contains(name); })
      .def("kind", [](const api::Database& db, const std::string& name) {
        return std::string(api::kind_name(db.species(name).kind));
      })
      .def("close_names", &api::Database::close_names, py::arg("name"), py::arg("max_count") = 5)
      .def("info", &species_info, py::arg("name"));
}

}  // namespace tavirkon::python
