#pragma once
// The reactions of an export as a table for codes whose formats are not
// written here, and for people: CSV (one row per reaction: the species, its
// formation reaction, log K at each temperature, log K and dH at 25 degC,
// the fit's coefficients, range and largest misfit, the points left out of
// the fit) or JSON with the same fields. Both say which H2O model, states
// and basis produced them.
#include <ostream>

#include "api/speciation_export.h"
#include "api/units.h"

namespace tavirkon::api {

// CSV or JSON; both hold the same fields.
enum class TableFormat { csv, json };

// Temperatures in the unit asked for, dH in cal or J; the fit always takes
// T in K. Throws Error for an export whose fit is PHREEQC's.
void write_logk_table(std::ostream& out, const SpeciationExport& data, TableFormat format, const Units& units = {});

}  // namespace tavirkon::api
