// The univariant-curve search: what it finds, what it returns on ties and
// failures, and where its stop message goes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "common/stop_run.h"
#include "species/univariant.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

constexpr double R_ln10 = 1.9872 * 2.302585;
const double golden = (3.0 - std::sqrt(5.0)) / 2.0;

// A reaction of one mineral with Gf = 0 and no heat capacity or volume:
// log K = S (T - Tr) / (R T ln 10), rising with T and independent of P.
struct Search : ::testing::Test {
  RunOptions options{0, 2, 1, 1, 0, 1, 4, 3};
  StateGrid grid;
  ReactionRecord reaction;
  SpeciesRecords species;
  BornReference born = fixed_born_reference;
  WaterWorkspace water;
  ReactionWork work;
  std::ostringstream tab;
  UnivariantSearch search{options, grid, reaction, species, born, water, work, tab};
  struct Row {
    int m;
    std::array<double, 3> state;
  };
  std::vector<Row> rows;

  Search() {
    grid.isomin = 1000;
    grid.isoinc = 1000;
    grid.isopleth_count = 2;
    grid.v2min = 0;
    grid.v2max = 1000;
    reaction.nm = 1;
    reaction.coefm = {1.0};
    MineralRecord& m = species.minerals[0];
    m.name.assign("ENTROPY-ONLY");
    m.S = 10;
    m.Tmax = 5000;
  }
  static double log_k(double S, double t) { return S * (t + 273.15 - 298.15) / (R_ln10 * (t + 273.15)); }
  void run() {
    univariant_table(search, [this](int m, const std::array<double, 3>& s) { rows.push_back({m, s}); });
  }
};

TEST_F(Search, FindsTheTemperatureWhereLogKReachesKfindWithinTheTolerance) {
  grid.Kfind = log_k(10, 437.0);
  run();
  ASSERT_EQ(rows.size(), 2u);
  const double tol = (std::fabs(grid.Kfind) + 1.0) / 1.0e6;
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(rows[n].m, n + 1);
    EXPECT_EQ(rows[n].state[1], 1000.0 * (n + 1));  // the isobar
    EXPECT_LE(std::fabs(log_k(10, rows[n].state[0]) - grid.Kfind), tol);
    EXPECT_NEAR(rows[n].state[0], 437.0, 0.5);
    EXPECT_EQ(rows[n].state[2], 1.0);  // no H2O: the density stays 1
  }
  EXPECT_LE(std::fabs(work.reaction.logK - grid.Kfind), tol);  // the record belongs to the point found
  EXPECT_TRUE(tab.str().empty());
}

TEST_F(Search, WhenBothInteriorPointsAreWithinToleranceTheLowerIsReturned) {
  species.minerals[0].S = 0;  // log K = 0 everywhere
  double value = 0, density = 0;
  ASSERT_TRUE(foundK(search, false, 0.0, 1000, 0, 1000, value, density));
  EXPECT_EQ(value, 0 + (1000 - 0) * golden);
}

TEST_F(Search, KfindOutsideTheBracketWritesTheNotFoundLine) {
  grid.Kfind = 5.0;
  grid.isopleth_count = 1;
  run();
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(tab.str(), " LOG K =  0.50000E+01 not found at P =  0.10000E+04;  0.00000E+00 <= T <=  0.10000E+04\n");
}

TEST_F(Search, EqualMisfitsDiscardTheLowerPartOfTheBracketUntilTheSearchGivesUp) {
  // With a constant log K every step is a tie: the bracket closes on vmax.
  species.minerals[0].S = 0;
  options.iplot = 2;
  double value = -1, density = -1;
  EXPECT_FALSE(foundK(search, false, 1.0, 25.0, 1.0, 2.0, value, density));
  EXPECT_EQ(value, -1);  // not written on failure
  EXPECT_EQ(density, -1);
}

