// The hand-written derivatives of the Haar–Gallagher–Kell Helmholtz function
// against a reference formed by forward-mode jets: the base, residual and
// ideal-gas parts written once as plain functions of (ρ, T), every derivative
// following by the chain rule. A slip in any hand-written derivative (a sign,
// an exponent, a dropped term) shows as a difference far beyond rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "water/hgk/hgk_coefficients.h"
#include "water/hgk/hgk_equation.h"
#include "water/shared/derivative_jet.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace hgk;

using J = Jet<3>;  // x = ρ (g cm⁻³), y = T (K)

J abs_components(const J& a) {
  return componentwise(a, a, [](double p, double) { return std::fabs(p); });
}

// A/RT of one part as a jet, with the sum of the magnitudes of its terms
// (the scale of the rounding of a sum that cancels).
struct Part {
  J a;
  J magnitude;
  void add(const J& term) {
    a = a + term;
    magnitude = magnitude + abs_components(term);
  }
};

// b(T) and B(T) of the base function.
J base_b(const J& T) {
  using namespace hgk;
  const J tz = reciprocal((1.0 / hgk_t_z) * T);
  J b = bp[0] + bp[1] * log_of((1.0 / hgk_t_z) * T);
  for (int i = 2; i < 10; ++i) b = b + bp[i] * whole_power(tz, i - 1);
  return b;
}
J base_B(const J& T) {
  using namespace hgk;
  const J tz = reciprocal((1.0 / hgk_t_z) * T);
  J B = jet_constant<3>(bq[0]);
  for (int i = 2; i < 10; ++i) B = B + bq[i] * whole_power(tz, i - 1);
  return B;
}

// The base function's pressure and derivatives are written with the exact
// k₁ = (α₀ + β₀ + 1)/2 of the hard-sphere term, its A/RT with the stored k₁,
// which differs by 3e-9; the jet takes the exact one, as every derivative does.
constexpr double k1_exact = (hgk::alpha0 + hgk::beta0 + 1.0) / 2.0;

Part base_part(double rho_v, double T_v) {
  using namespace hgk;
  const J rho = jet_x<3>(rho_v), T = jet_y<3>(T_v);
  const J b = base_b(T), B = base_B(T);
  const J y = 0.25 * (rho * b);
  const J x = 1.0 + (-y);
  Part p;
  p.add(4.0 * y * (B / b + (-gamma0)));
  p.add(-(beta0 - 1.0) * reciprocal(x));
  p.add(k1_exact * reciprocal(x * x));
  p.add(-log_of(x));
  p.add(log_of((hgk_gas_constant / p0) * (rho * T)));
  p.add(jet_constant<3>(k2));
  return p;
}

Part residual_part(double rho_v, double T_v) {
  using namespace hgk;
  const J rho = jet_x<3>(rho_v), T = jet_y<3>(T_v);
  const J rt = hgk_gas_constant * T;
  const J u = 1.0 + (-exp_of(-a_a * rho));
  const J tz = reciprocal((1.0 / hgk_t_z) * T);
  Part p;
  for (int i = 0; i < polynomial_term_count; ++i) {
    const int k = ii[i] + 1, l = jj[i];
    p.add((g[i] / k) * whole_power(u, k) * whole_power(tz, l - 1) / rt);
  }
  for (int i = polynomial_term_count; i < residual_term_count; ++i) {
    const int j = i - polynomial_term_count;
    const J delta = (1.0 / gauss_rho[j]) * rho + (-1.0);
    const J tau = (1.0 / gauss_t[j]) * T + (-1.0);
    const J exponent = -gauss_alpha[j] * whole_power(delta, ii[i]) + (-gauss_beta[j]) * (tau * tau);
    p.add(g[i] * whole_power(delta, jj[i]) * exp_of(exponent) / rt);
  }
  return p;
}

Part ideal_gas_part(double T_v) {
  using namespace hgk;
  const J s = (1.0 / t_ig) * jet_y<3>(T_v);
  const J L = log_of(s);
  const J inv_s = reciprocal(s);
  Part p;
  p.add(-(c[0] * inv_s + c[1]) * L);
  for (int i = 2; i < 18; ++i) {
    const int m = i - 5;
    p.add(-c[i] * (m >= 0 ? whole_power(s, m) : whole_power(inv_s, -m)));
  }
  p.add(jet_constant<3>(-1.0));
  return p;
}

