// Liquid–vapour saturation of H2O from the Haar–Gallagher–Kell equation: the
// pressure (or temperature) is corrected until the Gibbs energies of the two
// phases agree, with ΔP = RT·ΔG/(1/ρ_v − 1/ρ_l) (Clapeyron-like step).
#include "water/hgk/hgk_saturation.h"

#include <cmath>

#include "water/hgk/hgk_density.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_property_set.h"
#include "water/shared/saturation_estimates.h"

namespace tavirkon::hgk {
namespace {

constexpr double rho_vap_min = 5e-07;    // g cm⁻³, keeps 1/ρ_v finite
constexpr double delta_g_tolerance = 0.0001;
// A converged solve takes a handful of steps; the limit only guards against a
// pathological input looping for ever and never cuts a converging solve.
constexpr int max_saturation_steps = 200;
constexpr double t_triple = 273.16;      // K
constexpr double t_c = 647.067;          // K
constexpr double p_c = 22.046;           // MPa
constexpr double p_on_curve = 1e-06;     // MPa
constexpr double rho_on_curve = 1e-09;   // g cm⁻³
// Near the critical point both density solves of a step can land on the same
// branch of the isotherm: the two "phases" then differ by the solvers'
// tolerances alone (well below 0.1 %), ΔG vanishes and the Clapeyron step has
// nothing to act on. A true coexisting pair differs by far more, about 10 %
// even at 22.046 MPa.
constexpr double min_phase_gap = 0.01;   // relative density difference

bool two_phases(double rho_l, double rho_v) { return rho_l - rho_v >= min_phase_gap * rho_l; }

// Where the saturation-pressure estimate bounds the solved pressure.
constexpr double t_estimate_bound_min = 253.15, t_estimate_bound_max = 640.0;  // K
constexpr double far_below_factor = 0.5;
constexpr double t_density_bound_min = 273.16;  // K
constexpr double dome_margin = 0.02;            // relative, beyond the density estimates

}  // namespace

namespace {

// One equal-Gibbs step; the liquid's property set is left out when the caller
// wants the saturation pressure and densities alone (it feeds nothing back).
void equal_gibbs(WaterWorkspace& ws, int ref_state, double T, double P, double& rho_l, double& rho_v,
                 double& delta_g, int dielectric_option, bool fill_property_set) {
  hgk_temperature_functions(ws, T);
  // Without the property set the Gibbs energies are all that is wanted.
  const HgkResidualFill fill = fill_property_set ? HgkResidualFill::full : HgkResidualFill::helmholtz;

  const double liquid_start = rho_l > 0.0 ? rho_l : 1.11 - 0.0004 * T;
  const double vapour_start = rho_v > 0.0 ? rho_v : P / ws.rt;
  // The two density solves are independent: they run side by side, and the
  // records are then completed as if the liquid's had run first.
  HgkDensityPair pair;
  hgk_density_pair(ws, P, T, liquid_start, vapour_start, pair);
  rho_l = pair.rho_l;
  hgk_density_finish(ws, T, fill);
  hgk_ideal_gas(ws, T);
  hgk_combine(ws, rho_l, T);
  if (fill_property_set) hgk_property_set(ws, 1, ref_state, T, P, rho_l, dielectric_option);
  const double g_l = ws.hgk_state.g_rt;

  ws.hgk_point = pair.vapour_last;
  rho_v = pair.rho_v;
  hgk_density_finish(ws, T, fill);
  if (rho_v < rho_vap_min) rho_v = rho_vap_min;
  hgk_ideal_gas(ws, T);
  hgk_combine(ws, rho_v, T);
  const double g_v = ws.hgk_state.g_rt;

  delta_g = g_l - g_v;
}

bool solve_saturation_at_t(WaterWorkspace& ws, int ref_state, double T, double& P, double& rho_l, double& rho_v,
                           int dielectric_option, bool fill_property_set) {
  P = psat_estimate(T);
  rho_l = rho_v = 0.0;
  for (int step = 0; step < max_saturation_steps; ++step) {
    double delta_g = 0.0;
    equal_gibbs(ws, ref_state, T, P, rho_l, rho_v, delta_g, dielectric_option, fill_property_set);
    const double delta_p = ws.rt * delta_g / (1.0 / rho_v - 1.0 / rho_l);
    P = P + delta_p;
    if (std::fabs(delta_g) <= delta_g_tolerance) break;
  }
  ws.saturation_memo = SaturationAtTMemo{true, T, ws.rt, P, rho_l, rho_v};
  return two_phases(rho_l, rho_v);
}

}  // namespace

void equal_gibbs_step(WaterWorkspace& ws, int ref_state, double T, double P, double& rho_l, double& rho_v,
                      double& delta_g, int dielectric_option) {
  equal_gibbs(ws, ref_state, T, P, rho_l, rho_v, delta_g, dielectric_option, true);
}

bool saturation_at_t(WaterWorkspace& ws, int ref_state, double T, double& P, double& rho_l, double& rho_v,
                     int dielectric_option) {
  return solve_saturation_at_t(ws, ref_state, T, P, rho_l, rho_v, dielectric_option, true);
}

bool saturation_at_t_outputs(WaterWorkspace& ws, int ref_state, double T, double& P, double& rho_l, double& rho_v,
                             int dielectric_option) {
  const SaturationAtTMemo& memo = ws.saturation_memo;
  if (memo.valid && memo.T == T && memo.rt == ws.rt) {
    P = memo.P;
    rho_l = memo.rho_l;
    rho_v = memo.rho_v;
    return true;
  }
  solve_saturation_at_t(ws, ref_state, T, P, rho_l, rho_v, dielectric_option, false);
  return false;
}

bool saturation_at_p(WaterWorkspace& ws, int ref_state, double& T, double P, double& rho_l, double& rho_v,
                     int dielectric_option) {
  T = tsat_estimate(P);
  if (T == 0.0) return false;
  rho_l = rho_v = 0.0;
  for (int step = 0; step < max_saturation_steps; ++step) {
    ws.rt = hgk_gas_constant * T;
    double delta_g = 0.0;
    equal_gibbs_step(ws, ref_state, T, P, rho_l, rho_v, delta_g, dielectric_option);
    // With one phase lost the temperature step is noise, and it can carry T
    // beyond the end of the saturation-temperature estimate.
    if (!two_phases(rho_l, rho_v)) return false;
    const double delta_p = ws.rt * delta_g / (1.0 / rho_v - 1.0 / rho_l);
    T = (1.0 - delta_p / tdpsat_estimate(T)) * T;
    if (std::fabs(delta_g) <= delta_g_tolerance) return true;
  }
  return true;
}

bool far_below_saturation(double T, double P) {
  if (!(T >= t_estimate_bound_min && T < t_estimate_bound_max)) return false;
  return P < far_below_factor * psat_estimate(T);
}

bool far_outside_dome(double T, double rho) {
  if (!(T >= t_density_bound_min && T < t_estimate_bound_max)) return false;
  if (rho > (1.0 + dome_margin) * saturated_liquid_density_estimate(T)) return true;
  return rho < (1.0 - dome_margin) * saturated_vapour_density_estimate(T);
}

bool saturation_switch(WaterWorkspace& ws, int& isat, int iopt, int ref_state, double& T, double& P, double rho[2],
                       int dielectric_option) {
  if (isat == 1) {
    if (iopt == 1) return saturation_at_t(ws, ref_state, T, P, rho[0], rho[1], dielectric_option);
    return saturation_at_p(ws, ref_state, T, P, rho[0], rho[1], dielectric_option);
  }
  if (T < t_triple || T > t_c) return true;
  if (iopt == 2 && P > p_c) return true;
  if (iopt == 2 && far_below_saturation(T, P)) return true;  // a vapour, off the curve
  if (iopt == 1 && far_outside_dome(T, rho[0])) return true;
  double p_s = 0.0, rho_l = 0.0, rho_v = 0.0;
  saturation_at_t_outputs(ws, ref_state, T, p_s, rho_l, rho_v, dielectric_option);
  const bool on_curve =
      (iopt == 2 && std::fabs(P - p_s) <= p_on_curve) ||
      (iopt == 1 && (std::fabs(rho[0] - rho_l) <= rho_on_curve || std::fabs(rho[0] - rho_v) <= rho_on_curve));
  if (!on_curve) return true;
  // A saturation point goes on with the solver's records and the liquid's
  // property set, which the check did not keep: solve again for them (the
  // outputs come out the same).
  saturation_at_t(ws, ref_state, T, p_s, rho_l, rho_v, dielectric_option);
  isat = 1;
  P = p_s;
  rho[0] = rho_l;
  rho[1] = rho_v;
  return true;
}

}  // namespace tavirkon::hgk
