// H2O property requests in and around the critical region: the dispatch to the
// scaled equation, both phases on the saturation curve up to Tc, and the
// continuity of the results across the region's boundary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "water/shared/property_vector.h"
#include "water/water_properties.h"
#include "water/water_request.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace tavirkon::testing;

constexpr double Tc_celsius = 647.067 - 273.15;

WaterRequest with_eos(WaterRequest r, int use_critical_region_eos) {
  r.specs[request_code::use_critical_region_eos] = use_critical_region_eos;
  return r;
}

TEST(CriticalWaterProperties, RegionPointsTakeTheScaledEquationWhenAsked) {
  WaterWorkspace ws;
  const double t = 650.0 - 273.15, rho = 0.300;
  const WaterRequest scaled = solved(ws, with_eos(td_request(t, rho), 1));
  const WaterRequest hgk = solved(ws, with_eos(td_request(t, rho), 0));
  for (const WaterRequest& r : {scaled, hgk}) {
    EXPECT_FALSE(r.out_of_range);
    EXPECT_EQ(r.specs[request_code::in_critical_region], 1);
    EXPECT_EQ(r.isat(), 0);
    EXPECT_NEAR(r.T(), t, 1e-9);
    EXPECT_NEAR(r.rho1(), rho, 1e-12);
  }
  // Two equations: close, not equal.
  EXPECT_NE(scaled.P(), hgk.P());
  EXPECT_NEAR(scaled.P() / hgk.P(), 1.0, 5e-3);
  EXPECT_NEAR(scaled.group1(slot::gibbs_energy) / hgk.group1(slot::gibbs_energy), 1.0, 1e-4);
}

TEST(CriticalWaterProperties, SaturationAt372CelsiusGivesVapourAndLiquid) {
  WaterWorkspace ws;
  const WaterRequest r = solved(ws, saturation_t_request(372.0));
  ASSERT_FALSE(r.out_of_range);
  EXPECT_EQ(r.specs[request_code::in_critical_region], 1);
  EXPECT_EQ(r.isat(), 1);
  EXPECT_NEAR(r.T(), 372.0, 1e-6);
  EXPECT_NEAR(r.P(), 215.4, 0.1);
  EXPECT_LT(r.rho1(), 0.3);  // vapour in group 1
  EXPECT_GT(r.rho2(), 0.4);  // liquid in group 2
  EXPECT_NEAR(r.group1(slot::gibbs_energy), r.group2(slot::gibbs_energy), 1e-6);
  EXPECT_GT(r.group1(slot::enthalpy), r.group2(slot::enthalpy));
  EXPECT_LT(r.group1(slot::dielectric_constant), r.group2(slot::dielectric_constant));
}

TEST(CriticalWaterProperties, SaturationCurveEndsAtTheCriticalPoint) {
  for (const WaterRequest& q : {saturation_t_request(Tc_celsius), saturation_p_request(220.46)}) {
    WaterWorkspace ws;
    const WaterRequest r = solved(ws, q);
    ASSERT_FALSE(r.out_of_range);
    EXPECT_EQ(r.isat(), 1);
    EXPECT_NEAR(r.T(), Tc_celsius, 1e-9);
    EXPECT_EQ(r.rho1(), r.rho2());
    EXPECT_NEAR(r.rho1(), 0.322778, 1e-9);
    for (int s = 0; s < property_slot_count; ++s) EXPECT_EQ(r.group1(s), r.group2(s)) << "slot " << s + 1;
  }
}

TEST(CriticalWaterProperties, OnePhaseRequestOnTheCurveComesBackSaturated) {
  WaterWorkspace ws;
  const WaterRequest sat = solved(ws, saturation_t_request(372.0));
  const WaterRequest r = solved(ws, tp_request(372.005, sat.P()));
  EXPECT_EQ(r.isat(), 1);
  EXPECT_NEAR(r.T(), 372.0, 1e-6);
  EXPECT_NEAR(r.rho1(), sat.rho1(), 1e-9);
  EXPECT_NEAR(r.rho2(), sat.rho2(), 1e-9);
}

