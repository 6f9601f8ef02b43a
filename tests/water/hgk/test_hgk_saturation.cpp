// Density solving and the liquid–vapour saturation curve of the
// Haar–Gallagher–Kell equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "water/hgk/hgk_density.h"
#include "water/hgk/hgk_driver.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_saturation.h"
#include "water/shared/saturation_estimates.h"

namespace tavirkon {
namespace {

using namespace hgk;

constexpr double R = hgk_gas_constant;

struct SaturationCase {
  double t_celsius;
  double p_bar;      // to the digits shown
  double half_unit;  // half a unit in the last digit shown
};

// The saturation pressures of the default saturation grid.
TEST(SaturationAtT, DefaultGridPressures) {
  const SaturationCase cases[] = {{100.0, 1.01322, 0.000005},
                                  {150.0, 4.75717, 0.000005},
                                  {200.0, 15.5365, 0.00005},
                                  {250.0, 39.73649, 0.000005},
                                  {300.0, 85.83784, 0.000005}};
  for (const SaturationCase& c : cases) {
    SCOPED_TRACE(c.t_celsius);
    WaterWorkspace ws;
    const double T = c.t_celsius + 273.15;
    ws.rt = R * T;
    double P = 0.0, rho_l = 0.0, rho_v = 0.0;
    saturation_at_t(ws, 1, T, P, rho_l, rho_v, 4);
    EXPECT_NEAR(P * 10.0, c.p_bar, c.half_unit);
    EXPECT_GT(rho_l, rho_v);
  }
}

TEST(SaturationAtT, TriplePoint) {
  WaterWorkspace ws;
  const double T = 273.16;
  ws.rt = R * T;
  double P = 0.0, rho_l = 0.0, rho_v = 0.0;
  saturation_at_t(ws, 0, T, P, rho_l, rho_v, 4);
  EXPECT_NEAR(P * 10.0, 0.006117316771935632, 1e-10 * 0.006117316771935632);
  EXPECT_NEAR(rho_l, 0.9997782110309366, 1e-10);
}

TEST(SaturationAtT, DensitiesBelongToThePressureBeforeTheLastCorrection) {
  for (double t : {100.0, 300.0}) {
    SCOPED_TRACE(t);
    WaterWorkspace ws;
    const double T = t + 273.15;
    ws.rt = R * T;
    double P = 0.0, rho_l = 0.0, rho_v = 0.0;
    saturation_at_t(ws, 0, T, P, rho_l, rho_v, 4);
    // The vapour is solved to 1e-8 in pressure: its own pressure is the one
    // before the last correction, which moved P by more than that.
    hgk_temperature_functions(ws, T);
    hgk_residual(ws, T, rho_v);
    hgk_base(ws, rho_v, T);
    const double p_vapour = hgk_pressure(ws, rho_v, R * T);
    EXPECT_GT(std::fabs(p_vapour - P) / P, 1e-6);
    EXPECT_LT(std::fabs(p_vapour - P) / P, 1e-3);
  }
}

TEST(SaturationAtP, InvertsTheSaturationPressure) {
  for (double t : {25.0, 100.0, 250.0, 350.0}) {
    SCOPED_TRACE(t);
    WaterWorkspace ws;
    const double T = t + 273.15;
    ws.rt = R * T;
    double P = 0.0, rho_l = 0.0, rho_v = 0.0;
    saturation_at_t(ws, 0, T, P, rho_l, rho_v, 4);
    double T_back = 0.0, rho_l2 = 0.0, rho_v2 = 0.0;
    saturation_at_p(ws, 0, T_back, P, rho_l2, rho_v2, 4);
    EXPECT_NEAR(T_back, T, 0.01);
    EXPECT_NEAR(rho_l2, rho_l, 1e-4 * rho_l);
    // hgk_state and R·T belong to the temperature before the last correction.
    EXPECT_NE(ws.rt, R * T_back);
  }
}

TEST(SaturationAtP, AboveTheCriticalPressureComputesNothing) {
  WaterWorkspace ws;
  double T = 123.0, rho_l = -1.0, rho_v = -1.0;
  saturation_at_p(ws, 0, T, 22.06, rho_l, rho_v, 4);
  EXPECT_EQ(T, 0.0);
  EXPECT_EQ(rho_l, -1.0);
  EXPECT_EQ(rho_v, -1.0);
}

TEST(SaturationLoops, EndOnAnInputThatNeverConverges) {
  // ΔG of a NaN temperature never meets the tolerance: the loops must still end.
  WaterWorkspace ws;
  const double nan = std::nan("");
  ws.rt = R * nan;
  double P = 0.0, rho_l = 0.0, rho_v = 0.0;
  saturation_at_t(ws, 0, nan, P, rho_l, rho_v, 4);
  EXPECT_TRUE(std::isnan(P));
  double T = 0.0;
  saturation_at_p(ws, 0, T, nan, rho_l, rho_v, 4);
  EXPECT_TRUE(std::isnan(T));
}

// A (T, P) request skips the saturation solve when P is below half the
// pressure estimate, a (T, ρ) request when ρ clears the density estimates by
// 2 %: that rests on the solved curve lying close to the estimates over the
// whole range where the shortcuts apply.
TEST(SaturationEstimates, BoundTheSolvedCurveWhereRequestsSkipTheSolve) {
  double lowest_p = 2.0, highest_liquid = 0.0, lowest_vapour = 2.0;
  for (int i = 0; i <= 2000; ++i) {
    const double T = 253.15 + (640.0 - 253.15) * i / 2000.0;
    WaterWorkspace ws;
    ws.rt = R * T;
    double P = 0.0, rho_l = 0.0, rho_v = 0.0;
    saturation_at_t_outputs(ws, 0, T, P, rho_l, rho_v, 4);
    lowest_p = std::min(lowest_p, P / psat_estimate(T));
    if (T < 273.16) continue;
    highest_liquid = std::max(highest_liquid, rho_l / saturated_liquid_density_estimate(T));
    lowest_vapour = std::min(lowest_vapour, rho_v / saturated_vapour_density_estimate(T));
  }
  EXPECT_GT(lowest_p, 0.99);         // far from the factor 0.5 of the shortcut
  EXPECT_LT(highest_liquid, 1.01);   // the shortcuts ask for 1.02
  EXPECT_GT(lowest_vapour, 0.99);    // and 0.98
  EXPECT_TRUE(far_below_saturation(573.15, 0.1));
  EXPECT_FALSE(far_below_saturation(573.15, 5.0));
  EXPECT_FALSE(far_below_saturation(645.0, 0.1));  // near the critical point: solve
  EXPECT_TRUE(far_outside_dome(573.15, 0.75));    // compressed liquid (0.712 saturated)
  EXPECT_TRUE(far_outside_dome(573.15, 0.04));    // vapour (0.0461 saturated)
  EXPECT_FALSE(far_outside_dome(573.15, 0.72));   // too near the curve to say
  EXPECT_FALSE(far_outside_dome(573.15, 0.3));    // inside
  EXPECT_FALSE(far_outside_dome(641.0, 0.8));     // near the critical point: solve
}

TEST(SaturationEstimates, TsatLimits) {
  EXPECT_EQ(tsat_estimate(22.06), 0.0);
  EXPECT_EQ(tsat_estimate(1e-4), 273.15);
  EXPECT_NEAR(tsat_estimate(0.101325), 373.12, 0.05);
  // T·dPsat/dT agrees with the slope of the estimate above 314 K.
  const double T = 450.0, h = 1e-3;
  const double slope = (psat_estimate(T + h) - psat_estimate(T - h)) / (2 * h);
  EXPECT_NEAR(tdpsat_estimate(T), T * slope, 1e-6 * T * slope);
}

struct DensityCase {
  double T, P;
  double rho, tolerance;
};

TEST(HgkOnePhase, TemperatureAndPressureGiven) {
  const DensityCase cases[] = {
      {298.15, 0.1, 0.997, 0.0005},        // liquid side, from the saturated liquid density
      {298.15, 0.001, 7.27e-6, 0.005e-6},  // vapour side, from 0.001/(0.4·298.15)
      {873.15, 200.0, 0.7, 0.2},           // above t_z: no saturation curve
  };
  for (const DensityCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " MPa");
    WaterWorkspace ws;
    ws.rt = R * c.T;
    hgk_temperature_functions(ws, c.T);
    double P = c.P, rho = 0.0;
    hgk_one_phase(ws, 2, 0, c.T, P, rho, 4);
    EXPECT_NEAR(rho, c.rho, c.tolerance);
    EXPECT_NEAR(hgk_pressure(ws, rho, ws.rt), c.P, 1e-6 * c.P);
  }
}

TEST(HgkOnePhase, TemperatureAndDensityGiven) {
  WaterWorkspace ws;
  const double T = 573.15, rho = 0.75;
  ws.rt = R * T;
  hgk_temperature_functions(ws, T);
  double P = 0.0, r = rho;
  hgk_one_phase(ws, 1, 0, T, P, r, 4);
  EXPECT_EQ(r, rho);
  double rho_back = 0.0, dpdrho = 0.0;
  hgk_density(ws, rho_back, P, 0.8, T, dpdrho);
  EXPECT_NEAR(rho_back, rho, 1e-6 * rho);  // liquid-like start: pressure to 1e-6
}

TEST(HgkDensity, StopsAfterItsStepLimitWithTheLastStepTaken) {
  // A pressure no density up to the clamp of 1.9 g cm⁻³ reaches: every
  // iterate is clamped, the step limit ends the solve, the returned density
  // includes the last step and the records hold the evaluation before it.
  WaterWorkspace ws;
  const double T = 300.0;
  ws.rt = R * T;
  hgk_temperature_functions(ws, T);
  double rho = 0.0, dpdrho = 0.0;
  hgk_density(ws, rho, 1e6, 1.0, T, dpdrho);
  EXPECT_DOUBLE_EQ(rho, 1.9 + 0.1);
  EXPECT_DOUBLE_EQ(ws.hgk_base_part.y, 1.9 * ws.hgk_temperature.b * 0.25);
}

TEST(SaturationSwitch, SnapsOnlyOnTheCurveAndInsideItsRange) {
  WaterWorkspace ws;
  const double T100 = 373.15;
  ws.rt = R * T100;
  double p_s = 0.0, rho_l = 0.0, rho_v = 0.0;
  saturation_at_t(ws, 0, T100, p_s, rho_l, rho_v, 4);

  struct Case {
    double T, P;
    bool snapped;
  };
  const Case cases[] = {
      {T100, p_s + 0.9e-6, true},   // within 1e-6 MPa of the saturation pressure
      {T100, p_s - 0.9e-6, true},
      {T100, p_s + 2e-6, false},
      {T100, 22.1, false},          // above the critical pressure: never
      {273.0, 0.0006, false},       // below the triple point
      {647.1, 22.0, false},         // above the critical temperature
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " MPa");
    int isat = 0;
    double T = c.T, P = c.P;
    double rho[2] = {0.5, 0.0};
    ws.rt = R * T;
    saturation_switch(ws, isat, 2, 0, T, P, rho, 4);
    EXPECT_EQ(isat, c.snapped ? 1 : 0);
    if (c.snapped) {
      EXPECT_EQ(P, p_s);
      EXPECT_EQ(rho[0], rho_l);
      EXPECT_EQ(rho[1], rho_v);
    } else {
      EXPECT_EQ(P, c.P);
      EXPECT_EQ(rho[0], 0.5);
    }
  }
  // A (T, ρ) point snaps when ρ is within 1e-9 g cm⁻³ of a saturated density.
  for (double rho_given : {rho_l + 0.5e-9, rho_v - 0.5e-9}) {
    int isat = 0;
    double T = T100, P = 0.0;
    double rho[2] = {rho_given, 0.0};
    ws.rt = R * T;
    saturation_switch(ws, isat, 1, 0, T, P, rho, 4);
    EXPECT_EQ(isat, 1);
    EXPECT_EQ(rho[0], rho_l);
  }
}

TEST(HgkDriver, SaturatedPairInTheOneOrderOfLiquidAndVapour) {
  WaterWorkspace ws;
  ws.unit_factors = UnitFactors{};
  int isat = 1;
  double T = 473.15, P = 0.0;
  double rho[2] = {0.0, 0.0};
  hgk_driver(ws, isat, 1, 0, T, P, rho, 4);
  EXPECT_GT(rho[coexisting::liquid], rho[coexisting::vapour]);
  const PhaseGroup& vapour = ws.properties.group[coexisting::vapour];
  const PhaseGroup& liquid = ws.properties.group[coexisting::liquid];
  EXPECT_GT(vapour[slot::entropy], liquid[slot::entropy]);
  EXPECT_GT(vapour[slot::compressibility], liquid[slot::compressibility]);
  // Equal Gibbs energies of the coexisting phases (tolerance of the solver).
  EXPECT_NEAR(vapour[slot::gibbs_energy], liquid[slot::gibbs_energy],
              2e-4 * R * T * ws.unit_factors.f_E);
}

}  // namespace
}  // namespace tavirkon