// The records that the hand-written code fills, from A/RT of one part.
struct Record {
  double a_rt, u_rt, s_r, cv_r;  // A/RT, U/RT, S/R, Cv/R
  double p, dp_drho, dp_dt;      // ρ²A_ρ, (∂P/∂ρ)_T, (∂P/∂T)_ρ
};

// From the Helmholtz bundle of A/RT in d = ∂/∂ρ and t = ∂/∂T.
Record record_of(const ReducedHelmholtz& a, double rho, double T) {
  const double R = hgk_gas_constant;
  Record r;
  r.a_rt = a.phi;
  r.u_rt = -T * a.t;
  r.s_r = r.u_rt - r.a_rt;
  r.cv_r = -T * (2.0 * a.t + T * a.tt);
  r.p = rho * rho * R * T * a.d;
  r.dp_drho = R * T * (2.0 * rho * a.d + rho * rho * a.dd);
  r.dp_dt = rho * rho * R * (a.d + T * a.dt);
  return r;
}
Record record_of(const J& a, double rho, double T) { return record_of(reduced_helmholtz(a), rho, T); }

// The same quantities formed from the magnitudes: the scale each is rounded on.
Record scale_of(const J& magnitude, double rho, double T) {
  const ReducedHelmholtz m = reduced_helmholtz(magnitude);
  const double R = hgk_gas_constant;
  Record r;
  r.a_rt = m.phi;
  r.u_rt = T * m.t;
  r.s_r = r.u_rt + m.phi;
  r.cv_r = T * (2.0 * m.t + T * m.tt);
  r.p = rho * rho * R * T * m.d;
  r.dp_drho = R * T * (2.0 * rho * m.d + rho * rho * m.dd);
  r.dp_dt = rho * rho * R * (m.d + T * m.dt);
  return r;
}

// (∂α/∂T)_P from A = RT·(a_b + a_r) (the ideal-gas part, of T alone, has no
// share in P), by the jets again:
// P = ρ²A_ρ as a second-order jet, α = P_T/(ρP_ρ) as a first-order one, and
// along the isobar dα/dT = α_T − α_ρ·P_T/P_ρ.
double dalpha_dt_of(const J& a, double rho_v, double T_v) {
  const Jet<2> rho = jet_x<2>(rho_v), T = jet_y<2>(T_v);
  const Jet<2> P = (hgk_gas_constant * (rho * rho)) * T * partial_x(a);
  const Jet<1> alpha = partial_y(P) / (jet_x<1>(rho_v) * partial_x(P));
  return alpha.y - alpha.x * P.y / P.x;
}

// The hand-written evaluation at one (ρ, T), in the order the equation's
// users call it.
struct HandWritten {
  WaterWorkspace ws;
  double alpha = 0.0, dalpha_dt = 0.0;
  HandWritten(double rho, double T) {
    hgk_temperature_functions(ws, T);
    hgk_residual(ws, T, rho);
    hgk_base(ws, rho, T);
    hgk_ideal_gas(ws, T);
    hgk_combine(ws, rho, T);
    alpha = rho * ws.hgk_state.alpha_over_rho;
    dalpha_dt = hgk_dalpha_dt(ws, rho, T, alpha);
  }
};

// Tolerances. Both sides are double evaluations of the same sums, rounded
// differently: a sum of n terms is off by up to about n·ε·Σ|term|, and the
// residual function's 36 polynomial terms (coefficients up to 7e6) cancel by
// up to eight digits in the liquid. So every quantity is held to 2⁻⁴⁴
// ≈ 6e-14 of the magnitude of its terms (256 ε: the two sides agree to within
// 2⁻⁴⁸ over this grid, and another libm may round exp, log and pow an ulp
// apart); a wrong derivative misses by orders of magnitude more, its error
// being of the size of a term. The combined quantities are held on the sum of
// their parts' scales. (∂α/∂T)_P is formed from third derivatives and divides
// twice by (∂P/∂ρ)_T; it is held relatively, to 1e-8 (the sides agree to 2e-9
// where it passes close to zero in the dense liquid) and to 1e-7 within a
// kelvin and 15 % in density of the critical point, where (∂P/∂ρ)_T nearly
// vanishes and the base and residual shares cancel.
constexpr double scale_tolerance = 0x1p-44;

