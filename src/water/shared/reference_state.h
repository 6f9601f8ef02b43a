#pragma once
// Moves A, G, S, U, H of one phase from the equation of state's zero (U and S
// zero for the saturated liquid at the triple point) to the standard-state
// convention of the thermodynamic database.
#include "water/shared/property_vector.h"
#include "water/shared/water_units.h"

namespace tavirkon {

inline constexpr double triple_point_temperature = 273.16;  // K
// The triple point in the units of the system's requests, where saturation
// tables from 0 degC start.
inline constexpr double triple_point_celsius = 0.01;         // degC
inline constexpr double triple_point_bar = 0.006117316772;   // bar

// T in K; rewrites slots 1–5 of the group.
void reference_state_adjust(const ReferenceOffsets& offsets, double T, PhaseGroup& group);

}  // namespace tavirkon
