// A typed request through the Haar–Gallagher–Kell and critical-region
// solvers: the validity gate, the region test, one of the two equations and
// the completed state in the request's units.
#include "water/hgk/hgk_model.h"

#include "water/critical/critical_region.h"
#include "water/critical/critical_region_membership.h"
#include "water/hgk/hgk_driver.h"
#include "water/hgk/hgk_limits.h"
#include "water/shared/water_units.h"
#include "water/water_workspace.h"

namespace tavirkon::hgk {
namespace {

// The solvers' own selectors: the unit codes of the system's requests (°C,
// g cm⁻³, bar, cal mol⁻¹) and the dielectric option.
constexpr int celsius = 2, g_per_cm3 = 2, bar = 2, cal_per_mol = 5;
constexpr int johnson_norton_option = 4;
constexpr int no_dielectric_option = 0;
constexpr double molar_mass = 18.0152;  // g mol⁻¹

struct SolverSelectors {
  int isat, iopt;
};

SolverSelectors selectors_of(WaterRequestKind kind) {
  switch (kind) {
    case WaterRequestKind::temperature_pressure: return {0, 2};
    case WaterRequestKind::temperature_density: return {0, 1};
    case WaterRequestKind::saturation_by_temperature: return {1, 1};
    case WaterRequestKind::saturation_by_pressure: return {1, 2};
  }
  return {0, 2};
}

WaterModelResult refused(const WaterModelRequest& q, SolverSelectors c, int isat) {
  WaterModelResult r;
  r.out_of_range = true;
  r.limit = hgk_limit_crossed(c.isat, c.iopt, q.T, q.P, q.rho);
  r.saturated = isat == 1 && c.isat == 0;  // a one-phase request moved onto the curve
  return r;
}

// Converts a request's state in place to the units the solvers take: T to K
// always; for a one-phase (T, ρ) request ρ to kg m⁻³; otherwise P to MPa.
void convert_to_solver_units(const WaterWorkspace& ws, int isat, int iopt, double& T, double& P, double& rho) {
  T = temperature_to_kelvin(celsius, T);
  if (isat == 0 && iopt == 1)
    rho = rho * ws.unit_factors.f_rho * kg_m3_per_g_cm3;
  else if (iopt != 1)
    P = P / ws.unit_factors.f_P;
}

// Nothing carries over from the previous state point: every request forms
// its own temperature functions and saturation values.
void forget_previous_request(WaterWorkspace& ws) {
  ws.saturation_memo.valid = false;
  ws.hgk_temperature.temperature = -1.0;
  ws.hgk_residual_temperature.temperature = -1.0;
  ws.hgk_ideal_gas_part.temperature = -1.0;
  ws.hgk_point.T = -1.0;
  critical::critical_forget_kept_powers(ws.critical.work);
}

}  // namespace

WaterModelResult hgk_model_properties(WaterWorkspace& ws, const WaterModelRequest& q) {
  const SolverSelectors c = selectors_of(q.kind);
  int isat = c.isat, iopt = c.iopt;
  const int ref_state = q.standard_state ? 1 : 0;
  const int dielectric_option = q.dielectric == DielectricEquation::none ? no_dielectric_option : johnson_norton_option;
  forget_previous_request(ws);
  set_unit_factors(ws.unit_factors, ws.reference_offsets, celsius, g_per_cm3, bar, cal_per_mol, ref_state);
  double T = q.T, P = q.P, rho = q.rho;
  if (!hgk_state_valid(ws, isat, iopt, dielectric_option, T, P, rho)) return refused(q, c, isat);

  // From here on the state is in K, MPa and (for a one-phase T–ρ request) kg m⁻³.
  convert_to_solver_units(ws, isat, iopt, T, P, rho);
  const bool in_region = critical::in_critical_region(ws, isat, iopt, T, P, rho);
  const bool use_critical_equation =
      critical::critical_region_equation_in_use && in_region && q.critical_region_equation;

  // The solvers' densities, in the order of their property groups.
  double rho_w[2] = {0.0, 0.0};
  if (use_critical_equation) {
    rho_w[coexisting::liquid] = rho;
    critical::critical_region_state(ws, isat, iopt, ref_state, T, P, rho_w, dielectric_option);
    rho_w[coexisting::liquid] = rho_w[coexisting::liquid] / kg_m3_per_g_cm3;
    if (isat == 1) rho_w[coexisting::vapour] = rho_w[coexisting::vapour] / kg_m3_per_g_cm3;
  } else {
    rho_w[coexisting::liquid] = rho / kg_m3_per_g_cm3;
    if (!hgk_driver(ws, isat, iopt, ref_state, T, P, rho_w, dielectric_option)) return refused(q, c, isat);
  }

  WaterModelResult r;
  r.saturated = isat == 1;
  r.in_critical_region = in_region;
  r.molar_mass = molar_mass;
  r.T = temperature_from_kelvin(celsius, T);
  r.P = P * ws.unit_factors.f_P;
  const auto phase = [&](int side) -> WaterPhase {
    return {rho_w[side] / ws.unit_factors.f_rho, ws.properties.group[static_cast<std::size_t>(side)]};
  };
  r.liquid = phase(coexisting::liquid);
  r.vapour = r.saturated ? phase(coexisting::vapour) : r.liquid;
  return r;
}

}  // namespace tavirkon::hgk
