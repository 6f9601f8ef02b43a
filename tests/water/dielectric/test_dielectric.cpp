// Johnson–Norton dielectric constant and the Born functions.
#include <gtest/gtest.h>

#include <cmath>

#include "water/dielectric/johnson_norton.h"

namespace tavirkon {
namespace {

using namespace dielectric;

struct Born {
  double eps = -1, Z = -1, Q = -1, Y = -1, X = -1;
};

Born dielectric(double T, double P, double rho, double beta, double alpha, double alpha_T, int option = 4) {
  Born b;
  water_dielectric(T, P, rho, beta, alpha, alpha_T, b.eps, b.Z, b.Q, b.Y, b.X, option);
  return b;
}

TEST(Dielectric, ValidityWindowAndSelector) {
  const double T1000 = 1000.0 + 273.15;
  struct Case {
    double T, P;
    int option;
    bool evaluated;
  };
  const Case cases[] = {
      {T1000, 5000.0, 4, true},           // both edges inside
      {T1000 + 0.01, 1000.0, 4, false},
      {800.0, 5000.01, 4, false},
      {298.15, 1.0, 1, false},            // only option 4 selects an equation
      {298.15, 1.0, 5, false},
      {298.15, 1.0, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " bar option " << c.option);
    const Born b = dielectric(c.T, c.P, 0.8, 4e-5, 5e-4, 5e-6, c.option);
    if (c.evaluated) {
      EXPECT_GT(b.eps, 1.0);
      EXPECT_LT(b.Z, 0.0);
    } else {
      EXPECT_EQ(b.eps, 0.0);
      EXPECT_EQ(b.Z, 0.0);
      EXPECT_EQ(b.Q, 0.0);
      EXPECT_EQ(b.Y, 0.0);
      EXPECT_EQ(b.X, 0.0);
    }
  }
}

TEST(Dielectric, ReferenceTemperatureReducesTheCoefficients) {
  const double rho = 0.997;
  const double a2 = 14.703335762023926;
  const double a3 = 212.8462677001953 - 115.44451904296875 + 19.552108764648438;
  const double a4 = -83.30348205566406 + 32.13240051269531 - 6.694098472595215;
  const double a5 = -37.86201858520508 + 68.87359619140625 - 27.294015884399414;
  const double expected = 1 + a2 * rho + a3 * rho * rho + a4 * rho * rho * rho + a5 * rho * rho * rho * rho;
  const Born b = dielectric(298.15, 1.0, rho, 4.5e-5, 2.6e-4, 9.6e-6);
  EXPECT_NEAR(b.eps, expected, 1e-12 * expected);
  EXPECT_NEAR(b.eps, 78.2, 0.05);
  EXPECT_DOUBLE_EQ(b.Z, -1.0 / b.eps);
}

TEST(Dielectric, DiluteVapourLimit) {
  const Born b = dielectric(600.0, 1.0, 1e-12, 1.0, 1.0 / 600.0, -1.0 / (600.0 * 600.0));
  EXPECT_NEAR(b.eps, 1.0, 1e-9);
  EXPECT_NEAR(b.Z, -1.0, 1e-9);
  EXPECT_NEAR(b.Q, 0.0, 1e-9);
  EXPECT_NEAR(b.Y, 0.0, 1e-9);
}

// With ρ(T, P) = ρ0·(1 + β(P − P0) − α(T − T0) − α_T(T − T0)²/2) the inputs
// α, β, α_T are exact at (T0, P0): ε along that model gives Y, Q and X by
// differences.
TEST(Dielectric, BornFunctionsAreTheDerivativesOfEpsilon) {
  const double T0 = 400.0, P0 = 500.0, rho0 = 0.95, beta = 5e-5, alpha = 8e-4, alpha_T = 4e-6;
  auto rho_at = [&](double T, double P) {
    const double dT = T - T0;
    // exact α = −(1/ρ)(∂ρ/∂T) at T0 needs the linear coefficient only
    return rho0 * (1.0 + beta * (P - P0) - alpha * dT - 0.5 * (alpha_T - alpha * alpha) * dT * dT);
  };
  auto eps_at = [&](double T, double P) { return dielectric(T, P, rho_at(T, P), beta, alpha, alpha_T).eps; };
  const Born b = dielectric(T0, P0, rho0, beta, alpha, alpha_T);
  const double hT = 1e-2, hP = 1e-1;
  const double eps_T = (eps_at(T0 + hT, P0) - eps_at(T0 - hT, P0)) / (2 * hT);
  const double eps_TT = (eps_at(T0 + hT, P0) - 2 * b.eps + eps_at(T0 - hT, P0)) / (hT * hT);
  const double eps_P = (eps_at(T0, P0 + hP) - eps_at(T0, P0 - hP)) / (2 * hP);
  EXPECT_NEAR(b.Y, eps_T / (b.eps * b.eps), 1e-6 * std::fabs(b.Y));
  EXPECT_NEAR(b.Q, eps_P / (b.eps * b.eps), 1e-6 * std::fabs(b.Q));
  EXPECT_NEAR(b.X, eps_TT / (b.eps * b.eps) - 2 * b.eps * b.Y * b.Y, 1e-4 * std::fabs(b.X));
}

TEST(Dielectric, NothingCarriesOverBetweenCalls) {
  const Born first = dielectric(500.0, 300.0, 0.8, 6e-5, 1e-3, 5e-6);
  dielectric(700.0, 3000.0, 0.5, 1e-4, 2e-3, 1e-5);
  const Born again = dielectric(500.0, 300.0, 0.8, 6e-5, 1e-3, 5e-6);
  EXPECT_EQ(first.eps, again.eps);
  EXPECT_EQ(first.X, again.X);
}

}  // namespace
}  // namespace tavirkon