// The region of a (T, P) request: between the two pressure lines; below
// 645.3 K also above the upper line while at or below the saturation pressure
// (the vapour side); never outside 643-695 K. At 645 K the lines are at 213.46
// and 214.67 bar and the saturation pressure is 215.04 bar.
TEST(CriticalWaterProperties, TemperaturePressureRegionFollowsItsLines) {
  struct Case { double T_K, P_bar; int in_region; };
  const Case cases[] = {
      {642.99, 212.0, 0},  {695.01, 250.0, 0},                     // outside the temperatures
      {650.0, 228.0, 1},   {650.0, 220.0, 0},  {650.0, 235.0, 0},  // P_a <= P <= P_b above 645.3 K only
      {645.0, 214.0, 1},   {645.0, 213.0, 0},                      // between the lines; below P_a
      {645.0, 214.9, 1},   {645.0, 215.1, 0},                      // above P_b: vapour side only
  };
  for (const Case& k : cases) {
    WaterWorkspace ws;
    const WaterRequest r = solved(ws, tp_request(k.T_K - 273.15, k.P_bar));
    ASSERT_FALSE(r.out_of_range);
    EXPECT_EQ(r.specs[request_code::in_critical_region], k.in_region) << k.T_K << " K, " << k.P_bar << " bar";
  }
}

// A point just inside and one just outside the region's boundary: the two
// equations of state are not identical, so the results differ a little; a
// large difference would mean a fault in one of the paths. Tolerances are
// relative; the heat capacity, which diverges at the critical point, differs
// most on the saturation curve.
struct BoundaryCase {
  std::string name;
  WaterRequest inside, outside;
  double tol_state;  // density (T-P request) or pressure (T-rho, saturation)
  double tol_cp;
};

void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class CriticalBoundary : public ::testing::TestWithParam<BoundaryCase> {};

void expect_close(double inside, double outside, double tol, const char* what) {
  EXPECT_NEAR(outside / inside, 1.0, tol) << what << ": " << inside << " inside, " << outside << " outside";
}

TEST_P(CriticalBoundary, PropertiesAreContinuousAcrossTheBoundary) {
  const BoundaryCase& k = GetParam();
  WaterWorkspace ws;
  const WaterRequest in = solved(ws, k.inside);
  const WaterRequest out = solved(ws, k.outside);
  ASSERT_FALSE(in.out_of_range);
  ASSERT_FALSE(out.out_of_range);
  EXPECT_EQ(in.specs[request_code::in_critical_region], 1);
  EXPECT_EQ(out.specs[request_code::in_critical_region], 0);
  expect_close(in.rho1(), out.rho1(), k.tol_state, "density");
  expect_close(in.P(), out.P(), k.tol_state, "pressure");
  const auto compare_group = [&](auto value) {
    expect_close(value(in, slot::gibbs_energy), value(out, slot::gibbs_energy), 2e-5, "G");
    expect_close(value(in, slot::enthalpy), value(out, slot::enthalpy), 5e-4, "H");
    expect_close(value(in, slot::entropy), value(out, slot::entropy), 1e-3, "S");
    expect_close(value(in, slot::heat_capacity_p), value(out, slot::heat_capacity_p), k.tol_cp, "Cp");
    expect_close(value(in, slot::dielectric_constant), value(out, slot::dielectric_constant), 1e-2, "eps");
  };
  compare_group([](const WaterRequest& r, int s) { return r.group1(s); });
  if (in.isat() == 1) {
    expect_close(in.rho2(), out.rho2(), k.tol_state, "liquid density");
    compare_group([](const WaterRequest& r, int s) { return r.group2(s); });
  }
}

constexpr double eps_T = 1e-6;  // K
const double T_hi_c = 695.0 - 273.15;
const double T_lo_c = 643.0 - 273.15;

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CriticalBoundary,
    ::testing::Values(
        BoundaryCase{"T_hi_at_350_bar", tp_request(T_hi_c - eps_T, 350.0), tp_request(T_hi_c + eps_T, 350.0), 2e-3,
                     3e-3},
        BoundaryCase{"T_hi_at_0_3_g_cm3", td_request(T_hi_c - eps_T, 0.3), td_request(T_hi_c + eps_T, 0.3), 1e-3,
                     1e-2},
        BoundaryCase{"rho_lo_at_660_K", td_request(660.0 - 273.15, 0.199775 + 1e-9),
                     td_request(660.0 - 273.15, 0.199775 - 1e-9), 1e-3, 2e-2},
        BoundaryCase{"rho_hi_at_660_K", td_request(660.0 - 273.15, 0.42004 - 1e-9),
                     td_request(660.0 - 273.15, 0.42004 + 1e-9), 2e-3, 2e-2},
        BoundaryCase{"saturation_at_T_lo", saturation_t_request(T_lo_c), saturation_t_request(T_lo_c - eps_T),
                     6e-3, 0.25}),
    [](const ::testing::TestParamInfo<BoundaryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavirkon
