#pragma once
// Whether a request lies in the region of the scaled critical-region equation.
// Converts the request to internal units in place first: T to K always; for a
// one-phase (T, ρ) request ρ to kg m⁻³; for iopt ≠ 1, P to MPa.
#include "water/water_workspace.h"

namespace tavirkon {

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

bool critical_region_test(WaterWorkspace& ws, int isat, int iopt, int t_unit, double& T, double& P, double& rho);

}  // namespace tavirkon
