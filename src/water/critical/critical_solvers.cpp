// Density, saturation and snapping on the scaled critical-region equation of
// H2O. T in K, density in kg m^-3, pressure in MPa.
#include "water/critical/critical_solvers.h"

#include <algorithm>
#include <cmath>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/shared/real_power.h"

namespace tavirkon::critical {


namespace {

void one_phase_density(WaterWorkspace& ws, double& T, double P) {
  const CriticalWorking& w = ws.critical.work;
  double& rho = ws.critical.density.rho;
  rho = rhoc;
  for (int step = 0; step < 20; ++step) {
    const double dP = critical_pressure(ws, 0, T, rho) - P;
    if (w.region == 2) {
      // On or inside coexistence the pressure does not depend on density:
      // jump to the side of the curve that the pressure asks for.
      if (dP == 0.0) break;
      rho = dP < 0.0 ? rho_hi : rho_lo;
      continue;
    }
    const double drho = -dP / w.dpdrho;
    rho = std::clamp(rho + drho, rho_lo, rho_hi);
    if (std::fabs(drho / rho) < 1e-06) break;
  }
}

void saturated_densities(WaterWorkspace& ws, double T) {
  CriticalWorking& w = ws.critical.work;
  w.t_red = -Tc / T;
  w.dt_red = 1.0 + w.t_red;
  critical_s_terms(w.r, w.theta, w.s1, w.s2);
  const double diameter = 1.0 + d1 * w.dt_red + c * (w.s1 + w.s2);
  const double half_width = k0 * real_power(w.r, beta) + k1 * real_power(w.r, beta_plus_Delta);
  ws.critical.density.rho_vap = rhoc * (diameter - half_width);
  ws.critical.density.rho_liq = rhoc * (diameter + half_width);
}

}  // namespace

void critical_density(WaterWorkspace& ws, int isat, double& T, double P) {
  if (isat == 0) {
    one_phase_density(ws, T, P);
  } else {
    saturated_densities(ws, T);
  }
}

double critical_tsat(WaterWorkspace& ws, int isat, double P) {
  double T = Tc - 1.0;
  double rho = rhoc;
  for (int step = 0; step < 20; ++step) {
    const double Pk = critical_pressure(ws, isat, T, rho);
    const double dT = (Pk - P) / ws.critical.work.dpsat_dt;
    T -= dT;
    if (T > Tc) {
      T = Tc;  // the saturation curve ends at the critical point
      continue;
    }
    if (std::fabs(dT / T) < 1e-08) break;
  }
  return T;
}

void critical_complete_state(WaterWorkspace& ws, int iopt, int& isat, double& T, double& P, double& rho) {
  if (isat == 1) {
    if (iopt == 1) P = critical_pressure(ws, 1, T, rho);
    // T given or not, it is recomputed from the saturation pressure.
    T = critical_tsat(ws, 1, P);
    return;
  }
  if (iopt == 1) P = critical_pressure(ws, 0, T, rho);
  if (P - 1e-12 > Pc) return;  // no saturation curve above the critical pressure
  critical_save_state(ws.critical);
  const double T_sat = critical_tsat(ws, 0, P);
  if (std::fabs(T_sat - T) < 0.01) {
    T = T_sat;
    isat = 1;
  } else {
    critical_restore_state(ws.critical);
  }
}

}  // namespace tavirkon::critical
