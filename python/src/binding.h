#pragma once
// The pieces of the extension module, one per part of the typed interface.
#include <string_view>

#include <pybind11/pybind11.h>

#include "api/units.h"

namespace tavirkon::python {

void bind_database(pybind11::module_& m);
void bind_compute(pybind11::module_& m);

// "K,MPa,J": items in any order, each one of C|degC|K, bar|MPa, cal|J
// (case-insensitive), as the command line's --units takes them. Items not
// named keep degC, bar and cal. Throws api::Error naming the item at fault.

}  // namespace tavirkon::python
