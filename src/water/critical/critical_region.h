#pragma once
// Entry points of the scaled critical-region equation (Levelt Sengers et al.,
// 1983) that the rest of the H2O code calls. Inside: T in K, P in MPa,
// ρ in kg m⁻³.
#include "water/water_workspace.h"

namespace tavirkon::critical {

// Switch for the critical-region path of the Haar–Gallagher–Kell model: while false, every
// point is computed by the Haar–Gallagher–Kell equation (the region test still
// reports in_critical_region).
inline constexpr bool critical_region_equation_in_use = true;

// Solves a state in the critical region and fills the phase groups of
// ws.properties; groups and rho in the order of `coexisting` (the one phase
// or the liquid first). T, P, rho, isat and iopt come back as the completed
// state.
void critical_region_state(WaterWorkspace& ws, int& isat, int& iopt, int ref_state, double& T, double& P,
                           double rho[2], int dielectric_option);

// Saturation pressure at T (MPa) from the scaled equation, for the region test
// of a (T, P) request between 643 and 645.3 K.
double critical_saturation_pressure(WaterWorkspace& ws, double T);

// Dome test of a (T, ρ) request at T ≥ 643 K: true when ρ (g cm⁻³) lies
// between the saturated vapour and liquid densities of the scaled equation.
bool inside_critical_dome(WaterWorkspace& ws, double T, double rho, int dielectric_option);

}  // namespace tavirkon::critical
