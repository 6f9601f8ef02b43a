#include "water/critical/critical_region_membership.h"

#include "water/critical/critical_region.h"

namespace tavirkon::critical {

bool in_critical_region(WaterWorkspace& ws, int isat, int iopt, double T, double P, double rho) {
  if (isat == 1) return iopt == 1 ? T >= critical_region_t_lo : P >= critical_region_p_a0;
  if (iopt == 1)
    return critical_region_t_lo <= T && T <= critical_region_t_hi && critical_region_rho_lo <= rho &&
           rho <= critical_region_rho_hi;
  if (T < critical_region_t_lo || T > critical_region_t_hi) return false;
  const double p_a = critical_region_p_a0 + critical_region_p_a_slope * (T - critical_region_t_lo);
  const double p_b = critical_region_p_b0 + critical_region_p_b_slope * (T - critical_region_t_mid);
  if (p_a <= P && P <= p_b) return true;
  if (P < p_a) return false;
  // Above both lines near the lower end: inside while on the vapour side of
  // the scaled equation's saturation curve (at or below its pressure).
  if (T <= critical_region_t_mid) return P <= critical_saturation_pressure(ws, T);
  return false;
}

}  // namespace tavirkon::critical
