#pragma once
// The Gibbs energy of H2O in the Deep Earth Water model,
//   G(P, T) = G_1kb(t) + ∫_{1 kbar}^{P} V dP,
// with Harrison's fit of G at 1 kbar (apparent Gibbs energy of formation,
// cal mol⁻¹, fitted on 100–1000 °C) and V = M/ρ from Zhang & Duan. The
// equation gives P explicitly in V, so the integral is exact:
//   ∫ V dP = [P V] − ∫ P dV = R T {[ζ] − [A]},
// A the antiderivative of ζ/V_r in V_r. Its T-derivatives at fixed P give S
// and Cp. Beside it the DEW spreadsheet's rectangle sum.
//
// Units: T in K, P in bar, cal mol⁻¹ (the model's 41.84 cm³ bar cal⁻¹).
#include "water/dew/zhang_duan.h"

namespace tavirkon::dew {

inline constexpr double lower_pressure = 1000.0;  // bar, the pressure of the fit

// G_1kb, and its first and second derivatives in T, at t = T − 273.15 °C.
struct GibbsFit {
  double G = 0, G_T = 0, G_TT = 0;
};
GibbsFit gibbs_energy_1kbar(double T);

// G, S = −(∂G/∂T)_P and Cp = −T (∂²G/∂T²)_P from the exact integral;
// rho_1kbar is the density at 1 kbar on the isotherm, d the density at P with
// its derivatives.
struct GibbsEnergy {
  double G = 0, S = 0, Cp = 0;
};
GibbsEnergy gibbs_energy(const ZhangDuanIsotherm& iso, double rho_1kbar, const dielectric::DensityPartials& d);

// The spreadsheet's G: G_1kb plus n + 1 left rectangles of width
// h = max(20 bar, (P − 1000)/500), n = ⌊(P − 1000)/h⌋, at 1000 + k h with
// the densities of its bisection to 100 bar; G_1kb itself at 1 kbar. NaN
// where a density has no root (or P < 1 kbar).
inline constexpr double spreadsheet_integral_density_tolerance = 100.0;  // bar
double spreadsheet_gibbs_energy(const ZhangDuanIsotherm& iso, double P);

}  // namespace tavirkon::dew
