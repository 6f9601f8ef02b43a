#pragma once
// The Haar–Gallagher–Kell path of a property request: saturation or one-phase
// solving and the property set of one or both phases. T in K, P in MPa,
// ρ in g cm⁻³. On return the property groups and rho hold the one phase, or
// the saturated liquid and vapour, in the order of `coexisting`. False when a
// saturation request finds no two phases; the records and groups are then
// meaningless.
#include "water/water_workspace.h"

namespace tavirkon::hgk {

bool hgk_driver(WaterWorkspace& ws, int& isat, int iopt, int ref_state, double& T, double& P, double rho[2],
                int dielectric_option);

}  // namespace tavirkon::hgk
