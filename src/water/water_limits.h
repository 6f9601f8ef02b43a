#pragma once
// Validity limits of an H2O request: code ranges, −20…2250 °C, 0.001…30000
// bar, the fluid side of the melting and sublimation curves, and the
// liquid–vapour dome of a (T, ρ) request. Tests work in °C, bar and g cm⁻³.
#include <array>
#include <ostream>

#include "water/water_workspace.h"

namespace tavirkon {

bool spec_codes_valid(const std::array<int, 10>& specs);

// T, P, ρ in the request's units (unit factors already set); may set isat to 1.
bool water_state_valid(WaterWorkspace& ws, std::array<int, 10>& specs, double T, double P, double rho);

// t in °C, ρ in g cm⁻³; may set isat to 1 (a point inside the dome).
bool t_density_limits(WaterWorkspace& ws, double t, double rho, int& isat, int dielectric_option);
// t in °C, p in bar.
bool t_pressure_limits(WaterWorkspace& ws, double t, double p);

// Vapour pressure over ice at t °C, bar.
double sublimation_pressure(double t, std::ostream& terminal);

}  // namespace tavirkon
