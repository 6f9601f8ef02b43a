// Scaled equation of state of H2O near the critical point, after Levelt
// Sengers, Kamgar-Parsi, Balfour and Sengers (1983). T in K, density in
// kg m^-3, pressure in MPa; reduced quantities by Tc, rhoc and Pc.
#include "water/critical/critical_equation.h"

#include <cmath>

#include "water/critical/critical_constants.h"
#include "water/shared/real_power.h"

namespace tavirkon::critical {


namespace {

double q0(double theta) { return e00 + e20 * theta * theta; }
double q1(double theta) { return e01 + e21 * theta * theta; }

double psi0(double theta) {
  const double t2 = theta * theta;
  return f00 + f20 * t2 + f40 * t2 * t2;
}
double psi1(double theta) {
  const double t2 = theta * theta;
  return f01 + f21 * t2 + f41 * t2 * t2;
}

double kept_power(KeptPower& kept, double base, double exponent) {
  if (kept.base == base && kept.exponent == exponent) return kept.value;
  kept = {base, exponent, real_power(base, exponent)};
  return kept.value;
}

// Half width of the coexistence curve in reduced density, from r^beta and
// r^(beta + Delta).
double order_parameter_width(double r_beta, double r_beta_plus_Delta) { return k0 * r_beta + k1 * r_beta_plus_Delta; }
double order_parameter_width(double r) {
  return order_parameter_width(real_power(r, beta), real_power(r, beta_plus_Delta));
}

// The singular terms from r^(1 - alpha) and r^(1 - alpha + Delta).
void s_terms_from_powers(double r_one_minus_alpha, double r_one_minus_alpha_plus_Delta, double theta, double& s1,
                         double& s2) {
  s1 = a * k0 * r_one_minus_alpha * q0(theta);
  s2 = a * k1 * r_one_minus_alpha_plus_Delta * q1(theta);
}

double sign_of(double y) { return y < 0.0 ? -1.0 : 1.0; }

}  // namespace

double critical_background_pressure(double dt) { return ((P3 * dt + P2) * dt + P1) * dt + 1.0; }
double critical_background_pressure_slope(double dt) { return P1 + 2.0 * P2 * dt + 3.0 * P3 * dt * dt; }
double critical_background_mu(double dt) { return mu0 + mu1 * dt + mu2 * dt * dt + mu3 * dt * dt * dt; }
double critical_background_mu_slope(double dt) { return mu1 + 2.0 * mu2 * dt + 3.0 * mu3 * dt * dt; }

void critical_s_terms(double r, double theta, double& s1, double& s2) {
  const double r1 = real_power(r, 1.0 - alpha);
  s_terms_from_powers(r1, real_power(r, 1.0 - alpha_minus_Delta), theta, s1, s2);
}

namespace {

// With x_beta, |x|^beta is taken from there when x is its base.
void linear_inverse(double y, double x, double& r, double& theta, KeptPower* x_beta) {
  const double b = std::sqrt(b2);
  const auto keep_previous = [&theta] {
    if (std::fabs(theta) > 1.0001) theta = sign_of(theta);
  };

  if (std::fabs(y) < 1e-12) {
    if (std::fabs(x) >= 1e-12 && x >= 0.0) {
      theta = 1e-12;
      r = x;
    } else if (std::fabs(x) >= 1e-12) {
      theta = sign_of(y);
      r = std::fabs(x / (1.0 - b2));
    } else {
      keep_previous();
    }
    return;
  }
  if (std::fabs(x) < 1e-12) {  // on the critical isotherm
    theta = sign_of(y) / b;
    r = real_power(y / (theta * k0), 1.0 / beta);
    return;
  }

  double w0;  // start for w = b theta
  if (x < 0.0) {
    w0 = 1.0 - (x * (1.0 - b) / (1.0 - b2)) * real_power(k0 / std::fabs(y), 1.0 / beta);
  } else {
    w0 = real_power(1.0 + x * real_power((k0 / b) / std::fabs(y), 1.0 / beta), -beta);
  }
  if (w0 > 1.00234 * b) {  // beyond the coexistence curve
    theta = sign_of(y);
    r = std::fabs(x / (1.0 - b2));
    return;
  }

  // Newton on w: |1 - w^2|^beta C + w = 0.
  double w = std::copysign(std::fabs(w0), y);
  const double x_power = x_beta ? kept_power(*x_beta, std::fabs(x), beta) : real_power(std::fabs(x), beta);
  const double C = -(y * b / k0) / x_power;
  for (int step = 0; step < 16; ++step) {
    const double D = 1.0 - w * w;
    const double dw = ((real_power(std::fabs(D), beta) * C + w) * D) / (2.0 * beta * w * w + D);
    w -= dw;
    if (std::fabs(dw / w) < 1e-12) {
      theta = w / b;
      r = std::fabs(x / (1.0 - w * w));
      return;
    }
  }
  keep_previous();
}

}  // namespace

void critical_linear_inverse(double y, double x, double& r, double& theta) {
  linear_inverse(y, x, r, theta, nullptr);
}

int critical_parametric(CriticalWorking& w, double rho_red, double t, double& rho_d) {
  const double dt = 1.0 - 1.0 / (t + 1.0);
  double r = dt;
  double theta = 0.0;
  if (dt <= 0.0) {
    r = dt / (1.0 - b2);
    theta = 1.0;
  }
  double s1, s2;
  const double r1 = kept_power(w.start_s[0], r, 1.0 - alpha);
  s_terms_from_powers(r1, kept_power(w.start_s[1], r, 1.0 - alpha_minus_Delta), theta, s1, s2);
  rho_d = 1.0 + d1 * dt;
  const double drho = rho_red - (rho_d + c * (s1 + s2));
  double dmu = 0.0;

  const auto finish = [&](int flag) {
    w.r = r;
    w.theta = theta;
    w.dmu = dmu;
    w.s1 = s1;
    w.s2 = s2;
    return flag;
  };

  if (dt <= 0.0 && std::fabs(drho) <= order_parameter_width(kept_power(w.start_width[0], r, beta),
                                                             kept_power(w.start_width[1], r, beta_plus_Delta))) {
    theta = drho >= 0.0 ? 1.0 : -1.0;  // on or inside coexistence
    return finish(1);
  }
  if (drho == 0.0) {
    theta = 0.0;
    r = dt;
    return finish(0);
  }

  // Secant iteration on y = k0 r^beta theta, the leading order-parameter term.
  double x = dt;
  double g = 0.0;
  const auto residual_of = [&](double y) {
    linear_inverse(y, x, r, theta, x == dt ? &w.start_x_beta : nullptr);  // the first trial starts at dt
    dmu = a * real_power(r, beta_delta) * theta * (1.0 - theta * theta);
    x = dt + c * dmu;
    critical_s_terms(r, theta, s1, s2);
    g = c * s2 + k1 * real_power(r, beta_plus_Delta) * theta;
    return (rho_red - rho_d) - (c * s1 + y + g);
  };

  double y_prev = drho;
  double f_prev = residual_of(y_prev);
  if (std::fabs(f_prev) < 1e-05) return finish(0);
  double y_cur = rho_red - c * s1 - rho_d + g;  // +g: the stored tables were made so
  if (y_cur == y_prev) y_cur = y_prev - 1e-06;
  double f_cur = residual_of(y_cur);
  if (std::fabs(f_cur) <= 1e-05) return finish(0);

  for (int step = 0; step < 10; ++step) {
    if (f_cur == f_prev) break;  // no slope left: the last trial stands
    const double y_new = y_prev - f_prev * (y_cur - y_prev) / (f_cur - f_prev);
    const double f_new = residual_of(y_new);
    y_prev = y_cur;
    f_prev = f_cur;
    y_cur = y_new;
    f_cur = f_new;
    if (std::fabs(f_new) < 1e-06) break;
  }
  return finish(0);
}

void critical_susceptibility(CriticalWorking& w, double r, double theta) {
  double sum_a = 0.0, sum_b = 0.0, sum_c = 0.0;
  if (r != 0.0) {
    const double t2 = theta * theta;
    const double D = 1.0 + (b2 * (2.0 * beta_delta - 1.0) - 3.0) * t2 -
                     b2 * (2.0 * beta_delta - 3.0) * t2 * t2;
    struct Term {
      double k, q, dq, Delta_i;
    };
    const Term terms[2] = {{k0, q0(theta), 2.0 * e20 * theta, 0.0},
                           {k1, q1(theta), 2.0 * e21 * theta, Delta}};
    for (int i = 0; i < 2; ++i) {
      const Term& term = terms[i];
      const double alpha_i = alpha - term.Delta_i;
      const double beta_i = beta + term.Delta_i;
      const double gamma_i = (delta - 1.0) * beta - term.Delta_i;
      w.r_minus_alpha[i] = real_power(r, -alpha_i);
      w.r_beta_minus_1[i] = real_power(r, beta_i - 1.0);
      w.r_minus_gamma[i] = real_power(r, -gamma_i);
      sum_a += term.k * w.r_minus_alpha[i] *
               ((1.0 - 3.0 * t2) * (1.0 - alpha_i) * term.q -
                beta_delta * theta * (1.0 - t2) * term.dq) / D;
      sum_b += term.k * w.r_beta_minus_1[i] *
               ((1.0 - 3.0 * t2) * theta * beta_i - beta_delta * theta * (1.0 - t2)) / D;
      sum_c += term.k * w.r_minus_gamma[i] * (1.0 - (1.0 - 2.0 * beta_i) * b2 * t2) / D;
    }
    w.powers_r = r;
  }
  w.chi1 = a * sum_a;
  w.chi2 = a * c * sum_a + sum_b;
  w.chi = a * c * c * sum_a + 2.0 * c * sum_b + sum_c / a;
}

double critical_pressure(WaterWorkspace& ws, int isat, double& T, double& rho) {
  CriticalWorking& w = ws.critical.work;
  if (std::fabs(T - Tc) < T_snap) T = Tc;
  const double t = (T - Tc) / Tc;
  w.t_red = -Tc / T;
  w.dt_red = 1.0 + w.t_red;
  const double dt = w.dt_red;

  double rho_d;
  if (isat == 0) {
    critical_parametric(w, rho / rhoc, t, rho_d);
  } else {  // the saturated vapour
    w.theta = -1.0;
    w.r = dt / (1.0 - b2);
    critical_s_terms(w.r, w.theta, w.s1, w.s2);
    w.dmu = 0.0;
    rho_d = 1.0 + d1 * dt;
    rho = rhoc * (order_parameter_width(w.r) * w.theta + c * (w.s1 + w.s2) + d1 * dt + 1.0);
  }

  w.p_red = critical_background_pressure(dt) + rho_d * w.dmu +
            a * (k0 * real_power(w.r, 2.0 - alpha) * psi0(w.theta) +
                 k1 * real_power(w.r, 2.0 - alpha_minus_Delta) * psi1(w.theta));
  const double P = T * w.p_red * Pc_over_Tc;

  if (std::fabs(w.theta) < 1.0) {
    w.region = 1;
  } else {
    w.region = 2;
    w.dp0 = critical_background_pressure_slope(dt);
    w.dmu0 = critical_background_mu_slope(dt);
    w.dpsat_dt = Pc_over_Tc * (w.p_red - w.t_red * (d1 * w.dmu + w.dp0 + w.s1 + w.s2));
  }

  critical_susceptibility(w, w.r, w.theta);
  if (w.region == 1) w.dpdrho = rho * T * Pc_over_Tc_rhoc2 / w.chi;
  return P;
}

}  // namespace tavirkon::critical
