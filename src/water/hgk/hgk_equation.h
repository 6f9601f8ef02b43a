#pragma once
// Haar–Gallagher–Kell (1984) Helmholtz function of H2O: base, residual and
// ideal-gas parts at one (ρ, T), their combination, and the temperature
// derivative of the expansivity. T in K, ρ in g cm⁻³, P in MPa.
//
// Calling order for one state: hgk_temperature_functions(T) once for the
// temperature; hgk_residual and hgk_base at (ρ, T), repeatable for other
// densities at the same T; hgk_ideal_gas(T); hgk_combine(ρ, T); then, if
// wanted, hgk_dalpha_dt.
#include "water/water_workspace.h"

namespace tavirkon::hgk {

void hgk_temperature_functions(WaterWorkspace& ws, double T);
void hgk_base(WaterWorkspace& ws, double rho, double T);
void hgk_residual(WaterWorkspace& ws, double T, double rho);
void hgk_ideal_gas(WaterWorkspace& ws, double T);


// The residual function in two stages: the pressure sums at (T, ρ) into a
// point, then the residual record from that point. `full` fills the record as
// hgk_residual(T, ρ) does; `helmholtz` only A_r/RT, P_r and (∂P_r/∂ρ)_T (the
// rest NaN), all a Gibbs energy needs.
enum class HgkResidualFill { full, helmholtz };
void hgk_residual_pressure_point(WaterWorkspace& ws, double T, double rho, HgkResidualPoint& point);
// A point whose outer Gaussian terms were left for later (too small to change
// its pressure sums) gets them here, so that every record it fills is whole.
void hgk_residual_complete(WaterWorkspace& ws, HgkResidualPoint& point, HgkResidualFill fill);
// The pressure sums at two densities of one temperature, each the same to the
// last bit as alone, evaluated side by side.
void hgk_residual_pressure_points(WaterWorkspace& ws, double T, double rho_a, double rho_b, HgkResidualPoint& a,
                                  HgkResidualPoint& b);
// The residual function's factors of T alone (kept for the last temperature).
const HgkResidualTemperatureTerms& hgk_residual_temperature_terms(WaterWorkspace& ws, double T);

// The density terms of the base function that its pressure needs: y = ρb/4,
// Z_b and dZ_b/dy (with x = 1 − y and the hard-sphere z₀, dz₀/dy that its
// heat capacity uses). Needs the temperature functions of T.
struct HgkBaseDensityTerms {
  double y = 0.0, x = 0.0, z0 = 0.0, dz0 = 0.0, z = 0.0, dz_dy = 0.0;
};
HgkBaseDensityTerms hgk_base_density_terms(const HgkTemperatureFunctions& f, double rho);
void hgk_combine(WaterWorkspace& ws, double rho, double T);

// (∂α/∂T)_P in K⁻², α being the expansivity of the same state in K⁻¹.
// Needs the temperature functions of T; rewrites the base record's y.
double hgk_dalpha_dt(WaterWorkspace& ws, double rho, double T, double alpha);

// Pressure and (∂P/∂ρ)_T from the last hgk_residual and hgk_base at (ρ, T).
double hgk_pressure(const WaterWorkspace& ws, double rho, double rt);
double hgk_dpdrho(const WaterWorkspace& ws, double rt);

}  // namespace tavirkon::hgk
