// The g-function of the Born coefficients and the effective Born coefficient.
#include <gtest/gtest.h>

#include <cmath>

#include "species/g_function.h"
#include "support/species_fixtures.h"

namespace tavirkon {
namespace {

constexpr int shock = shock_g_function_option;

void expect_zero(const GFunction& g) {
  EXPECT_EQ(g.g, 0.0);
  EXPECT_EQ(g.dgdP, 0.0);
  EXPECT_EQ(g.dgdT, 0.0);
  EXPECT_EQ(g.d2gdT2, 0.0);
}

TEST(GFunction, ZeroOutsideItsRange) {
  struct Case {
    const char* what;
    double t, P, rho;
    int option;
  };
  for (const Case& c : {Case{"dense H2O", 25, 1, 1.0, shock}, Case{"denser H2O", 25, 5000, 1.08, shock},
                        Case{"above 1000.0001 degC", 1000.0002, 3000, 0.5, shock},
                        Case{"above 5000.0001 bar", 600, 5000.0002, 0.8, shock},
                        Case{"other equation option", 300, 500, 0.7, 1},
                        Case{"no option", 300, 500, 0.7, 0}}) {
    SCOPED_TRACE(c.what);
    expect_zero(g_function(c.t, c.P, c.rho, 1e-4, 2e-3, 1e-5, c.option));
  }
  // The bounds themselves still belong to the equation.
  EXPECT_NE(g_function(1000.0000999999975, 3000, 0.5, 1e-4, 2e-3, 1e-5, shock).g, 0.0);
  EXPECT_NE(g_function(600, 5000.0000999999975, 0.8, 1e-4, 2e-3, 1e-5, shock).g, 0.0);
}

// Above 1000 bar g is a(t)·(1 − ρ)^b(t) alone, with a and b quadratics in t
// whose t² is formed before it is scaled: at these temperatures scaling t
// first changes the last bit of a or b.
TEST(GFunction, CoefficientQuadraticsSquareTFirst) {
  const double rho = 0.6;
  for (double t : {350.0, 450.0, 500.0, 625.0, 900.0}) {
    SCOPED_TRACE(t);
    const double a = -2.037662 + 5.747e-03 * t + -6.557892e-06 * (t * t);
    const double b = 6.107361 + -1.074377e-02 * t + 1.268348e-05 * (t * t);
    EXPECT_EQ(g_function(t, 2000.0, rho, 1e-4, 2e-3, 1e-5, shock).g, a * std::pow(1.0 - rho, b));
  }
}

// The low-pressure correction -f_t(t) f_p(P) of the published equation.
double pressure_correction(double t, double P) {
  const double x = (t - 155.0) / 300.0;
  const double ft = 36.66666 * std::pow(x, 16.0) + std::pow(x, 4.800000190734863);
  const double fp = -1.504956e-10 * std::pow(1000.0 - P, 3.0) + 5.017997e-14 * std::pow(1000.0 - P, 4.0);
  return -ft * fp;
}

TEST(GFunction, PressureCorrectionWindow) {
  const double rho = 0.75, beta = 2e-4, alpha = 3e-3, daldT = 2e-5;
  auto g_at = [&](double t, double P) { return g_function(t, P, rho, beta, alpha, daldT, shock); };
  const double tiny = 1e-9;
  // At 155 degC the correction starts from zero with zero slopes, and at
  // 1000 bar it vanishes: g is continuous at both edges.
  EXPECT_NEAR(g_at(155.0, 500).g, g_at(155.0 - tiny, 500).g, 1e-12);
  EXPECT_NEAR(g_at(155.0, 500).dgdT, g_at(155.0 - tiny, 500).dgdT, 1e-12);
  EXPECT_NEAR(g_at(300.0, 1000.0).g, g_at(300.0, 1000.0 + tiny).g, 1e-12);
  EXPECT_NEAR(g_at(300.0, 1000.0).dgdP, g_at(300.0, 1000.0 + tiny).dgdP, 1e-12);
  // At 355 degC the correction stops at its full size: g jumps below 1000 bar.
  for (double P : {100.0, 500.0, 900.0}) {
    SCOPED_TRACE(P);
    const double jump = g_at(355.0, P).g - g_at(355.0 + tiny, P).g;
    EXPECT_NEAR(jump, pressure_correction(355.0, P), 1e-9);
    EXPECT_GT(std::fabs(jump), 1e-5);
  }
}

// Derivatives of g at constant P and T, with the real H2O properties, against
// central differences of g itself.
TEST(GFunction, DerivativesAgreeWithDifferences) {
  struct Case {
    double t, P;
  };
  for (const Case& c : {Case{300, 500}, Case{250, 100}, Case{200, 2000}, Case{400, 2000}, Case{600, 4000}}) {
    SCOPED_TRACE(::testing::Message() << c.t << " degC, " << c.P << " bar");
    auto g_at = [](double t, double P) {
      const test::H2OAtPoint w = test::h2o_at(t, P);
      EXPECT_TRUE(w.ok);
      return g_function(t, P, w.rho, w.props.beta, w.props.alpha, w.props.daldT, shock);
    };
    const GFunction g = g_at(c.t, c.P);
    ASSERT_NE(g.g, 0.0);
    const double hT = 1e-3, hP = 1e-3 * c.P;
    const GFunction tp = g_at(c.t + hT, c.P), tm = g_at(c.t - hT, c.P);
    const GFunction pp = g_at(c.t, c.P + hP), pm = g_at(c.t, c.P - hP);
    EXPECT_NEAR(g.dgdT, (tp.g - tm.g) / (2 * hT), 1e-5 * std::fabs(g.dgdT) + 1e-10);
    EXPECT_NEAR(g.dgdP, (pp.g - pm.g) / (2 * hP), 1e-4 * std::fabs(g.dgdP) + 1e-12);
    EXPECT_NEAR(g.d2gdT2, (tp.dgdT - tm.dgdT) / (2 * hT), 1e-4 * std::fabs(g.d2gdT2) + 1e-10);
  }
}

TEST(BornCoefficient, NeutralSpeciesAndZeroG) {
  const GFunction g{-0.05, 1e-5, -2e-4, 3e-6};
  const BornCoefficient neutral = effective_born_coefficient(g, -0.2e5, 0.0);
  EXPECT_EQ(neutral.w, -0.2e5);
  EXPECT_EQ(neutral.dwdP, 0.0);
  EXPECT_EQ(neutral.dwdT, 0.0);
  EXPECT_EQ(neutral.d2wdT2, 0.0);
  for (double z : {1.0, -1.0, 2.0, -2.0, 3.0}) {
    SCOPED_TRACE(z);
    const double wr = 1.5e5;
    const BornCoefficient w = effective_born_coefficient(GFunction{}, wr, z);
    EXPECT_DOUBLE_EQ(w.w, wr);
    EXPECT_EQ(w.dwdT, 0.0);
  }
}

TEST(BornCoefficient, DerivativesFollowTheChainRuleInG) {
  // With dg/dT = 1 and d2g/dT2 = 0, domega/dT is domega/dg and d2omega/dT2
  // is d2omega/dg2.
  for (double z : {1.0, -1.0, 2.0, -2.0}) {
    SCOPED_TRACE(z);
    const double wr = 1.2e5, g0 = -0.03, h = 1e-5;
    auto w_at = [&](double g) { return effective_born_coefficient(GFunction{g, 1.0, 1.0, 0.0}, wr, z); };
    const BornCoefficient w = w_at(g0), up = w_at(g0 + h), down = w_at(g0 - h);
    EXPECT_NEAR(w.dwdT, (up.w - down.w) / (2 * h), 1e-6 * std::fabs(w.dwdT));
    EXPECT_DOUBLE_EQ(w.dwdP, w.dwdT);
    EXPECT_NEAR(w.d2wdT2, (up.dwdT - down.dwdT) / (2 * h), 1e-5 * std::fabs(w.d2wdT2));
  }
}

}  // namespace
}  // namespace tavirkon
