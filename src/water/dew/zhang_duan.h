#pragma once
// The Zhang & Duan (2005) equation of state of H2O, as the Deep Earth Water
// model uses it, in reduced form: with x = ρ V_c / M and τ = T / T_c,
//   P = (R T_c / V_c) τ Π(x, τ),
//   Π = x + B x² + C x³ + D x⁵ + E x⁶ + (F x³ + G x⁵) e^(−γx²),
// B, C, D, E = c0 + c2/τ² + c3/τ³, F = a13/τ, G = a14 τ.
//
// Units: T in K, P in bar, ρ in g cm⁻³. The constants are the model's own
// (R = 83.144 cm³ bar mol⁻¹ K⁻¹, M = 18.01528 g mol⁻¹): its coefficients
// were fitted with them.
#include "water/dielectric/sverjensky2014.h"

namespace tavirkon::dew {

inline constexpr double gas_constant = 83.144;  // cm³ bar mol⁻¹ K⁻¹
inline constexpr double molar_mass = 18.01528;  // g mol⁻¹
inline constexpr double critical_volume = 55.9480373;  // cm³ mol⁻¹
inline constexpr double critical_temperature = 647.25;  // K
inline constexpr double cm3_bar_per_cal = 41.84;  // the model's calorie in cm³ bar
inline constexpr double reduced_per_density = critical_volume / molar_mass;  // x per g cm⁻³

// The temperature functions B, C, D, E, F, G (or one of their τ-derivatives).
struct Coefficients {
  double B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
};

// The equation at one temperature: the coefficients and their first and
// second τ-derivatives.
struct ZhangDuanIsotherm {
  double T = 0, tau = 0;
  Coefficients c, c_tau, c_tautau;
};
ZhangDuanIsotherm zhang_duan_isotherm(double T);

// P(ρ) on the isotherm.
double pressure(const ZhangDuanIsotherm& iso, double rho);

// P and its partial derivatives in ρ and T.
struct PressurePartials {
  double P = 0, P_rho = 0, P_rhorho = 0, P_T = 0, P_rhoT = 0, P_TT = 0;
};
PressurePartials pressure_partials(const ZhangDuanIsotherm& iso, double rho);

// The ends of the density search, g cm⁻³.
inline constexpr double lowest_density = 1e-5;
inline constexpr double highest_density = 2.5;

// The root of P(ρ) = P on [lowest_density, highest_density] to full
// precision: bisection to a narrow bracket, then Newton's steps kept inside
// it; the root the spreadsheet's bisection finds. At P ≥ 1 kbar and
// t ≥ 100 °C that is the one root on the rising branch (below about 600 bar
// and 374 °C the equation has a low-density loop; near 100 °C, above
// 1.9 g cm⁻³, the pressure falls again). 0 where no root was found.
double density(const ZhangDuanIsotherm& iso, double P);

// The DEW spreadsheet's density: bisection from ρ = 10⁻⁵ that stops at the
// first iterate within `tolerance` bar of P (at most 50 steps; 0 if none).
inline constexpr double spreadsheet_density_tolerance = 0.01;  // bar
double spreadsheet_density(const ZhangDuanIsotherm& iso, double P, double tolerance);

// The spreadsheet's (∂ρ/∂P)_T: the analytic derivative written with γ·τ in
// place of a14·τ (in both its ζ and its ∂ζ/∂ρ), as the sheet has it.
double spreadsheet_drho_dP(const ZhangDuanIsotherm& iso, double rho);

// ρ(P, T) and its derivatives from the implicit function P(ρ(P, T), T) = P.
dielectric::DensityPartials density_partials(const ZhangDuanIsotherm& iso, double rho);

// ζ − 1, with ζ = P V / (R T) = Π / x: linear in the coefficients, so that
// the τ-derivatives' coefficients give its τ-derivatives at fixed x.
double compressibility_factor_excess(const Coefficients& c, double x);

// The antiderivative of ζ/V_r with respect to V_r = 1/x without its −ln x,
//   −B x − C x²/2 − D x⁴/4 − E x⁵/5 + e^(−γx²)[F/(2γ) + G (x² + 1/γ)/(2γ)],
// linear in the coefficients (so that it gives the τ-derivatives too).
double volume_antiderivative_excess(const Coefficients& c, double x);

}  // namespace tavirkon::dew
