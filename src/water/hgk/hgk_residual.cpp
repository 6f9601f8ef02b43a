// Residual part of the Haar–Gallagher–Kell Helmholtz function: 36 polynomial
// terms in (1 − e^(−a_a ρ)) and t_z/T and four Gaussian terms.
//
// An evaluation runs in two stages: the pressure sums (all the density solver
// iterates on), then, from the same density factors and Gaussian weights, the
// energies, the entropy, the heat capacity and (∂P_r/∂T)_ρ. Each sum takes its
// terms in the order of the terms, whichever stage it belongs to.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "water/hgk/hgk_coefficients.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_gaussian.h"
#include "water/shared/exact_power.h"
#include "water/shared/real_power.h"

namespace tavirkon::hgk {
namespace {

// Which powers (1 − e)^k, k = ii + 1, the polynomial terms use.
constexpr std::array<bool, 10> polynomial_powers_used = [] {
  std::array<bool, 10> used{};
  for (int i = 0; i < hgk::polynomial_term_count; ++i) used[hgk::ii[i] + 1] = true;
  return used;
}();

// Two doubles operated on side by side (SSE2 on x86-64): each lane rounds
// exactly as the scalar operation would, and two divisions cost about one.
using DoublePair = double __attribute__((vector_size(16)));
inline DoublePair splat(double x) { return DoublePair{x, x}; }

// Calls f(std::integral_constant<int, I>) for I = 0…N−1 in order, so that each
// term's exponents are constants of the code.
template <int N, class F>
inline void for_each_index(F&& f) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    (f(std::integral_constant<int, I>{}), ...);
  }(std::make_integer_sequence<int, N>{});
}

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

// One Gaussian term at a point's density: its weight w, pressure factor f and
// D(δ) into the point, its shares of P_r and of (∂P_r/∂ρ)_T added to p and
// dp_drho. False where it has no share.
template <int j>
[[gnu::always_inline]] inline bool add_gaussian_term(const HgkResidualTemperatureTerms& tt, HgkResidualPoint& pt,
                                                     double delta, double& p, double& dp_drho) {
  using namespace hgk;
  constexpr int i = polynomial_term_count + j;
  static_assert(gauss_rho[j] == (j < 3 ? gauss_rho[0] : gauss_rho[3]));
  pt.gauss_active[j] = false;
  if constexpr (g[i] == 0.0) {
    return false;
  } else {
    const double big_e = tt.big_e[j];
    if (big_e == 0.0) return false;  // w = 0: the term adds exactly nothing
    const double rho = pt.rho, rho2 = pt.rho2;
    constexpr int k = ii[i];
    constexpr int l = jj[i];
    constexpr double rho_j = gauss_rho[j], alpha_j = gauss_alpha[j];
    hgk::DeltaPowers& power = j < 3 ? pt.powers_a : pt.powers_b;
    const double e1 = -alpha_j * power(k);
    const double d = exponent_cut > e1 ? 0.0 : power(l) * std::exp(e1);
    pt.gauss_d[j] = d;
    const double w = d * big_e;
    if (w == 0.0) return false;
    const double qm = l / delta - k * alpha_j * power(k - 1);
    const double f = qm * rho2 * w / rho_j;
    double l_over_delta2 = 0.0;
    if constexpr (l != 0) l_over_delta2 = l / power(2);
    static_assert(k >= 2, "the Gaussian terms have k of 2 or more");
    const double curvature = k * (k - 1) * alpha_j * power(k - 2);
    dp_drho += g[i] * (f * (2.0 / rho + qm / rho_j) - (rho / rho_j) * (rho / rho_j) * w * (l_over_delta2 + curvature));
    p += g[i] * f;
    pt.gauss_active[j] = true;
    pt.gauss_w[j] = w;
    pt.gauss_f[j] = f;
    return true;
  }
}

// A sixteenth of the spacing of doubles at |x|: an addend of at most this
// leaves x as it is, also at a power of two (where the spacing below is half).
// 0 where x is 0, tiny or not finite, so that nothing is then taken as small.
double sixteenth_ulp(double x) {
  const std::uint64_t exponent_bits = std::bit_cast<std::uint64_t>(x) & 0x7ff0000000000000ULL;
  if (exponent_bits <= (56ULL << 52) || exponent_bits == 0x7ff0000000000000ULL) return 0.0;
  return std::bit_cast<double>(exponent_bits - (56ULL << 52));
}

// Upper bounds of the shares of P_r and (∂P_r/∂ρ)_T of terms 37–39, from
// w ≤ |δ|^l·E(τ) (their exponential in δ is at most 1), doubled for the roundings.
struct GaussianBound {
  double p = 0.0, dp_drho = 0.0;
};

