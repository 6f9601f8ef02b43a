// IAPWS R8-97 dielectric constant. The g-factor is a sum of monomials in
// δ = ρ/ρc and τ = Tc/T plus one term singular at 228 K; A and B are the
// dipole and polarisability terms of the Kirkwood–Fröhlich closing formula.
// Derivatives travel with the values as second-order jets in (T, ρ).
#include "water/dielectric/iapws97.h"

#include <array>
#include <cmath>

#include "water/dielectric/iapws97_coefficients.h"
#include "water/dielectric/johnson_norton.h"
#include "water/shared/derivative_jet.h"
#include "water/shared/water_units.h"

namespace tavirkon::dielectric {
namespace {

using namespace iapws97;

// A = a_coef·ρ·g/T and B = b_coef·ρ with ρ in kg m⁻³.
constexpr double a_coef =
    avogadro * dipole_moment * dipole_moment / (kg_per_g * molar_mass * vacuum_permittivity * boltzmann);
constexpr double b_coef = avogadro * polarizability / (3.0 * kg_per_g * molar_mass * vacuum_permittivity);

// ε is formed as a second-order jet in x = T and y = ρ.
using Jet2 = Jet<2>;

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

Jet<2> dielectric_iapws97_partials(double T, double rho) {
  const Jet2 g = g_factor(T, rho);
  const Jet2 rho_j = jet_y<2>(rho);
  const Jet2 inv_T = function_of_x<2>(1.0 / T, -1.0 / (T * T), 2.0 / (T * T * T));
  const Jet2 A = a_coef * (rho_j * g * inv_T);
  const Jet2 B = b_coef * rho_j;
  const Jet2 root = sqrt_of(9.0 + (2.0 * A + 18.0 * B + A * A + 10.0 * (A * B) + 9.0 * (B * B)));
  return (1.0 + (A + 5.0 * B + root)) * reciprocal(4.0 + (-4.0) * B);
}

bool dielectric_iapws97_valid(double T, double P_bar) {
  return T >= iapws97_lowest_temperature && T <= iapws97_highest_temperature && P_bar <= iapws97_highest_pressure;
}

void water_dielectric_iapws97(double T, double rho, double beta, double alpha, double alpha_T, double& eps,
                              double& Z, double& Q, double& Y, double& X) {
  const double rho_kg = rho * kg_m3_per_g_cm3;
  const Jet<2> e = dielectric_iapws97_partials(T, rho_kg);
  const double drho_dT = -rho_kg * alpha;
  const double d2rho_dT2 = rho_kg * (alpha * alpha - alpha_T);
  const double eps_P = e.y * rho_kg * beta;
  const double eps_T = e.x + e.y * drho_dT;
  const double eps_TT = e.xx + 2.0 * e.xy * drho_dT + e.yy * drho_dT * drho_dT + e.y * d2rho_dT2;
  eps = e.v;
  born_functions(e.v, eps_P, eps_T, eps_TT, Z, Q, Y, X);
}

}  // namespace tavirkon::dielectric
