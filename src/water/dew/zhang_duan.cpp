// Zhang & Duan (2005): every derivative of P(ρ, T) analytic, the density root
// exact, and the DEW spreadsheet's own bisection and (∂ρ/∂P)_T beside them.
#include "water/dew/zhang_duan.h"

#include <cmath>
#include <limits>

namespace tavirkon::dew {
namespace {

constexpr double pressure_unit = gas_constant * critical_temperature / critical_volume;  // bar

// B, C, D, E = c[0] + c[1]/τ² + c[2]/τ³.
constexpr double b_coefficients[3] = {0.349824207, -2.91046273, 2.00914688};
constexpr double c_coefficients[3] = {0.112819964, 0.748997714, -0.87320704};
constexpr double d_coefficients[3] = {0.0170609505, -0.0146355822, 0.0579768283};
constexpr double e_coefficients[3] = {-0.000841246372, 0.00495186474, -0.00916248538};
constexpr double f_coefficient = -0.100358152;  // F = a13/τ
constexpr double g_coefficient = -0.00182674744;  // G = a14 τ
constexpr double gamma = 0.0105999998;

// The spreadsheet's bisection: its step limit.
constexpr int spreadsheet_steps = 50;
// The exact root: the bracket width (g cm⁻³) where bisection hands over to
// Newton, and Newton's limit of steps.
constexpr double newton_bracket = 1e-3;
constexpr int newton_steps = 40;
// The relative residual in P a root must meet (it meets ~1e-15).
constexpr double root_tolerance = 1e-10;

struct WithDerivatives {
  double v, d1, d2;
};
WithDerivatives inverse_powers(const double (&c)[3], double tau) {
  const double i = 1.0 / tau, i2 = i * i, i3 = i2 * i, i4 = i3 * i;
  return {c[0] + c[1] * i2 + c[2] * i3, -2.0 * c[1] * i3 - 3.0 * c[2] * i4, 6.0 * c[1] * i4 + 12.0 * c[2] * i4 * i};
}

// Π − x (for the coefficients given) and its first two x-derivatives.
WithDerivatives reduced_pressure_excess(const Coefficients& k, double x) {
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
  const double e = std::exp(-gamma * x2);
  const double p = k.F * x3 + k.G * x5, p1 = 3.0 * k.F * x2 + 5.0 * k.G * x4, p2 = 6.0 * k.F * x + 20.0 * k.G * x3;
  const double h = p * e, h1 = (p1 - 2.0 * gamma * x * p) * e,
               h2 = (p2 - 2.0 * gamma * p - 4.0 * gamma * x * p1 + 4.0 * gamma * gamma * x2 * p) * e;
  return {k.B * x2 + k.C * x3 + k.D * x5 + k.E * x5 * x + h,
          2.0 * k.B * x + 3.0 * k.C * x2 + 5.0 * k.D * x4 + 6.0 * k.E * x5 + h1,
          2.0 * k.B + 6.0 * k.C * x + 20.0 * k.D * x3 + 30.0 * k.E * x4 + h2};
}

}  // namespace

ZhangDuanIsotherm zhang_duan_isotherm(double T) {
  ZhangDuanIsotherm iso;
  iso.T = T;
  const double tau = T / critical_temperature, i = 1.0 / tau;
  iso.tau = tau;
  const WithDerivatives B = inverse_powers(b_coefficients, tau), C = inverse_powers(c_coefficients, tau),
                        D = inverse_powers(d_coefficients, tau), E = inverse_powers(e_coefficients, tau);
  iso.c = {B.v, C.v, D.v, E.v, f_coefficient * i, g_coefficient * tau};
  iso.c_tau = {B.d1, C.d1, D.d1, E.d1, -f_coefficient * i * i, g_coefficient};
  iso.c_tautau = {B.d2, C.d2, D.d2, E.d2, 2.0 * f_coefficient * i * i * i, 0.0};
  return iso;
}

double pressure(const ZhangDuanIsotherm& iso, double rho) {
  const double x = rho * reduced_per_density;
  return pressure_unit * iso.tau * x * (1.0 + compressibility_factor_excess(iso.c, x));
}

PressurePartials pressure_partials(const ZhangDuanIsotherm& iso, double rho) {
  const double x = rho * reduced_per_density, tau = iso.tau;
  const WithDerivatives s = reduced_pressure_excess(iso.c, x), s_t = reduced_pressure_excess(iso.c_tau, x),
                        s_tt = reduced_pressure_excess(iso.c_tautau, x);
  const double Pi = x + s.v, Pi_x = 1.0 + s.d1, Pi_xx = s.d2;
  constexpr double k = reduced_per_density, Tc = critical_temperature;
  PressurePartials p;
  p.P = pressure_unit * tau * Pi;
  p.P_rho = pressure_unit * tau * Pi_x * k;
  p.P_rhorho = pressure_unit * tau * Pi_xx * k * k;
  p.P_T = pressure_unit * (Pi + tau * s_t.v) / Tc;
  p.P_rhoT = pressure_unit * (Pi_x + tau * s_t.d1) * k / Tc;
  p.P_TT = pressure_unit * (2.0 * s_t.v + tau * s_tt.v) / (Tc * Tc);
  return p;
}

double density(const ZhangDuanIsotherm& iso, double P) {
  // As the spreadsheet's bisection, the upper end is never evaluated: near
  // 100 °C the pressure passes a maximum (80 kbar at 1.91 g cm⁻³) and falls
  // below zero at 2.5 g cm⁻³, and the midpoints keep to the rising branch.
  double lo = lowest_density, hi = highest_density;
  if (!(pressure(iso, lo) <= P)) return 0.0;
  while (hi - lo > newton_bracket) {
    const double mid = 0.5 * (lo + hi);
    (pressure(iso, mid) > P ? hi : lo) = mid;
  }
  double rho = 0.5 * (lo + hi);
  for (int i = 0; i < newton_steps; ++i) {
    const PressurePartials p = pressure_partials(iso, rho);
    if (p.P > P)
      hi = rho;
    else
      lo = rho;
    double next = rho - (p.P - P) / p.P_rho;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);  // a step out of the bracket bisects
    const double step = next - rho;
    rho = next;
    if (std::fabs(step) <= 4.0 * std::numeric_limits<double>::epsilon() * rho) break;
  }
  const PressurePartials p = pressure_partials(iso, rho);
  const bool root = std::fabs(p.P - P) <= root_tolerance * P && p.P_rho > 0.0;
  return root ? rho : 0.0;
}