GaussianBound outer_gaussian_bound(const HgkResidualTemperatureTerms& tt, const HgkResidualPoint& pt,
                                   double delta) {
  using namespace hgk;
  GaussianBound b;
  const double rho = pt.rho, rho2 = pt.rho2;
  const double m = std::fabs(delta);
  for_each_index<3>([&](auto jc) {
    constexpr int j = jc;
    constexpr int i = polynomial_term_count + j;
    constexpr int k = ii[i], l = jj[i];
    constexpr double rho_j = gauss_rho[j], alpha_j = gauss_alpha[j];
    static_assert(k == 2 && (l == 0 || l == 2), "terms 37-39 are in δ² with δ⁰ or δ² in front");
    const double w = (l == 0 ? 1.0 : m * m) * tt.big_e[j];
    const double qm = (l == 0 ? 0.0 : l / m) + k * alpha_j * m;
    const double f = qm * rho2 * w / rho_j;
    const double r = rho / rho_j;
    b.p += 2.0 * std::fabs(g[i]) * f;
    const double dp = 2.0 * std::fabs(g[i]) *
                      (f * (2.0 / rho + qm / rho_j) + r * r * w * ((l == 0 ? 0.0 : l / (m * m)) + k * (k - 1) * alpha_j));
    if (dp > b.dp_drho) b.dp_drho = dp;
  });
  return b;
}

// Above this E(τ) terms 37–39 hardly ever fall below the last bit of the sums,
// and forming their bound would be work for nothing.
constexpr double outer_e_worth_bounding = 1e-20;

// The Gaussian terms' share of the pressure sums at an evaluated point's
// density; dp_drho carries on the polynomial terms' derivative sum, which
// takes the terms' shares in their order. Terms 37–39 are left for later
// (gauss_deferred) when their shares cannot change P_r nor the derivative to
// the last bit: far from their centre temperature they are that small.
void gaussian_pressure_sums(const HgkResidualTemperatureTerms& tt, HgkResidualPoint& pt,
                            double& dp_drho) {
  using namespace hgk;
  const double rho = pt.rho;
  // Terms 37–39 share their centre density, hence δ and its powers.
  const double delta_a = floored_delta(rho, gauss_rho[0], delta_min);
  const double delta_b = floored_delta(rho, gauss_rho[3], delta_min);
  pt.powers_a = hgk::DeltaPowers(delta_a);
  pt.powers_b = hgk::DeltaPowers(delta_b);
  pt.gauss_deferred = false;
  double p_gauss = 0.0;
  // Only at temperatures where their E(τ) is minute is a bound worth forming.
  const bool outer_minute = (tt.big_e[0] != 0.0 || tt.big_e[1] != 0.0 || tt.big_e[2] != 0.0) &&
                            tt.big_e[0] < outer_e_worth_bounding && tt.big_e[1] < outer_e_worth_bounding &&
                            tt.big_e[2] < outer_e_worth_bounding;
  if (!outer_minute) {
    for_each_index<4>([&](auto jc) { add_gaussian_term<jc>(tt, pt, jc < 3 ? delta_a : delta_b, p_gauss, dp_drho); });
  } else {
    // Term 40 first, its shares kept apart (0 + x is x) to be added last.
    double p_last = 0.0, dp_last = 0.0;
    const bool last = add_gaussian_term<3>(tt, pt, delta_b, p_last, dp_last);
    const GaussianBound bound = outer_gaussian_bound(tt, pt, delta_a);
    pt.gauss_deferred = bound.p <= sixteenth_ulp(last ? p_last : pt.p_polynomial) &&
                        bound.dp_drho <= sixteenth_ulp(dp_drho);
    if (pt.gauss_deferred)
      pt.gauss_active[0] = pt.gauss_active[1] = pt.gauss_active[2] = false;
    else
      for_each_index<3>([&](auto jc) { add_gaussian_term<jc>(tt, pt, delta_a, p_gauss, dp_drho); });
    if (last) {
      dp_drho += dp_last;
      p_gauss += p_last;
    }
  }
  pt.p_gauss = p_gauss;
}

// Terms 37–39 of a point that left them for later: formed now, and P_g summed
// again in the order of the terms (the derivative sum is as they would leave it).
void settle_gaussian_terms(const HgkResidualTemperatureTerms& tt, HgkResidualPoint& pt) {
  using namespace hgk;
  if (!pt.gauss_deferred) return;
  pt.gauss_deferred = false;
  const double delta_a = floored_delta(pt.rho, gauss_rho[0], delta_min);
  // Their derivative shares are formed again but go nowhere: they left the sum as it was.
  double p_gauss = 0.0, dp_drho_unused = 0.0;
  for_each_index<3>([&](auto jc) { add_gaussian_term<jc>(tt, pt, delta_a, p_gauss, dp_drho_unused); });
  if (pt.gauss_active[3]) p_gauss += g[polynomial_term_count + 3] * pt.gauss_f[3];
  pt.p_gauss = p_gauss;
}


