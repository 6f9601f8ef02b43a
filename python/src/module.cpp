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
#include "common/error.h"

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

// Python's convention for each kind of error: ValueError (and its
// subclasses) for what was refused, KeyError's subclass for an unknown name,
// OSError for files, MemoryError, KeyboardInterrupt for a cancelled
// computation, RuntimeError for a fault of the compiled core.
void raise_error(const Error& e) {
  switch (e.kind()) {
    case ErrorKind::unknown_species: {
      const auto* unknown = dynamic_cast<const api::UnknownSpecies*>(&e);
      if (unknown) raise(unknown_species_error, unknown_species_error(e.what(), unknown->name(), unknown->suggestions()));
      else raise(unknown_species_error, unknown_species_error(e.what()));
      return;
    }
    case ErrorKind::unbalanced_reaction: {
      const auto* unbalanced = dynamic_cast<const api::UnbalancedReaction*>(&e);
      raise(unbalanced_reaction_error, unbalanced_reaction_error(e.what(), unbalanced ? unbalanced->imbalance() : ""));
      return;
    }
    case ErrorKind::refused:
    case ErrorKind::usage:
    case ErrorKind::stopped:  // a stop of the core (a malformed database record): refused input
      PyErr_SetString(PyExc_ValueError, e.what());
      return;
    case ErrorKind::file: PyErr_SetString(PyExc_OSError, e.what()); return;
    case ErrorKind::too_large: PyErr_SetString(PyExc_MemoryError, e.what()); return;
    case ErrorKind::cancelled: PyErr_SetString(PyExc_KeyboardInterrupt, e.what()); return;
    case ErrorKind::internal: break;
  }
  PyErr_SetString(PyExc_RuntimeError, e.what());
}

void translate(std::exception_ptr p) {
  try {
    if (p) std::rethrow_exception(p);
  } catch (const Error& e) {
    raise_error(e);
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
  m.def(
      "_raise_error",
      [](const std::string& kind, const std::string& message) {
        for (int k = 0; k <= static_cast<int>(ErrorKind::internal); ++k)
          if (kind_name(static_cast<ErrorKind>(k)) == kind) throw Error(static_cast<ErrorKind>(k), message);
        throw Error(ErrorKind::internal, "no kind of error \"" + kind + "\"");
      },
      py::arg("kind"), py::arg("message"), "Raises an error of the core of this kind, as the core would (for tests).");

  python::bind_database(m);
  python::bind_compute(m);
  python::bind_search(m);
  python::bind_diagram(m);
}
