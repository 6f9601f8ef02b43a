// The hand-written derivatives of the scaled critical-region equation against
// a reference formed by forward-mode jets. In its parametric variables (r, θ)
// the equation gives the reduced pressure P̃ = P·Tc/(Pc·T), the reduced
// chemical potential μ̃ and T̃ = −Tc/T as plain functions, and
// dP̃ = ρ̃·dμ̃ + Ũ·dT̃; every other property is a derivative of those three
// along a path held at constant T, P or ρ, formed here from jets in (r, θ) and
// the Jacobians of the change of variables. The hand-written code forms the
// same derivatives from its susceptibility sums and implicit differentiation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/critical/critical_thermo.h"
#include "water/shared/derivative_jet.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace critical;
using J = Jet<3>;  // x = r, y = θ

// The jet without its highest order.
Jet<2> truncated(const Jet<3>& a) { return {a.v, a.x, a.y, a.xx, a.xy, a.yy}; }
Jet<1> truncated(const Jet<2>& a) { return {a.v, a.x, a.y}; }

// ∂(f, g)/∂(u, v): the derivative of f in u with g held, by the Jacobians
// in (r, θ); one order is spent.
template <int N>
Jet<N - 1> held(const Jet<N>& f, const Jet<N>& g, const Jet<N>& u, const Jet<N>& v) {
  return (partial_x(f) * partial_y(g) - partial_y(f) * partial_x(g)) /
         (partial_x(u) * partial_y(v) - partial_y(u) * partial_x(v));
}
double held(const Jet<1>& f, const Jet<1>& g, const Jet<1>& u, const Jet<1>& v) {
  return (f.x * g.y - f.y * g.x) / (u.x * v.y - u.y * v.x);
}

// The equation's three potentials at (r, θ).
struct Potentials {
  J p, mu, t;  // P̃, μ̃, T̃
  J h;         // Δμ̃ = μ̃ − μ̃₀(T̃), the reduced chemical-potential difference
  J mu0_slope;  // dμ̃₀/dT̃
  J singular;   // P̃ less its background P̃₀(T̃) + Δμ̃·ρ̃_d(T̃)
  J diameter;   // ρ̃_d = 1 + d₁·ΔT̃
};

Potentials potentials(double r_v, double theta_v) {
  const J r = jet_x<3>(r_v), th = jet_y<3>(theta_v), th2 = th * th;
  const J h = a * pow_of(r, beta_delta) * th * (1.0 + (-th2));  // ordering field
  const J x = r * (1.0 + (-b2) * th2);                          // x = ΔT̃ + c·Δμ̃
  const J dt = x + (-c) * h;                                     // ΔT̃ = 1 − Tc/T
  const J psi0 = f00 + (f20 * th2 + f40 * (th2 * th2));
  const J psi1 = f01 + (f21 * th2 + f41 * (th2 * th2));
  const J singular = a * (k0 * pow_of(r, 2.0 - alpha) * psi0 + k1 * pow_of(r, 2.0 - alpha_minus_Delta) * psi1);
  const J background_p = 1.0 + dt * (P1 + dt * (P2 + P3 * dt));
  const J background_mu = mu0 + dt * (mu1 + dt * (mu2 + mu3 * dt));
  Potentials q;
  q.p = background_p + h * (1.0 + d1 * dt) + singular;
  q.mu = background_mu + h;
  q.t = dt + (-1.0);
  q.h = h;
  q.mu0_slope = mu1 + dt * (2.0 * mu2 + 3.0 * mu3 * dt);
  q.singular = singular;
  q.diameter = 1.0 + d1 * dt;
  return q;
}

// What the jets give at (r, θ), in the units of the hand-written phase
// record: kJ kg⁻¹, kJ kg⁻¹ K⁻¹, MPa, kg m⁻³, K.
struct Reference {
  double T, P, rho, p_red, dmu;
  double U, H, S, G, Cv, Cp, alpha_P, beta_T, dpdrho, chi, dalpha_dt, dp_dT_saturated;
};

