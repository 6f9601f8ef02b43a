#include "species/g_function.h"

#include <cmath>

namespace tavirkon {

namespace {

// Coefficient functions of t: a = ag1 + ag2 t + ag3 t^2, b likewise.
constexpr double ag1 = -2.037662, ag2 = 5.747e-03, ag3 = -6.557892e-06;
constexpr double bg1 = 6.107361, bg2 = -1.074377e-02, bg3 = 1.268348e-05;

// Low-pressure correction between 155 and 355 degC below 1000 bar.
constexpr double af1 = 36.66666, af2 = -1.504956e-10, af3 = 5.017997e-14;
constexpr double correction_t_min = 155.0, correction_t_max = 355.0, correction_P_max = 1000.0;
constexpr double correction_t_span = 300.0;
// Exponents of the temperature factor and of its derivatives; the
// non-integral ones are single-precision numbers.
constexpr double e16 = 16.0, e48 = 4.800000190734863;
constexpr double e15 = 15.0, e38 = 3.799999952316284;
constexpr double e14 = 14.0, e28 = 2.799999952316284;
constexpr double d16 = 0.05333333333333334;      // 16/300
constexpr double d48 = 0.016;                    // 4.8/300
constexpr double d16_15 = 0.0026666666666666666;  // 16*15/300^2
constexpr double d48_38 = 0.00020266666666666664; // 4.8*3.8/300^2

// Upper bounds of the equation: 1000 degC and 5000 bar plus 1e-4 in single precision.
constexpr double t_bound = 1000.0000999999975;
constexpr double P_bound = 5000.0000999999975;

constexpr double eta = 166027.0;  // Born constant, Angstrom cal mol-1
constexpr double r_H = 3.082;     // Angstrom, added to g in the hydrogen-ion term
constexpr double g_ref = 0.0;     // g at the reference state

}  // namespace

GFunction g_function(double t, double P, double rho, double beta, double alpha, double daldT, int g_function_option,
                     GFunctionRange range) {
  if (range == GFunctionRange::shock_1992 && (t > t_bound || P > P_bound)) return {};
  if (g_function_option != shock_g_function_option) return {};
  return g_function_shock(t, P, rho, beta, alpha, daldT);
}

GFunction g_function_shock(double t, double P, double rho, double beta, double alpha, double daldT) {
  GFunction out;
  // At this density 1 - rho is zero or negative, and the logarithm and powers below would have no
  // usable value.
  if (rho >= 1.0) return out;

  const double a = ag1 + ag2 * t + ag3 * (t * t);
  const double a_T = ag2 + 2.0 * ag3 * t;
  const double a_TT = 2.0 * ag3;
  const double b = bg1 + bg2 * t + bg3 * (t * t);
  const double b_T = bg2 + 2.0 * bg3 * t;
  const double b_TT = 2.0 * bg3;

  // These follow from alpha = -(1/rho) drho/dT and beta = (1/rho) drho/dP; differentiating rho_T
  // once more gives rho_TT.
  const double rho_T = -rho * alpha;
  const double rho_P = rho * beta;
  const double rho_TT = -rho * (daldT - alpha * alpha);

  const double u = 1.0 - rho;
  const double ln_u = std::log(u);
  const double u_b = std::pow(u, b);
  const double u_b1 = std::pow(u, b - 1.0);
  const double u_b2 = std::pow(u, b - 2.0);

  const double g = a * u_b;
  const double g_rho = -a * b * u_b1;
  const double F = u_b;
  // Temperature acts on F twice, through the density and through the exponent b, hence the two
  // terms.
  const double F_T = -b * u_b1 * rho_T + ln_u * u_b * b_T;
  const double F_TT = ln_u * b_T * F_T -
                      (b * rho_T * (u_b1 * ln_u * b_T - (b - 1.0) * u_b2 * rho_T) + b * u_b1 * rho_TT +
                       u_b1 * rho_T * b_T) +
                      u_b * ln_u * b_TT - u_b * b_T * rho_T / u;

  out.g = g;
  // a and b depend on t alone, so pressure reaches g only through the density.
  out.dgdP = g_rho * rho_P;
  out.dgdT = a * F_T + F * a_T;
  out.d2gdT2 = 2.0 * F_T * a_T + a * F_TT + F * a_TT;

  if (!(t >= correction_t_min && P <= correction_P_max && t <= correction_t_max)) return out;

  // The span is wider than the window: x runs from 0 at 155 degC to 200/300 = 0.667 at 355 degC.
  // At x = 0 and at 1000 bar the correction and its derivatives are zero, so g joins smoothly
  // there.
  const double x = (t - correction_t_min) / correction_t_span;
  const double f_t = af1 * std::pow(x, e16) + std::pow(x, e48);
  const double f_t_T = af1 * std::pow(x, e15) * d16 + std::pow(x, e38) * d48;
  const double f_t_TT = af1 * std::pow(x, e14) * d16_15 + std::pow(x, e28) * d48_38;
  const double dP = correction_P_max - P;
  const double f_p = af2 * std::pow(dP, 3.0) + af3 * std::pow(dP, 4.0);
  // dP falls as P rises, which gives both terms their minus sign.
  const double f_p_P = -3.0 * af2 * std::pow(dP, 2.0) - 4.0 * af3 * std::pow(dP, 3.0);

  out.g = out.g - f_t * f_p;
  out.dgdP = out.dgdP - f_t * f_p_P;
  out.dgdT = out.dgdT - f_p * f_t_T;
  out.d2gdT2 = out.d2gdT2 - f_p * f_t_TT;
  return out;
}

BornCoefficient effective_born_coefficient(const GFunction& g, double omega_r, double z) {
  BornCoefficient w;
  // A charge of zero would make re zero and z2 / re a division of zero by zero.
  if (z == 0.0) {
    w.w = omega_r;
    return w;
  }
  const double z2 = z * z;
  const double abs_z = std::fabs(z);
  // This solves the omega equation below for the radius at g_ref, so that g = 0 returns omega_r.
  // With z = 1 and omega_r = 0 it gives 3.082, re then equals rg, and omega and its derivatives
  // stay zero for any g.
  const double re_ref = z2 / (omega_r / eta + z / (r_H + g_ref));
  const double re = re_ref + abs_z * g.g;
  const double rg = r_H + g.g;
  w.w = eta * (z2 / re - z / rg);
  // -eta * D1 is the derivative of omega with respect to g and 2 * eta * D2 the second one; the
  // chain rule then brings in the derivatives of g.
  const double D1 = std::pow(abs_z, 3.0) / (re * re) - z / (rg * rg);
  const double D2 = std::pow(abs_z, 4.0) / std::pow(re, 3.0) - z / std::pow(rg, 3.0);
  w.dwdP = -eta * D1 * g.dgdP;
  w.dwdT = -eta * D1 * g.dgdT;
  w.d2wdT2 = 2.0 * eta * D2 * (g.dgdT * g.dgdT) - eta * D1 * g.d2gdT2;
  return w;
}

}  // namespace tavirkon
