#pragma once
// The pieces of the extension module, one per part of the typed interface.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <pybind11/pybind11.h>

#include "api/reaction.h"
#include "api/species_database.h"
#include "api/units.h"

namespace tavirkon::python {

void bind_database(pybind11::module_& m);
void bind_compute(pybind11::module_& m);
void bind_search(pybind11::module_& m);
void bind_diagram(pybind11::module_& m);

// A reaction as the package hands it over: an equation, or (name,
// coefficient) terms.
using ReactionGiven = std::variant<std::string, std::vector<std::pair<std::string, double>>>;
api::Reaction make_reaction(const api::Database& db, const ReactionGiven& given, bool check_balance);

// "K,MPa,J": items in any order, each one of C|degC|K, bar|MPa, cal|J
// (case-insensitive), as the command line's --units takes them. Items not
// named keep degC, bar and cal. Throws api::Error naming the item at fault.

}  // namespace tavirkon::python
