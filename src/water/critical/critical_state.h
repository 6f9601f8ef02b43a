#pragma once
// Working state of the scaled critical-region equation of H2O.
//
// Every evaluation overwrites it and the property routines read what the last
// one left, so it is kept between calls (inside the H2O workspace, owned by the
// caller). Units: T in K, density in kg m^-3, pressure in MPa; the tilde
// quantities are the reduced ones of the scaled equation.
//
// Phase groups and densities are numbered from 1 in the descriptions of the
// H2O code (density 1 the one-phase or liquid density, density 2 the vapour);
// here they are 0-based: D[0] and D[1].

#include <initializer_list>
#include <limits>

namespace tavirkon::critical {

// A power of the scaled equation kept with its base and exponent: every
// pressure evaluation of a request at one temperature starts its inversion
// from the same point, whose powers depend on the temperature alone.
struct KeptPower {
  double base = std::numeric_limits<double>::quiet_NaN();
  double exponent = 0.0, value = 0.0;
};

// What one evaluation of the scaled equation leaves behind. The region flag
// belongs here rather than to the densities because it is saved and restored
// with these values.
struct CriticalWorking {
  double r = 0.0;        // parametric distance from the critical point
  double theta = 0.0;    // parametric angle: |theta| < 1 one phase, +-1 coexistence
  double dmu = 0.0;      // reduced chemical-potential difference (0 on coexistence)
  double t_red = 0.0;    // -Tc/T
  double dt_red = 0.0;   // 1 - Tc/T
  double s1 = 0.0;       // leading singular term
  double s2 = 0.0;       // correction-to-scaling singular term
  double p_red = 0.0;    // P Tc / (Pc T)
  double dp0 = 0.0;      // d(background pressure)/d(dt_red)
  double dmu0 = 0.0;     // d(background chemical potential)/d(dt_red)
  double chi1 = 0.0;     // susceptibility sums: a*SumA
  double chi2 = 0.0;     //   a*c*SumA + SumB
  double chi = 0.0;      //   reduced susceptibility (drho/dmu)
  double dpdrho = 0.0;   // (dP/drho)_T, MPa m^3 kg^-1, last one-phase evaluation
  double dpsat_dt = 0.0; // dPsat/dT, MPa/K, last coexistence evaluation
  double x = 0.0;        // X of the thermodynamic evaluation, for d(alpha)/dT
  int region = 0;        // 1 one phase, 2 on or inside coexistence
  // Powers of r that the susceptibility sums raised, for the two scaling terms
  // (r^-alpha_i, r^(beta_i - 1), r^-gamma_i), and the r they belong to (NaN
  // when none): the derivative of the expansivity needs them again.
  double powers_r = std::numeric_limits<double>::quiet_NaN();
  double r_minus_alpha[2] = {}, r_beta_minus_1[2] = {}, r_minus_gamma[2] = {};
  // The start of the inversion: r^(1 - alpha), r^(1 - alpha + Delta) and, on
  // the coexistence side, r^beta and r^(beta + Delta) there, and |x|^beta of
  // its first trial.
  KeptPower start_s[2], start_width[2], start_x_beta;
};

struct CriticalDensities {
  double rho_liq = 0.0;  // saturated liquid
  double rho_vap = 0.0;  // saturated vapour
  double rho = 0.0;      // one-phase density, or that of the phase last evaluated
};

// Thermodynamic results of one phase, kJ kg^-1 and kJ kg^-1 K^-1; beta_T in
// MPa^-1, alpha_P in K^-1.
struct CriticalPhaseThermo {
  double A = 0.0, G = 0.0, U = 0.0, H = 0.0, S = 0.0;
  double Cv = 0.0, Cp = 0.0;
  double beta_T = 0.0;
  double alpha_P = 0.0;
};

struct CriticalRegionState {
  CriticalWorking work;
  CriticalWorking saved;  // copy kept across a trial saturation-temperature solve
  CriticalDensities density;
  CriticalPhaseThermo phase;  // the phase last evaluated
  // The exact critical point is evaluated once as a one-phase state and
  // reported for both phases; these carry that detour.
  bool at_critical_point = false;
  double critical_point_density = 0.0;
  int saved_iopt = 0;
};

// Every request raises its own powers: forget those a previous one kept.
inline void critical_forget_kept_powers(CriticalWorking& w) {
  w.powers_r = std::numeric_limits<double>::quiet_NaN();
  for (KeptPower* k : {&w.start_s[0], &w.start_s[1], &w.start_width[0], &w.start_width[1], &w.start_x_beta})
    *k = KeptPower{};
}

// The saved copy brackets a trial saturation-temperature solve that may be
// discarded; the densities are not part of it.
inline void critical_save_state(CriticalRegionState& s) { s.saved = s.work; }
inline void critical_restore_state(CriticalRegionState& s) { s.work = s.saved; }

}  // namespace tavirkon::critical
