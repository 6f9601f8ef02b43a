#pragma once
// Whether a state lies in the region of the scaled critical-region equation.
// The state is in the internal units: T in K; ρ in kg m⁻³ for a one-phase
// (T, ρ) request; P in MPa otherwise.
#include "water/water_workspace.h"

namespace tavirkon::critical {

// Region bounds: 643–695 K, 199.775–420.04 kg m⁻³, and two pressure lines.
inline constexpr double critical_region_t_lo = 643.0;
inline constexpr double critical_region_t_mid = 645.3;
inline constexpr double critical_region_t_hi = 695.0;
inline constexpr double critical_region_rho_lo = 199.775;
inline constexpr double critical_region_rho_hi = 420.04;
inline constexpr double critical_region_p_a0 = 20.99456911359407;
inline constexpr double critical_region_p_a_slope = 0.17577751704626784;
inline constexpr double critical_region_p_b0 = 21.58140578752641;
inline constexpr double critical_region_p_b_slope = 0.3802936461262291;

bool in_critical_region(WaterWorkspace& ws, int isat, int iopt, double T, double P, double rho);

}  // namespace tavirkon::critical
