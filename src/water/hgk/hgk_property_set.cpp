// One phase's property set from the combined Haar–Gallagher–Kell state.
#include "water/hgk/hgk_property_set.h"

#include "water/dielectric/johnson_norton.h"
#include "water/hgk/hgk_equation.h"
#include "water/shared/reference_state.h"
#include "water/shared/water_units.h"

namespace tavirkon::hgk {

void hgk_property_set(WaterWorkspace& ws, int phase, int ref_state, double T, double P, double rho,
                      int dielectric_option) {
  const HgkState& s = ws.hgk_state;
  const UnitFactors& u = ws.unit_factors;
  const double rt = ws.rt;
  const double R = hgk_gas_constant;
  PhaseGroup& group = ws.properties.group[phase == 2 ? coexisting::vapour : coexisting::liquid];

  group[slot::helmholtz_energy] = s.a_rt * rt * u.f_E;
  group[slot::gibbs_energy] = s.g_rt * rt * u.f_E;
  group[slot::entropy] = s.s_r * R * u.f_E * u.f_T;
  group[slot::internal_energy] = s.u_rt * rt * u.f_E;
  group[slot::enthalpy] = s.h_rt * rt * u.f_E;
  group[slot::heat_capacity_v] = s.cv_r * R * u.f_E * u.f_T;
  group[slot::heat_capacity_p] = s.cp_r * R * u.f_E * u.f_T;
  group[slot::compressibility] = 1.0 / (rho * s.dp_drho * u.f_P);
  group[slot::expansivity] = rho * s.alpha_over_rho;
  group[slot::dalpha_dt] = hgk_dalpha_dt(ws, rho, T, group[slot::expansivity]);

  const double p_bar = P * bar_per_mpa;
  const double rho_kg = rho * kg_m3_per_g_cm3;
  const double beta_bar = group[slot::compressibility] * u.f_P / bar_per_mpa;
  const double rho_g = rho_kg / kg_m3_per_g_cm3;
  dielectric::water_dielectric(T, p_bar, rho_g, beta_bar, group[slot::expansivity], group[slot::dalpha_dt],
                               group[slot::dielectric_constant], group[slot::born_z], group[slot::born_q],
                               group[slot::born_y], group[slot::born_x], dielectric_option);

  if (ref_state == 1) reference_state_adjust(ws.reference_offsets, T, group);
}

}  // namespace tavirkon::hgk
