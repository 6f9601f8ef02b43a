// Entry of the scaled critical-region equation for a state point: completes
// the request, solves the density or the coexisting densities, and evaluates
// one phase or both. T in K, P in MPa, densities in kg m^-3.
#include "water/critical/critical_region.h"

#include "water/critical/critical_equation.h"
#include "water/critical/critical_property_set.h"
#include "water/critical/critical_solvers.h"
#include "water/critical/critical_thermo.h"
#include "water/shared/water_units.h"

namespace tavirkon::critical {

namespace {

// Just above the critical point: evaluated as a one-phase state there (the
// pressure evaluation brings T back to Tc) when both coexisting densities
// come out equal.
constexpr double critical_detour_T = 647.0670000003;
constexpr double critical_detour_P = 22.0460000008;

void evaluate_phase(WaterWorkspace& ws, int isat, int ref_state, double theta, double T, double P,
                    double& rho_liq, double& rho_vap, int group, int dielectric_option) {
  CriticalWorking& w = ws.critical.work;
  w.theta = theta;
  critical_thermo(ws, isat, T, w.r, w.theta);
  critical_property_set(ws, isat, ref_state, theta, T, P * bar_per_mpa, rho_liq, rho_vap, group, dielectric_option);
}

}  // namespace

void critical_region_state(WaterWorkspace& ws, int& isat, int& iopt, int ref_state, double& T, double& P,
                           double rho[2], int dielectric_option) {
  CriticalRegionState& cs = ws.critical;
  cs.at_critical_point = false;
  cs.density.rho = rho[0];
  for (;;) {
    critical_complete_state(ws, iopt, isat, T, P, cs.density.rho);
    if (!(isat == 0 && iopt == 1)) critical_density(ws, isat, T, P);

    if (isat == 0) {
      rho[0] = cs.density.rho;
      double unused_liq = 0.0, unused_vap = 0.0;
      evaluate_phase(ws, isat, ref_state, cs.work.theta, T, P, unused_liq, unused_vap, coexisting::liquid,
                     dielectric_option);
      if (cs.at_critical_point) {
        critical_copy_phase(ws);
        rho[0] = rho[1] = cs.critical_point_density;
        isat = 1;
        iopt = cs.saved_iopt;
      }
      return;
    }

    rho[0] = cs.density.rho_liq;
    rho[1] = cs.density.rho_vap;
    double rho_liq = 0.0, rho_vap = 0.0;
    evaluate_phase(ws, isat, ref_state, -1.0, T, P, rho_liq, rho_vap, coexisting::vapour, dielectric_option);
    evaluate_phase(ws, isat, ref_state, 1.0, T, P, rho_liq, rho_vap, coexisting::liquid, dielectric_option);
    if (rho_liq != rho_vap) return;

    // The critical point itself.
    cs.at_critical_point = true;
    cs.critical_point_density = rho_liq;
    T = critical_detour_T;
    P = critical_detour_P;
    cs.saved_iopt = iopt;
    iopt = 2;
    isat = 0;
  }
}

double critical_saturation_pressure(WaterWorkspace& ws, double T) {
  double rho_vap = 0.0;
  return critical_pressure(ws, 1, T, rho_vap);
}

bool inside_critical_dome(WaterWorkspace& ws, double T, double rho, int /*dielectric_option*/) {
  double x = 0.0;
  const double P_sat = critical_pressure(ws, 1, T, x);
  critical_density(ws, 1, T, P_sat);
  const double rho_l = ws.critical.density.rho_liq / kg_m3_per_g_cm3;
  const double rho_v = ws.critical.density.rho_vap / kg_m3_per_g_cm3;
  return rho_v <= rho && rho <= rho_l;
}

}  // namespace tavirkon::critical
