#include "water/critical_region.h"

#include "water/hgk_saturation.h"

namespace tavirkon {

void critical_region_state(WaterWorkspace&, int&, int&, int, double&, double&, double[2], int) {}

// Until the scaled equation is in place the saturation curve comes from the
// Haar–Gallagher–Kell equation.
double critical_saturation_pressure(WaterWorkspace& ws, double T) {
  double P = 0.0, rho_l = 0.0, rho_v = 0.0;
  ws.rt = hgk_gas_constant * T;
  saturation_at_t(ws, 0, T, P, rho_l, rho_v, 4);
  return P;
}

bool critical_dome_test(WaterWorkspace& ws, double T, double rho, int dielectric_option) {
  double P = 0.0, rho_l = 0.0, rho_v = 0.0;
  ws.rt = hgk_gas_constant * T;
  saturation_at_t(ws, 0, T, P, rho_l, rho_v, dielectric_option);
  return rho_v <= rho && rho <= rho_l;
}

}  // namespace tavirkon
