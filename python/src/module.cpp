// The extension module under the tavirkon package: errors of the typed
// interface become Python exceptions, units and value lists are read as the
// command line reads them, and the database and computations are bound in
// their own files.
#include <string>
#include <vector>

#include <pybind11/eval.h>
#include <pybind11/stl.h>

#include <new>
#include <system_error>

#include "api/api_error.h"
#include "api/states.h"
#include "binding.h"
#include "common/stop_run.h"

namespace py = pybind11;

namespace tavirkon::python {
namespace {

// The exception classes, defined in Python so that they carry the fields of
// their C++ counterparts and a KeyError prints its message unquoted.
constexpr const char* exception_classes = R"(
class UnknownSpeciesError(KeyError):
    """A species name that is not in the database.

    Attributes: name (the name asked for), suggestions (close names found
    in the database, best first; may be empty)."""

    def __init__(self, message, name="", suggestions=()):
        super().__init__(message)
        self.name = name
        self.suggestions = list(suggestions)

    def __str__(self):
        return str(self.args[0])


class UnbalancedReactionError(ValueError):
    """A reaction whose elements or charge do not balance.

    Attribute imbalance: products minus reactants, such as "O: -1, charge: +2"."""

    def __init__(self, message, imbalance=""):
        super().__init__(message)
        self.imbalance = imbalance
)";

// Owned for the life of the process: the translator runs until the end.
py::handle unknown_species_error;
py::handle unbalanced_reaction_error;

void raise(py::handle type, const py::object& instance) { PyErr_SetObject(type.ptr(), instance.ptr()); }

void translate(std::exception_ptr p) {
  try {
    if (p) std::rethrow_exception(p);
  } catch (const api::UnknownSpecies& e) {
    raise(unknown_species_error, unknown_species_error(e.what(), e.name(), e.suggestions()));
  } catch (const api::UnbalancedReaction& e) {
    raise(unbalanced_reaction_error, unbalanced_reaction_error(e.what(), e.imbalance()));
  } catch (const api::ResultsTooLarge& e) {
    PyErr_SetString(PyExc_MemoryError, e.what());
  } catch (const api::Error& e) {
    PyErr_SetString(PyExc_ValueError, e.what());
  } catch (const RunStopped& stop) {
    // A stop of the core's readers (a malformed database record): refused input.
    const std::string text = unframed(stop.message);
    PyErr_SetString(PyExc_ValueError, text.empty() ? "the computation was stopped" : text.c_str());
  } catch (const py::error_already_set&) {
    throw;  // a Python exception on its way back: pybind11's own translator restores it
  } catch (const py::builtin_exception&) {
    throw;
  } catch (const std::bad_alloc&) {
    PyErr_SetString(PyExc_MemoryError, "not enough memory for the computation");
  } catch (const std::system_error& e) {
    // Files and streams (std::ios_base::failure, std::filesystem::filesystem_error).
    PyErr_SetString(PyExc_OSError, e.what());
  } catch (const std::exception& e) {
    PyErr_SetString(PyExc_RuntimeError, e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "an error of the compiled core that carries no message");
  }
}

}  // namespace

api::Reaction make_reaction(const api::Database& db, const ReactionGiven& given, bool check_balance) {
  const api::BalanceCheck check = check_balance ? api::BalanceCheck::refuse : api::BalanceCheck::skip;
  if (const auto* equation = std::get_if<std::string>(&given)) return api::Reaction::parse(db, *equation, check);
  std::vector<api::Term> terms;
  for (const auto& [name, coefficient] : std::get<1>(given)) terms.push_back({name, coefficient});
  return api::Reaction(db, std::move(terms), check);
}

}  // namespace tavirkon::python

PYBIND11_MODULE(_tavirkon, m) {
  using namespace tavirkon;
  m.doc() = "The compiled core of the tavirkon package (use the package, not this module).";

  py::dict scope;
  scope["__name__"] = "tavirkon";
  py::exec(python::exception_classes, scope);
  python::unknown_species_error = py::object(scope["UnknownSpeciesError"]).release();
  python::unbalanced_reaction_error = py::object(scope["UnbalancedReactionError"]).release();
  m.attr("UnknownSpeciesError") = python::unknown_species_error;
  m.attr("UnbalancedReactionError") = python::unbalanced_reaction_error;
  py::register_exception_translator(python::translate);

  m.def(
      "units",
      [](const std::string& text) {
        const api::Units u = api::parse_units(text);
        py::dict d;
        d["temperature"] = std::string(api::unit_name(u.temperature));
        d["pressure"] = std::string(api::unit_name(u.pressure));
        d["energy"] = std::string(api::unit_name(u.energy));
        return d;
      },
      py::arg("text"), "The unit names of a units text such as \"K,MPa,J\".");
  m.def(
      "parse_values", [](const std::string& text) { return api::parse_values(text); }, py::arg("text"),
      "Values from \"first:last:step\" or \"a,b,c\", as the command line reads them.");

  python::bind_database(m);
  python::bind_compute(m);
  python::bind_search(m);
}