struct GridPoint {
  double rho, T;
};

std::string where(const GridPoint& p) {
  char text[64];
  std::snprintf(text, sizeof text, "rho = %g g/cm3, T = %g K", p.rho, p.T);
  return text;
}

// Liquid, vapour and supercritical states, the critical region and the
// Gaussian terms' centres, over the equation's range of T and ρ.
std::vector<GridPoint> grid() {
  std::vector<GridPoint> points;
  for (double T : {273.16, 298.15, 373.15, 473.15, 573.15, 623.15, 640.0, 645.0, 647.0, 647.3, 650.0, 673.15,
                   773.15, 1073.15, 1473.15, 2273.15})
    for (double rho : {1e-6, 1e-4, 0.003, 0.03, 0.1, 0.2, 0.28, 0.3, 0.31, 0.33, 0.36, 0.45, 0.6, 0.8, 0.95, 1.0,
                       1.05, 1.1, 1.2, 1.3, 1.5, 1.6})
      points.push_back({rho, T});
  return points;
}

// The base function's A/RT holds the ideal-gas pressure term ln(ρRT/p₀), but
// its U/RT, S/R and Cv/R leave out that term's share (−1 in each), which the
// ideal-gas part's records carry instead (their A/RT is G°/RT − 1 at p₀):
// `booked` is what a part's records differ by from its own A/RT's derivatives.
void expect_record(const char* part, const Record& ref, const Record& scale, double booked, double a_rt,
                   double u_rt, double s_r, double cv_r, const std::string& at) {
  const double tol = scale_tolerance;
  EXPECT_NEAR(a_rt, ref.a_rt, tol * scale.a_rt) << part << " A/RT at " << at;
  EXPECT_NEAR(u_rt, ref.u_rt + booked, tol * scale.u_rt) << part << " U/RT at " << at;
  EXPECT_NEAR(s_r, ref.s_r + booked, tol * scale.s_r) << part << " S/R at " << at;
  EXPECT_NEAR(cv_r, ref.cv_r + booked, tol * scale.cv_r) << part << " Cv/R at " << at;
}

