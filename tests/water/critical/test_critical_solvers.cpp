// Solutions of the scaled critical-region equation of H2O: density at (T, P),
// saturation temperature, coexisting densities and the completion of a
// request with its snapping onto the saturation curve.
#include <gtest/gtest.h>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/critical/critical_solvers.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace critical;

double saturation_pressure(WaterWorkspace& ws, double T) {
  double rho = 0.0;
  return critical_pressure(ws, 1, T, rho);
}

TEST(CriticalTsat, InvertsTheSaturationPressure) {
  WaterWorkspace ws;
  for (int isat : {0, 1}) {
    EXPECT_NEAR(critical_tsat(ws, isat, P_a0), T_lo, 1e-7) << isat;
    EXPECT_NEAR(critical_tsat(ws, isat, P_b0), T_mid, 1e-7) << isat;
  }
  const double P = saturation_pressure(ws, 646.9);
  EXPECT_NEAR(critical_tsat(ws, 1, P), 646.9, 1e-7);
  // Above the critical pressure the temperature stays clamped at Tc.
  EXPECT_EQ(critical_tsat(ws, 1, Pc + 0.01), Tc);
}

// (T, rho) -> P -> density at (T, P) comes back to rho, on the vapour side, the
// liquid side and above Tc.
TEST(CriticalDensity, OnePhaseDensityInvertsThePressure) {
  struct Case { double T, rho; };
  const Case cases[] = {{644.0, 205.0}, {646.0, 235.0}, {646.0, 410.0}, {646.9, 375.0},
                        {650.0, rhoc},  {660.0, 300.0}, {690.0, 210.0}, {694.0, 415.0}};
  WaterWorkspace ws;
  for (const Case& k : cases) {
    double T = k.T, rho = k.rho;
    const double P = critical_pressure(ws, 0, T, rho);
    ASSERT_EQ(ws.critical.work.region, 1) << k.T << " " << k.rho;
    critical_density(ws, 0, T, P);
    EXPECT_NEAR(ws.critical.density.rho / k.rho, 1.0, 2e-6) << k.T << " " << k.rho;
    EXPECT_EQ(ws.critical.work.region, 1);
  }
}

TEST(CriticalDensity, SolutionIsClampedToTheRegion) {
  WaterWorkspace ws;
  double T = 690.0;
  critical_density(ws, 0, T, 40.0);  // a liquid-like pressure beyond the region's densities
  EXPECT_EQ(ws.critical.density.rho, rho_hi);
}

TEST(CriticalDensity, SaturatedDensitiesBracketTheCriticalDensity) {
  WaterWorkspace ws;
  double T = 646.0, rho_vap = 0.0;
  const double P = critical_pressure(ws, 1, T, rho_vap);
  critical_density(ws, 1, T, P);
  EXPECT_DOUBLE_EQ(ws.critical.density.rho_vap, rho_vap);
  EXPECT_GT(ws.critical.density.rho_liq, rhoc);
  EXPECT_LT(ws.critical.density.rho_vap, rhoc);
  // The rectilinear diameter: the mean lies just above rhoc below Tc.
  const double mean = 0.5 * (ws.critical.density.rho_liq + ws.critical.density.rho_vap);
  EXPECT_GT(mean, rhoc);
  EXPECT_LT(mean, rhoc * 1.01);
}

TEST(CriticalCompleteState, SaturationTemperatureIsRecomputedFromItsPressure) {
  WaterWorkspace ws;
  int isat = 1;
  double T = 646.0, P = 0.0, rho = 0.0;
  critical_complete_state(ws, 1, isat, T, P, rho);
  EXPECT_EQ(isat, 1);
  EXPECT_NEAR(P, saturation_pressure(ws, 646.0), 1e-12);
  EXPECT_NEAR(T, 646.0, 1e-6);

  T = 0.0;  // P given: T from the pressure alone
  P = P_b0;
  critical_complete_state(ws, 2, isat, T, P, rho);
  EXPECT_NEAR(T, T_mid, 1e-7);
}

// A one-phase point within 0.01 K of the saturation temperature at its
// pressure becomes a saturation point; farther away, or above Pc, it does not,
// and the working state of the point itself is kept.
TEST(CriticalCompleteState, SnapsOntoTheSaturationCurveWithinOneHundredthKelvin) {
  struct Case { double dT; double P; int isat; };
  WaterWorkspace ws;
  const double T_sat = 646.0;
  const double P_sat = saturation_pressure(ws, T_sat);
  const Case cases[] = {{0.009, P_sat, 1}, {-0.009, P_sat, 1}, {0.011, P_sat, 0}, {-0.02, P_sat, 0}};
  for (const Case& k : cases) {
    int isat = 0;
    double T = T_sat + k.dT, P = k.P, rho = 0.0;
    critical_complete_state(ws, 2, isat, T, P, rho);
    EXPECT_EQ(isat, k.isat) << k.dT;
    EXPECT_NEAR(T, k.isat == 1 ? T_sat : T_sat + k.dT, 1e-6) << k.dT;
  }

  // Not snapped: the state left is the point's own, not the trial solve's.
  ws = WaterWorkspace{};
  int isat = 0;
  double T = 650.0, P = 0.0, rho = 300.0;
  critical_complete_state(ws, 1, isat, T, P, rho);
  WaterWorkspace reference;
  double T_ref = 650.0, rho_ref = 300.0;
  critical_pressure(reference, 0, T_ref, rho_ref);
  EXPECT_EQ(isat, 0);
  EXPECT_EQ(ws.critical.work.r, reference.critical.work.r);
  EXPECT_EQ(ws.critical.work.theta, reference.critical.work.theta);
  EXPECT_EQ(ws.critical.work.dpdrho, reference.critical.work.dpdrho);
}

TEST(CriticalCompleteState, NoSnappingAbovePc) {
  WaterWorkspace ws;
  int isat = 0;
  double T = Tc, P = Pc + 2e-12, rho = 0.0;
  critical_complete_state(ws, 2, isat, T, P, rho);
  EXPECT_EQ(isat, 0);
  EXPECT_EQ(T, Tc);
  P = Pc;  // at Pc itself the saturation temperature is Tc: snapped
  critical_complete_state(ws, 2, isat, T, P, rho);
  EXPECT_EQ(isat, 1);
}

}  // namespace
}  // namespace tavirkon