// The pressure sums at (T, ρ) for N densities at once. Each density's sums
// take the same operations in the same order as they would alone; side by
// side, their chains of additions (the latency of an evaluation) overlap.
template <int N>
void pressure_sums(const HgkResidualTemperatureTerms& tt, double T, const std::array<double, N>& rho, const std::array<HgkResidualPoint*, N>& pt) {
  using namespace hgk;
  std::array<double, N> e, one_minus_e, two_over_rho;
  // One density's factors go straight into its point; side by side they are
  // formed apart first, which keeps the two chains free of each other's stores.
  std::array<std::array<double, 11>, N> q_apart;
  std::array<std::array<double, 11>*, N> q_of;
  for (int n = 0; n < N; ++n) {
    const double rho2 = rho[n] * rho[n];
    e[n] = std::exp(-a_a * rho[n]);
    one_minus_e[n] = 1.0 - e[n];
    two_over_rho[n] = 2.0 / rho[n];
    pt[n]->T = T;
    pt[n]->rho = rho[n];
    pt[n]->rho2 = rho2;
    pt[n]->e = e[n];
    pt[n]->one_minus_e = one_minus_e[n];
    q_of[n] = N == 1 ? &pt[n]->q : &q_apart[n];
    (*q_of[n])[0] = 0.0;
    (*q_of[n])[1] = rho2 * e[n];
  }
  for (int k = 2; k <= 10; ++k)
    for (int n = 0; n < N; ++n) (*q_of[n])[k] = (*q_of[n])[k - 1] * one_minus_e[n];
  const std::array<double, 11>& u = tt.u;
  // Per k: the density-derivative factor (2/ρ − (1 − (k − 1)e/(1 − e))a_a)a_a.
  std::array<std::array<double, 10>, N> drho_factor{};
  for_each_index<10>([&](auto kc) {
    constexpr int k = kc;
    if constexpr (k >= 1 && polynomial_powers_used[k])
      for (int n = 0; n < N; ++n)
        drho_factor[n][k] = (two_over_rho[n] - (1.0 - (k - 1) * e[n] / one_minus_e[n]) * a_a) * a_a;
  });

  std::array<double, N> p{}, dp_drho{};
  for_each_index<polynomial_term_count>([&](auto ic) {
    constexpr int i = ic;
    constexpr int k = ii[i] + 1;
    constexpr int l = jj[i];
    for (int n = 0; n < N; ++n) {
      const double t = g[i] * (*q_of[n])[k] * u[l + 1] * a_a;
      p[n] += t;
      dp_drho[n] += drho_factor[n][k] * t;
    }
  });
  for (int n = 0; n < N; ++n) {
    if constexpr (N > 1) pt[n]->q = q_apart[n];
    pt[n]->p_polynomial = p[n];
    gaussian_pressure_sums(tt, *pt[n], dp_drho[n]);
    pt[n]->dp_drho = dp_drho[n];
  }
}

