// The scaled critical-region equation of H2O: stored bounds, snapping to Tc,
// the two-phase branch of the pressure, and the parametric inversions.
#include <gtest/gtest.h>

#include <cmath>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace critical;

double saturation_pressure(WaterWorkspace& ws, double T) {
  double rho = 0.0;
  return critical_pressure(ws, 1, T, rho);
}

TEST(CriticalPressure, SaturationPressuresAtTheRegionCornersAreTheStoredBounds) {
  WaterWorkspace ws;
  EXPECT_NEAR(saturation_pressure(ws, T_lo), P_a0, 4e-14);
  EXPECT_NEAR(saturation_pressure(ws, T_mid), P_b0, 4e-14);
  // The line P_a reaches 30.135 MPa at T_hi.
  EXPECT_NEAR(P_a0 + P_a_slope * (T_hi - T_lo), 30.135, 1e-12);
}

TEST(CriticalPressure, SupercriticalAtCriticalDensity) {
  WaterWorkspace ws;
  double T = 650.0, rho = rhoc;
  EXPECT_NEAR(critical_pressure(ws, 0, T, rho), 22.8, 0.05);
  EXPECT_EQ(ws.critical.work.region, 1);
  EXPECT_GT(ws.critical.work.dpdrho, 0.0);
}

TEST(CriticalPressure, TemperatureWithinTenthOfMicrokelvinIsTc) {
  WaterWorkspace ws;
  double rho = rhoc;
  double T = Tc + 0.9e-07;
  critical_pressure(ws, 0, T, rho);
  EXPECT_EQ(T, Tc);
  T = Tc - 0.9e-07;
  critical_pressure(ws, 0, T, rho);
  EXPECT_EQ(T, Tc);
  T = Tc + 2e-07;
  critical_pressure(ws, 0, T, rho);
  EXPECT_EQ(T, Tc + 2e-07);
}

// Inside the dome the one-phase branch lands on the coexistence curve: the
// saturation pressure, theta on the side of the density, region flag 2.
TEST(CriticalPressure, DensityInsideTheDomeGivesTheSaturationPressure) {
  WaterWorkspace ws;
  const double T0 = 645.0;
  const double P_sat = saturation_pressure(ws, T0);
  struct Case { double rho, theta; };
  for (const Case& k : {Case{260.0, -1.0}, Case{380.0, 1.0}}) {
    double T = T0, rho = k.rho;
    EXPECT_NEAR(critical_pressure(ws, 0, T, rho), P_sat, 1e-10) << k.rho;
    EXPECT_EQ(ws.critical.work.theta, k.theta);
    EXPECT_EQ(ws.critical.work.region, 2);
    EXPECT_EQ(ws.critical.work.dmu, 0.0);
    EXPECT_GT(ws.critical.work.dpsat_dt, 0.0);
  }
}

TEST(CriticalPressure, SaturationBranchWritesTheVapourDensity) {
  WaterWorkspace ws;
  double T = 646.0, rho = 0.0;
  critical_pressure(ws, 1, T, rho);
  EXPECT_GT(rho, 200.0);
  EXPECT_LT(rho, rhoc);
  EXPECT_EQ(ws.critical.work.theta, -1.0);
  EXPECT_EQ(ws.critical.work.region, 2);
}

// Model density at (r, theta) along the parametric representation.
double model_reduced_density(double r, double theta, double dt) {
  double s1, s2;
  critical_s_terms(r, theta, s1, s2);
  return 1.0 + d1 * dt + k0 * std::pow(r, beta) * theta + k1 * std::pow(r, beta_plus_Delta) * theta +
         c * (s1 + s2);
}

double model_reduced_temperature(double r, double theta) {
  const double dmu = a * std::pow(r, beta_delta) * theta * (1.0 - theta * theta);
  return r * (1.0 - b2 * theta * theta) - c * dmu;
}

