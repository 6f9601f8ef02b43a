#pragma once
// Solutions of the scaled critical-region equation of H2O: density at (T, P),
// the coexisting densities, the saturation temperature at P, and the
// completion of a request (with its snapping onto the saturation curve).
// T in K, density in kg m^-3, pressure in MPa.
#include "water/water_workspace.h"

namespace tavirkon::critical {

// isat = 0: Newton solution for the one-phase density at (T, P), left in the
// density record's rho; the working state is that of the last pressure
// evaluation, made at the density before the last correction.
// isat != 0: the saturated densities from the working r, theta at T.
void critical_density(WaterWorkspace& ws, int isat, double& T, double P);

// Saturation temperature at P by Newton's method on the saturation pressure,
// never above Tc. isat selects the branch of the pressure evaluation.
double critical_tsat(WaterWorkspace& ws, int isat, double P);

// Completes the request: P from (T, rho) when iopt = 1, and on the saturation
// curve T recomputed from its own saturation pressure. A one-phase point within
// 0.01 K of the saturation temperature at its pressure (P <= Pc) is moved onto
// the curve: T becomes that temperature and isat becomes 1.
void critical_complete_state(WaterWorkspace& ws, int iopt, int& isat, double& T, double& P, double& rho);

}  // namespace tavirkon::critical
