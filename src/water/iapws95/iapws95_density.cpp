// Density of IAPWS-95 from (T, P). The liquid isotherm is convex and the
// vapour isotherm concave in ρ on their stable branches, so Newton's method
// from the saturated liquid or from the ideal gas converges without leaving
// the branch; the bracket only guards the exceptions near the critical point.
#include "water/iapws95/iapws95_density.h"

#include <cmath>

#include "water/iapws95/iapws95_coefficients.h"
#include "water/shared/water_units.h"

namespace tavirkon::iapws95 {
namespace {

constexpr int density_iterations = 100;
constexpr double step_tolerance = 1e-12;    // relative Newton step at which the next iterate is taken as the root
constexpr double highest_density = 1500.0;  // kg m⁻³, above every state of the formulation's range
// The auxiliary saturation pressure is within 2e-5 of the formulation's;
// farther from it than this the phase is clear without the equilibrium solve.
constexpr double phase_margin = 1e-3;
// Widening of the auxiliary saturated densities into safe bracket ends.
constexpr double bracket_margin = 5e-3;

}  // namespace

DensitySolution density_on_branch(const TemperatureTerms& tt, double T, double P, double rho_start, double rho_low,
                                  double rho_high) {
  // K(δ) = δ(1 + δφʳ_δ) = P/(ρc RT), with K′ = 1 + 2δφʳ_δ + δ²φʳ_δδ.
  const double target = kpa_per_mpa * P / (critical_density * gas_constant * T);
  double lo = rho_low / critical_density, hi = rho_high / critical_density;
  // A bracket that starts above zero density is the liquid's.
  const bool liquid_side = rho_low > 0.0;
  double delta = rho_start / critical_density;
  if (!(delta > lo && delta < hi)) delta = 0.5 * (lo + hi);
  for (int it = 0; it < density_iterations; ++it) {
    const ResidualInDensity r = residual_in_density(delta, tt);
    const double K = delta + delta * delta * r.d;
    const double dK = 1.0 + 2.0 * delta * r.d + delta * delta * r.dd;
    const bool stable = dK > 0.0;
    // A point with (∂p/∂ρ)_T ≤ 0 is left of the liquid branch or right of
    // the vapour branch: the bracket end on its side moves to it.
    if (stable ? K < target : liquid_side)
      lo = delta;
    else
      hi = delta;
    double next = stable ? delta - (K - target) / dK : 0.5 * (lo + hi);
    const bool newton = stable && next > lo && next < hi;
    if (!newton) next = 0.5 * (lo + hi);
    if (newton && std::fabs(next - delta) <= step_tolerance * delta) return {next * critical_density, true};
    if (hi - lo <= 1e-15 * hi) return {next * critical_density, true};
    delta = next;
  }
  return {delta * critical_density, false};
}

StableDensity stable_density(const TemperatureTerms& tt, double T, double P, double snap) {
  StableDensity out;
  const double ideal_gas = kpa_per_mpa * P / (gas_constant * T);
  if (T >= critical_temperature) {
    out.solution = density_on_branch(tt, T, P, ideal_gas < critical_density ? ideal_gas : 2.0 * critical_density,
                                     0.0, highest_density);
    return out;
  }
  const double ps_aux = auxiliary_saturation_pressure(T);
  double ps = ps_aux;
  double rho_l = auxiliary_liquid_density(T) * (1.0 - bracket_margin);
  double rho_v = auxiliary_vapour_density(T) * (1.0 + bracket_margin);
  double start_l = auxiliary_liquid_density(T);
  if (std::fabs(P - ps_aux) <= phase_margin * ps_aux + snap) {
    out.saturation = saturation_at_temperature(T);
    ps = out.saturation.P;
    if (std::fabs(P - ps) <= snap) {
      out.saturated = true;
      return out;
    }
    rho_l = start_l = out.saturation.rho_liquid;
    rho_v = out.saturation.rho_vapour;
  }
  if (P > ps) {
    out.solution = density_on_branch(tt, T, P, start_l, rho_l, highest_density);
  } else {
    out.solution = density_on_branch(tt, T, P, ideal_gas, 0.0, rho_v);
  }
  return out;
}

}  // namespace tavirkon::iapws95
