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

}  // namespace

void hgk_residual(WaterWorkspace& ws, double T, double rho) {
  using namespace hgk;
  std::ostream& terminal = *ws.terminal;
  const double rt = hgk_gas_constant * T;
  const double rho2 = rho * rho;
  const double e = std::exp(-a_a * rho);
  const double one_minus_e = 1.0 - e;

  // q[k] = ρ²·e·(1 − e)^(k−1) and u[m] = (t_z/T)^(m−2), k, m = 1…10.
  std::array<double, 11> q;
  std::array<double, 11> u;
  q[1] = rho2 * e;
  u[1] = T / hgk_t_z;
  for (int k = 2; k <= 10; ++k) {
    q[k] = q[k - 1] * one_minus_e;
    u[k] = u[k - 1] * hgk_t_z / T;
  }
  // (1 − e)^k through the power function, once per distinct k.
  std::array<double, 10> power_k{};
  for (int k = 1; k < 10; ++k)
    if (polynomial_powers_used[k]) power_k[k] = real_power(one_minus_e, static_cast<double>(k), terminal);

  double p_r = 0.0, dp_drho = 0.0, a_r = 0.0, dp_dt = 0.0, cv_r = 0.0, d_t = 0.0;
  for (int i = 0; i < polynomial_term_count; ++i) {
    const int k = ii[i] + 1;
    const int l = jj[i];
    const double t = g[i] * q[k] * u[l + 1] * a_a;
    p_r += t;
    dp_drho += (2.0 / rho - (1.0 - (k - 1) * e / one_minus_e) * a_a) * a_a * t;
    a_r += g[i] * q[k + 1] * u[l + 1] / (rho2 * e) / k / rt;
    const double f = power_k[k] * u[l + 2] * (1 - l) / hgk_t_z / k;  // ∂/∂T of (1 − e)^k (t_z/T)^(l−1)/k
    d_t += g[i] * f;
    dp_dt += g[i] * a_a * f * rho2 * e * k / one_minus_e;
    cv_r += g[i] * l * f / hgk_gas_constant;
  }

  double p_gauss = 0.0, cv_gauss = 0.0;
  for (int i = polynomial_term_count; i < residual_term_count; ++i) {
    if (g[i] == 0.0) continue;
    const int j = i - polynomial_term_count;
    const int k = ii[i];
    const int l = jj[i];
    const double rho_j = gauss_rho[j], t_j = gauss_t[j], alpha_j = gauss_alpha[j], beta_j = gauss_beta[j];
    const double delta = floored_delta(rho, rho_j, delta_min);
    const double tau = T / t_j - 1.0;
    const double e2 = -beta_j * (tau * tau);
    const double big_e = exponent_cut >= e2 ? 0.0 : std::exp(e2);
    if (big_e == 0.0) continue;  // w = 0: the term adds exactly nothing
    const double e1 = -alpha_j * delta_power(delta, k, terminal);
    const double d = exponent_cut > e1 ? 0.0 : delta_power(delta, l, terminal) * std::exp(e1);
    const double w = d * big_e;
    if (w == 0.0) continue;
    const double qm = l / delta - k * alpha_j * delta_power(delta, k - 1, terminal);
    const double f = qm * rho2 * w / rho_j;
    const double l_over_delta2 = l == 0 ? 0.0 : l / delta_power(delta, 2, terminal);
    dp_drho += g[i] * (f * (2.0 / rho + qm / rho_j) -
                       (rho / rho_j) * (rho / rho_j) * w *
                           (l_over_delta2 + k * (k - 1) * alpha_j * delta_power(delta, k - 2, terminal)));
    p_gauss += g[i] * f;
    d_t -= 2.0 * g[i] * beta_j * tau * w / t_j;
    dp_dt -= 2.0 * g[i] * beta_j * tau * f / t_j;
    cv_gauss += g[i] * beta_j * (4.0 * e2 + 2.0) * T * w / (t_j * t_j);
    a_r += g[i] * w / rt;
  }

  HgkResidualPart& res = ws.hgk_residual_part;
  res.s_r = -d_t / hgk_gas_constant;
  res.a_rt = a_r;
  res.u_rt = a_r + res.s_r;
  res.cv_r = cv_r + cv_gauss / hgk_gas_constant;
  res.p = p_r + p_gauss;
  res.dp_drho = dp_drho;
  res.dp_dt = dp_dt;
}

}  // namespace tavirkon
