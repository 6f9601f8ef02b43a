// IAPWS-95 reduced Helmholtz energy. Every analytic term is a product
// n·f(δ)·g(τ), so each derivative is the term times δ^k f^(k)/f and
// τ^j g^(j)/g; the sums below carry those scaled derivatives (δφ_δ, δ²φ_δδ,
// δτφ_δτ, ...) and are divided by the powers of δ and τ at the end.
#include "water/iapws95/iapws95_helmholtz.h"

#include <cmath>
#include <limits>

#include "water/iapws95/iapws95_coefficients.h"

namespace tavirkon::iapws95 {
namespace {

constexpr int poly_count = static_cast<int>(poly_n.size());
constexpr int exp_count = static_cast<int>(exp_n.size());
constexpr int gauss_count = static_cast<int>(gauss_n.size());
static_assert(poly_count + exp_count + gauss_count == analytic_term_count);
constexpr int max_delta_power = 15;  // highest d of the analytic terms

// Scaled derivative sums of the analytic terms.
struct ScaledSums {
  double s0 = 0;   // φ
  double s1 = 0;   // δφ_δ
  double s2 = 0;   // δ²φ_δδ
  double s3 = 0;   // δ³φ_δδδ
  double t1 = 0;   // τφ_τ
  double t2 = 0;   // τ²φ_ττ
  double x11 = 0;  // δτφ_δτ
  double x21 = 0;  // δ²τφ_δδτ
  double x12 = 0;  // δτ²φ_δττ
};

// Adds one term of value `base` whose δ-factor has scaled derivatives g1, g2,
// g3 and whose τ-factor has h1, h2.
inline void add_term(ScaledSums& s, double base, double g1, double g2, double g3, double h1, double h2) {
  s.s0 += base;
  s.s1 += base * g1;
  s.s2 += base * g2;
  s.s3 += base * g3;
  s.t1 += base * h1;
  s.t2 += base * h2;
  s.x11 += base * g1 * h1;
  s.x21 += base * g2 * h1;
  s.x12 += base * g1 * h2;
}

std::array<double, max_delta_power + 1> delta_powers(double delta) {
  std::array<double, max_delta_power + 1> p{};
  p[0] = 1.0;
  for (int k = 1; k <= max_delta_power; ++k) p[k] = p[k - 1] * delta;
  return p;
}

// exp(−δ^c) for the exponents c = 1…6 of terms 8–51, index c.
std::array<double, 7> delta_exponentials(const std::array<double, max_delta_power + 1>& p) {
  std::array<double, 7> e{};
  for (int c = 1; c <= 6; ++c) e[c] = c == 5 ? 0.0 : std::exp(-p[c]);  // no term has c = 5
  return e;
}

// The analytic terms' scaled sums; `full` false forms only φ, δφ_δ, δ²φ_δδ.
template <bool full>
ScaledSums analytic_sums(double delta, const TemperatureTerms& tt) {
  const auto p = delta_powers(delta);
  ScaledSums s;
  int k = 0;
  for (int i = 0; i < poly_count; ++i, ++k) {
    const double d = poly_d[i];
    const double base = tt.factor[k] * p[poly_d[i]];
    if constexpr (full) {
      add_term(s, base, d, d * (d - 1.0), d * (d - 1.0) * (d - 2.0), tt.tau_g1[k], tt.tau_g2[k]);
    } else {
      s.s0 += base;
      s.s1 += base * d;
      s.s2 += base * d * (d - 1.0);
    }
  }
  const auto e = delta_exponentials(p);
  for (int i = 0; i < exp_count; ++i, ++k) {
    const double d = exp_d[i];
    const double c = exp_c[i];
    const double dc = c * p[exp_c[i]];  // c·δ^c
    const double base = tt.factor[k] * p[exp_d[i]] * e[exp_c[i]];
    const double g1 = d - dc;
    const double q = d + (c - 1.0) * dc;  // −δ² ∂²ln f/∂δ²
    const double g2 = g1 * g1 - q;
    if constexpr (full) {
      const double g3 = g1 * g1 * g1 - 3.0 * g1 * q + 2.0 * d - (c - 1.0) * (c - 2.0) * dc;
      add_term(s, base, g1, g2, g3, tt.tau_g1[k], tt.tau_g2[k]);
    } else {
      s.s0 += base;
      s.s1 += base * g1;
      s.s2 += base * g2;
    }
  }
  for (int i = 0; i < gauss_count; ++i, ++k) {
    const double d = gauss_d[i];
    const double a2 = 2.0 * gauss_alpha[i];
    const double x = delta - gauss_eps[i];
    const double base = tt.factor[k] * p[gauss_d[i]] * std::exp(-gauss_alpha[i] * x * x);
    const double g1 = d - a2 * delta * x;
    const double q = d + a2 * delta * delta;
    const double g2 = g1 * g1 - q;
    if constexpr (full) {
      const double g3 = g1 * g1 * g1 - 3.0 * g1 * q + 2.0 * d;
      add_term(s, base, g1, g2, g3, tt.tau_g1[k], tt.tau_g2[k]);
    } else {
      s.s0 += base;
      s.s1 += base * g1;
      s.s2 += base * g2;
    }
  }
  return s;
}

// The non-analytic terms are formed as third-order jets in x = δ − 1 and
// y = τ − 1.
using Jet3 = Jet<3>;

// |x|^m with its x-derivatives, for m > 3: every derivative up to the third
// is finite and continuous at x = 0, so no term of the form 0·∞ arises.
Jet3 abs_power(double x, double m) {
  const double ax = std::fabs(x);
  const double sign = x < 0.0 ? -1.0 : 1.0;
  const double base = std::pow(ax, m - 3.0);
  return function_of_x<3>(base * ax * ax * ax, m * base * ax * ax * sign, m * (m - 1.0) * base * ax,
                          m * (m - 1.0) * (m - 2.0) * base * sign);
}

// One non-analytic term n·Δ^b·δ·ψ away from the critical point (Δ > 0).
Jet3 nonanalytic_term(int i, double x, double y) {
  const double b = nonanalytic_b[i];
  Jet3 theta = abs_power(x, 1.0 / nonanalytic_beta[i]) * nonanalytic_A[i];
  theta.v -= y;  // θ = (1 − τ) + A·|δ − 1|^(1/β)
  theta.y = -1.0;
  const Jet3 distance = theta * theta + abs_power(x, 2.0 * nonanalytic_a[i]) * nonanalytic_B[i];
  const double D = distance.v;
  const double f = std::pow(D, b);
  const double f1 = b * f / D;
  const double f2 = (b - 1.0) * f1 / D;
  const double f3 = (b - 2.0) * f2 / D;
  const Jet3 power = compose(distance, f, f1, f2, f3);

  const double C = nonanalytic_C[i], Dc = nonanalytic_D[i];
  const double wx = -2.0 * C * x, wy = -2.0 * Dc * y;  // ψ = exp(w), w = −Cx² − Dy²
  const double psi = std::exp(-C * x * x - Dc * y * y);
  Jet3 decay;
  decay.v = psi;
  decay.x = psi * wx;
  decay.y = psi * wy;
  decay.xx = psi * (wx * wx - 2.0 * C);
  decay.xy = psi * wx * wy;
  decay.yy = psi * (wy * wy - 2.0 * Dc);
  decay.xxx = psi * (wx * wx * wx - 6.0 * C * wx);
  decay.xxy = decay.xx * wy;
  decay.xyy = psi * wx * (wy * wy - 2.0 * Dc);
  decay.yyy = psi * (wy * wy * wy - 6.0 * Dc * wy);

  return power * decay * jet_x<3>(1.0 + x) * nonanalytic_n[i];
}

// Exactly at δ = 1, τ = 1 every derivative of Δ but Δ_ττ = 2 vanishes, and
// the limits of Δ^b and its derivatives are 0, except ∂²Δ^b/∂τ² ~ 2bΔ^(b−1),
// which diverges. The term with the smallest b diverges fastest and fixes
// the sign of φ_ττ and φ_δττ.
ReducedHelmholtz critical_point_limit() {
  int strongest = 0;
  for (int i = 1; i < static_cast<int>(nonanalytic_b.size()); ++i)
    if (nonanalytic_b[i] < nonanalytic_b[strongest]) strongest = i;
  ReducedHelmholtz r;
  r.tt = std::copysign(std::numeric_limits<double>::infinity(), nonanalytic_n[strongest]);
  r.dtt = r.tt;
  return r;
}

ReducedHelmholtz from_sums(const ScaledSums& s, double delta, double tau) {
  const double id = 1.0 / delta, it = 1.0 / tau;
  ReducedHelmholtz r;
  r.phi = s.s0;
  r.d = s.s1 * id;
  r.dd = s.s2 * id * id;
  r.ddd = s.s3 * id * id * id;
  r.t = s.t1 * it;
  r.tt = s.t2 * it * it;
  r.dt = s.x11 * id * it;
  r.ddt = s.x21 * id * id * it;
  r.dtt = s.x12 * id * it * it;
  return r;
}

}  // namespace

TemperatureTerms temperature_terms(double tau) {
  TemperatureTerms tt;
  tt.tau = tau;
  const double ln_tau = std::log(tau);
  int k = 0;
  for (int i = 0; i < poly_count; ++i, ++k) {
    const double t = poly_t[i];
    tt.factor[k] = poly_n[i] * std::exp(t * ln_tau);
    tt.tau_g1[k] = t;
    tt.tau_g2[k] = t * (t - 1.0);
  }
  std::array<double, 51> tau_power{};  // integral exponents of terms 8–51 reach 50
  tau_power[0] = 1.0;
  for (int j = 1; j < static_cast<int>(tau_power.size()); ++j) tau_power[j] = tau_power[j - 1] * tau;
  for (int i = 0; i < exp_count; ++i, ++k) {
    const double t = exp_t[i];
    tt.factor[k] = exp_n[i] * tau_power[exp_t[i]];
    tt.tau_g1[k] = t;
    tt.tau_g2[k] = t * (t - 1.0);
  }
  for (int i = 0; i < gauss_count; ++i, ++k) {
    const double t = gauss_t[i];
    const double y = tau - gauss_gamma[i];
    const double b2 = 2.0 * gauss_beta[i];
    tt.factor[k] = gauss_n[i] * std::exp(t * ln_tau - gauss_beta[i] * y * y);
    tt.tau_g1[k] = t - b2 * tau * y;
    tt.tau_g2[k] = tt.tau_g1[k] * tt.tau_g1[k] - t - b2 * tau * tau;
  }

  const auto& n = ideal_n;
  tt.ideal_phi = n[0] + n[1] * tau + n[2] * ln_tau;
  tt.ideal_t = n[1] + n[2] / tau;
  tt.ideal_tt = -n[2] / (tau * tau);
  for (int i = 0; i < static_cast<int>(ideal_gamma.size()); ++i) {
    const double g = ideal_gamma[i];
    const double e = std::exp(-g * tau);
    const double one_minus = 1.0 - e;
    tt.ideal_phi += n[i + 3] * std::log(one_minus);
    tt.ideal_t += n[i + 3] * g * e / one_minus;
    tt.ideal_tt -= n[i + 3] * g * g * e / (one_minus * one_minus);
  }
  return tt;
}

ReducedHelmholtz ideal_gas_part(double delta, const TemperatureTerms& tt) {
  ReducedHelmholtz r;
  r.phi = std::log(delta) + tt.ideal_phi;
  r.d = 1.0 / delta;
  r.dd = -1.0 / (delta * delta);
  r.ddd = 2.0 / (delta * delta * delta);
  r.t = tt.ideal_t;
  r.tt = tt.ideal_tt;
  return r;
}

ReducedHelmholtz nonanalytic_terms(double delta, double tau) {
  const double x = delta - 1.0, y = tau - 1.0;
  if (x == 0.0 && y == 0.0) return critical_point_limit();
  Jet3 sum;
  for (int i = 0; i < static_cast<int>(nonanalytic_n.size()); ++i) sum = sum + nonanalytic_term(i, x, y);
  return reduced_helmholtz(sum);
}

ReducedHelmholtz residual_part(double delta, const TemperatureTerms& tt) {
  return from_sums(analytic_sums<true>(delta, tt), delta, tt.tau) + nonanalytic_terms(delta, tt.tau);
}

ResidualInDensity residual_in_density(double delta, const TemperatureTerms& tt) {
  const ScaledSums s = analytic_sums<false>(delta, tt);
  const ReducedHelmholtz na = nonanalytic_terms(delta, tt.tau);
  const double id = 1.0 / delta;
  return {s.s0 + na.phi, s.s1 * id + na.d, s.s2 * id * id + na.dd};
}

HelmholtzParts helmholtz(double delta, double tau) {
  const TemperatureTerms tt = temperature_terms(tau);
  return {ideal_gas_part(delta, tt), residual_part(delta, tt)};
}

}  // namespace tavirkon::iapws95