Reference reference(double r, double theta) {
  const Potentials q = potentials(r, theta);
  // At constant T̃ a change of μ̃ is one of Δμ̃, and the background of P̃
  // changes by ρ̃_d·dΔμ̃: the derivatives are taken of the singular part in
  // (Δμ̃, T̃), where the background terms do not cancel against themselves
  // (within a millikelvin of Tc they would take three digits with them).
  const Jet<2> rho_red = truncated(q.diameter) + held(q.singular, q.t, q.h, q.t);  // ρ̃ = (∂P̃/∂μ̃)_T̃
  const Jet<2> u_red = held(q.p, q.h, q.t, q.h) + (-1.0) * rho_red * truncated(q.mu0_slope);  // Ũ = (∂P̃/∂T̃)_μ̃
  const Jet<2> mu = truncated(q.mu), tt = truncated(q.t);

  const Jet<2> T = -Tc * reciprocal(tt);
  const Jet<2> P = Pc * truncated(q.p) * (-1.0 * reciprocal(tt));  // MPa
  const Jet<2> rho = rhoc * rho_red;
  const Jet<2> u = Pc_kPa * u_red / rho;                  // kJ kg⁻¹
  const Jet<2> h = u + 1000.0 * P / rho;                  // kJ kg⁻¹
  const Jet<2> g = (Pc_kPa / (rhoc * Tc)) * mu * T;       // μ per mass, kJ kg⁻¹
  const Jet<1> alpha = -1.0 * held(rho, P, T, P) / truncated(rho);

  Reference ref;
  ref.T = T.v;
  ref.P = P.v;
  ref.rho = rho.v;
  ref.p_red = q.p.v;
  ref.dmu = q.h.v;
  ref.U = u.v;
  ref.H = h.v;
  ref.G = g.v;
  ref.S = (h.v - g.v) / T.v;
  ref.Cv = held(u, rho, T, rho).v;
  ref.Cp = held(h, P, T, P).v;
  ref.alpha_P = alpha.v;
  ref.beta_T = held(rho, T, P, T).v / rho.v;
  ref.dpdrho = held(P, T, rho, T).v;
  ref.chi = held(rho_red, tt, truncated(q.h), tt).v;
  ref.dalpha_dt = held(alpha, truncated(P), truncated(T), truncated(P));
  // Along the coexistence curve θ is ±1 and r alone moves: dP/dT = P_r/T_r.
  ref.dp_dT_saturated = P.x / T.x;
  return ref;
}

// The hand-written evaluation of a phase at (r, θ): the working state that
// the pressure evaluation leaves (from the same (r, θ)), then the phase's
// properties as for a coexisting phase, whose density is formed from (r, θ).
struct HandWritten {
  WaterWorkspace ws;
  double dalpha_dt = 0.0, P = 0.0;
  HandWritten(double r, double theta, const Reference& ref) {
    CriticalWorking& w = ws.critical.work;
    const double T = ref.T;
    w.t_red = -Tc / T;
    w.dt_red = 1.0 + w.t_red;
    w.r = r;
    w.theta = theta;
    w.dmu = ref.dmu;
    w.p_red = ref.p_red;
    critical_s_terms(r, theta, w.s1, w.s2);
    critical_thermo(ws, 1, T, r, theta);
    P = T * w.p_red * Pc_over_Tc;
    dalpha_dt = critical_dalpha_dt(ws, ws.critical.density.rho, T, P, ws.critical.phase.alpha_P);
  }
};

struct GridPoint {
  double r, theta;
};

std::string where(const GridPoint& p, const Reference& ref) {
  char text[128];
  std::snprintf(text, sizeof text, "r = %g, theta = %g (T = %.4f K, rho = %.3f kg/m3)", p.r, p.theta, ref.T,
                ref.rho);
  return text;
}

// The region where the scaled equation is used, 643–695 K and 200–420 kg m⁻³,
// in its parametric variables: from the critical point (r → 0) outwards, on
// both sides of the critical isochore (θ of either sign) and on the
// coexistence curve (θ = ±1).
std::vector<GridPoint> grid() {
  std::vector<GridPoint> points;
  for (double r : {1e-6, 1e-4, 1e-3, 0.004, 0.01, 0.016})
    for (double theta : {-1.0, -0.99, -0.9, -0.6, -0.3, -0.05, 0.0, 0.05, 0.3, 0.6, 0.9, 0.99, 1.0})
      points.push_back({r, theta});
  for (double r : {0.03, 0.06})
    for (double theta : {-0.6, -0.3, 0.0, 0.3, 0.6}) points.push_back({r, theta});
  return points;
}

