// Temperature derivative of the isobaric expansivity from the Haar–Gallagher–
// Kell equation. With A = A_b + A_r the non-ideal Helmholtz function (J g⁻¹),
// (∂P/∂ρ)_T = ρ·N with N = ρ·A_ρρ + 2·A_ρ and α = A_ρT/N; differentiating
// along the isobar, d/dT = ∂/∂T − ρα·∂/∂ρ, gives (∂α/∂T)_P.
#include <array>
#include <cmath>

#include "water/hgk/hgk_coefficients.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_gaussian.h"

namespace tavirkon::hgk {
namespace {

// The six derivatives of A that the expansivity derivative needs.
struct HelmholtzDerivatives {
  double r = 0.0;    // A_ρ
  double rr = 0.0;   // A_ρρ
  double rrr = 0.0;  // A_ρρρ
  double rt = 0.0;   // A_ρT
  double rrt = 0.0;  // A_ρρT
  double rtt = 0.0;  // A_ρTT
};

// Base part: A_ρ = RT·[(B − γ₀b) + z₀(y)/ρ], y = ρb/4, z₀ = (β₀y² + α₀y + 1)/(1 − y)³.
void add_base_derivatives(const HgkTemperatureFunctions& f, double rho, double T, double& y_out,
                          HelmholtzDerivatives& a) {
  using namespace hgk;
  const double R = hgk_gas_constant;
  const double rt = R * T;
  const double y = rho * f.b * 0.25;
  y_out = y;
  const double x = 1.0 - y;
  const double n0 = beta0 * y * y + alpha0 * y + 1.0;
  const double n1 = 2.0 * beta0 * y + alpha0;
  const double n2 = 2.0 * beta0;
  const double x3 = x * x * x, x4 = x3 * x, x5 = x4 * x;
  const double z0 = n0 / x3;
  const double z1 = n1 / x3 + 3.0 * n0 / x4;
  const double z2 = n2 / x3 + 6.0 * n1 / x4 + 12.0 * n0 / x5;
  const double dy_drho = f.b / 4.0;
  const double dy_dt_over_rho = f.db_dT / 4.0;

  // φ = z₀/ρ and its derivatives.
  const double phi = z0 / rho;
  const double phi_r = z1 * dy_drho / rho - z0 / (rho * rho);
  const double phi_rr = z2 * dy_drho * dy_drho / rho - 2.0 * z1 * dy_drho / (rho * rho) + 2.0 * z0 / (rho * rho * rho);
  const double phi_t = z1 * dy_dt_over_rho;
  const double phi_rt = z2 * dy_drho * dy_dt_over_rho;
  const double phi_tt = z2 * rho * dy_dt_over_rho * dy_dt_over_rho + z1 * f.d2b_dT2 / 4.0;

  const double big_phi = (f.B - gamma0 * f.b) + phi;
  const double big_phi_t = (f.dB_dT - gamma0 * f.db_dT) + phi_t;
  const double big_phi_tt = (f.d2B_dT2 - gamma0 * f.d2b_dT2) + phi_tt;
  a.r += rt * big_phi;
  a.rr += rt * phi_r;
  a.rrr += rt * phi_rr;
  a.rt += R * big_phi + rt * big_phi_t;
  a.rrt += R * phi_r + rt * phi_rt;
  a.rtt += 2.0 * R * big_phi_t + rt * big_phi_tt;
}

// Residual part: the same terms, exponents, δ floor and exponent cut-off as
// the residual function.
// Where the last residual evaluation was at this (T, ρ), its exponentials and
// powers are the same numbers and are taken from it.
void add_residual_derivatives(double rho, double T, const HgkResidualPoint* point,
                              const HgkResidualTemperatureTerms& tt, HelmholtzDerivatives& a) {
  using namespace hgk;
  const double e = point ? point->e : std::exp(-a_a * rho);
  const double u = 1.0 - e;
  const double r = e / u;
  const double tau = hgk_t_z / T;

  std::array<double, 10> u_pow;  // (1 − e)^n
  std::array<double, 10> tau_pow;  // (t_z/T)^n
  u_pow[0] = 1.0;
  tau_pow[0] = 1.0;
  for (int n = 1; n < 10; ++n) {
    u_pow[n] = u_pow[n - 1] * u;
    tau_pow[n] = tau_pow[n - 1] * tau;
  }

  for (int i = 0; i < polynomial_term_count; ++i) {
    const int k = ii[i] + 1;
    const int l = jj[i];
    // A = g·(t_z/T)^(l−1)·(1 − e)^k/k
    const double tf = l >= 1 ? tau_pow[l - 1] : 1.0 / tau;
    const double tf_t = -(l - 1) * tf / T;
    const double tf_tt = l * (l - 1) * tf / (T * T);
    const double common = a_a * e * u_pow[k - 1];
    const double e_r = common;
    const double e_rr = a_a * common * (-1.0 + (k - 1) * r);
    const double e_rrr = a_a * a_a * common * (1.0 - 3.0 * (k - 1) * r + (k - 1) * (k - 2) * r * r);
    a.r += g[i] * tf * e_r;
    a.rr += g[i] * tf * e_rr;
    a.rrr += g[i] * tf * e_rrr;
    a.rt += g[i] * tf_t * e_r;
    a.rrt += g[i] * tf_t * e_rr;
    a.rtt += g[i] * tf_tt * e_r;
  }

  DeltaPowers fresh;
  double power_delta = std::nan("");
  DeltaPowers point_powers_a, point_powers_b;
  if (point) {
    point_powers_a = point->powers_a;
    point_powers_b = point->powers_b;
  }
  for (int i = polynomial_term_count; i < residual_term_count; ++i) {
    if (g[i] == 0.0) continue;
    const int j = i - polynomial_term_count;
    const int k = ii[i];
    const int l = jj[i];
    const double rho_j = gauss_rho[j], t_j = gauss_t[j], alpha_j = gauss_alpha[j], beta_j = gauss_beta[j];
    const double delta = floored_delta(rho, rho_j, delta_min);
    const double tg = tt.tau[j];
    const double e2 = tt.e2[j];
    const double big_e = tt.big_e[j];
    if (big_e == 0.0) continue;
    DeltaPowers* reused = point ? (j < 3 ? &point_powers_a : &point_powers_b) : nullptr;
    if (!reused && delta != power_delta) {
      fresh.reset(delta);
      power_delta = delta;
    }
    DeltaPowers& power = reused ? *reused : fresh;
    const double e1 = -alpha_j * power(k);
    const double d = point ? point->gauss_d[j] : (exponent_cut > e1 ? 0.0 : power(l) * std::exp(e1));
    if (d == 0.0) continue;
    // D(δ) = δ^l·exp(−α δ^k): D' = D·q, D'' = D·(q² + q'), D''' = D·(q³ + 3qq' + q'').
    const double q = l / delta - k * alpha_j * power(k - 1);
    const double q1 = (l == 0 ? 0.0 : -l / (delta * delta)) -
                      k * (k - 1) * alpha_j * power(k - 2);
    const double q2 = (l == 0 ? 0.0 : 2.0 * l / (delta * delta * delta)) -
                      (k * (k - 1) * (k - 2) == 0 ? 0.0
                                                  : k * (k - 1) * (k - 2) * alpha_j * power(k - 3));
    const double d1 = d * q / rho_j;
    const double d2 = d * (q * q + q1) / (rho_j * rho_j);
    const double d3 = d * (q * q * q + 3.0 * q * q1 + q2) / (rho_j * rho_j * rho_j);
    // E(T) = exp(−β τ²)
    const double e_t = -2.0 * beta_j * tg * big_e / t_j;
    const double e_tt = -2.0 * beta_j * big_e * (1.0 + 2.0 * e2) / (t_j * t_j);
    a.r += g[i] * big_e * d1;
    a.rr += g[i] * big_e * d2;
    a.rrr += g[i] * big_e * d3;
    a.rt += g[i] * e_t * d1;
    a.rrt += g[i] * e_t * d2;
    a.rtt += g[i] * e_tt * d1;
  }
}

}  // namespace

double hgk_dalpha_dt(WaterWorkspace& ws, double rho, double T, double alpha) {
  HelmholtzDerivatives a;
  add_base_derivatives(ws.hgk_temperature, rho, T, ws.hgk_base_part.y, a);
  const HgkResidualPoint& last = ws.hgk_point;
  const bool same_point = last.T == T && last.rho == rho && !last.gauss_deferred;
  add_residual_derivatives(rho, T, same_point ? &last : nullptr, hgk_residual_temperature_terms(ws, T),
                           a);

  const double ra = rho * alpha;
  const double da_r = a.rt - ra * a.rr;     // dA_ρ/dT along the isobar
  const double da_rr = a.rrt - ra * a.rrr;  // dA_ρρ/dT
  const double da_rt = a.rtt - ra * a.rrt;  // dA_ρT/dT
  const double n = rho * a.rr + 2.0 * a.r;
  return (n * da_rt - a.rt * (rho * da_rr - ra * a.rr + 2.0 * da_r)) / (n * n);
}

}  // namespace tavirkon::hgk