TEST(HgkJetReference, PartsAndTheirDerivativesOverTheRange) {
  for (const GridPoint& pt : grid()) {
    const double rho = pt.rho, T = pt.T, R = hgk_gas_constant;
    const std::string at = where(pt);
    const HandWritten hand(rho, T);
    const WaterWorkspace& ws = hand.ws;

    const Part base = base_part(rho, T), res = residual_part(rho, T), ideal = ideal_gas_part(T);
    const Record rb = record_of(base.a, rho, T), sb = scale_of(base.magnitude, rho, T);
    const Record rr = record_of(res.a, rho, T), sr = scale_of(res.magnitude, rho, T);
    const Record ri = record_of(ideal.a, rho, T), si = scale_of(ideal.magnitude, rho, T);

    const HgkBasePart& b = ws.hgk_base_part;
    const double x = 1.0 - b.y, stored_k1 = (hgk::k1 - k1_exact) / (x * x);
    expect_record("base", rb, sb, 1.0, b.a_rt - stored_k1, b.u_rt, b.s_r + stored_k1, b.cv_r, at);
    EXPECT_NEAR(b.z, rb.p / (rho * R * T), scale_tolerance * sb.p / (rho * R * T)) << "base Z at " << at;
    EXPECT_NEAR(b.psi * rho * R * T, rb.dp_dt, scale_tolerance * sb.dp_dt) << "base dP/dT at " << at;
    EXPECT_NEAR((b.y * b.dz_dy + b.z) * R * T, rb.dp_drho, scale_tolerance * sb.dp_drho) << "base dP/drho at " << at;
    // b(T) and B(T) with their derivatives, which every base quantity uses:
    // sums of a few terms that hardly cancel, held to 1e-13 (450 ε).
    const HgkTemperatureFunctions& f = ws.hgk_temperature;
    const J bj = base_b(jet_y<3>(T)), Bj = base_B(jet_y<3>(T));
    for (const auto& [name, hand_value, jet_value] :
         {std::tuple{"b", f.b, bj.v}, std::tuple{"db/dT", f.db_dT, bj.y}, std::tuple{"d2b/dT2", f.d2b_dT2, bj.yy},
          std::tuple{"B", f.B, Bj.v}, std::tuple{"dB/dT", f.dB_dT, Bj.y}, std::tuple{"d2B/dT2", f.d2B_dT2, Bj.yy}})
      EXPECT_NEAR(hand_value, jet_value, 1e-13 * std::fabs(jet_value)) << name << " at " << at;

    const HgkResidualPart& r = ws.hgk_residual_part;
    expect_record("residual", rr, sr, 0.0, r.a_rt, r.u_rt, r.s_r, r.cv_r, at);
    EXPECT_NEAR(r.p, rr.p, scale_tolerance * sr.p) << "residual P at " << at;
    EXPECT_NEAR(r.dp_drho, rr.dp_drho, scale_tolerance * sr.dp_drho) << "residual dP/drho at " << at;
    EXPECT_NEAR(r.dp_dt, rr.dp_dt, scale_tolerance * sr.dp_dt) << "residual dP/dT at " << at;

    const HgkIdealGasPart& i = ws.hgk_ideal_gas_part;
    expect_record("ideal gas", ri, si, -1.0, i.a_rt, i.u_rt, i.s_r, i.cv_r, at);

    // The combination: the equation's offsets u₀/T and s₀ come in once.
    const J whole = base.a + res.a + ideal.a + jet_constant<3>(hgk::s0) + (-hgk::u0) * reciprocal(jet_y<3>(T));
    const J magnitude = base.magnitude + res.magnitude + ideal.magnitude;
    const Record c = record_of(whole, rho, T), sc = scale_of(magnitude, rho, T);
    const HgkState& s = ws.hgk_state;
    const double z = c.p / (rho * R * T), z_scale = sc.p / (rho * R * T);
    const double offsets = std::fabs(hgk::s0) + std::fabs(hgk::u0) / T;
    EXPECT_NEAR(s.a_rt - stored_k1, c.a_rt, scale_tolerance * (sc.a_rt + offsets)) << "A/RT at " << at;
    EXPECT_NEAR(s.g_rt - stored_k1, c.a_rt + z, scale_tolerance * (sc.a_rt + offsets + z_scale)) << "G/RT at " << at;
    EXPECT_NEAR(s.u_rt, c.u_rt, scale_tolerance * (sc.u_rt + offsets)) << "U/RT at " << at;
    EXPECT_NEAR(s.h_rt, c.u_rt + z, scale_tolerance * (sc.u_rt + offsets + z_scale)) << "H/RT at " << at;
    EXPECT_NEAR(s.s_r + stored_k1, c.s_r, scale_tolerance * (sc.s_r + offsets)) << "S/R at " << at;
    EXPECT_NEAR(s.cv_r, c.cv_r, scale_tolerance * sc.cv_r) << "Cv/R at " << at;
    EXPECT_NEAR(s.dp_drho, c.dp_drho, scale_tolerance * sc.dp_drho) << "dP/drho at " << at;
    EXPECT_NEAR(s.dp_dt, c.dp_dt, scale_tolerance * sc.dp_dt) << "dP/dT at " << at;
    // Cp/R = Cv/R + T·P_T²/(ρ²P_ρR): the quotient is rounded on the scales
    // of P_T and P_ρ.
    const double cp_extra = T * c.dp_dt * c.dp_dt / (rho * rho * c.dp_drho * R);
    const double cp_scale =
        sc.cv_r + std::fabs(cp_extra) * (2.0 * sc.dp_dt / std::fabs(c.dp_dt) + sc.dp_drho / std::fabs(c.dp_drho));
    EXPECT_NEAR(s.cp_r, c.cv_r + cp_extra, scale_tolerance * cp_scale) << "Cp/R at " << at;

    const bool near_critical = std::fabs(T - 647.1) < 1.0 && std::fabs(rho / 0.322 - 1.0) < 0.15;
    const double ref = dalpha_dt_of(base.a + res.a, rho, T);
    EXPECT_NEAR(hand.dalpha_dt, ref, (near_critical ? 1e-7 : 1e-8) * std::fabs(ref)) << "dalpha/dT at " << at;
  }
}

}  // namespace
}  // namespace tavirkon
