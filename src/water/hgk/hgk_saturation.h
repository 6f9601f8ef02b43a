#pragma once
// The liquid–vapour saturation curve from the Haar–Gallagher–Kell equation:
// equal Gibbs energies of the two phases. T in K, P in MPa, ρ in g cm⁻³.
// Every routine here needs ws.rt set for its temperature on entry.
#include "water/water_workspace.h"

namespace tavirkon::hgk {

// Solves both phases at (T, P), fills the liquid's property set into group 1
// and returns ΔG = G_l/RT − G_v/RT. rho_l, rho_v in/out; 0 means no previous
// density. hgk_state holds the vapour afterwards.
void equal_gibbs_step(WaterWorkspace& ws, int ref_state, double T, double P, double& rho_l, double& rho_v,
                      double& delta_g, int dielectric_option);

// P includes the last correction; the densities, hgk_state and the liquid's
// property set belong to the pressure before it. False when the solve ended
// with the two densities on one branch of the isotherm (no two phases found,
// near the critical point); the outputs are those of that solve all the same.
bool saturation_at_t(WaterWorkspace& ws, int ref_state, double T, double& P, double& rho_l, double& rho_v,
                     int dielectric_option);

// The outputs of saturation_at_t alone (P, rho_l, rho_v, to the last bit), for
// callers that overwrite every record and the property set afterwards: from
// the memo of a solve at the same T and R·T in this request where there is
// one (then true, and nothing is touched), otherwise from a solve that leaves
// the property set out.
bool saturation_at_t_outputs(WaterWorkspace& ws, int ref_state, double T, double& P, double& rho_l, double& rho_v,
                             int dielectric_option);

// T includes the last correction; hgk_state, ws.rt and the temperature
// functions belong to the temperature before it. T = 0 above 22.05 MPa. False
// when there is no saturation temperature (T = 0) or when a step finds the two
// densities on one branch of the isotherm: the solve then ends there.
bool saturation_at_p(WaterWorkspace& ws, int ref_state, double& T, double P, double& rho_l, double& rho_v,
                     int dielectric_option);

// True when P lies on the vapour side of the saturation curve at T and at
// least a factor of two below it, decided from the saturation-pressure
// estimate without a solve: from 253.15 to 640 K the solved pressure is within
// 0.06 % of the estimate and varies smoothly with T, so a pressure below half
// the estimate is below the solved one, and farther from it than any
// on-curve tolerance. The answer is then what the solve would have given.
bool far_below_saturation(double T, double P);

// True when ρ lies outside the liquid–vapour dome at T, above the saturated
// liquid or below the saturated vapour, and farther from either than any
// on-curve tolerance, decided from the density estimates without a solve:
// from 273.16 to 640 K the solved densities lie within 0.5 % (liquid) and
// 0.6 % (vapour) of the estimates, and ρ must clear them by 2 %.
bool far_outside_dome(double T, double rho);

// Routes a saturation request, or snaps a one-phase request lying on the curve
// onto it (isat becomes 1, P and both densities the saturation values).
// rho[0] liquid, rho[1] vapour on the curve. False when a saturation request
// finds no two phases (see saturation_at_t and saturation_at_p).
bool saturation_switch(WaterWorkspace& ws, int& isat, int iopt, int ref_state, double& T, double& P, double rho[2],
                       int dielectric_option);

}  // namespace tavirkon::hgk
