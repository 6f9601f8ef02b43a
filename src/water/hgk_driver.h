#pragma once
// The Haar–Gallagher–Kell path of a property request: saturation or one-phase
// solving and the property set of one or both phases. T in K, P in MPa,
// ρ in g cm⁻³. On return group 1 holds the one phase or the saturated vapour,
// group 2 the saturated liquid; rho[0] is the liquid (or only) density and
// rho[1] the vapour density. False when a saturation request finds no two
// phases; the records and groups are then meaningless.
#include "water/water_workspace.h"

namespace tavirkon {

bool hgk_driver(WaterWorkspace& ws, int& isat, int iopt, int ref_state, double& T, double& P, double rho[2],
                int dielectric_option);

}  // namespace tavirkon
