// Approximations of the saturation curve of H2O used as starting values:
// a low-temperature vapour-pressure formula below 314 K, a reduced
// eight-term form above, and its inversion for the saturation temperature.
#include "water/shared/saturation_estimates.h"

#include <array>
#include <cmath>

#include "water/shared/exact_power.h"
#include "water/shared/real_power.h"
#include "water/shared/water_units.h"

namespace tavirkon {
namespace {

constexpr double t_low_form = 314.0;                // K
constexpr double t_scale = 647.25;                  // K
constexpr double p_scale = 22.093;                  // MPa
constexpr std::array<double, 8> psat_a = {-7.8889166, 2.5514255, -6.716169,  33.239495,
                                          -105.38479, 174.35319, -148.39348, 48.631602};
constexpr double tsat_p_max = 22.05;                // MPa; no saturation above
constexpr double ln10 = 2.302585;
constexpr double tsat_t_min = 273.15, tsat_t_max = 647.0;
constexpr double tsat_tolerance = 1e-05;
constexpr int tsat_max_corrections = 8;

// Auxiliary equations of the saturated densities (Wagner and Pruss, 1993), in
// τ = 1 − T/T_c: ρ'/ρ_c = 1 + Σ b_i τ^(n_i/3), n = 1, 2, 5, 16, 43, 110, and
// ln(ρ''/ρ_c) = Σ c_i τ^(m_i/6), m = 2, 4, 8, 18, 37, 71.
constexpr double aux_t_c = 647.096;  // K
constexpr double aux_rho_c = 0.322;  // g cm⁻³
constexpr std::array<double, 6> liquid_b = {1.99274064, 1.09965342, -0.510839303, -1.75493479, -45.5170352,
                                            -6.74694450e5};
constexpr std::array<double, 6> vapour_c = {-2.03150240, -2.68302940, -5.38626492, -17.2991605, -44.7586581,
                                            -63.9201063};

// w^((i + 1)/2), i = 1…8, the exponents formed in doubles: w, w^1.5, w², …
std::array<double, 8> coefficient_powers(double w) {
  std::array<double, 8> p;
  ExactPowers whole(w), half(w, ExactPowers::Kind::half);
  half.next();  // from w^1.5
  for (int i = 1; i <= 8; ++i) {
    ExactPowers& exact = i % 2 == 1 ? whole : half;
    if (!exact.rounded(p[i - 1])) p[i - 1] = real_power(w, (i + 1) / 2.0);
    exact.next();
  }
  return p;
}

}  // namespace

double psat_estimate(double T) {
  if (T <= t_low_form)
    return mpa_per_bar * std::exp(6.3573118 - 8858.843 / T + 607.56335 * real_power(T, -0.6));
  const double v = T / t_scale;
  const double w = std::fabs(1.0 - v);
  double b = 0.0;
  const std::array<double, 8> p = coefficient_powers(w);
  for (int i = 1; i <= 8; ++i) b += psat_a[i - 1] * p[i - 1];
  return p_scale * std::exp(b / v);
}

double tdpsat_estimate(double T) {
  const double v = T / t_scale;
  const double w = 1.0 - v;
  double b = 0.0;
  double c = 0.0;
  const std::array<double, 8> p = coefficient_powers(w);
  for (int i = 1; i <= 8; ++i) {
    const double y = p[i - 1] * psat_a[i - 1];
    c += (0.5 - 0.5 * i - 1.0 / v) * (y / w);
    b += y;
  }
  return std::exp(b / v) * c * p_scale;
}

double tsat_estimate(double P) {
  if (P > tsat_p_max) return 0.0;
  const double p = std::log(P) + ln10;  // ln of P in bar
  double T = (((0.0193855 * p + 0.24834) * p + 2.3819) * p + 27.7589) * p + 372.83;
  int k = 0;
  for (;;) {
    if (T < tsat_t_min) T = tsat_t_min;
    if (T > tsat_t_max) T = tsat_t_max;
    if (k >= tsat_max_corrections) return T;
    ++k;
    const double pe = psat_estimate(T);
    const double d = tdpsat_estimate(T);
    if (std::fabs(1.0 - pe / P) < tsat_tolerance) return T;
    T = (1.0 + (P - pe) / d) * T;
  }
}

double saturated_liquid_density_estimate(double T) {
  const double tau = 1.0 - T / aux_t_c;
  const double t3 = std::cbrt(tau);  // τ^(1/3)
  const double tau5 = tau * tau * tau * tau * tau;
  const double tau14 = tau5 * tau5 * tau * tau * tau * tau;
  const double tau36 = tau14 * tau14 * tau5 * tau * tau * tau;
  const double r = 1.0 + liquid_b[0] * t3 + liquid_b[1] * t3 * t3 + liquid_b[2] * tau * t3 * t3 +
                   liquid_b[3] * tau5 * t3 + liquid_b[4] * tau14 * t3 + liquid_b[5] * tau36 * t3 * t3;
  return aux_rho_c * r;
}

double saturated_vapour_density_estimate(double T) {
  const double tau = 1.0 - T / aux_t_c;
  const double t6 = std::sqrt(std::cbrt(tau));  // τ^(1/6)
  const double t3 = t6 * t6;
  const double tau6 = tau * tau * tau * tau * tau * tau;
  const double l = vapour_c[0] * t3 + vapour_c[1] * t3 * t3 + vapour_c[2] * tau * t3 + vapour_c[3] * tau * tau * tau +
                   vapour_c[4] * tau6 * t6 + vapour_c[5] * tau6 * tau * tau * tau * tau * tau * t6 * t6 * t6 * t6 * t6;
  return aux_rho_c * std::exp(l);
}

}  // namespace tavirkon
