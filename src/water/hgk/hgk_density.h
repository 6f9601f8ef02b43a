#pragma once
// Density of H2O at given T and P from the Haar–Gallagher–Kell equation, and
// the one-phase state. T in K, P in MPa, ρ in g cm⁻³.
#include "water/hgk/hgk_equation.h"
#include "water/water_workspace.h"

namespace tavirkon::hgk {

// Newton solution from rho_start. Needs hgk_temperature_functions(T) and ws.rt.
// dpdrho is (∂P/∂ρ)_T of the last evaluation.
// On return the base record and the residual record (filled as `fill` says)
// hold the density last evaluated.
void hgk_density(WaterWorkspace& ws, double& rho, double P, double rho_start, double T, double& dpdrho,
                 HgkResidualFill fill = HgkResidualFill::full);

// The liquid and the vapour density solves of one (T, P), run side by side so
// that their evaluations overlap; each iterates exactly as hgk_density would
// alone. On return the workspace's residual point is the liquid's last
// evaluation and `vapour_last` the vapour's; hgk_density_finish then makes
// the records those of the solve whose point the workspace holds.
struct HgkDensityPair {
  double rho_l = 0.0, rho_v = 0.0;
  HgkResidualPoint vapour_last;
};
void hgk_density_pair(WaterWorkspace& ws, double P, double T, double liquid_start, double vapour_start,
                      HgkDensityPair& pair);
void hgk_density_finish(WaterWorkspace& ws, double T, HgkResidualFill fill);

// iopt 1: P from (T, ρ); otherwise ρ from (T, P).
void hgk_one_phase(WaterWorkspace& ws, int iopt, int ref_state, double T, double& P, double& rho,
                   int dielectric_option);

}  // namespace tavirkon::hgk
