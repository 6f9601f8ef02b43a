#pragma once
// Constants of the scaled equation of state of Levelt Sengers, Kamgar-Parsi,
// Balfour and Sengers (1983) for H2O near its critical point, and the bounds of
// the region where it replaces the Haar-Gallagher-Kell equation.
//
// Units: T in K, density in kg m^-3, pressure in MPa (kPa where named).
// Every value is the stored one; several were computed once from the others
// and are kept as they were so that the results reproduce to the last digit.

namespace tavirkon::critical {

// Critical point and its combinations.
inline constexpr double Tc = 647.067;
inline constexpr double rhoc = 322.778;
inline constexpr double Pc = 22.046;
inline constexpr double Pc_over_Tc = 0.03407066037983702;               // MPa/K
inline constexpr double Pc_kPa = 22046.0;
inline constexpr double Pc_over_Tc_kPa = 34.070660379837015;            // kPa/K
inline constexpr double Pc_over_Tc_rhoc2 = 3.270187836636607e-07;       // MPa m^6 kg^-2 K^-1
inline constexpr double T_snap = 1e-07;  // closer than this to Tc means Tc

// Exponents and amplitudes of the parametric (r, theta) representation.
inline constexpr double beta = 0.325;
inline constexpr double delta = 4.82;
inline constexpr double alpha = 0.1085;
inline constexpr double Delta = 0.5;            // correction-to-scaling exponent
inline constexpr double alpha_minus_Delta = -0.3915;
inline constexpr double beta_plus_Delta = 0.825;
inline constexpr double b2 = 1.3757;
inline constexpr double a = 23.6666;
inline constexpr double k0 = 1.4403;
inline constexpr double k1 = 0.2942;
inline constexpr double c = -0.017762;          // mixing of field variables
inline constexpr double d1 = 0.4917759376757177;  // rectilinear diameter

// The exponent beta*delta is formed as the product, as the fit did.
inline constexpr double beta_delta = beta * delta;

// Background pressure and chemical potential in reduced temperature.
inline constexpr double P1 = 6.8445;
inline constexpr double P2 = -25.4915;
inline constexpr double P3 = 5.238;
inline constexpr double mu0 = -11.2326;
inline constexpr double mu1 = -22.6547;
inline constexpr double mu2 = -17.8876;
inline constexpr double mu3 = -4.9332;

// q0, q1 (singular free-energy terms) and psi0, psi1 (pressure terms) in theta.
inline constexpr double e00 = 1.1094303911610193;
inline constexpr double e20 = -1.9813959814006712;
inline constexpr double e01 = 0.24691252877866396;
inline constexpr double e21 = -0.8434113328674844;
inline constexpr double f00 = 0.5865347032307795;
inline constexpr double f20 = -1.0262433891202143;
inline constexpr double f40 = 0.6129032258064516;
inline constexpr double f01 = 0.10324588282611916;
inline constexpr double f21 = 0.16032243415919198;
inline constexpr double f41 = -0.1698595146871009;

// Region where the scaled equation is used.
inline constexpr double T_lo = 643.0;
inline constexpr double T_mid = 645.3;
inline constexpr double T_hi = 695.0;
inline constexpr double rho_lo = 199.775;
inline constexpr double rho_hi = 420.04;
inline constexpr double P_a0 = 20.99456911359407;    // saturation pressure at T_lo
inline constexpr double P_a_slope = 0.17577751704626784;
inline constexpr double P_b0 = 21.58140578752641;    // saturation pressure at T_mid
inline constexpr double P_b_slope = 0.3802936461262291;

}  // namespace tavirkon::critical