// Tolerances, relative. The two sides are independent double evaluations,
// the reference differentiating through the power laws r^(2−α) and the
// Jacobians of the parametric map, the hand-written code through its
// susceptibility sums. Over this grid they agree to 1e-14 in the values
// (ρ, U, H, S, G, A, P), 1e-13 in the second derivatives (Cp, α, β,
// (∂P/∂ρ)_T, χ, dPsat/dT) and 1e-11 in (∂α/∂T)_P, and are held to a hundred
// times that: room for another libm's pow. Cv is held to 1e-9: it is
// T̃²·(∂Ũ/∂T̃)_ρ̃, which the hand-written code forms as the difference of two
// susceptibility terms that both grow towards the critical point,
// (d₁ + χ₂)²/χ and χ₁; within a millikelvin of Tc they cancel to two digits
// and the sides agree only to 6e-11 there. A wrong term misses these by
// orders of magnitude: the amplitudes of the scaled equation's terms differ
// at the 1e-3 level and beyond.
constexpr double value_tolerance = 1e-12;
constexpr double response_tolerance = 1e-11;
constexpr double heat_capacity_tolerance = 1e-9;
constexpr double third_derivative_tolerance = 1e-9;

TEST(CriticalJetReference, PropertiesAndTheirDerivativesOverTheRegion) {
  for (const GridPoint& pt : grid()) {
    const Reference ref = reference(pt.r, pt.theta);
    const std::string at = where(pt, ref);
    const HandWritten hand(pt.r, pt.theta, ref);
    const CriticalPhaseThermo& ph = hand.ws.critical.phase;
    const CriticalWorking& w = hand.ws.critical.work;

    const auto rel = [](double tolerance, double value) { return tolerance * std::fabs(value); };
    // The order parameter and the singular terms that give ρ̃ at (r, θ).
    EXPECT_NEAR(hand.ws.critical.density.rho, ref.rho, rel(value_tolerance, ref.rho)) << "rho at " << at;
    for (const auto& [name, hand_value, ref_value] :
         {std::tuple{"U", ph.U, ref.U}, std::tuple{"H", ph.H, ref.H}, std::tuple{"S", ph.S, ref.S},
          std::tuple{"G", ph.G, ref.G}, std::tuple{"A", ph.A, ref.U - ref.T * ref.S}})
      EXPECT_NEAR(hand_value, ref_value, value_tolerance * (std::fabs(ref.H) + std::fabs(ref_value)))
          << name << " at " << at;
    for (const auto& [name, hand_value, ref_value] :
         {std::tuple{"Cp", ph.Cp, ref.Cp}, std::tuple{"alpha", ph.alpha_P, ref.alpha_P},
          std::tuple{"beta", ph.beta_T, ref.beta_T}, std::tuple{"dP/drho", w.dpdrho, ref.dpdrho},
          std::tuple{"chi", w.chi, ref.chi}})
      EXPECT_NEAR(hand_value, ref_value, rel(response_tolerance, ref_value)) << name << " at " << at;
    EXPECT_NEAR(ph.Cv, ref.Cv, rel(heat_capacity_tolerance, ref.Cv)) << "Cv at " << at;
    EXPECT_NEAR(hand.dalpha_dt, ref.dalpha_dt, rel(third_derivative_tolerance, ref.dalpha_dt))
        << "dalpha/dT at " << at;
  }
}

// On the coexistence curve the pressure evaluation forms the saturation
// pressure, the vapour density and dPsat/dT from T alone.
TEST(CriticalJetReference, SaturationCurve) {
  for (double r : {1e-6, 1e-4, 1e-3, 0.004, 0.01, 0.016}) {
    const Reference ref = reference(r, -1.0);
    const std::string at = where({r, -1.0}, ref);
    WaterWorkspace ws;
    double T = ref.T, rho = 0.0;
    const double P = critical_pressure(ws, 1, T, rho);
    EXPECT_NEAR(P, ref.P, value_tolerance * ref.P) << "Psat at " << at;
    EXPECT_NEAR(rho, ref.rho, value_tolerance * ref.rho) << "vapour density at " << at;
    EXPECT_NEAR(ws.critical.work.dpsat_dt, ref.dp_dT_saturated, response_tolerance * ref.dp_dT_saturated)
        << "dPsat/dT at " << at;
  }
}

}  // namespace
}  // namespace tavirkon