// The other sums from an evaluated point: A_r/RT always, and with `full` the
// entropy, the energy, the heat capacity and (∂P_r/∂T)_ρ.
template <bool full>
void complete_sums(const HgkResidualTemperatureTerms& tt, const HgkResidualPoint& pt,
                   HgkResidualPart& res) {
  using namespace hgk;
  const double T = pt.T, rho2 = pt.rho2, e = pt.e, one_minus_e = pt.one_minus_e;
  const double rt = hgk_gas_constant * T;
  const std::array<double, 11>& q = pt.q;
  const std::array<double, 11>& u = tt.u;

  std::array<double, 10> power_k{};  // (1 − e)^k through the power function
  if constexpr (full) {
    ExactPowers exact(one_minus_e);
    for (int k = 1; k < 10; ++k, exact.next()) {
      if (!polynomial_powers_used[k]) continue;
      if (k == 1)
        power_k[k] = one_minus_e;
      else if (!exact.rounded(power_k[k]))
        power_k[k] = real_power(one_minus_e, static_cast<double>(k));
    }
  }

  // The terms are formed two at a time (their divisions side by side) and
  // added one at a time, in the order of the terms.
  static_assert(polynomial_term_count % 2 == 0);
  const DoublePair rho2_e = splat(rho2 * e), rt_pair = splat(rt);
  double a_rt = 0.0, d_t = 0.0, dp_dt = 0.0, cv = 0.0, cv_gauss = 0.0;
  for_each_index<polynomial_term_count / 2>([&](auto pc) {
    constexpr int i0 = 2 * pc, i1 = i0 + 1;
    constexpr int k0 = ii[i0] + 1, k1 = ii[i1] + 1;
    constexpr int l0 = jj[i0], l1 = jj[i1];
    const DoublePair g_i = {g[i0], g[i1]};
    const DoublePair k_i = {static_cast<double>(k0), static_cast<double>(k1)};
    const DoublePair a_terms =
        g_i * DoublePair{q[k0 + 1], q[k1 + 1]} * DoublePair{u[l0 + 1], u[l1 + 1]} / rho2_e / k_i / rt_pair;
    a_rt += a_terms[0];
    a_rt += a_terms[1];
    if constexpr (full) {
      // ∂/∂T of (1 − e)^k (t_z/T)^(l−1)/k
      const DoublePair f = DoublePair{power_k[k0], power_k[k1]} * DoublePair{u[l0 + 2], u[l1 + 2]} *
                           DoublePair{static_cast<double>(1 - l0), static_cast<double>(1 - l1)} /
                           splat(hgk_t_z) / k_i;
      const DoublePair d_terms = g_i * f;
      const DoublePair p_terms = g_i * a_a * f * splat(rho2) * splat(e) * k_i / splat(one_minus_e);
      const DoublePair c_terms =
          g_i * DoublePair{static_cast<double>(l0), static_cast<double>(l1)} * f / splat(hgk_gas_constant);
      d_t += d_terms[0];
      d_t += d_terms[1];
      dp_dt += p_terms[0];
      dp_dt += p_terms[1];
      cv += c_terms[0];
      cv += c_terms[1];
    }
  });
  for_each_index<4>([&](auto jc) {
    constexpr int j = jc;
    constexpr int i = polynomial_term_count + j;
    if (!pt.gauss_active[j]) return;
    const double w = pt.gauss_w[j];
    if constexpr (full) {
      constexpr double t_j = gauss_t[j], beta_j = gauss_beta[j];
      const double tau = tt.tau[j], e2 = tt.e2[j], f = pt.gauss_f[j];
      d_t -= 2.0 * g[i] * beta_j * tau * w / t_j;
      dp_dt -= 2.0 * g[i] * beta_j * tau * f / t_j;
      cv_gauss += g[i] * beta_j * (4.0 * e2 + 2.0) * T * w / (t_j * t_j);
    }
    a_rt += g[i] * w / rt;
  });

  res.a_rt = a_rt;
  res.p = pt.p();
  res.dp_drho = pt.dp_drho;
  if constexpr (full) {
    res.s_r = -d_t / hgk_gas_constant;
    res.u_rt = a_rt + res.s_r;
    res.cv_r = cv + cv_gauss / hgk_gas_constant;
    res.dp_dt = dp_dt;
  } else {
    // Not evaluated: whoever reads them has asked for the wrong completion.
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    res.s_r = res.u_rt = res.cv_r = res.dp_dt = none;
  }
}

}  // namespace

void hgk_residual(WaterWorkspace& ws, double T, double rho) {
  hgk_residual_pressure_point(ws, T, rho, ws.hgk_point);
  hgk_residual_complete(ws, ws.hgk_point, HgkResidualFill::full);
}

void hgk_residual_pressure_point(WaterWorkspace& ws, double T, double rho, HgkResidualPoint& point) {
  pressure_sums<1>(temperature_terms(ws, T), T, {rho}, {&point});
}

void hgk_residual_pressure_points(WaterWorkspace& ws, double T, double rho_a, double rho_b, HgkResidualPoint& a,
                                  HgkResidualPoint& b) {
  pressure_sums<2>(temperature_terms(ws, T), T, {rho_a, rho_b}, {&a, &b});
}

const HgkResidualTemperatureTerms& hgk_residual_temperature_terms(WaterWorkspace& ws, double T) {
  return temperature_terms(ws, T);
}

void hgk_residual_complete(WaterWorkspace& ws, HgkResidualPoint& point, HgkResidualFill fill) {
  const HgkResidualTemperatureTerms& tt = temperature_terms(ws, point.T);
  settle_gaussian_terms(tt, point);
  if (fill == HgkResidualFill::full)
    complete_sums<true>(tt, point, ws.hgk_residual_part);
  else
    complete_sums<false>(tt, point, ws.hgk_residual_part);
}

}  // namespace tavirkon::hgk
