#pragma once
// Density of H2O at given T and P from the Haar–Gallagher–Kell equation, and
// the one-phase state. T in K, P in MPa, ρ in g cm⁻³.
#include "water/hgk_equation.h"
#include "water/water_workspace.h"

namespace tavirkon {

// Newton solution from rho_start. Needs hgk_temperature_functions(T) and ws.rt.
// dpdrho is (∂P/∂ρ)_T of the last evaluation.
// On return the base record and the residual record (filled as `fill` says)
// hold the density last evaluated.
void hgk_density(WaterWorkspace& ws, double& rho, double P, double rho_start, double T, double& dpdrho,
                 HgkResidualFill fill = HgkResidualFill::full);

// iopt 1: P from (T, ρ); otherwise ρ from (T, P).
void hgk_one_phase(WaterWorkspace& ws, int iopt, int ref_state, double T, double& P, double& rho,
                   int dielectric_option);

}  // namespace tavirkon
