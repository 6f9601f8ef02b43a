#pragma once
// Working records of the Haar–Gallagher–Kell (1984) equation of state. Each is
// overwritten by every call of the routine that fills it; later routines read
// what the last call left. Units: T in K, ρ in g cm⁻³, P in MPa, R·T in J g⁻¹.

#include <array>

#include "water/hgk/hgk_gaussian.h"

namespace tavirkon::hgk {

inline constexpr double hgk_gas_constant = 0.461522;  // R, J g⁻¹ K⁻¹
inline constexpr double hgk_t_z = 647.073;            // reducing temperature, K

// b(T), B(T) of the base function and their first and second derivatives.
struct HgkTemperatureFunctions {
  double temperature = -1.0;  // T of these values
  double b = 0.0, B = 0.0;
  double db_dT = 0.0, dB_dT = 0.0;
  double d2b_dT2 = 0.0, d2B_dT2 = 0.0;
};

struct HgkBasePart {
  double a_rt = 0.0;   // A_b/RT
  double s_r = 0.0;    // S_b/R
  double u_rt = 0.0;   // U_b/RT
  double cv_r = 0.0;   // Cv_b/R
  double z = 0.0;      // compressibility factor Z_b
  double dz_dy = 0.0;  // dZ_b/dy
  double y = 0.0;      // reduced density ρ·b/4
  double psi = 0.0;    // (∂P_b/∂T)_ρ/(ρRT)
};

struct HgkResidualPart {
  double a_rt = 0.0;     // A_r/RT
  double s_r = 0.0;      // S_r/R
  double u_rt = 0.0;     // U_r/RT
  double cv_r = 0.0;     // Cv_r/R
  double dp_dt = 0.0;    // (∂P_r/∂T)_ρ, MPa K⁻¹
  double p = 0.0;        // P_r, MPa
  double dp_drho = 0.0;  // (∂P_r/∂ρ)_T, MPa cm³ g⁻¹
};

// Factors of the residual function that depend on T alone, kept for the last
// temperature: u[m] = (t_z/T)^(m−2), m = 1…10 (index 0 unused), and for the
// Gaussian terms τ = T/T_j − 1, e₂ = −β_j τ² and E = exp(e₂) (0 below the cut).
struct HgkResidualTemperatureTerms {
  double temperature = -1.0;
  std::array<double, 11> u{};
  std::array<double, 4> tau{}, e2{}, big_e{};
};

// One evaluation of the residual function's pressure sums at (T, ρ), with
// the density factors and Gaussian weights that its other sums reuse: the
// density solver keeps the last one and completes it once it has converged.
struct HgkResidualPoint {
  double T = 0.0, rho = 0.0;
  double rho2 = 0.0, e = 0.0, one_minus_e = 0.0;  // ρ², e^(−a_a ρ), 1 − e^(−a_a ρ)
  std::array<double, 11> q{};                     // q[k] = ρ²·e·(1 − e)^(k−1), k = 1…10
  double p_polynomial = 0.0, p_gauss = 0.0;       // the two parts of P_r, MPa
  double dp_drho = 0.0;                           // (∂P_r/∂ρ)_T, MPa cm³ g⁻¹
  // Gaussian term j: whether it contributes, its weight w = D(δ)·E(τ) and
  // its pressure factor f.
  std::array<bool, 4> gauss_active{};
  std::array<double, 4> gauss_w{}, gauss_f{};
  // For what else is evaluated at this (T, ρ), the expansivity derivative:
  // each term's D(δ) (wherever its E(τ) is not 0) and the powers of the two δ.
  std::array<double, 4> gauss_d{};
  hgk::DeltaPowers powers_a, powers_b;  // terms 37–39 and term 40
  // Terms 37–39 not yet formed: their shares could not change P_r or
  // (∂P_r/∂ρ)_T; the residual completion forms them before anything reads them.
  bool gauss_deferred = false;

  double p() const { return p_polynomial + p_gauss; }
};

struct HgkIdealGasPart {
  double temperature = -1.0;  // T of these values: the part depends on T alone
  double a_rt = 0.0;  // A_i/RT
  double s_r = 0.0;   // S_i/R
  double u_rt = 0.0;  // U_i/RT
  double cv_r = 0.0;  // Cv_i/R
};

// The combined state that the property set and the saturation solvers read.
struct HgkState {
  double a_rt = 0.0;            // A/RT
  double g_rt = 0.0;            // G/RT
  double s_r = 0.0;             // S/R
  double u_rt = 0.0;            // U/RT
  double h_rt = 0.0;            // H/RT
  double cv_r = 0.0;            // Cv/R
  double cp_r = 0.0;            // Cp/R
  double dp_dt = 0.0;           // (∂P/∂T)_ρ, MPa K⁻¹
  double alpha_over_rho = 0.0;  // α/ρ, K⁻¹ cm³ g⁻¹
  double dp_drho = 0.0;         // (∂P/∂ρ)_T, MPa cm³ g⁻¹
};

}  // namespace tavirkon::hgk
