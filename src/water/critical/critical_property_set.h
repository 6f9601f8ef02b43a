#pragma once
// The H2O property set of one phase from the scaled critical-region equation,
// in the request's units, into one phase group of the internal property vector.
#include "water/water_workspace.h"

namespace tavirkon::critical {

// Fills property group `group` (coexisting::liquid or vapour) for the phase
// selected by theta (-1 saturated vapour, +1 saturated liquid, the solved theta
// of a one-phase point) from what critical_thermo left. T in K, P_bar in bar.
// For isat = 1 the saturated densities (kg m^-3) are reported first.
void critical_property_set(WaterWorkspace& ws, int isat, int ref_state, double theta, double T, double P_bar,
                           double& rho_liq_out, double& rho_vap_out, int group, int dielectric_option);

// The vapour group = the liquid group (the critical point, reported for both phases).
void critical_copy_phase(WaterWorkspace& ws);

}  // namespace tavirkon::critical
