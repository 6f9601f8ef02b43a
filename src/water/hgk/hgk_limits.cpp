// Validity limits of an H2O request. All tests work in °C, bar and g cm⁻³, and
// every bound admits its boundary value within a tolerance of 1e-07.
#include "water/hgk/hgk_limits.h"

#include <cmath>

#include "water/critical/critical_region.h"
#include "water/hgk/hgk_density.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_saturation.h"
#include "water/shared/real_power.h"
#include "water/shared/water_units.h"

namespace tavirkon::hgk {
namespace {

constexpr double tol = 1e-07;
constexpr double bar_per_mmhg = 0.00133322;
constexpr double t_max = 2250.0;  // °C
constexpr double t_min = -20.0;   // °C
constexpr double p_max = 30000.0;  // bar
constexpr double p_min = 0.001;    // bar
constexpr double rho_max = 1.3807466642368695;  // g cm⁻³, highest density, at 145 °C
constexpr double rho_min = 8.58745555396174e-08;
constexpr double t_triple_k = 273.16;
constexpr double p_triple = 0.006117316771935632;  // bar
constexpr double rho_triple = 0.9997782110309366;  // saturated liquid at the triple point, g cm⁻³
constexpr double t_critical_k = 647.067;
constexpr double p_critical_mpa = 22.046;
// Melting curves as straight lines through (T_ref, P_ref) and (T_ref, ρ_ref):
// ice Ih below P_ref, the high-pressure ices above.
constexpr double t_ref = -15.0;  // °C
constexpr double p_ref = 2074.1;  // bar
constexpr double slope_ih = -138.18080497556295;  // bar per °C
constexpr double slope_hp = 174.536875;           // bar per °C
constexpr double rho_ref = 1.0875563157060262;    // g cm⁻³
constexpr double dslope_ih = -0.005847974017321785;  // g cm⁻³ per °C
constexpr double dslope_hp = 0.00183244;             // g cm⁻³ per °C
constexpr double t_line = 145.0;                      // °C
constexpr double dslope_max = -0.00016837543942992874;  // g cm⁻³ per °C
constexpr double t_crit_lo = 643.0;  // K; the dome test uses the critical-region equation from here up

constexpr double t_triple = t_triple_k - kelvin_at_zero_celsius;
constexpr double t_critical = t_critical_k - kelvin_at_zero_celsius;
constexpr double p_critical = bar_per_mpa * p_critical_mpa;

// Dome test of a (T, ρ) point on the fluid side, at or above the triple point.
bool inside_dome(WaterWorkspace& ws, double t, double rho, int dielectric_option) {
  const double T = t + kelvin_at_zero_celsius;
  if (T >= t_crit_lo) return critical::inside_critical_dome(ws, T, rho, dielectric_option);
  if (far_outside_dome(T, rho)) return false;
  double p_s = 0.0, rho_l = 0.0, rho_v = 0.0;
  ws.rt = hgk_gas_constant * T;
  saturation_at_t_outputs(ws, 0, T, p_s, rho_l, rho_v, dielectric_option);
  return rho_v <= rho && rho <= rho_l;
}

// Vapour density in equilibrium with ice at t below the triple point.
double sublimation_vapour_density(WaterWorkspace& ws, double t) {
  const double p_s = sublimation_pressure(t) / bar_per_mpa;
  const double T = t + kelvin_at_zero_celsius;
  const double start = p_s / T / 0.4;
  ws.rt = hgk_gas_constant * T;
  hgk_temperature_functions(ws, T);
  double rho_s = 0.0, dpdrho = 0.0;
  hgk_density(ws, rho_s, p_s, start, T, dpdrho);
  return rho_s;
}

// The fluid side of the melting curves (ice Ih below p_ref, the
// high-pressure ices above) and of the sublimation curve.
bool fluid_side(double t, double p) {
  if (p >= p_ref) return p - tol <= p_ref + (t - t_ref) * slope_hp;
  if (p >= p_triple) return p + tol >= p_ref + (t - t_ref) * slope_ih;
  return p - tol <= sublimation_pressure(t);
}

}  // namespace

WaterLimit hgk_limit_crossed(int isat, int iopt, double t, double p, double rho) {
  if (isat == 1) return WaterLimit::saturation;
  if (t - tol > t_max || t + tol < t_min) return WaterLimit::temperature;
  if (iopt == 2) {
    if (p - tol > p_max || p + tol < p_min) return WaterLimit::pressure;
    // Within every bound, the solvers found no state.
    return fluid_side(t, p) ? WaterLimit::no_solution : WaterLimit::ice;
  }
  // Beyond the density bounds, or above the highest-density line where no ice
  // borders the fluid; otherwise on an ice side in density.
  if (rho - tol > rho_max || rho <= 0.0 || rho + tol < rho_min) return WaterLimit::density;
  if (t + tol >= t_critical || (t >= t_line && rho >= rho_triple)) return WaterLimit::density;
  return WaterLimit::ice;
}

bool spec_codes_valid(const std::array<int, 10>& specs) {
  return specs[0] == 2 && specs[1] == 2 && specs[2] == 2 && specs[3] == 5 && specs[4] >= 0 && specs[4] <= 1 &&
         specs[5] >= 0 && specs[5] <= 1 && specs[6] >= 1 && specs[6] <= 2 && specs[7] >= 0 && specs[7] <= 1 &&
         specs[8] >= 1 && specs[8] <= 5;
}

bool water_state_valid(WaterWorkspace& ws, std::array<int, 10>& specs, double T, double P, double rho) {
  if (!spec_codes_valid(specs)) return false;
  return hgk_state_valid(ws, specs[5], specs[6], specs[8], T, P, rho);
}

bool hgk_state_valid(WaterWorkspace& ws, int& isat, int iopt, int dielectric_option, double T, double P,
                     double rho) {
  constexpr int celsius = 2;
  const double t = temperature_to_kelvin(celsius, T) - kelvin_at_zero_celsius;
  const double rho_g = rho * ws.unit_factors.f_rho;
  const double p = P / ws.unit_factors.f_P * bar_per_mpa;
  if (isat == 0 && iopt == 1) return t_density_limits(ws, t, rho_g, isat, dielectric_option);
  if (isat == 0) return t_pressure_limits(t, p);
  if (iopt == 1) return t + tol >= t_triple && t - tol <= t_critical;
  return p + tol >= p_triple && p - tol <= p_critical;
}

bool t_pressure_limits(double t, double p) {
  if (t - tol > t_max || t + tol < t_min || p - tol > p_max || p + tol < p_min) return false;
  return fluid_side(t, p);
}

bool t_density_limits(WaterWorkspace& ws, double t, double rho, int& isat, int dielectric_option) {
  // The tolerance exceeds the lowest density, so it alone would admit ρ = 0.
  if (t - tol > t_max || t + tol < t_min || rho - tol > rho_max || rho <= 0.0 || rho + tol < rho_min)
    return false;
  if (t + tol >= t_critical || (t >= t_line && rho >= rho_triple))
    return rho - tol <= rho_max + (t - t_line) * dslope_max;
  if (rho - tol <= rho_triple) {
    if (t >= t_triple) {
      if (inside_dome(ws, t, rho, dielectric_option)) isat = 1;
      return true;
    }
    return rho - tol <= sublimation_vapour_density(ws, t);
  }
  // Dense liquid below 145 °C: the melting lines in density.
  if (rho <= rho_ref) return rho + tol >= rho_ref + (t - t_ref) * dslope_ih;
  return rho - tol <= rho_ref + (t - t_ref) * dslope_hp;
}

double sublimation_pressure(double t) {
  const double tk = t + 273.1;
  // log10 of the pressure over ice in mmHg
  const double x = 1.20514e-05 * tk * tk + 8.2312 * std::log10(tk) - 2445.5646 / tk - 0.01677006 * tk - 6.757169;
  return real_power(10.0, x) * bar_per_mmhg;
}

}  // namespace tavirkon::hgk
