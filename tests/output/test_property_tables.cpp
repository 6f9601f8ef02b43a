// Phase transitions crossed between two rows of a table: where the path meets
// them, how they are numbered, and the stop when H2O fails there.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/stop_run.h"
#include "output/output_fixture.h"
#include "output/property_tables.h"
#include "water/water_properties.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

using test::lines_of;

// The isochore rises 6 bar per degree from 800 bar at 500 degrees, and the transition line passes
// through 1400 bar at 560 degrees with slope 38.5. They meet at t = 17960 / 32.5 = 552.6 degrees
// and about 1115.7 bar. Both lines are evaluated at the returned t, so the test does not depend on
// how the function solves for it.
TEST(IsochoreTransitionTemperature, LiesOnTheIsochoreSegmentAndOnTheTransitionLine) {
  const double P1 = 800, P2 = 1400, t1 = 500, t2 = 600, tc = 560, s = 38.5;
  const double t = isochore_transition_temperature(P1, P2, t1, t2, tc, s);
  const double on_isochore = P1 + (P2 - P1) / (t2 - t1) * (t - t1);
  const double on_transition = P2 + s * (t - tc);
  EXPECT_NEAR(on_isochore, on_transition, 1e-9);
  EXPECT_GT(t, t1);
  EXPECT_LT(t, t2);
}

// A mineral with two pressure-dependent transitions, tabulated alone on the
// 600 degC isotherm at 500 and 4000 bar (the H2O grid is not needed).
struct TwoTransitionsOnAnIsotherm : ::testing::Test {
  // Declared before ctx, which binds to a member of it.
  test::OutputContext out;
  TableContext& ctx = out.ctx;
  static constexpr double t = 600.0;
  static constexpr double T = t + 273.15;

  TwoTransitionsOnAnIsotherm() {
    ctx.options.iopt = 2;
    ctx.options.iplot = 2;
    ctx.grid.isomin = t;
    ctx.grid.isopleth_count = 1;
    // Two increments from 500 in steps of 3500 give the rows at 500 and 4000 bar, and both
    // transitions must fall between them.
    ctx.grid.v2min = 500;
    ctx.grid.v2inc = 3500;
    ctx.grid.increment_count = 2;
    MineralRecord& m = ctx.species.minerals[0];
    m.name.assign("TWO-TRANSITIONS");
    m.Gf = -100000;
    m.Hf = -110000;
    m.S = 10;
    m.V = 20;
    m.ntran = 2;
    m.a = {10, 11, 12, 0};
    m.Ttr = {800, 850, 0};
    m.Htr = {100, 200, 0};
    m.Vtr = {0.1, 0.2, 0};
    m.dPdTtr = {50, 30, 0};
    m.Tmax = 2000;
    ReactionRecord& r = out.reaction();
    r.nm = 1;
    r.coefm = {1.0};
    r.has_phase_transitions = true;
  }
  // The density comes back in the third element of state, which is passed with only temperature
  // and pressure filled in.
  double h2o_density(double t_celsius, double P) {
    std::array<int, 10> specs{2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
    std::array<double, 4> state{t_celsius, P, 0, 0};
    std::array<double, 46> props{};
    bool out_of_range = false;
    water_properties(ctx.water, specs, state, props, out_of_range);
    return state[2];
  }
  // The transition temperature Ttr holds at 1 bar and moves with pressure at dPdTtr bar per
  // kelvin. At T = 873.15 K transition 1 is met at 73.15 * 50 + 1 = 3658.5 bar and transition 2 at
  // 23.15 * 30 + 1 = 695.5 bar.
  double crossing_pressure(int k) const {
    const MineralRecord& m = ctx.species.minerals[0];
    return (T - m.Ttr[k - 1]) * m.dPdTtr[k - 1] + 1.0;
  }
};

TEST_F(TwoTransitionsOnAnIsotherm, EachCrossingIsLocatedAndNumberedByItsOwnTransition) {
  grid_table(ctx, 1);
  std::vector<std::string> transitions;
  for (const std::string& line : lines_of(out.tab()))
    if (line.find("PHASE TRANSITION #") != std::string::npos) transitions.push_back(line);
  ASSERT_EQ(transitions.size(), 2u);
  // Rising pressure meets transition 2 first, then transition 1.
  for (std::size_t n = 0; n < 2; ++n) {
    const int k = n == 0 ? 2 : 1;
    const std::string& row = transitions[n];
    EXPECT_EQ(std::stod(row.substr(0, 12)), t);
    EXPECT_NEAR(std::stod(row.substr(12, 12)), crossing_pressure(k), 5e-4);
    EXPECT_NEAR(std::stod(row.substr(24, 12)), h2o_density(t, crossing_pressure(k)), 5e-4);
    // The 27 characters are "#k for " (7) and the name padded to 20.
    EXPECT_EQ(row.substr(65, 27), "#" + std::to_string(k) + " for TWO-TRANSITIONS     ");
  }
}

TEST_F(TwoTransitionsOnAnIsotherm, TransitionRowsStandBetweenTheTwoRowsTheyLieBetween) {
  grid_table(ctx, 1);
  std::vector<double> pressures;
  for (const std::string& line : lines_of(out.tab()))
    if (line.size() > 24) pressures.push_back(std::stod(line.substr(12, 12)));
  // Expected are 500, 695.5, 3658.5 and 4000 bar: two grid rows around two transition rows.
  ASSERT_EQ(pressures.size(), 4u);
  EXPECT_TRUE(std::is_sorted(pressures.begin(), pressures.end()));
  EXPECT_EQ(pressures.front(), 500.0);
  EXPECT_EQ(pressures.back(), 4000.0);
}

TEST_F(TwoTransitionsOnAnIsotherm, AFailedH2OEvaluationAtTheCrossingStopsTheRun) {
  // Transition 1 now meets the isotherm beyond 30 kbar.
  ctx.species.minerals[0].ntran = 1;
  ctx.species.minerals[0].dPdTtr[0] = 1000;
  ctx.grid.v2inc = 79500;
  const RunStopped stop = test::stop_of([&] { grid_table(ctx, 1); });
  const std::string message =
      "\n"
      " State conditions fall beyond validity limits of\n"
      " the Haar et al. (1984) H2O equation of state:\n"
      " T < Tfusion@P; T > 2250 degC; or P > 30kb.\n"
      " TAVIRKON stopped in SUBROUTINE getsct:\n"
      "\n"
      " T =  0.60000E+03\n"
      " P =  0.73151E+05\n";
  EXPECT_EQ(stop.message.find(message), 0u);
  EXPECT_TRUE(stop.message_in_tab);
  EXPECT_NE(out.tab().find(stop.message), std::string::npos);
  EXPECT_EQ(out.terminal.str(), "");
}

// Each isotherm, 600 and then 300 degrees, has a single row at 4000 bar, so there is no pair of
// rows along it for a transition to lie between. The step from one isotherm to the next must not
// be taken for such a pair.
TEST_F(TwoTransitionsOnAnIsotherm, OneIncrementPerIsoplethNeverPrintsTransitionRows) {
  ctx.grid.isopleth_count = 2;
  ctx.grid.isoinc = -300;
  ctx.grid.increment_count = 1;
  ctx.grid.v2min = 4000;
  grid_table(ctx, 1);
  EXPECT_EQ(out.tab().find("PHASE TRANSITION"), std::string::npos);
}

}  // namespace
}  // namespace tavirkon