// (r, theta) -> (T, rho) -> inversion -> (r, theta): the round trip closes to
// the tolerance of the secant iteration, on both sides of the critical point.
TEST(CriticalParametric, InversionReproducesTheParametricState) {
  struct Case { double r, theta; };
  const Case cases[] = {{0.01, 0.0001}, {0.01, 0.3}, {0.01, -0.5}, {0.003, 0.8}, {0.003, -0.85},
                        {0.02, 0.95}, {0.0005, -0.7}, {0.05, 0.2}};
  WaterWorkspace ws;
  for (const Case& k : cases) {
    const double dt = model_reduced_temperature(k.r, k.theta);
    const double T = Tc / (1.0 - dt);
    const double rho_red = model_reduced_density(k.r, k.theta, dt);
    CriticalWorking w;
    double rho_d = 0.0;
    EXPECT_EQ(critical_parametric(w, rho_red, (T - Tc) / Tc, rho_d), 0);
    EXPECT_NEAR(rho_d, 1.0 + d1 * dt, 1e-12);
    EXPECT_NEAR(model_reduced_density(w.r, w.theta, dt), rho_red, 2e-06) << k.r << " " << k.theta;
    EXPECT_NEAR(w.theta, k.theta, 2e-03) << k.r << " " << k.theta;
    EXPECT_NEAR(w.r / k.r, 1.0, 2e-03) << k.r << " " << k.theta;
    EXPECT_NEAR(w.dmu, a * std::pow(w.r, beta_delta) * w.theta * (1.0 - w.theta * w.theta), 1e-14);
  }
}

// A density exactly on the diameter of the starting guess ends the inversion
// at once with theta = 0 and r = 1 - Tc/T.
TEST(CriticalParametric, ZeroDensityOffsetEndsWithThetaZero) {
  WaterWorkspace ws;
  const double t = 0.01;
  const double dt = 1.0 - 1.0 / (t + 1.0);
  double s1, s2;
  critical_s_terms(dt, 0.0, s1, s2);
  const double rho_red = 1.0 + d1 * dt + c * (s1 + s2);
  CriticalWorking w;
  double rho_d = 0.0;
  EXPECT_EQ(critical_parametric(w, rho_red, t, rho_d), 0);
  EXPECT_EQ(w.theta, 0.0);
  EXPECT_EQ(w.r, dt);
  EXPECT_EQ(w.dmu, 0.0);
}

TEST(CriticalParametric, BelowTcInsideCoexistenceTakesTheShortcut) {
  WaterWorkspace ws;
  CriticalWorking w;
  double rho_d = 0.0;
  const double t = (645.0 - Tc) / Tc;
  EXPECT_EQ(critical_parametric(w, 1.05, t, rho_d), 1);
  EXPECT_EQ(w.theta, 1.0);
  EXPECT_EQ(critical_parametric(w, 0.9, t, rho_d), 1);
  EXPECT_EQ(w.theta, -1.0);
  EXPECT_EQ(w.dmu, 0.0);
  EXPECT_NEAR(w.r, (1.0 - 1.0 / (t + 1.0)) / (1.0 - b2), 1e-15);
}

TEST(CriticalLinearInverse, SolvesTheLinearModelAndItsDegenerateCases) {
  WaterWorkspace ws;
  const double b = std::sqrt(b2);
  // General case, x of either sign.
  struct Case { double r, theta; };
  for (const Case& k : {Case{0.01, 0.3}, Case{0.01, -0.6}, Case{0.004, 0.9}, Case{0.02, 0.97}, Case{0.02, -0.99}}) {
    const double x = k.r * (1.0 - b2 * k.theta * k.theta);
    const double y = k0 * std::pow(k.r, beta) * k.theta;
    double r = 0.0, theta = 0.0;
    critical_linear_inverse(y, x, r, theta);
    EXPECT_NEAR(theta, k.theta, 1e-10) << k.r << " " << k.theta;
    EXPECT_NEAR(r, k.r, 1e-12) << k.r << " " << k.theta;
  }
  double r = 0.5, theta = 0.5;
  critical_linear_inverse(0.0, 0.01, r, theta);  // on the critical isochore above Tc
  EXPECT_EQ(theta, 1e-12);
  EXPECT_EQ(r, 0.01);
  critical_linear_inverse(-1e-13, -0.01, r, theta);  // below Tc: coexistence
  EXPECT_EQ(theta, -1.0);
  EXPECT_NEAR(r, 0.01 / (b2 - 1.0), 1e-15);
  r = 0.7, theta = 1.2;
  critical_linear_inverse(0.0, 0.0, r, theta);  // the critical point: keep, clamp theta
  EXPECT_EQ(r, 0.7);
  EXPECT_EQ(theta, 1.0);
  critical_linear_inverse(0.1, 0.0, r, theta);  // the critical isotherm
  EXPECT_NEAR(theta, 1.0 / b, 1e-15);
  EXPECT_NEAR(k0 * std::pow(r, beta) * theta, 0.1, 1e-14);
  // Far beyond the coexistence curve below Tc: theta = sign(y).
  critical_linear_inverse(1e-4, -0.01, r, theta);
  EXPECT_EQ(theta, 1.0);
  EXPECT_NEAR(r, 0.01 / (b2 - 1.0), 1e-15);
}

}  // namespace
}  // namespace tavirkon
