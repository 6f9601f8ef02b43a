// The library entry: a reaction by species names at one (T, P) point.
#include <gtest/gtest.h>

#include <vector>

#include "species/reaction_at_point.h"
#include "support/species_fixtures.h"

namespace tavirkon {
namespace {

class ReactionAtPointTest : public ::testing::Test {
 protected:
  Database db = test::fixture_database();
};

TEST_F(ReactionAtPointTest, AllKindsOfSpecies) {
  const std::vector<ReactionTerm> terms{{"CALCITE", -1}, {"H+", -2}, {"Ca+2", 1}, {"CO2,g", 1}, {"H2O", 1}};
  const ReactionAtPoint r = reaction_at_point(db, terms, 150, 500);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.logK, -r.dG / ((150 + 273.15) * 1.9872 * 2.302585), 1e-12);
  EXPECT_FALSE(r.flags.aqueous_out_of_range);
  EXPECT_FALSE(r.flags.dG_only);
  // Species may come in any order; H2O may appear more than once.
  const std::vector<ReactionTerm> shuffled{{"H2O", 0.5}, {"CO2,g", 1}, {"Ca+2", 1}, {"H+", -2}, {"CALCITE", -1},
                                           {"H2O", 0.5}};
  const ReactionAtPoint s = reaction_at_point(db, shuffled, 150, 500);
  ASSERT_TRUE(s.ok);
  EXPECT_NEAR(s.dG, r.dG, 1e-6);
  EXPECT_NEAR(s.dV, r.dV, 1e-9);
}

TEST_F(ReactionAtPointTest, FlagsComeBackWithTheNumbers) {
  const std::vector<ReactionTerm> terms{{"H2O", -1}, {"H+", 1}, {"OH-", 1}};
  const ReactionAtPoint low = reaction_at_point(db, terms, 380, 400);
  ASSERT_TRUE(low.ok);
  EXPECT_TRUE(low.flags.aqueous_out_of_range);
  const ReactionAtPoint mid = reaction_at_point(db, terms, 380, 800);
  ASSERT_TRUE(mid.ok);
  EXPECT_FALSE(mid.flags.aqueous_out_of_range);
  EXPECT_TRUE(mid.flags.dG_only);
}

TEST_F(ReactionAtPointTest, Refusals) {
  struct Case {
    const char* what;
    std::vector<ReactionTerm> terms;
    double t, P;
    const char* error_part;
  };
  std::vector<ReactionTerm> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({"Na+", 1});
  for (const Case& c : {Case{"unknown species", {{"QUARTZ", -1}, {"SiO2(aq)", 1}}, 25, 1, "SiO2(aq)"},
                        Case{"case matters", {{"quartz", -1}}, 25, 1, "quartz"},
                        Case{"leading blank matters", {{" QUARTZ", -1}}, 25, 1, "QUARTZ"},
                        Case{"name too long", {{"A-NAME-OF-TWENTY-ONE!", 1}}, 25, 1, "longer than 20"},
                        Case{"too many of one kind", eleven, 25, 1, "more than ten"},
                        Case{"beyond the H2O equations", {{"H2O", 1}}, 25, 50000, "limits"}}) {
    SCOPED_TRACE(c.what);
    const ReactionAtPoint r = reaction_at_point(db, c.terms, c.t, c.P);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error_part), std::string::npos) << r.error;
  }
}

TEST_F(ReactionAtPointTest, SaturationPointIsNotAOnePhaseState) {
  // 100 degC at its saturation pressure: the H2O equations put the point on
  // the liquid-vapour curve, where a one-phase H2O state is not defined.
  const ReactionAtPoint r = reaction_at_point(db, {{{"H2O", 1}}}, 100, 1.01322);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.two_phase_point);
}

TEST_F(ReactionAtPointTest, NoH2ONeededBeyondItsLimits) {
  // Minerals and gases alone never ask the H2O equations.
  const ReactionAtPoint r = reaction_at_point(db, {{{"CALCITE", -1}, {"CO2,g", 1}}}, 900, 50000);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.flags.beyond_P_limit);
  EXPECT_FALSE(r.h2o_out_of_range);
}

}  // namespace
}  // namespace tavirkon