// H2O alone on the 600 degC isotherm: log K = -G(H2O)/(R T ln 10) falls with P.
struct WaterSearch : Search {
  WaterSearch() {
    options.iplot = 2;
    reaction.nm = 0;
    reaction.nw = 1;
    reaction.coefw = 1.0;
    grid.isomin = 600;
    grid.isopleth_count = 1;
  }
  // The stop of a search that must stop.
  RunStopped stopped_run() {
    try {
      run();
    } catch (const RunStopped& stop) {
      return stop;
    }
    ADD_FAILURE() << "the search did not stop";
    return RunStopped();
  }
};

TEST_F(WaterSearch, FindsThePressureOfAKnownLogKWithTheH2ODensityThere) {
  std::array<int, 10> specs{2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  std::array<double, 4> state{600, 2000, 0, 0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  water_properties(water, specs, state, props, out_of_range);
  ASSERT_FALSE(out_of_range);
  grid.v2min = 500;
  grid.v2max = 5000;
  grid.Kfind = -props[2 * 2 - 2] / (R_ln10 * 873.15);  // G of H2O, slot 2 of phase group 1
  run();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].state[0], 600.0);
  EXPECT_NEAR(rows[0].state[1], 2000.0, 5.0);
  EXPECT_NEAR(rows[0].state[2], state[2], 2e-3);
  EXPECT_LE(std::fabs(work.reaction.logK - grid.Kfind), (std::fabs(grid.Kfind) + 1.0) / 1.0e6);
}

TEST_F(WaterSearch, AVisitOnTheBoilingCurveLeavesLaterVisitsOnePhase) {
  // The first point visited is the saturation pressure at 300 degC, where the
  // H2O code puts the request on the curve; the point sought is liquid.
  std::array<int, 10> specs{2, 2, 2, 5, 1, 1, 1, 1, 4, 0};
  std::array<double, 4> saturation{300, 0, 0, 0};
  std::array<double, 46> props{};
  bool out_of_range = false;
  water_properties(water, specs, saturation, props, out_of_range);
  const double vmin = saturation[1] - 200.0 * golden;
  specs = {2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  std::array<double, 4> liquid{300, 150, 0, 0};
  water_properties(water, specs, liquid, props, out_of_range);
  const double Kfind = -props[2 * 2 - 2] / (R_ln10 * 573.15);

  double value = 0, density = 0;
  ASSERT_TRUE(foundK(search, true, Kfind, 300, vmin, vmin + 200.0, value, density));
  EXPECT_NEAR(value, 150.0, 0.5);
  EXPECT_NEAR(density, liquid[2], 1e-3);
}

TEST_F(WaterSearch, FailureAtTheFirstEvaluationGoesToTheTabFileAndTheStop) {
  grid.v2min = 1;
  grid.v2max = 100000;  // the first point, near 38 kbar, is beyond the H2O equations
  grid.Kfind = 0;
  const RunStopped stop = stopped_run();
  const std::string message =
      "\n"
      " State conditions fall beyond validity limits of\n"
      " the Haar et al. (1984) H2O equation of state:\n"
      " T < Tfusion@P; T > 2250 degC; or P > 30kb.\n"
      " TAVIRKON stopped in LOGICAL FUNCTION foundK:\n"
      "\n"
      " T =  0.60000E+03\n"
      " P =  0.38197E+05\n"
      " D =  0.10000E+01\n"
      "\n";
  EXPECT_EQ(stop.message, message);
  EXPECT_TRUE(stop.message_in_tab);
  EXPECT_EQ(tab.str(), message);
}

TEST_F(WaterSearch, FailureAtALaterEvaluationGoesToTheStopOnly) {
  // log K falls with P; a Kfind far below drives the bracket up past 30 kbar.
  grid.v2min = 1000;
  grid.v2max = 40000;
  grid.Kfind = -1000;
  const RunStopped stop = stopped_run();
  EXPECT_NE(stop.message.find(" TAVIRKON stopped in LOGICAL FUNCTION foundK:"), std::string::npos);
  EXPECT_FALSE(stop.message_in_tab);
  EXPECT_TRUE(tab.str().empty());
}

}  // namespace
}  // namespace tavirkon
