// The Haar–Gallagher–Kell path of an H2O request.
#include "water/hgk/hgk_driver.h"

#include "water/hgk/hgk_density.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_property_set.h"
#include "water/hgk/hgk_saturation.h"

namespace tavirkon::hgk {

bool hgk_driver(WaterWorkspace& ws, int& isat, int iopt, int ref_state, double& T, double& P, double rho[2],
                int dielectric_option) {
  ws.rt = hgk_gas_constant * T;
  if (!saturation_switch(ws, isat, iopt, ref_state, T, P, rho, dielectric_option)) return false;
  if (isat == 0) {
    hgk_temperature_functions(ws, T);
    hgk_one_phase(ws, iopt, ref_state, T, P, rho[0], dielectric_option);
    hgk_combine(ws, rho[0], T);
    hgk_property_set(ws, 0, ref_state, T, P, rho[0], dielectric_option);
    return true;
  }
  // The saturation solvers left the liquid's property set and the vapour in
  // hgk_state: evaluate the vapour.
  hgk_property_set(ws, 2, ref_state, T, P, rho[coexisting::vapour], dielectric_option);
  return true;
}

}  // namespace tavirkon::hgk
