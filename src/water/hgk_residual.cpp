// Residual part of the Haar–Gallagher–Kell Helmholtz function: 36 polynomial
// terms in (1 − e^(−a_a ρ)) and t_z/T and four Gaussian terms.
#include <array>
#include <cmath>

#include "water/hgk_coefficients.h"
#include "water/hgk_equation.h"
#include "water/hgk_gaussian.h"
#include "water/real_power.h"

namespace tavirkon {
namespace {

// Which powers (1 − e)^k, k = ii + 1, the polynomial terms use.
constexpr std::array<bool, 10> polynomial_powers_used = [] {
  std::array<bool, 10> used{};
  for (int i = 0; i < hgk::polynomial_term_count; ++i) used[hgk::ii[i] + 1] = true;
  return used;
}();

struct ResidualSums {
  double p = 0.0, dp_drho = 0.0, a_rt = 0.0, dp_dt = 0.0, cv = 0.0, d_t = 0.0, p_gauss = 0.0, cv_gauss = 0.0;
};

const HgkResidualTemperatureTerms& temperature_terms(WaterWorkspace& ws, double T) {
  using namespace hgk;
  HgkResidualTemperatureTerms& tt = ws.hgk_residual_temperature;
  if (tt.temperature == T) return tt;
  tt.temperature = T;
  tt.u[1] = T / hgk_t_z;
  for (int m = 2; m <= 10; ++m) tt.u[m] = tt.u[m - 1] * hgk_t_z / T;
  for (int j = 0; j < 4; ++j) {
    tt.tau[j] = T / gauss_t[j] - 1.0;
    tt.e2[j] = -gauss_beta[j] * (tt.tau[j] * tt.tau[j]);
    tt.big_e[j] = exponent_cut >= tt.e2[j] ? 0.0 : std::exp(tt.e2[j]);
  }
  return tt;
}

// The sums of the residual function at (T, ρ). The density solver needs only
// the pressure and its density derivative; `full` adds the energies, the
// entropy, the heat capacity and (∂P_r/∂T)_ρ. Both share every expression of
// the pressure sums, so the pressure is the same to the last bit either way.
template <bool full>
ResidualSums residual_sums(const HgkResidualTemperatureTerms& tt, double T, double rho, std::ostream& terminal) {
  using namespace hgk;
  ResidualSums s;
  const double rt = hgk_gas_constant * T;
  const double rho2 = rho * rho;
  const double e = std::exp(-a_a * rho);
  const double one_minus_e = 1.0 - e;
  const double two_over_rho = 2.0 / rho;

  // q[k] = ρ²·e·(1 − e)^(k−1), k = 1…10.
  std::array<double, 11> q;
  q[1] = rho2 * e;
  for (int k = 2; k <= 10; ++k) q[k] = q[k - 1] * one_minus_e;
  const std::array<double, 11>& u = tt.u;
  // Per k: the density-derivative factor (2/ρ − (1 − (k − 1)e/(1 − e))a_a)a_a,
  // and (1 − e)^k through the power function.
  std::array<double, 10> drho_factor{};
  std::array<double, 10> power_k{};
  for (int k = 1; k < 10; ++k) {
    if (!polynomial_powers_used[k]) continue;
    drho_factor[k] = (two_over_rho - (1.0 - (k - 1) * e / one_minus_e) * a_a) * a_a;
    if constexpr (full) power_k[k] = k == 1 ? one_minus_e : real_power(one_minus_e, static_cast<double>(k), terminal);
  }

  for (int i = 0; i < polynomial_term_count; ++i) {
    const int k = ii[i] + 1;
    const int l = jj[i];
    const double t = g[i] * q[k] * u[l + 1] * a_a;
    s.p += t;
    s.dp_drho += drho_factor[k] * t;
    if constexpr (full) {
      s.a_rt += g[i] * q[k + 1] * u[l + 1] / (rho2 * e) / k / rt;
      const double f = power_k[k] * u[l + 2] * (1 - l) / hgk_t_z / k;  // ∂/∂T of (1 − e)^k (t_z/T)^(l−1)/k
      s.d_t += g[i] * f;
      s.dp_dt += g[i] * a_a * f * rho2 * e * k / one_minus_e;
      s.cv += g[i] * l * f / hgk_gas_constant;
    }
  }

  DeltaPowers power(terminal);
  double power_delta = std::nan("");
  for (int i = polynomial_term_count; i < residual_term_count; ++i) {
    if (g[i] == 0.0) continue;
    const int j = i - polynomial_term_count;
    const double big_e = tt.big_e[j];
    if (big_e == 0.0) continue;  // w = 0: the term adds exactly nothing
    const int k = ii[i];
    const int l = jj[i];
    const double rho_j = gauss_rho[j], t_j = gauss_t[j], alpha_j = gauss_alpha[j], beta_j = gauss_beta[j];
    const double tau = tt.tau[j], e2 = tt.e2[j];
    const double delta = floored_delta(rho, rho_j, delta_min);
    if (delta != power_delta) {
      power.reset(delta);
      power_delta = delta;
    }
    const double e1 = -alpha_j * power(k);
    const double d = exponent_cut > e1 ? 0.0 : power(l) * std::exp(e1);
    const double w = d * big_e;
    if (w == 0.0) continue;
    const double qm = l / delta - k * alpha_j * power(k - 1);
    const double f = qm * rho2 * w / rho_j;
    const double l_over_delta2 = l == 0 ? 0.0 : l / power(2);
    s.dp_drho += g[i] * (f * (2.0 / rho + qm / rho_j) -
                         (rho / rho_j) * (rho / rho_j) * w * (l_over_delta2 + k * (k - 1) * alpha_j * power(k - 2)));
    s.p_gauss += g[i] * f;
    if constexpr (full) {
      s.d_t -= 2.0 * g[i] * beta_j * tau * w / t_j;
      s.dp_dt -= 2.0 * g[i] * beta_j * tau * f / t_j;
      s.cv_gauss += g[i] * beta_j * (4.0 * e2 + 2.0) * T * w / (t_j * t_j);
      s.a_rt += g[i] * w / rt;
    }
  }
  return s;
}

}  // namespace

void hgk_residual(WaterWorkspace& ws, double T, double rho) {
  const ResidualSums s = residual_sums<true>(temperature_terms(ws, T), T, rho, *ws.terminal);
  HgkResidualPart& res = ws.hgk_residual_part;
  res.s_r = -s.d_t / hgk_gas_constant;
  res.a_rt = s.a_rt;
  res.u_rt = s.a_rt + res.s_r;
  res.cv_r = s.cv + s.cv_gauss / hgk_gas_constant;
  res.p = s.p + s.p_gauss;
  res.dp_drho = s.dp_drho;
  res.dp_dt = s.dp_dt;
}

void hgk_residual_pressure(WaterWorkspace& ws, double T, double rho, double& p_r, double& dp_drho) {
  const ResidualSums s = residual_sums<false>(temperature_terms(ws, T), T, rho, *ws.terminal);
  p_r = s.p + s.p_gauss;
  dp_drho = s.dp_drho;
}

}  // namespace tavirkon
