// The entry of the scaled critical-region equation: one-phase points, the two
// coexisting phases, snapping onto the saturation curve and the critical point.
#include <gtest/gtest.h>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/critical/critical_region.h"
#include "water/shared/property_vector.h"
#include "water/shared/water_units.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace critical;

constexpr int dielectric_jn = 4;

struct Request {
  int isat, iopt;
  double T, P;
  double rho[2];
};

// Workspace with the system's units (cal/mol, bar) and its reference offsets.
WaterWorkspace system_workspace() {
  WaterWorkspace ws;
  set_unit_factors(ws.unit_factors, ws.reference_offsets, 2, 2, 2, 5, 1);
  return ws;
}

void solve(WaterWorkspace& ws, Request& q) {
  critical_region_state(ws, q.isat, q.iopt, 1, q.T, q.P, q.rho, dielectric_jn);
}

TEST(CriticalRegionState, OnePhasePointFillsTheFirstGroupOnly) {
  WaterWorkspace ws = system_workspace();
  ws.properties.group[coexisting::vapour].fill(-7.0);
  Request q{0, 1, 660.0, 0.0, {300.0, 0.0}};
  solve(ws, q);
  EXPECT_EQ(q.isat, 0);
  EXPECT_EQ(q.iopt, 1);
  EXPECT_EQ(q.rho[0], 300.0);
  EXPECT_NEAR(q.P, 25.39, 0.01);
  const PhaseGroup& g = ws.properties.group[coexisting::liquid];
  for (double v : ws.properties.group[coexisting::vapour]) EXPECT_EQ(v, -7.0);
  // Energies in cal/mol on the database convention.
  EXPECT_LT(g[slot::gibbs_energy], -6.0e4);
  EXPECT_LT(g[slot::enthalpy], -5.0e4);
  EXPECT_GT(g[slot::heat_capacity_p], g[slot::heat_capacity_v]);
  EXPECT_GT(g[slot::dielectric_constant], 1.0);
  EXPECT_NEAR(g[slot::born_z], -1.0 / g[slot::dielectric_constant], 1e-15);
  EXPECT_EQ(g[7], 0.0);  // slot 8 is never computed
}

TEST(CriticalRegionState, TemperatureAndPressureGiveTheDensity) {
  WaterWorkspace ws = system_workspace();
  Request q{0, 2, 653.15, 23.0, {0.0, 0.0}};  // 380 C, 230 bar
  solve(ws, q);
  EXPECT_EQ(q.isat, 0);
  double T = q.T, rho = q.rho[0];
  EXPECT_NEAR(critical_pressure(ws, 0, T, rho), 23.0, 1e-5);
}

// Both phases at one T and P: vapour in group 1, liquid in group 2, with equal
// Gibbs energies, as coexistence requires.
TEST(CriticalRegionState, SaturationGivesBothCoexistingPhases) {
  struct Case { int iopt; double T, P; };
  for (const Case& k : {Case{1, 646.0, 0.0}, Case{2, 0.0, 21.9}}) {
    WaterWorkspace ws = system_workspace();
    Request q{1, k.iopt, k.T, k.P, {0.0, 0.0}};
    solve(ws, q);
    EXPECT_EQ(q.isat, 1);
    EXPECT_EQ(q.iopt, k.iopt);
    EXPECT_GT(q.rho[coexisting::liquid], rhoc);
    EXPECT_LT(q.rho[coexisting::vapour], rhoc);
    const PhaseGroup& vap = ws.properties.group[coexisting::vapour];
    const PhaseGroup& liq = ws.properties.group[coexisting::liquid];
    EXPECT_NEAR(vap[slot::gibbs_energy], liq[slot::gibbs_energy], 1e-8);
    EXPECT_GT(vap[slot::enthalpy], liq[slot::enthalpy]);
    EXPECT_GT(vap[slot::entropy], liq[slot::entropy]);
    EXPECT_LT(vap[slot::dielectric_constant], liq[slot::dielectric_constant]);
    // Clausius-Clapeyron: dPsat/dT = (S_v - S_l)/(V_v - V_l); bar/K from cal/(mol K).
    const double dS = vap[slot::entropy] - liq[slot::entropy];                        // cal/(mol K)
    const double dV = 18.0152 * (1.0 / (q.rho[1] / 1000.0) - 1.0 / (q.rho[0] / 1000.0));  // cm3/mol
    EXPECT_NEAR(dS / dV * 41.84004 / 10.0 / ws.critical.work.dpsat_dt, 1.0, 2e-3);
  }
}

TEST(CriticalRegionState, OnePhasePointNearSaturationIsSnapped) {
  WaterWorkspace ws = system_workspace();
  double T = 646.0, rho_v = 0.0;
  const double P_sat = critical_pressure(ws, 1, T, rho_v);
  Request q{0, 2, 646.005, P_sat, {0.0, 0.0}};
  solve(ws, q);
  EXPECT_EQ(q.isat, 1);
  EXPECT_NEAR(q.T, 646.0, 1e-6);
  EXPECT_NEAR(q.rho[1], rho_v, 1e-6);
  EXPECT_NE(ws.properties.group[0][slot::enthalpy], ws.properties.group[1][slot::enthalpy]);
}

// The saturation curve at Tc ends in one phase: evaluated once just above the
// critical point and reported for both phases with equal densities.
TEST(CriticalRegionState, SaturationAtTcReportsOnePhaseTwice) {
  struct Case { int iopt; double T, P; };
  for (const Case& k : {Case{1, Tc, 0.0}, Case{1, Tc - 0.5e-07, 0.0}}) {
    WaterWorkspace ws = system_workspace();
    Request q{1, k.iopt, k.T, k.P, {0.0, 0.0}};
    solve(ws, q);
    EXPECT_EQ(q.isat, 1);
    EXPECT_EQ(q.iopt, k.iopt);
    EXPECT_EQ(q.T, Tc);
    EXPECT_EQ(q.rho[0], q.rho[1]);
    EXPECT_NEAR(q.rho[0], rhoc, 1e-9);
    EXPECT_EQ(ws.properties.group[0], ws.properties.group[1]);
    EXPECT_NE(ws.properties.group[0][slot::gibbs_energy], 0.0);
  }
}

// The region test's saturation pressure and the dome test of a (T, rho) request.
TEST(CriticalRegionHooks, SaturationPressureAndDome) {
  WaterWorkspace ws;
  EXPECT_NEAR(critical_saturation_pressure(ws, T_lo), P_a0, 4e-14);
  EXPECT_TRUE(inside_critical_dome(ws, 646.0, 0.300, dielectric_jn));
  EXPECT_TRUE(inside_critical_dome(ws, 646.0, 0.250, dielectric_jn));
  EXPECT_FALSE(inside_critical_dome(ws, 646.0, 0.240, dielectric_jn));
  EXPECT_FALSE(inside_critical_dome(ws, 646.0, 0.410, dielectric_jn));
  EXPECT_TRUE(inside_critical_dome(ws, 643.0, 0.450, dielectric_jn));
  EXPECT_FALSE(inside_critical_dome(ws, 643.0, 0.199, dielectric_jn));
}

}  // namespace
}  // namespace tavirkon
