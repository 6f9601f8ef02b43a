// IAPWS R8-97 dielectric constant. The g-factor is a sum of monomials in
// δ = ρ/ρc and τ = Tc/T plus one term singular at 228 K; A and B are the
// dipole and polarisability terms of the Kirkwood–Fröhlich closing formula.
// Derivatives travel with the values as second-order jets in (T, ρ).
#include "water/dielectric_iapws97.h"

#include <array>
#include <cmath>

#include "water/dielectric.h"
#include "water/dielectric_iapws97_coefficients.h"

namespace tavirkon {
namespace {

using namespace iapws97;

// A = a_coef·ρ·g/T and B = b_coef·ρ with ρ in kg m⁻³.
constexpr double a_coef =
    avogadro * dipole_moment * dipole_moment / (1e-3 * molar_mass * vacuum_permittivity * boltzmann);
constexpr double b_coef = avogadro * polarizability / (3.0 * 1e-3 * molar_mass * vacuum_permittivity);

// A value with its first and second partial derivatives in T and ρ.
struct Jet2 {
  double v = 0, t = 0, r = 0, tt = 0, tr = 0, rr = 0;
};

Jet2 operator+(const Jet2& a, const Jet2& b) {
  return {a.v + b.v, a.t + b.t, a.r + b.r, a.tt + b.tt, a.tr + b.tr, a.rr + b.rr};
}
Jet2 operator+(double k, const Jet2& a) { return {k + a.v, a.t, a.r, a.tt, a.tr, a.rr}; }
Jet2 operator*(double k, const Jet2& a) { return {k * a.v, k * a.t, k * a.r, k * a.tt, k * a.tr, k * a.rr}; }
Jet2 operator*(const Jet2& a, const Jet2& b) {
  return {a.v * b.v,
          a.t * b.v + a.v * b.t,
          a.r * b.v + a.v * b.r,
          a.tt * b.v + 2.0 * a.t * b.t + a.v * b.tt,
          a.tr * b.v + a.t * b.r + a.r * b.t + a.v * b.tr,
          a.rr * b.v + 2.0 * a.r * b.r + a.v * b.rr};
}
// f(a) given f and its first two derivatives at a.v.
Jet2 compose(const Jet2& a, double f, double f1, double f2) {
  return {
      f, f1 * a.t, f1 * a.r, f2 * a.t * a.t + f1 * a.tt, f2 * a.t * a.r + f1 * a.tr, f2 * a.r * a.r + f1 * a.rr};
}
Jet2 sqrt_of(const Jet2& a) {
  const double s = std::sqrt(a.v);
  return compose(a, s, 0.5 / s, -0.25 / (s * a.v));
}
Jet2 reciprocal(const Jet2& a) {
  const double q = 1.0 / a.v;
  return compose(a, q, -q * q, 2.0 * q * q * q);
}

// Harris–Alder g-factor. Each monomial n·δ^i·τ^j has ∂/∂ρ = i/ρ and
// ∂/∂T = −j/T times itself.
Jet2 g_factor(double T, double rho) {
  const double delta = rho / critical_density, tau = critical_temperature / T;
  Jet2 g;
  g.v = 1.0;
  for (std::size_t k = 0; k < g_n.size(); ++k) {
    const double i = g_i[k], j = g_j[k];
    const double v = g_n[k] * std::pow(delta, i) * std::pow(tau, j);
    g = g + Jet2{v,
                 -v * j / T,
                 v * i / rho,
                 v * j * (j + 1.0) / (T * T),
                 -v * i * j / (rho * T),
                 v * i * (i - 1.0) / (rho * rho)};
  }
  const double w = T / singular_temperature - 1.0;
  const double q = g_exponent12 / (singular_temperature * w);  // ∂ln(w^e)/∂T
  const double v = g_n12 * delta * std::pow(w, g_exponent12);
  const double vt = v * q;
  const double vtt =
      v * g_exponent12 * (g_exponent12 - 1.0) / (singular_temperature * singular_temperature * w * w);
  return g + Jet2{v, vt, v / rho, vtt, vt / rho, 0.0};
}

}  // namespace

DielectricPartials dielectric_iapws97_partials(double T, double rho) {
  const Jet2 g = g_factor(T, rho);
  const Jet2 rho_j{rho, 0.0, 1.0, 0.0, 0.0, 0.0};
  const Jet2 inv_T{1.0 / T, -1.0 / (T * T), 0.0, 2.0 / (T * T * T), 0.0, 0.0};
  const Jet2 A = a_coef * (rho_j * g * inv_T);
  const Jet2 B = b_coef * rho_j;
  const Jet2 root = sqrt_of(9.0 + (2.0 * A + 18.0 * B + A * A + 10.0 * (A * B) + 9.0 * (B * B)));
  const Jet2 eps = (1.0 + (A + 5.0 * B + root)) * reciprocal(4.0 + (-4.0) * B);
  return {eps.v, eps.t, eps.r, eps.tt, eps.tr, eps.rr};
}

bool dielectric_iapws97_valid(double T, double P_bar) {
  return T >= iapws97_lowest_temperature && T <= iapws97_highest_temperature && P_bar <= iapws97_highest_pressure;
}

void water_dielectric_iapws97(double T, double rho, double beta, double alpha, double alpha_T, double& eps,
                              double& Z, double& Q, double& Y, double& X) {
  const double rho_kg = rho * 1000.0;
  const DielectricPartials e = dielectric_iapws97_partials(T, rho_kg);
  const double drho_dT = -rho_kg * alpha;
  const double d2rho_dT2 = rho_kg * (alpha * alpha - alpha_T);
  const double eps_P = e.eps_rho * rho_kg * beta;
  const double eps_T = e.eps_T + e.eps_rho * drho_dT;
  const double eps_TT =
      e.eps_TT + 2.0 * e.eps_Trho * drho_dT + e.eps_rhorho * drho_dT * drho_dT + e.eps_rho * d2rho_dT2;
  eps = e.eps;
  born_functions(e.eps, eps_P, eps_T, eps_TT, Z, Q, Y, X);
}

}  // namespace tavirkon
