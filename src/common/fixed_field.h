#pragma once
// Fixed-column numeric fields of the database and of reaction-file species
// lines: blanks are ignored, an all-blank field is 0, sign, point and exponent
// are allowed, and a field without a point has `implied_decimals` decimals.
#include <string_view>

namespace tavirkon {

// Reads columns [first, last] (1-based, inclusive) of a record; columns past
// the end of the record count as blanks.
std::string_view field_columns(std::string_view record, int first, int last);

// False when the field is not a number, or one beyond the range of a double
// (the value is then left unchanged).
bool read_fixed_field(std::string_view field, int implied_decimals, double& value);

}  // namespace tavirkon
