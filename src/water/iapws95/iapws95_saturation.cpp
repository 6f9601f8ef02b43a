// Saturation curve of IAPWS-95. The phase-equilibrium condition is solved by
// Newton's method in the two reduced densities at fixed temperature, with
// K(δ) = δ(1 + δφʳ_δ) = p/(ρc RT) and J(δ) = ln δ + φʳ + δφʳ_δ (the part of
// g/(RT) that depends on δ); J′ = K′/δ gives the Newton step in closed form.
#include "water/iapws95/iapws95_saturation.h"

#include <array>
#include <cmath>

#include "water/iapws95/iapws95_coefficients.h"
#include "water/iapws95/iapws95_helmholtz.h"
#include "water/shared/water_units.h"

namespace tavirkon::iapws95 {
namespace {

// Auxiliary equations, θ = 1 − T/Tc:
// ln(ps/pc) = (Tc/T)·Σ a_i θ^e_i
constexpr std::array<double, 6> ps_a = {-7.85951783, 1.84408259, -11.7866497, 22.6807411, -15.9618719, 1.80122502};
constexpr std::array<double, 6> ps_e = {1.0, 1.5, 3.0, 3.5, 4.0, 7.5};
// ρ′/ρc = 1 + Σ b_i θ^e_i
constexpr std::array<double, 6> rl_b = {1.99274064,  1.09965342,  -0.510839303,
                                        -1.75493479, -45.5170352, -6.74694450e5};
constexpr std::array<double, 6> rl_e = {1.0 / 3.0, 2.0 / 3.0, 5.0 / 3.0, 16.0 / 3.0, 43.0 / 3.0, 110.0 / 3.0};
// ln(ρ″/ρc) = Σ c_i θ^e_i
constexpr std::array<double, 6> rv_c = {-2.03150240, -2.68302940, -5.38626492,
                                        -17.2991605, -44.7586581, -63.9201063};
constexpr std::array<double, 6> rv_e = {2.0 / 6.0, 4.0 / 6.0, 8.0 / 6.0, 18.0 / 6.0, 37.0 / 6.0, 71.0 / 6.0};

// Within this of Tc the two phases are not told apart: the critical point.
constexpr double critical_band = 1e-6;  // K
constexpr int maxwell_iterations = 60;
constexpr int pressure_iterations = 40;

double theta_of(double T) {
  const double t = 1.0 - T / critical_temperature;
  return t > 0.0 ? t : 0.0;
}

template <std::size_t N>
double power_sum(const std::array<double, N>& c, const std::array<double, N>& e, double theta) {
  double s = 0.0;
  for (std::size_t i = 0; i < N; ++i) s += c[i] * std::pow(theta, e[i]);
  return s;
}

struct PhaseTerms {
  double K, dK, J;
};

PhaseTerms phase_terms(double delta, const TemperatureTerms& tt) {
  const ResidualInDensity r = residual_in_density(delta, tt);
  return {delta + delta * delta * r.d, 1.0 + 2.0 * delta * r.d + delta * delta * r.dd,
          std::log(delta) + r.phi + delta * r.d};
}

double pressure_at(double delta, double T, const TemperatureTerms& tt) {
  const ResidualInDensity r = residual_in_density(delta, tt);
  return delta * critical_density * gas_constant * T * (1.0 + delta * r.d) / kpa_per_mpa;
}

// The formulation's own critical pressure, at Tc and ρc.
SaturationState critical_point() {
  const TemperatureTerms tt = temperature_terms(1.0);
  return {critical_temperature, pressure_at(1.0, critical_temperature, tt), critical_density, critical_density,
          true};
}

// Equilibrium densities at T from the start (δl, δv); converged false when
// the iteration fails to meet the tolerance or collapses onto one phase.
SaturationState maxwell_solve(double T, double delta_l, double delta_v) {
  const TemperatureTerms tt = temperature_terms(critical_temperature / T);
  SaturationState s;
  s.T = T;
  for (int it = 0; it < maxwell_iterations; ++it) {
    const PhaseTerms l = phase_terms(delta_l, tt);
    const PhaseTerms v = phase_terms(delta_v, tt);
    const double f1 = l.K - v.K;
    const double f2 = l.J - v.J;
    // The liquid's K is a small difference of large terms at low T: its
    // rounding, some 1e-13·δ, bounds how well the pressures can agree. The
    // saturation pressure itself comes from the vapour and the equal Gibbs
    // energies, so it stays accurate to about the Gibbs tolerance.
    const double pressure_tolerance = maxwell_tolerance * (std::fabs(l.K) + delta_l);
    if (std::fabs(f2) <= maxwell_tolerance && std::fabs(f1) <= pressure_tolerance) {
      s.converged = true;
      break;
    }
    const double gap = delta_v - delta_l;
    double step_l = (f2 * delta_v - f1) * delta_l / (l.dK * gap);  // Newton steps, subtracted below
    double step_v = (f2 * delta_l - f1) * delta_v / (v.dK * gap);
    // Keep both densities positive and on their own sides of each other.
    const double limit_l = 0.5 * (delta_l - delta_v), limit_v = 0.5 * delta_v;
    if (std::fabs(step_l) > limit_l) step_l = std::copysign(limit_l, step_l);
    if (std::fabs(step_v) > limit_v) step_v = std::copysign(limit_v, step_v);
    delta_l -= step_l;
    delta_v -= step_v;
    if (!(delta_l > delta_v)) break;
  }
  s.rho_liquid = delta_l * critical_density;
  s.rho_vapour = delta_v * critical_density;
  s.P = pressure_at(delta_v, T, tt);
  return s;
}

}  // namespace

double auxiliary_saturation_pressure(double T) {
  return critical_pressure * std::exp(critical_temperature / T * power_sum(ps_a, ps_e, theta_of(T)));
}

double auxiliary_saturation_slope(double T) {
  const double theta = theta_of(T);
  double s = 0.0, ds = 0.0;
  for (std::size_t i = 0; i < ps_a.size(); ++i) {
    s += ps_a[i] * std::pow(theta, ps_e[i]);
    ds += ps_a[i] * ps_e[i] * std::pow(theta, ps_e[i] - 1.0);
  }
  const double ln_ratio = critical_temperature / T * s;
  return -auxiliary_saturation_pressure(T) / T * (ln_ratio + ds);
}

double auxiliary_liquid_density(double T) { return critical_density * (1.0 + power_sum(rl_b, rl_e, theta_of(T))); }

double auxiliary_vapour_density(double T) {
  return critical_density * std::exp(power_sum(rv_c, rv_e, theta_of(T)));
}

double auxiliary_saturation_temperature(double P) {
  // Newton on ln ps(T) = ln P, from a Clausius–Clapeyron line through the
  // normal boiling point; ln ps is close to linear in 1/T.
  double T = 1.0 / (1.0 / 373.124 - std::log(P / 0.101325) / 4892.0);
  if (T > critical_temperature) T = critical_temperature - 1e-3;
  for (int it = 0; it < 30; ++it) {
    const double ps = auxiliary_saturation_pressure(T);
    const double step = (ps - P) / auxiliary_saturation_slope(T);
    double next = T - step;
    if (next >= critical_temperature) next = 0.5 * (T + critical_temperature);
    if (next < 200.0) next = 200.0;
    if (std::fabs(next - T) < 1e-12 * T) return next;
    T = next;
  }
  return T;
}

SaturationState saturation_at_temperature(double T) {
  if (T >= critical_temperature - critical_band) return critical_point();
  return maxwell_solve(T, auxiliary_liquid_density(T) / critical_density,
                       auxiliary_vapour_density(T) / critical_density);
}

SaturationState saturation_at_pressure(double P) {
  if (P >= critical_pressure) return critical_point();
  // The auxiliary slope is within a few parts in 10⁴ of the formulation's, so
  // each correction gains about four digits.
  double T = auxiliary_saturation_temperature(P);
  SaturationState s = saturation_at_temperature(T);
  for (int it = 0; it < pressure_iterations && s.converged; ++it) {
    const double miss = s.P - P;
    if (std::fabs(miss) <= 1e-13 * P) break;
    double next = T - miss / auxiliary_saturation_slope(T);
    if (next >= critical_temperature - critical_band) next = 0.5 * (T + critical_temperature - critical_band);
    if (std::fabs(next - T) <= 1e-14 * T) break;
    T = next;
    s = maxwell_solve(T, s.rho_liquid / critical_density, s.rho_vapour / critical_density);
  }
  return s;
}

}  // namespace tavirkon::iapws95
