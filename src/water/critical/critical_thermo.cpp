// Thermodynamic properties from the scaled critical-region equation of H2O.
// T in K, density in kg m^-3, pressure in MPa, energies in kJ kg^-1 (= kPa m^3
// kg^-1), heat capacities and entropy in kJ kg^-1 K^-1.
#include "water/critical/critical_thermo.h"

#include <cmath>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/shared/real_power.h"

namespace tavirkon::critical {


namespace {

// The two singular terms of the free energy: the leading one and its
// correction to scaling, q(theta) = e0 + e2 theta^2.
struct ScalingTerm {
  double k;
  double Delta_i;
  double e0, e2;
};
constexpr ScalingTerm scaling_terms[2] = {{k0, 0.0, e00, e20}, {k1, Delta, e01, e21}};

}  // namespace

void critical_thermo(WaterWorkspace& ws, int isat, double T, double r, double theta) {
  CriticalWorking& w = ws.critical.work;
  CriticalDensities& dens = ws.critical.density;
  const double dt = w.dt_red;
  const double d2p0 = 6.0 * P3 * dt + 2.0 * P2;
  const double d2mu0 = 6.0 * mu3 * dt + 2.0 * mu2;
  w.dp0 = critical_background_pressure_slope(dt);
  w.dmu0 = critical_background_mu_slope(dt);

  double rho_red;
  if (isat == 0) {
    rho_red = dens.rho / rhoc;
  } else {
    rho_red = (k0 * real_power(r, beta) + k1 * real_power(r, beta_plus_Delta)) * theta +
              c * (w.s1 + w.s2) + d1 * dt + 1.0;
    dens.rho = rhoc * rho_red;
  }
  const double rho = dens.rho;
  const double u_red = d1 * w.dmu - w.dmu0 * rho_red + w.dp0 + w.s1 + w.s2;

  if (isat != 0) {
    critical_s_terms(r, theta, w.s1, w.s2);
    critical_susceptibility(w, r, theta);
    if (r != 0.0) w.dpdrho = T * Pc_over_Tc_rhoc2 * rho / w.chi;
  }

  CriticalPhaseThermo& ph = ws.critical.phase;
  double cv_red, cp_red;
  if (r != 0.0) {
    w.x = (w.dmu - rho_red / w.chi) * d1 - w.chi2 * rho_red / w.chi + w.s1 + w.s2 + w.dp0;
    const double y = w.p_red - w.t_red * w.x;
    const double dpdt = Pc_over_Tc * y;
    const double zc = d2p0 - (d1 + w.chi2) * (d1 + w.chi2) / w.chi - rho_red * d2mu0 + w.chi1;
    cv_red = w.t_red * w.t_red * zc;
    cp_red = w.chi * y * y / (rho_red * rho_red) + cv_red;
    ph.beta_T = 1.0 / (rho * w.dpdrho);
    ph.alpha_P = ph.beta_T * dpdt;
  } else {
    // The critical point itself, where the response functions diverge.
    cv_red = 1.0;
    cp_red = 1.0;
    ph.beta_T = 1.0;
    ph.alpha_P = 1.0;
  }

  const double h_red = w.p_red - w.t_red * u_red;
  const double s_red = h_red - (critical_background_mu(dt) + w.dmu) * rho_red;
  const double F = Pc_over_Tc_kPa / rho;
  ph.U = Pc_kPa * u_red / rho;
  ph.H = T * h_red * F;
  ph.S = s_red * F;
  ph.A = ph.U - T * ph.S;
  ph.G = ph.H - T * ph.S;
  ph.Cv = cv_red * F;
  ph.Cp = cp_red * F;
}

double critical_dalpha_dt(WaterWorkspace& ws, double rho, double T, double P_MPa, double alpha_P) {
  const CriticalWorking& w = ws.critical.work;
  const double r = w.r;
  if (r == 0.0) return 1000000.0;
  const auto pw = [](double base, double exponent) { return real_power(base, exponent); };
  const double th = w.theta;
  const double th2 = th * th;
  const double rho_red = rho / rhoc;

  // The powers of r that the sums below share, each raised once.
  struct TermPowers {
    // r^(beta_i - 1), r^-alpha_i, r^beta_i, r^(1 - alpha_i), r^-gamma_i
    double beta_minus_1, minus_alpha, beta, one_minus_alpha, minus_gamma;
  };
  TermPowers powers[2];
  const double r_beta_delta = pw(r, beta_delta);

  // Order parameter M(r, theta) = rho_red - diameter and temperature function
  // G(r, theta) = dt_red, with their partial derivatives.
  double M_r = 0.0, M_th = 0.0;
  for (int i = 0; i < 2; ++i) {
    const ScalingTerm& term = scaling_terms[i];
    const double alpha_i = alpha - term.Delta_i;
    const double beta_i = beta + term.Delta_i;
    const double gamma_i = (delta - 1.0) * beta - term.Delta_i;
    const double q = term.e0 + term.e2 * th2;
    const double dq = 2.0 * term.e2 * th;
    TermPowers& pr = powers[i];
    if (w.powers_r == r)  // raised by the susceptibility sums at this r
      pr = {w.r_beta_minus_1[i], w.r_minus_alpha[i], pw(r, beta_i), pw(r, 1.0 - alpha_i), w.r_minus_gamma[i]};
    else
      pr = {pw(r, beta_i - 1.0), pw(r, -alpha_i), pw(r, beta_i), pw(r, 1.0 - alpha_i), pw(r, -gamma_i)};
    M_r += term.k * (beta_i * pr.beta_minus_1 * th + a * c * (1.0 - alpha_i) * pr.minus_alpha * q);
    M_th += term.k * (pr.beta + a * c * pr.one_minus_alpha * dq);
  }
  const double G_r = (1.0 - b2 * th2) - c * a * beta_delta * pw(r, beta_delta - 1.0) * th * (1.0 - th2);
  const double G_th = -2.0 * b2 * r * th - c * a * r_beta_delta * (1.0 - 3.0 * th2);

  // Along the isobar dM/dT = -rho_red alpha_P - d1 Tc/T^2 and dG/dT = Tc/T^2;
  // eliminate on the larger of M_r, G_r.
  const double dtdT = Tc / (T * T);
  const double M_rhs = -rho_red * alpha_P - d1 * dtdT;
  const double G_rhs = dtdT;
  const bool pivot_on_M = std::fabs(M_r) > std::fabs(G_r);
  const double p_r = pivot_on_M ? M_r : G_r, p_th = pivot_on_M ? M_th : G_th, p = pivot_on_M ? M_rhs : G_rhs;
  const double o_r = pivot_on_M ? G_r : M_r, o_th = pivot_on_M ? G_th : M_th, o = pivot_on_M ? G_rhs : M_rhs;
  const double m = -o_r / p_r;
  const double dth = (m * p + o) / (m * p_th + o_th);
  const double dr = (p - p_th * dth) / p_r;

  const double D_a = b2 * (2.0 * beta_delta - 1.0) - 3.0;
  const double D_b = b2 * (2.0 * beta_delta - 3.0);
  const double D = 1.0 + D_a * th2 - D_b * th2 * th2;
  const double dD = (2.0 * D_a * th - 4.0 * D_b * th2 * th) * dth;
  // d/dT of (r^e num/D), given r^e, num and its rate.
  const auto rate = [&](double e, double r_e, double num, double dnum) {
    const double f = num / D;
    const double df = (dnum * D - num * dD) / (D * D);
    return e * pw(r, e - 1.0) * f * dr + r_e * df;
  };

  double ds = 0.0, dchi = 0.0, dchi2 = 0.0;
  for (int i = 0; i < 2; ++i) {
    const ScalingTerm& term = scaling_terms[i];
    const TermPowers& pr = powers[i];
    const double alpha_i = alpha - term.Delta_i;
    const double beta_i = beta + term.Delta_i;
    const double gamma_i = (delta - 1.0) * beta - term.Delta_i;
    const double q = term.e0 + term.e2 * th2;
    const double dq = 2.0 * term.e2 * th;  // dq/dtheta
    const double q_rate = dq * dth;
    const double dq_rate = 2.0 * term.e2 * dth;

    const double num_a = (1.0 - 3.0 * th2) * (1.0 - alpha_i) * q - beta_delta * (th - th2 * th) * dq;
    const double dnum_a = -6.0 * th * dth * (1.0 - alpha_i) * q + (1.0 - 3.0 * th2) * (1.0 - alpha_i) * q_rate -
                          beta_delta * ((1.0 - 3.0 * th2) * dth * dq + (th - th2 * th) * dq_rate);
    const double num_b = (beta_delta - 3.0 * beta_i) * th2 * th + (beta_i - beta_delta) * th;
    const double dnum_b = (3.0 * (beta_delta - 3.0 * beta_i) * th2 + (beta_i - beta_delta)) * dth;
    const double num_c = 1.0 - (1.0 - 2.0 * beta_i) * b2 * th2;
    const double dnum_c = -2.0 * (1.0 - 2.0 * beta_i) * b2 * th * dth;

    const double rate_a = rate(-alpha_i, pr.minus_alpha, num_a, dnum_a);
    const double rate_b = rate(beta_i - 1.0, pr.beta_minus_1, num_b, dnum_b);
    const double rate_c = rate(-gamma_i, pr.minus_gamma, num_c, dnum_c);

    ds += term.k * a * ((1.0 - alpha_i) * pr.minus_alpha * q * dr + pr.one_minus_alpha * dq * dth);
    dchi += term.k * (2.0 * c * rate_b + rate_c / a + a * c * c * rate_a);
    dchi2 += term.k * (rate_b + a * c * rate_a);
  }

  const double dmu_rate = a * r_beta_delta * (beta_delta * th * (1.0 - th2) * dr / r + (1.0 - 3.0 * th2) * dth);
  const double dp0_rate = (6.0 * P3 * w.dt_red + 2.0 * P2) * dtdT;
  const double chi = w.chi;
  const double dX = (d1 + w.chi2) * (rho_red * alpha_P / chi + rho_red * dchi / (chi * chi)) -
                    rho_red * dchi2 / chi + d1 * dmu_rate + dp0_rate + ds;

  // The model's expansivity is K chi W; differentiate the product.
  const double W = P_MPa / Pc + w.x;
  const double K = rhoc * rhoc * Tc / (rho * rho * T * T);
  return K * (chi * dX + W * dchi + chi * W * (2.0 * alpha_P - 2.0 / T));
}

}  // namespace tavirkon::critical
