// Property set of one phase in the critical region: energies, entropy and heat
// capacities scaled into the request's units, expansivity and compressibility,
// (d alpha/dT)_P, and the dielectric constant with the Born functions.
#include "water/critical/critical_property_set.h"

#include "water/critical/critical_thermo.h"
#include "water/dielectric/johnson_norton.h"
#include "water/shared/reference_state.h"
#include "water/shared/water_units.h"

namespace tavirkon::critical {

void critical_property_set(WaterWorkspace& ws, int isat, int ref_state, double theta, double T, double P_bar,
                           double& rho_liq_out, double& rho_vap_out, int group, int dielectric_option) {
  const CriticalDensities& dens = ws.critical.density;
  const CriticalPhaseThermo& ph = ws.critical.phase;
  const UnitFactors& f = ws.unit_factors;
  PhaseGroup& g = ws.properties.group[group];

  if (isat == 1) {
    rho_liq_out = dens.rho_liq;
    rho_vap_out = dens.rho_vap;
  }
  g[slot::helmholtz_energy] = ph.A * f.f_E;
  g[slot::gibbs_energy] = ph.G * f.f_E;
  g[slot::entropy] = ph.S * f.f_E * f.f_T;
  g[slot::internal_energy] = ph.U * f.f_E;
  g[slot::enthalpy] = ph.H * f.f_E;
  g[slot::heat_capacity_v] = ph.Cv * f.f_E * f.f_T;
  g[slot::heat_capacity_p] = ph.Cp * f.f_E * f.f_T;
  g[slot::expansivity] = ph.alpha_P;
  g[slot::compressibility] = ph.beta_T / f.f_P;

  ws.critical.work.theta = theta;
  g[slot::dalpha_dt] = critical_dalpha_dt(ws, dens.rho, T, P_bar / bar_per_mpa, g[slot::expansivity]);

  const double beta_bar = ph.beta_T / bar_per_mpa;
  double rho = dens.rho;  // kg m^-3
  if (theta == -1.0) {
    rho = dens.rho_vap;
  } else if (theta == 1.0) {
    rho = dens.rho_liq;
  }
  dielectric::water_dielectric(T, P_bar, rho / kg_m3_per_g_cm3, beta_bar, g[slot::expansivity], g[slot::dalpha_dt],
                               g[slot::dielectric_constant], g[slot::born_z], g[slot::born_q], g[slot::born_y],
                               g[slot::born_x], dielectric_option);

  if (ref_state == 1) reference_state_adjust(ws.reference_offsets, T, g);
}

void critical_copy_phase(WaterWorkspace& ws) {
  ws.properties.group[coexisting::vapour] = ws.properties.group[coexisting::liquid];
}

}  // namespace tavirkon::critical
