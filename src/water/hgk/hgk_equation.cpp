// Base, ideal-gas and combined parts of the Haar–Gallagher–Kell Helmholtz
// function. T in K, ρ in g cm⁻³, P in MPa, energies in J g⁻¹.
#include "water/hgk/hgk_equation.h"

#include <array>
#include <cmath>

#include "water/hgk/hgk_coefficients.h"
#include "water/shared/exact_power.h"
#include "water/shared/real_power.h"

namespace tavirkon::hgk {

void hgk_temperature_functions(WaterWorkspace& ws, double T) {
  using hgk::bp;
  using hgk::bq;
  HgkTemperatureFunctions& f = ws.hgk_temperature;
  if (f.temperature == T) return;  // evaluated once per temperature
  f.temperature = T;
  std::array<double, 10> v;
  v[0] = 1.0;
  for (int i = 1; i < 10; ++i) v[i] = v[i - 1] * hgk_t_z / T;  // (t_z/T)^i

  f.b = bp[0] + bp[1] * std::log(1.0 / v[1]);
  f.B = bq[0];
  f.db_dT = bp[1] * v[1] / hgk_t_z;
  f.dB_dT = 0.0;
  f.d2b_dT2 = 0.0;
  f.d2B_dT2 = 0.0;
  for (int i = 2; i < 10; ++i) {
    const double w = v[i - 1];
    const double n = i - 1;
    f.b += bp[i] * w;
    f.B += bq[i] * w;
    f.db_dT -= n * bp[i] * w / T;
    f.dB_dT -= n * bq[i] * w / T;
    f.d2b_dT2 += bp[i] * w * n * n / T / T;
    f.d2B_dT2 += bq[i] * w * n * n / T / T;
  }
  f.d2b_dT2 -= f.db_dT / T;
  f.d2B_dT2 -= f.dB_dT / T;
}

HgkBaseDensityTerms hgk_base_density_terms(const HgkTemperatureFunctions& f, double rho) {
  using namespace hgk;
  const double b = f.b, B = f.B;
  HgkBaseDensityTerms d;
  const double y = rho * b * 0.25;
  const double x = 1.0 - y;
  const double x3 = x * x * x;
  const double poly = beta0 * y * y + alpha0 * y + 1.0;
  d.y = y;
  d.x = x;
  d.z0 = poly / x3;
  d.dz0 = 3.0 * poly / (x3 * x) + (2.0 * beta0 * y + alpha0) / x3;
  d.z = 4.0 * y * (B / b - gamma0) + d.z0;
  d.dz_dy = 4.0 * (B / b - gamma0) + d.dz0;
  return d;
}

void hgk_base(WaterWorkspace& ws, double rho, double T) {
  using namespace hgk;
  const HgkTemperatureFunctions& f = ws.hgk_temperature;
  HgkBasePart& base = ws.hgk_base_part;
  const double b = f.b, B = f.B;
  const HgkBaseDensityTerms d = hgk_base_density_terms(f, rho);
  const double y = d.y, x = d.x, z0 = d.z0, dz0 = d.dz0;
  base.y = y;
  base.z = d.z;
  base.dz_dy = d.dz_dy;
  base.a_rt = 4.0 * y * (B / b - gamma0) - (beta0 - 1.0) / x + k1 / x / x - std::log(x) +
              std::log(rho * T * hgk_gas_constant / p0) + k2;
  base.u_rt = -(base.z - rho * B - 1.0) * T * f.db_dT / b - rho * T * f.dB_dT;
  base.s_r = base.u_rt - base.a_rt;
  const double t1 = T * f.db_dT / b;
  base.cv_r = (t1 * t1 - T * T * f.d2b_dT2 / b) * (z0 - 1.0) - t1 * t1 * y * dz0 -
              (T * T * f.d2B_dT2 - gamma0 * T * T * f.d2b_dT2) * rho + 2.0 * base.u_rt;
  base.psi = (base.dz_dy * f.db_dT / 4.0 - (B / b) * f.db_dT + f.dB_dT) * rho + base.z / T;
}

void hgk_ideal_gas(WaterWorkspace& ws, double T) {
  using hgk::c;
  HgkIdealGasPart& ideal = ws.hgk_ideal_gas_part;
  if (ideal.temperature == T) return;  // already holds this temperature's values
  const double s = T / hgk::t_ig;
  const double L = std::log(s);
  double gi = -(c[0] / s + c[1]) * L;
  double hi = c[1] + c[0] * (1.0 - L) / s;
  double ci = c[1] - c[0] / s;
  // s^m, m = −3 … 12, from exact products where they round beyond doubt.
  std::array<double, 16> power;  // power[m + 3]
  std::array<bool, 16> known{};
  ExactPowers up(s), down(s, ExactPowers::Kind::reciprocal);
  for (int m = 1; m <= 12; ++m, up.next()) known[m + 3] = up.rounded(power[m + 3]);
  for (int m = -1; m >= -3; --m, down.next()) known[m + 3] = down.rounded(power[m + 3]);
  for (int i = 2; i < 18; ++i) {
    const double m = i - 5;  // exponents −3 … 12
    const double p = known[i - 2] ? power[i - 2] : real_power(s, m);
    gi -= c[i] * p;
    hi += c[i] * m * p;
    ci += c[i] * m * (m + 1.0) * p;
  }
  ideal.temperature = T;
  ideal.a_rt = gi - 1.0;
  ideal.u_rt = hi - 1.0;
  ideal.cv_r = ci - 1.0;
  ideal.s_r = ideal.u_rt - ideal.a_rt;
}

void hgk_combine(WaterWorkspace& ws, double rho, double T) {
  const HgkBasePart& base = ws.hgk_base_part;
  const HgkResidualPart& res = ws.hgk_residual_part;
  const HgkIdealGasPart& ideal = ws.hgk_ideal_gas_part;
  HgkState& s = ws.hgk_state;
  const double rt = hgk_gas_constant * T;
  const double z = res.p / rt / rho + base.z;
  s.dp_drho = (base.y * base.dz_dy + base.z) * rt + res.dp_drho;
  s.a_rt = base.a_rt - hgk::u0 / T + res.a_rt + ideal.a_rt + hgk::s0;
  s.g_rt = s.a_rt + z;
  s.u_rt = base.u_rt - hgk::u0 / T + res.u_rt + ideal.u_rt;
  s.dp_dt = rho * rt * base.psi + res.dp_dt;
  s.cv_r = base.cv_r + res.cv_r + ideal.cv_r;
  s.cp_r = T * s.dp_dt * s.dp_dt / (rho * rho * s.dp_drho * hgk_gas_constant) + s.cv_r;
  s.h_rt = s.u_rt + z;
  s.s_r = base.s_r + res.s_r + ideal.s_r - hgk::s0;
  s.alpha_over_rho = s.dp_dt / s.dp_drho / rho / rho;
}

double hgk_pressure(const WaterWorkspace& ws, double rho, double rt) {
  return rho * rt * ws.hgk_base_part.z + ws.hgk_residual_part.p;
}

double hgk_dpdrho(const WaterWorkspace& ws, double rt) {
  const HgkBasePart& base = ws.hgk_base_part;
  return (base.y * base.dz_dy + base.z) * rt + ws.hgk_residual_part.dp_drho;
}

}  // namespace tavirkon::hgk
