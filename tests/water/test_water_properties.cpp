// The H2O property interface: requests, the interleaved property set, the
// completed state, and the consistency of the solved states in the system's
// units (°C, bar, cal mol⁻¹).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "water/hgk/hgk_equation.h"
#include "water_request.h"

namespace tavirkon {
namespace {

using namespace hgk;

using namespace tavirkon::testing;

constexpr double sentinel = 12345.0;

WaterRequest with_sentinels(WaterRequest r) {
  r.props.fill(sentinel);
  r.state[state_index::rho_2] = sentinel;
  return r;
}

TEST(WaterProperties, LiquidAt25CAnd1Bar) {
  WaterWorkspace ws;
  WaterRequest r = with_sentinels(tp_request(25.0, 1.0));
  run(ws, r);
  ASSERT_FALSE(r.out_of_range);
  EXPECT_EQ(r.isat(), 0);
  EXPECT_EQ(r.specs[request_code::in_critical_region], 0);
  EXPECT_DOUBLE_EQ(r.T(), 25.0);
  EXPECT_DOUBLE_EQ(r.P(), 1.0);
  EXPECT_NEAR(r.rho1(), 0.997, 0.0005);
  EXPECT_EQ(r.rho2(), sentinel);

  struct Slot {
    int slot;
    double value, tolerance;
  };
  const Slot expected[] = {
      {slot::gibbs_energy, -5.67e4, 0.005e4},
      {slot::enthalpy, -6.83e4, 0.005e4},
      {slot::entropy, 16.7, 0.05},
      {slot::heat_capacity_p, 18.0, 0.05},
      {slot::compressibility, 4.52e-5, 0.005e-5},
      {slot::expansivity, 2.59e-4, 0.005e-4},
      {slot::dalpha_dt, 9.56e-6, 0.005e-6},
      {slot::dielectric_constant, 78.2, 0.05},
      // The reference Born functions that the run holds for 25 °C and 1 bar.
      {slot::born_z, -0.01278034682, 0.5e-11},
      {slot::born_y, -5.798650444e-05, 0.5e-14},
  };
  for (const Slot& e : expected) EXPECT_NEAR(r.group1(e.slot), e.value, e.tolerance) << "slot " << e.slot + 1;
  // Uncomputed slots are 0; group 2 keeps what it held.
  for (int s : {7, 11, 12, 13, 14, 15, 16, 17}) EXPECT_EQ(r.group1(s), 0.0) << "slot " << s + 1;
  for (int s = 0; s < property_slot_count; ++s) EXPECT_EQ(r.group2(s), sentinel);
}

TEST(WaterProperties, SaturationAt100C) {
  WaterWorkspace ws;
  const WaterRequest r = solved(ws, saturation_t_request(100.0));
  ASSERT_FALSE(r.out_of_range);
  EXPECT_EQ(r.isat(), 1);
  EXPECT_NEAR(r.P(), 1.01322, 0.000005);
  EXPECT_NEAR(r.rho1(), 0.000598, 0.0000005);  // vapour
  EXPECT_NEAR(r.rho2(), 0.958, 0.0005);        // liquid
  EXPECT_GT(r.group1(slot::entropy), r.group2(slot::entropy));
  EXPECT_LT(r.group1(slot::dielectric_constant), 1.01);
  EXPECT_NEAR(r.group1(slot::gibbs_energy), r.group2(slot::gibbs_energy), 0.05);

  // The same curve by pressure.
  const WaterRequest by_p = solved(ws, saturation_p_request(r.P()));
  EXPECT_NEAR(by_p.T(), 100.0, 0.001);
  EXPECT_NEAR(by_p.rho2(), r.rho2(), 1e-5);
}

TEST(WaterProperties, OnePhaseRequestsOnTheCurveBecomeSaturationPoints) {
  WaterWorkspace ws;
  const WaterRequest sat = solved(ws, saturation_t_request(100.0));
  // (T, P) within 1e-06 MPa of the saturation pressure.
  const WaterRequest at_1_01322 = solved(ws, tp_request(100.0, 1.01322));
  EXPECT_EQ(at_1_01322.isat(), 1);
  EXPECT_DOUBLE_EQ(at_1_01322.P(), sat.P());
  EXPECT_EQ(at_1_01322.state, sat.state);
  EXPECT_EQ(at_1_01322.props, sat.props);  // both phases, as for the saturation request
  const WaterRequest tp = solved(ws, tp_request(100.0, sat.P() + 5e-6));
  EXPECT_EQ(tp.isat(), 1);
  EXPECT_DOUBLE_EQ(tp.P(), sat.P());
  EXPECT_DOUBLE_EQ(tp.rho2(), sat.rho2());
  const WaterRequest off = solved(ws, tp_request(100.0, sat.P() + 2e-5));
  EXPECT_EQ(off.isat(), 0);
  // (T, ρ) inside the dome: the saturation properties at T.
  const WaterRequest td = solved(ws, td_request(100.0, 0.5));
  EXPECT_EQ(td.isat(), 1);
  EXPECT_DOUBLE_EQ(td.P(), sat.P());
  EXPECT_DOUBLE_EQ(td.rho1(), sat.rho1());
  EXPECT_DOUBLE_EQ(td.rho2(), sat.rho2());
  for (int s = 0; s < property_slot_count; ++s) {
    EXPECT_DOUBLE_EQ(td.group1(s), sat.group1(s));
    EXPECT_DOUBLE_EQ(td.group2(s), sat.group2(s));
  }
}

TEST(WaterProperties, TemperatureAndDensityGiven) {
  WaterWorkspace ws;
  const WaterRequest tp = solved(ws, tp_request(300.0, 1000.0));
  const WaterRequest td = solved(ws, td_request(300.0, tp.rho1()));
  EXPECT_EQ(td.isat(), 0);
  EXPECT_NEAR(td.P(), 1000.0, 1e-6 * 1000.0);
  EXPECT_NEAR(td.group1(slot::gibbs_energy), tp.group1(slot::gibbs_energy), 1e-6);
}

TEST(WaterProperties, RefusedRequestsWriteNothing) {
  struct Case {
    WaterRequest r;
    const char* what;
  };
  WaterRequest bad_unit = tp_request(25.0, 1.0);
  bad_unit.specs[request_code::p_unit] = 6;
  WaterRequest bad_iopt = tp_request(25.0, 1.0);
  bad_iopt.specs[request_code::iopt] = 0;
  const auto hgk_only = [](WaterRequest r) {
    r.specs[request_code::use_critical_region_eos] = 0;
    return r;
  };
  const Case cases[] = {{bad_unit, "p_unit 6"},
                        {bad_iopt, "iopt 0"},
                        {tp_request(2300.0, 1000.0), "too hot"},
                        {tp_request(25.0, 40000.0), "too much pressure"},
                        {saturation_t_request(380.0), "saturation above the critical temperature"},
                        {td_request(25.0, 0.0), "no density"},
                        {td_request(25.0, -1e-8), "a density just below zero"},
                        // Without the critical-region equation the saturation solve
                        // finds no two phases this close to the critical point.
                        {hgk_only(saturation_p_request(219.39)), "saturation at 219.39 bar, HGK only"},
                        {hgk_only(saturation_t_request(373.8)), "saturation at 373.8 C, HGK only"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WaterWorkspace ws;
    WaterRequest r = with_sentinels(c.r);
    r.specs[request_code::in_critical_region] = 7;
    const WaterRequest before = r;
    run(ws, r);
    EXPECT_TRUE(r.out_of_range);
    EXPECT_EQ(r.state, before.state);
    EXPECT_EQ(r.props, before.props);
    EXPECT_EQ(r.specs, before.specs);
  }
}

TEST(WaterProperties, SaturationNearTheCriticalPointWithoutTheCriticalEquationIsAnsweredOrRefused) {
  // Up to 219.38 bar and 373.5 C the Haar–Gallagher–Kell solve finds the two
  // phases; closer to the critical point it used to lose one of them and end
  // in a stop, NaN or a pair of equal densities.
  std::vector<WaterRequest> requests;
  for (int i = 0; i <= 80; ++i) requests.push_back(saturation_p_request(219.30 + 0.0025 * i));
  for (int i = 0; i <= 20; ++i) requests.push_back(saturation_p_request(219.5 + 0.048 * i));
  for (int i = 0; i <= 45; ++i) requests.push_back(saturation_t_request(373.45 + 0.01 * i));
  int answered = 0, refused = 0;
  for (WaterRequest& r : requests) {
    SCOPED_TRACE(::testing::Message() << r.T() << " C " << r.P() << " bar");
    r.specs[request_code::use_critical_region_eos] = 0;
    WaterWorkspace ws;
    ASSERT_NO_THROW(run(ws, r));
    if (r.out_of_range) {
      ++refused;
      continue;
    }
    ++answered;
    for (double v : r.props) ASSERT_TRUE(std::isfinite(v));
    for (double v : r.state) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(r.rho2(), 1.05 * r.rho1());  // liquid well above vapour
    EXPECT_LE(r.T(), 647.067 - 273.15);
  }
  EXPECT_GT(answered, 0);
  EXPECT_GT(refused, 0);
}

TEST(WaterProperties, CriticalRegionIsReportedEvenWhenTheHgkEquationIsUsed) {
  WaterWorkspace ws;
  WaterRequest r = td_request(650.0 - 273.15, 0.3);
  r.specs[request_code::use_critical_region_eos] = 0;
  run(ws, r);
  ASSERT_FALSE(r.out_of_range);
  EXPECT_EQ(r.specs[request_code::in_critical_region], 1);
  // The pressure is the Haar–Gallagher–Kell pressure at (650 K, 0.3 g cm⁻³).
  WaterWorkspace direct;
  hgk_temperature_functions(direct, 650.0);
  hgk_residual(direct, 650.0, 0.3);
  hgk_base(direct, 0.3, 650.0);
  EXPECT_DOUBLE_EQ(r.P(), hgk_pressure(direct, 0.3, hgk_gas_constant * 650.0) * 10.0);

  const WaterRequest outside = solved(ws, td_request(600.0 - 273.15, 0.3));
  EXPECT_EQ(outside.specs[request_code::in_critical_region], 0);
}

TEST(WaterProperties, EquationZeroAtTheTriplePointWithoutTheStandardStateShift) {
  WaterWorkspace ws;
  WaterRequest r = saturation_t_request(0.01);
  r.specs[request_code::ref_state] = 0;
  run(ws, r);
  ASSERT_FALSE(r.out_of_range);
  const double f_E = 4.305816;
  EXPECT_NEAR(r.group2(slot::internal_energy), 0.0, 1e-4 * f_E);
  EXPECT_NEAR(r.group2(slot::entropy), 0.0, 1e-5 * f_E);
  EXPECT_NEAR(r.rho2(), 0.9997782110309366, 1e-9);
}

TEST(WaterProperties, TheDefaultWorkspaceGivesTheSameAnswers) {
  WaterWorkspace ws;
  const WaterRequest explicit_ws = solved(ws, tp_request(300.0, 1.0));
  WaterRequest r = tp_request(300.0, 1.0);
  water_properties(r.specs, r.state, r.props, r.out_of_range);
  EXPECT_EQ(r.state, explicit_ws.state);
  EXPECT_EQ(r.props, explicit_ws.props);
}

TEST(WaterProperties, EarlierRequestsLeaveNoTrace) {
  // Per-temperature values kept between evaluations must never leak into
  // another state point: each request in a shared workspace answers as in a
  // fresh one.
  const WaterRequest sequence[] = {tp_request(300.0, 1.0), td_request(300.0, 0.75), saturation_t_request(300.0),
                                   tp_request(300.0, 1000.0), td_request(100.0, 0.5), tp_request(25.0, 1.0),
                                   saturation_p_request(50.0)};
  WaterWorkspace shared;
  for (const WaterRequest& q : sequence) {
    WaterWorkspace fresh;
    const WaterRequest a = solved(shared, q);
    const WaterRequest b = solved(fresh, q);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.props, b.props);
    EXPECT_EQ(a.specs, b.specs);
  }
}

// One-phase states across the valid range: liquid, compressed liquid, vapour,
// supercritical fluid, hot dense fluid.
struct TpPoint {
  double t, p;
};
constexpr TpPoint tp_points[] = {{25.0, 1.0}, {300.0, 1000.0}, {300.0, 1.0}, {600.0, 2000.0}, {900.0, 4000.0}};

TEST(WaterProperties, SolvedStatesAreThermodynamicallyConsistent) {
  constexpr double f_E = 4.305816;  // J g⁻¹ -> cal mol⁻¹
  for (const TpPoint& pt : tp_points) {
    SCOPED_TRACE(::testing::Message() << pt.t << " C " << pt.p << " bar");
    WaterWorkspace ws;
    const WaterRequest r = solved(ws, tp_request(pt.t, pt.p));
    ASSERT_FALSE(r.out_of_range);
    ASSERT_EQ(r.isat(), 0);
    auto at = [&](double t, double p) { return solved(ws, tp_request(t, p)); };
    const double ht = 0.5, hp = 3e-3 * pt.p;
    const WaterRequest up = at(pt.t + ht, pt.p), dn = at(pt.t - ht, pt.p);
    const WaterRequest pu = at(pt.t, pt.p + hp), pd = at(pt.t, pt.p - hp);
    auto d_dt = [&](int s) { return (up.group1(s) - dn.group1(s)) / (2 * ht); };
    auto d_dp = [&](int s) { return (pu.group1(s) - pd.group1(s)) / (2 * hp); };
    const double T = pt.t + 273.15;

    // S = −(∂G/∂T)_P, V = (∂G/∂P)_T, Cp = T(∂S/∂T)_P, H = G + TS on the
    // equation's own zero shifted by the offsets.
    const double S = r.group1(slot::entropy);
    EXPECT_NEAR(-d_dt(slot::gibbs_energy), S, 1e-5 * std::fabs(S));
    const double volume_cal_per_bar = f_E / r.rho1() / 10.0;
    EXPECT_NEAR(d_dp(slot::gibbs_energy), volume_cal_per_bar, 3e-5 * volume_cal_per_bar);
    const double cp = r.group1(slot::heat_capacity_p);
    EXPECT_NEAR(T * d_dt(slot::entropy), cp, 1e-3 * cp);
    // α, β and (∂α/∂T)_P from the solved densities.
    const double alpha = r.group1(slot::expansivity), beta = r.group1(slot::compressibility);
    EXPECT_NEAR(-(up.rho1() - dn.rho1()) / (2 * ht) / r.rho1(), alpha, 1e-3 * std::fabs(alpha));
    EXPECT_NEAR((pu.rho1() - pd.rho1()) / (2 * hp) / r.rho1(), beta, 1e-3 * std::fabs(beta));
    EXPECT_NEAR(d_dt(slot::expansivity), r.group1(slot::dalpha_dt), 1e-2 * std::fabs(r.group1(slot::dalpha_dt)));
    // Born functions against differences of ε: Y, Q, and X = (∂Y/∂T)_P.
    const double eps = r.group1(slot::dielectric_constant);
    ASSERT_GT(eps, 1.0);
    EXPECT_NEAR(d_dt(slot::dielectric_constant) / (eps * eps), r.group1(slot::born_y),
                1e-3 * std::fabs(r.group1(slot::born_y)));
    EXPECT_NEAR(d_dp(slot::dielectric_constant) / (eps * eps), r.group1(slot::born_q),
                1e-3 * std::fabs(r.group1(slot::born_q)));
    EXPECT_NEAR(d_dt(slot::born_y), r.group1(slot::born_x), 1e-2 * std::fabs(r.group1(slot::born_x)));
  }
}

}  // namespace
}  // namespace tavirkon
