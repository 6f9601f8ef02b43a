#pragma once
// Validity limits of an H2O request under the Haar–Gallagher–Kell equation:
// code ranges, −20…2250 °C, 0.001…30000 bar, the fluid side of the melting and
// sublimation curves, and the liquid–vapour dome of a (T, ρ) request. Tests
// work in °C, bar and g cm⁻³.
#include <array>

#include "water/shared/water_limits.h"
#include "water/water_workspace.h"

namespace tavirkon::hgk {

// Which limit of the Haar–Gallagher–Kell ranges a request refused by them lies
// beyond: a (T, P) request (isat 0, iopt 2), a (T, ρ) request (isat 0, iopt
// 1) or a saturation request (isat 1). t in °C, p in bar, ρ in g cm⁻³.
WaterLimit hgk_limit_crossed(int isat, int iopt, double t, double p, double rho);

bool spec_codes_valid(const std::array<int, 10>& specs);

// T, P, ρ in the request's units (unit factors already set); may set isat to 1.
bool water_state_valid(WaterWorkspace& ws, std::array<int, 10>& specs, double T, double P, double rho);
// The same gate for valid selectors: isat 0 or 1, iopt 1 or 2.
bool hgk_state_valid(WaterWorkspace& ws, int& isat, int iopt, int dielectric_option, double T, double P,
                     double rho);

// t in °C, ρ in g cm⁻³; may set isat to 1 (a point inside the dome).
bool t_density_limits(WaterWorkspace& ws, double t, double rho, int& isat, int dielectric_option);
// t in °C, p in bar.
bool t_pressure_limits(double t, double p);

// Vapour pressure over ice at t °C, bar.
double sublimation_pressure(double t);

}  // namespace tavirkon::hgk
