// The derivatives of the IAPWS-95 Helmholtz energy against high-order finite
// differences of lower ones, across the phases and close to the critical
// point, where the non-analytic terms dominate; and the critical point
// itself, where those terms' derivatives are limits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/param_text.h"
#include "water/iapws95/iapws95_helmholtz.h"

namespace tavirkon {
namespace {

using namespace iapws95;

ReducedHelmholtz total(double delta, double tau) {
  const HelmholtzParts b = helmholtz(delta, tau);
  return b.ideal + b.residual;
}

// Fourth-order central difference of f at x with step h.
double derivative(const std::function<double(double)>& f, double x, double h) {
  return (8.0 * (f(x + h) - f(x - h)) - (f(x + 2.0 * h) - f(x - 2.0 * h))) / (12.0 * h);
}

// Near the critical point the non-analytic terms vary on a scale of 1e-6 in
// τ, so the differences there take a finer step and a looser tolerance.
struct Point {
  const char* where;
  double delta, tau;
  double step = 1e-4, tolerance = 1e-7;
};

class HelmholtzDerivatives : public ::testing::TestWithParam<Point> {};

TEST_P(HelmholtzDerivatives, AgreeWithDifferencesOfLowerOnes) {
  const auto [where, delta, tau, step, tolerance] = GetParam();
  const double hd = step * delta, ht = step * tau;
  auto in_delta = [&](double ReducedHelmholtz::*m) {
    return derivative([&](double d) { return total(d, tau).*m; }, delta, hd);
  };
  auto in_tau = [&](double ReducedHelmholtz::*m) {
    return derivative([&](double t) { return total(delta, t).*m; }, tau, ht);
  };
  const ReducedHelmholtz f = total(delta, tau);
  struct Pair {
    const char* name;
    double analytic, difference;
  };
  const Pair pairs[] = {
      {"phi_d", f.d, in_delta(&ReducedHelmholtz::phi)},    {"phi_dd", f.dd, in_delta(&ReducedHelmholtz::d)},
      {"phi_ddd", f.ddd, in_delta(&ReducedHelmholtz::dd)}, {"phi_t", f.t, in_tau(&ReducedHelmholtz::phi)},
      {"phi_tt", f.tt, in_tau(&ReducedHelmholtz::t)},      {"phi_dt", f.dt, in_tau(&ReducedHelmholtz::d)},
      {"phi_ddt", f.ddt, in_tau(&ReducedHelmholtz::dd)},   {"phi_dtt", f.dtt, in_delta(&ReducedHelmholtz::tt)},
  };
  for (const Pair& p : pairs) {
    EXPECT_NEAR(p.analytic, p.difference, tolerance * (std::fabs(p.analytic) + 1.0)) << p.name << " at " << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Iapws95, HelmholtzDerivatives,
                         ::testing::Values(Point{"cold liquid", 3.1, 2.37},
                                           Point{"compressed liquid", 3.69, 2.157},
                                           Point{"dilute vapour", 0.001, 1.5}, Point{"hot dense fluid", 2.7, 0.72},
                                           Point{"near critical, liquid side", 1.08, 1.004},
                                           Point{"near critical, vapour side", 0.93, 1.0007, 1e-6, 1e-6},
                                           Point{"critical isochore", 1.0, 0.998},
                                           Point{"critical isotherm", 1.03, 1.0, 1e-7, 1e-5}),
                         [](const auto& info) { return test::case_name(info.param.where); });

// The non-analytic terms alone, where their share is largest: the jets that
// form them must agree with differences of themselves too.
TEST(NonanalyticTerms, DerivativesNearTheCriticalPoint) {
  for (const auto& [delta, tau] :
       {std::pair{1.02, 0.995}, std::pair{0.985, 1.001}, std::pair{1.0, 1.003}, std::pair{1.05, 1.0}}) {
    const ReducedHelmholtz f = nonanalytic_terms(delta, tau);
    const double hd = 1e-5, ht = 1e-7;
    auto dd = [&](double ReducedHelmholtz::*m) {
      return derivative([&](double d) { return nonanalytic_terms(d, tau).*m; }, delta, hd);
    };
    auto dt = [&](double ReducedHelmholtz::*m) {
      return derivative([&](double t) { return nonanalytic_terms(delta, t).*m; }, tau, ht);
    };
    const double scale = 1e-5 * (std::fabs(f.tt) + 1e-3);
    EXPECT_NEAR(f.d, dd(&ReducedHelmholtz::phi), scale) << delta << " " << tau;
    EXPECT_NEAR(f.dd, dd(&ReducedHelmholtz::d), scale) << delta << " " << tau;
    EXPECT_NEAR(f.t, dt(&ReducedHelmholtz::phi), scale) << delta << " " << tau;
    EXPECT_NEAR(f.dt, dt(&ReducedHelmholtz::d), scale) << delta << " " << tau;
    EXPECT_NEAR(f.ddt, dt(&ReducedHelmholtz::dd), 1e-4 * (std::fabs(f.ddt) + 1e-3)) << delta << " " << tau;
  }
}

// Exactly at δ = 1, τ = 1 the formulas of the non-analytic terms meet 0·∞;
// the limits are finite except φ_ττ and φ_δττ, which diverge (to −∞: the
// isochoric heat capacity of IAPWS-95 is infinite at its critical point).
TEST(NonanalyticTerms, CriticalPointGivesTheLimits) {
  const HelmholtzParts at = helmholtz(1.0, 1.0);
  const ReducedHelmholtz& r = at.residual;
  const HelmholtzParts near = helmholtz(1.0 + 1e-12, 1.0 + 1e-12);
  const ReducedHelmholtz& n = near.residual;
  for (const auto& [name, value, neighbour] :
       {std::tuple{"phi", r.phi, n.phi}, std::tuple{"phi_d", r.d, n.d}, std::tuple{"phi_dd", r.dd, n.dd},
        std::tuple{"phi_ddd", r.ddd, n.ddd}, std::tuple{"phi_t", r.t, n.t}, std::tuple{"phi_dt", r.dt, n.dt},
        std::tuple{"phi_ddt", r.ddt, n.ddt}}) {
    EXPECT_TRUE(std::isfinite(value)) << name;
    EXPECT_NEAR(value, neighbour, 1e-6 * (std::fabs(value) + 1.0)) << name;
  }
  EXPECT_EQ(r.tt, -INFINITY);
  EXPECT_EQ(r.dtt, -INFINITY);
  // Approaching it, φ_ττ grows without bound but stays a number.
  EXPECT_LT(n.tt, helmholtz(1.0 + 1e-4, 1.0 + 1e-4).residual.tt);
  EXPECT_TRUE(std::isfinite(n.tt));
  // On the critical isochore and isotherm away from the point itself
  // every derivative is finite.
  for (const auto& [delta, tau] :
       {std::pair{1.0, 1.0 + 1e-12}, std::pair{1.0 + 1e-12, 1.0}, std::pair{1.0, 0.9}}) {
    const ReducedHelmholtz v = nonanalytic_terms(delta, tau);
    for (double x : {v.phi, v.d, v.dd, v.ddd, v.t, v.tt, v.dt, v.ddt, v.dtt}) EXPECT_TRUE(std::isfinite(x));
  }
}

}  // namespace
}  // namespace tavirkon
