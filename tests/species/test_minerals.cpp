// Minerals: heat-capacity integrals through phase transitions, pressure-shifted
// transitions, the volume integral along the isotherm, quartz and coesite.
#include <gtest/gtest.h>

#include <cmath>

#include "common/field_format.h"
#include "species/mineral.h"
#include "species/quartz_coesite.h"
#include "species/species_constants.h"
#include "species_checks.h"
#include "support/param_text.h"
#include "support/species_fixtures.h"

namespace tavirkon {
namespace {

using test::mineral_record;

SpeciesProperties at(const MineralRecord& m, double T, double P) {
  SpeciesProperties r;
  MineralPhase phase;
  mineral_point(m, P, T, r, phase);
  return r;
}

MineralPhase phase_at(const MineralRecord& m, double T, double P) {
  SpeciesProperties r;
  MineralPhase phase;
  mineral_point(m, P, T, r, phase);
  return phase;
}

// Quartz's data under another name: an ordinary mineral whose transition
// moves with pressure (38.5 bar/K).
MineralRecord sloped_mineral() {
  MineralRecord m = mineral_record(test::quartz_row);
  m.name.assign("SLOPED");
  return m;
}

// Two transitions that both move with pressure.
MineralRecord two_lines_mineral() {
  MineralRecord m;
  m.name.assign("TWOLINES");
  m.Gf = -100000;
  m.Hf = -110000;
  m.S = 20;
  m.V = 30;
  m.ntran = 2;
  m.a = {10, 12, 14};
  m.b = {2e-3, 1e-3, 0};
  m.c = {-1e5, 0, 0};
  m.Ttr = {500, 700};
  m.Htr = {100, 200};
  m.Vtr = {1.0, 0.5};
  m.dPdTtr = {20, 10};
  m.Tmax = 2000;
  return m;
}

TEST(Minerals, ReferenceStateGivesTheRecordValues) {
  for (const test::MineralRow& row : {test::calcite_row, test::pyrrhotite_row, test::iron_row}) {
    SCOPED_TRACE(row.name);
    const MineralRecord m = mineral_record(row);
    const SpeciesProperties r = at(m, Tr, Pr);
    EXPECT_DOUBLE_EQ(r.G, m.Gf);
    EXPECT_DOUBLE_EQ(r.H, m.Hf);
    EXPECT_DOUBLE_EQ(r.S, m.S);
    EXPECT_DOUBLE_EQ(r.V, m.V);
    EXPECT_DOUBLE_EQ(r.Cp, m.a[0] + m.b[0] * Tr + m.c[0] / (Tr * Tr));
  }
}

// S = -(dG/dT)_P, Cp = (dH/dT)_P, V = (dG/dP)_T / CALBAR and the
// apparent-formation convention H - G - T S = Hf - Gf - Tr S, in every phase
// region away from the transitions.
struct ConsistencyCase {
  const char* what;
  MineralRecord mineral;
  double T, P;
};
void PrintTo(const ConsistencyCase& c, std::ostream* os) {
  *os << c.mineral.name.trimmed() << " at " << format_free(c.T) << " K, " << format_free(c.P) << " bar";
}

class MineralConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

TEST_P(MineralConsistency, DerivativesAgreeWithTheProperties) {
  const ConsistencyCase& c = GetParam();
  const MineralRecord& m = c.mineral;
  const SpeciesProperties r = at(m, c.T, c.P);
  const test::Slopes d = test::slopes([&](double T, double P) { return at(m, T, P); }, c.T, c.P);
  EXPECT_NEAR(r.S, -d.dGdT, 1e-5 * std::fabs(r.S) + 1e-6);
  EXPECT_NEAR(r.Cp, d.dHdT, 1e-5 * std::fabs(r.Cp));
  EXPECT_NEAR(r.V * CALBAR, d.dGdP, 1e-6 * r.V * CALBAR);
  EXPECT_NEAR(r.H - r.G - c.T * r.S, m.Hf - m.Gf - Tr * m.S, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, MineralConsistency,
    ::testing::Values(ConsistencyCase{"calcite at Tr", mineral_record(test::calcite_row), Tr, 1.0},
                      ConsistencyCase{"calcite hot and deep", mineral_record(test::calcite_row), 1100, 10000},
                      ConsistencyCase{"iron below Tr", mineral_record(test::iron_row), 273.15, 1.0},
                      ConsistencyCase{"pyrrhotite phase 1", mineral_record(test::pyrrhotite_row), 350, 1.0},
                      ConsistencyCase{"pyrrhotite phase 2", mineral_record(test::pyrrhotite_row), 500, 2000},
                      ConsistencyCase{"pyrrhotite phase 3", mineral_record(test::pyrrhotite_row), 900, 500},
                      ConsistencyCase{"iron phase 3", mineral_record(test::iron_row), 1500, 100},
                      ConsistencyCase{"iron phase 4", mineral_record(test::iron_row), 1750, 1.0},
                      ConsistencyCase{"sloped, below its transition", sloped_mineral(), 700, 1.0},
                      ConsistencyCase{"sloped, above its shifted transition", sloped_mineral(), 1000, 1000},
                      ConsistencyCase{"quartz alpha", mineral_record(test::quartz_row), 700, 5000},
                      ConsistencyCase{"quartz beta", mineral_record(test::quartz_row), 900, 500},
                      ConsistencyCase{"coesite alpha", mineral_record(test::coesite_row), 500, 20000}),
    [](const auto& info) { return test::case_name(info.param.what); });

TEST(Minerals, TransitionAtFixedTemperature) {
  // Pyrrhotite's first transition (411 K, 570 cal, no pressure shift): at Ttr
  // itself the low phase holds; across it G is continuous while H and S jump
  // by the transition enthalpy and entropy.
  const MineralRecord m = mineral_record(test::pyrrhotite_row);
  const double Ttr = m.Ttr[0], eps = 1e-7;
  for (double P : {1.0, 3000.0}) {
    std::array<double, 3> TtrP{};
    EXPECT_EQ(phase_region_at_pressure(m, P, Ttr, TtrP), 1);
    EXPECT_EQ(phase_region_at_reference(m, Ttr), 1);
    const TransitionTerms none = transition_terms(m, 1, Ttr);
    EXPECT_EQ(none.Ht, 0.0);
    const SpeciesProperties below = at(m, Ttr - eps, P), above = at(m, Ttr + eps, P);
    EXPECT_NEAR(above.G - below.G, 0.0, 1e-4);
    EXPECT_NEAR(above.H - below.H, m.Htr[0], 1e-4);
    EXPECT_NEAR(above.S - below.S, m.Htr[0] / Ttr, 1e-6);
  }
}

TEST(Minerals, PhaseRegionsAndShiftedTemperatures) {
  const MineralRecord m = two_lines_mineral();
  struct Case {
    double T, P;
    int region_P, region_1;
  };
  // Lines: TtrP1 = 500 + (P - 1)/20, TtrP2 = 700 + (P - 1)/10.
  for (const Case& c : {Case{450, 1, 1, 1}, Case{500, 1, 1, 1}, Case{600, 1, 2, 2}, Case{800, 1, 3, 3},
                        Case{600, 3000, 1, 2}, Case{800, 2000, 2, 3}, Case{800, 7000, 1, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.T << " K, " << c.P << " bar");
    std::array<double, 3> TtrP{};
    EXPECT_EQ(phase_region_at_pressure(m, c.P, c.T, TtrP), c.region_P);
    EXPECT_EQ(phase_region_at_reference(m, c.T), c.region_1);
    EXPECT_DOUBLE_EQ(TtrP[0], 500 + (c.P - 1) / 20);
    if (c.region_P > 1) {
      EXPECT_DOUBLE_EQ(TtrP[1], 700 + (c.P - 1) / 10);
    }
  }
}

// The volume integral equals CALBAR times the integral of the volume of the
// phase stable at each pressure along the isotherm from Pr to P.
TEST(Minerals, VolumeIntegralFollowsThePhasesAlongTheIsotherm) {
  struct Case {
    MineralRecord m;
    double T, P;
  };
  for (const Case& c : {Case{sloped_mineral(), 900, 5000}, Case{sloped_mineral(), 1000, 1000},
                        Case{two_lines_mineral(), 600, 1000}, Case{two_lines_mineral(), 600, 3000},
                        Case{two_lines_mineral(), 800, 500}, Case{two_lines_mineral(), 800, 2000},
                        Case{two_lines_mineral(), 800, 7000}}) {
    SCOPED_TRACE(::testing::Message() << c.m.name.trimmed() << " " << c.T << " K, " << c.P << " bar");
    const int n = 1000000;
    const double h = (c.P - Pr) / n;
    double integral = 0;
    std::array<double, 3> scratch{};
    for (int s = 0; s < n; ++s) {
      const int region = phase_region_at_pressure(c.m, Pr + (s + 0.5) * h, c.T, scratch);
      double V = c.m.V;
      for (int k = 0; k < region - 1; ++k) V += c.m.Vtr[k];
      integral += V * h;
    }
    std::array<double, 3> TtrP{}, Pstar{};
    const int region_P = phase_region_at_pressure(c.m, c.P, c.T, TtrP);
    const VolumeTerms v = mineral_volume_terms(c.m, c.P, c.T, region_P, Pstar);
    EXPECT_NEAR(v.Gv, CALBAR * integral, 2e-3);
  }
}

TEST(Minerals, IsothermCrossingKeepsTheLowPhaseAtPressure) {
  // Above the 1-bar transition but above the transition line in pressure: the
  // low phase at P, the 1-bar heat-capacity path through both phases, no
  // transition enthalpy, and V of phase 1. The crossing term makes S differ
  // from -(dG/dT)_P by CALBAR Vtr dPdTtr.
  const MineralRecord m = sloped_mineral();
  const double T = 900, P = 5000;
  const MineralPhase phase = phase_at(m, T, P);
  EXPECT_EQ(phase.region, 1);
  EXPECT_DOUBLE_EQ(phase.Pstar[0], (T - m.Ttr[0]) * m.dPdTtr[0] + Pr);
  const SpeciesProperties r = at(m, T, P);
  EXPECT_DOUBLE_EQ(r.V, m.V);
  EXPECT_DOUBLE_EQ(r.Cp, maier_kelly_cp(T, m.a[1], m.b[1], m.c[1]));
  const test::Slopes d = test::slopes([&](double t, double p) { return at(m, t, p); }, T, P);
  EXPECT_NEAR(r.S - (-d.dGdT), CALBAR * m.Vtr[0] * m.dPdTtr[0], 1e-5);
  EXPECT_NEAR(r.H - r.G - T * r.S, m.Hf - m.Gf - Tr * m.S, 1e-6);
}

TEST(Minerals, GibbsEnergyJumpsAcrossTheShiftedTransition) {
  // At the pressure-shifted line the transition term (1 - T/Ttr) Htr of the
  // high phase is evaluated away from the 1-bar Ttr, so G is not continuous.
  const MineralRecord m = sloped_mineral();
  const double P = 5000;
  const double line = m.Ttr[0] + (P - Pr) / m.dPdTtr[0];
  const double eps = 1e-7;
  const SpeciesProperties below = at(m, line - eps, P), above = at(m, line + eps, P);
  EXPECT_NEAR(above.G - below.G, (1.0 - line / m.Ttr[0]) * m.Htr[0], 1e-4);
}

TEST(Minerals, HeatCapacityIntegralsRunSegmentBySegment) {
  // Iron in its fourth phase: four segments from Tr, each with its own phase.
  const MineralRecord m = mineral_record(test::iron_row);
  const double T = 1750;
  const HeatCapacityTerms terms = heat_capacity_integrals(m, 4, T);
  const std::array<double, 5> edges{Tr, m.Ttr[0], m.Ttr[1], m.Ttr[2], T};
  double dH = 0, dS = 0;
  for (int k = 0; k < 4; ++k) {
    // Midpoint rule on each segment.
    const int n = 20000;
    const double h = (edges[k + 1] - edges[k]) / n;
    for (int s = 0; s < n; ++s) {
      const double t = edges[k] + (s + 0.5) * h;
      const double cp = maier_kelly_cp(t, m.a[k], m.b[k], m.c[k]);
      dH += cp * h;
      dS += cp / t * h;
    }
  }
  EXPECT_NEAR(terms.dH, dH, 1e-3);
  EXPECT_NEAR(terms.dS, dS, 1e-6);
  EXPECT_DOUBLE_EQ(terms.Cp, maier_kelly_cp(T, m.a[3], m.b[3], m.c[3]));
}

TEST(Minerals, NoMineralsLeavesTheResultsAlone) {
  std::array<MineralRecord, max_species_per_kind> minerals{};
  ReactionWork work;
  work.minerals[0].G = 123.0;
  mineral_properties(minerals, 0, 1000, 500, work);
  EXPECT_EQ(work.minerals[0].G, 123.0);
}

// --- Quartz and coesite ----------------------------------------------------

TEST(Quartz, ReferenceStateKeepsTheRecordValues) {
  const MineralRecord q = mineral_record(test::quartz_row);
  const SpeciesProperties r = at(q, Tr, Pr);
  EXPECT_DOUBLE_EQ(r.V, 22.688);
  EXPECT_DOUBLE_EQ(r.G, q.Gf);
  EXPECT_DOUBLE_EQ(r.H, q.Hf);
  EXPECT_DOUBLE_EQ(r.S, q.S);

  const MineralRecord c = mineral_record(test::coesite_row);
  const SpeciesProperties rc = at(c, Tr, Pr);
  EXPECT_DOUBLE_EQ(rc.V, 22.688 - 2.047);
  EXPECT_DOUBLE_EQ(rc.G, c.Gf);
  EXPECT_DOUBLE_EQ(rc.S, c.S);
}

TEST(Quartz, BetaBelowTheTransitionLine) {
  // Above Ttr at a pressure below the line: beta, constant volume, P* = P, so
  // the volume term is CALBAR (P - Pr) 23.72 and adds no entropy.
  const MineralRecord q = mineral_record(test::quartz_row);
  MineralRecord plain = q;
  plain.name.assign("NOT-QUARTZ");
  plain.Vtr[0] = 0;  // the ordinary path with no volume term at all
  plain.V = 0;
  const double T = 900, P = 500;
  const SpeciesProperties r = at(q, T, P), base = at(plain, T, P);
  EXPECT_DOUBLE_EQ(r.V, 23.72);
  EXPECT_NEAR(r.G - base.G, CALBAR * (P - Pr) * 23.72, 1e-9);
  EXPECT_NEAR(r.S, base.S, 1e-12);
  EXPECT_DOUBLE_EQ(r.Cp, base.Cp);
}

TEST(Quartz, AlphaAboveTheTransitionLine) {
  // Above the line alpha-quartz takes P* on the line and loses Stran = 0.342
  // from its entropy; its heat capacity stays that of the 1-bar path (beta),
  // so Cp is not T (dS/dT)_P there, and G jumps across the line.
  const MineralRecord q = mineral_record(test::quartz_row);
  const double T = 900, P = 3000;
  const SpeciesProperties r = at(q, T, P);
  EXPECT_LT(r.V, 23.72);
  EXPECT_GT(r.V, 22.688);
  EXPECT_DOUBLE_EQ(r.Cp, maier_kelly_cp(T, q.a[1], q.b[1], q.c[1]));
  const test::Slopes d = test::slopes([&](double t, double p) { return at(q, t, p); }, T, P);
  EXPECT_GT(std::fabs(T * d.dSdT - r.Cp), 0.5);
  EXPECT_NEAR(r.V * CALBAR, d.dGdP, 1e-8);
  // SV leaves out how P* moves with T: a small remainder in S.
  EXPECT_NEAR(r.S, -d.dGdT, 1e-3);

  const double line_P = Pr + 38.5 * (T - q.Ttr[0]);
  const double eps = 1e-6;
  const SpeciesProperties alpha = at(q, T, line_P + eps), beta = at(q, T, line_P - eps);
  EXPECT_NEAR(alpha.V, 23.348, 1e-6);  // alpha reaches its transition volume on the line
  EXPECT_DOUBLE_EQ(beta.V, 23.72);
  EXPECT_NEAR(beta.G - alpha.G, (1.0 - T / q.Ttr[0]) * q.Htr[0], 1e-4);
  EXPECT_NEAR(beta.S - alpha.S, q.Htr[0] / q.Ttr[0] + 0.342, 1e-6);
}

TEST(Quartz, CoesiteWithoutTransitionUsesTheQuartzTemperature) {
  // A COESITE record without transitions leaves its first transition slot
  // unused: whatever it holds, the phase test uses 848 K.
  MineralRecord c = mineral_record(test::coesite_row);
  c.ntran = 0;
  MineralRecord stale = c;
  stale.Ttr[0] = 400;  // e.g. left from another mineral
  MineralRecord zero = c;
  zero.Ttr[0] = 0;
  for (double T : {600.0, 900.0}) {
    SCOPED_TRACE(T);
    const SpeciesProperties a = at(stale, T, 1.0), b = at(zero, T, 1.0);
    EXPECT_EQ(a.V, b.V);
    EXPECT_EQ(a.G, b.G);
  }
  EXPECT_LT(at(c, 600, 1.0).V, 23.72 - 2.047);        // alpha below 848 K
  EXPECT_DOUBLE_EQ(at(c, 900, 1.0).V, 23.72 - 2.047);  // beta above
}

}  // namespace
}  // namespace tavirkon
