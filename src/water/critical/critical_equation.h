#pragma once
// The scaled equation of state of H2O near its critical point (Levelt Sengers
// et al. 1983) in its parametric variables r and theta: the singular terms, the
// inversion from (T, density) to (r, theta), the susceptibility sums and the
// pressure. T in K, density in kg m^-3, pressure in MPa. An undefined power
// stops the run (RunStopped).

#include "water/critical/critical_state.h"
#include "water/water_workspace.h"

namespace tavirkon::critical {

// Background pressure and chemical potential and their slopes in dt_red = 1 - Tc/T.
double critical_background_pressure(double dt_red);
double critical_background_pressure_slope(double dt_red);
double critical_background_mu(double dt_red);
double critical_background_mu_slope(double dt_red);

// Singular terms s1 (leading) and s2 (correction to scaling) at (r, theta).
void critical_s_terms(double r, double theta, double& s1, double& s2);

// Solves x = r (1 - b^2 theta^2), y = k0 r^beta theta for r and theta. r and
// theta carry the previous values in and are kept where no solution is found.
void critical_linear_inverse(double y, double x, double& r, double& theta);

// From the reduced density rho_red = rho/rhoc and t = (T - Tc)/Tc to r, theta,
// the chemical-potential difference and the singular terms, written into the
// working state; rho_d receives the rectilinear diameter 1 + d1 (1 - Tc/T).
// Returns 1 when the state lies on or inside the coexistence curve, else 0.
int critical_parametric(CriticalWorking& w, double rho_red, double t,
                        double& rho_d);

// Susceptibility sums chi1, chi2 and the reduced susceptibility chi at (r, theta).
void critical_susceptibility(CriticalWorking& w, double r, double theta);

// isat = 0: the pressure at (T, rho). isat != 0: the saturation pressure at T,
// with rho overwritten by the saturated vapour density. A T closer than 1e-07 K
// to Tc is replaced by Tc in the caller's variable.
double critical_pressure(WaterWorkspace& ws, int isat, double& T, double& rho);

}  // namespace tavirkon::critical