double spreadsheet_density(const ZhangDuanIsotherm& iso, double P, double tolerance) {
  double lo = lowest_density, hi = highest_density, rho = lowest_density;
  for (int i = 0; i < spreadsheet_steps; ++i) {
    const double p = pressure(iso, rho);
    if (std::fabs(p - P) <= tolerance) return rho;
    if (p > P) {
      hi = rho;
      rho = 0.5 * (rho + lo);
    } else {
      lo = rho;
      rho = 0.5 * (rho + hi);
    }
  }
  return 0.0;
}

double spreadsheet_drho_dP(const ZhangDuanIsotherm& iso, double rho) {
  constexpr double c = reduced_per_density;
  const Coefficients& k = iso.c;
  const double G = gamma * iso.tau;  // the sheet's G: γ τ, not a14 τ
  const double x = c * rho, x2 = x * x, x4 = x2 * x2, e = std::exp(-gamma * x2);
  const double c2 = c * c, c4 = c2 * c2, rho3 = rho * rho * rho;
  const double zeta = 1.0 + k.B * x + k.C * x2 + k.D * x4 + k.E * x4 * x + (k.F * x2 + G * x4) * e;
  const double kappa = k.B * c + 2.0 * k.C * c2 * rho + 4.0 * k.D * c4 * rho3 + 5.0 * k.E * c4 * c * rho3 * rho +
                       (2.0 * k.F * c2 * rho + 4.0 * G * c4 * rho3 - (k.F * x2 + G * x4) * 2.0 * gamma * c2 * rho) * e;
  return molar_mass / (gas_constant * iso.T * (zeta + rho * kappa));
}

dielectric::DensityPartials density_partials(const ZhangDuanIsotherm& iso, double rho) {
  const PressurePartials p = pressure_partials(iso, rho);
  dielectric::DensityPartials d;
  d.rho = rho;
  d.rho_P = 1.0 / p.P_rho;
  d.rho_T = -p.P_T / p.P_rho;
  d.rho_PP = -p.P_rhorho / (p.P_rho * p.P_rho * p.P_rho);
  d.rho_PT = -(p.P_rhorho * d.rho_T + p.P_rhoT) / (p.P_rho * p.P_rho);
  d.rho_TT = -(p.P_rhorho * d.rho_T * d.rho_T + 2.0 * p.P_rhoT * d.rho_T + p.P_TT) / p.P_rho;
  return d;
}

double compressibility_factor_excess(const Coefficients& k, double x) {
  const double x2 = x * x, x4 = x2 * x2;
  return k.B * x + k.C * x2 + k.D * x4 + k.E * x4 * x + (k.F * x2 + k.G * x4) * std::exp(-gamma * x2);
}

double volume_antiderivative_excess(const Coefficients& k, double x) {
  const double x2 = x * x, x4 = x2 * x2;
  return -k.B * x - k.C * x2 / 2.0 - k.D * x4 / 4.0 - k.E * x4 * x / 5.0 +
         std::exp(-gamma * x2) * (k.F / (2.0 * gamma) + k.G / (2.0 * gamma) * (x2 + 1.0 / gamma));
}

}  // namespace tavirkon::dew
