#pragma once
// Property set of one phase from the combined Haar–Gallagher–Kell state, in the
// request's units, into the internal property vector: the saturated vapour
// into its vapour group, every other phase into the liquid (first) group.
#include "water/water_workspace.h"

namespace tavirkon::hgk {

// phase: 0 one-phase point, 1 saturated liquid, 2 saturated vapour (the same
// computation for all three). T in K, P in MPa, ρ in g cm⁻³. Needs the
// temperature functions, the last base and residual evaluations, hgk_combine
// and ws.rt of this state.
void hgk_property_set(WaterWorkspace& ws, int phase, int ref_state, double T, double P, double rho,
                      int dielectric_option);

}  // namespace tavirkon::hgk
