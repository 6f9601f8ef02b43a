#pragma once
// Static dielectric constant of H2O after the IAPWS release R8-97
// (Fernández et al. 1997): ε from the Harris–Alder g-factor as a function of
// T and ρ, and the Born functions from it for any equation of state that
// supplies ρ, β, α and (∂α/∂T)_P.
#include "water/shared/derivative_jet.h"

namespace tavirkon::dielectric {

// ε with its partial derivatives in x = T (K) and y = ρ (kg m⁻³).
Jet<2> dielectric_iapws97_partials(double T, double rho);

// The release's range: 238–1200 K (its equation holds to 873 K and
// extrapolates smoothly to 1200 K) and pressures up to 1000 MPa.
inline constexpr double iapws97_lowest_temperature = 238.0;    // K
inline constexpr double iapws97_highest_temperature = 1200.0;  // K
inline constexpr double iapws97_highest_pressure = 10000.0;    // bar
bool dielectric_iapws97_valid(double T, double P_bar);

// The Born functions in the units of the Johnson–Norton entry: T in K,
// ρ in g cm⁻³, β in bar⁻¹, α in K⁻¹, α_T = (∂α/∂T)_P in K⁻²; Z, Q (bar⁻¹),
// Y (K⁻¹), X (K⁻²). Along an isobar ρ changes by (∂ρ/∂T)_P = −ρα and
// (∂²ρ/∂T²)_P = ρ(α² − α_T); along an isotherm by (∂ρ/∂P)_T = ρβ.
void water_dielectric_iapws97(double T, double rho, double beta, double alpha, double alpha_T, double& eps,
                              double& Z, double& Q, double& Y, double& X);

}  // namespace tavirkon::dielectric
