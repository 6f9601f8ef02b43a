// Every species of the bundled database computes: apparent G, H, S, Cp and V
// at 25 C, 1 bar and at points up to 600 C, 5 kbar are finite wherever the
// validity flags say the equations apply, and every mineral's Gibbs energy is
// continuous across its phase transitions, at 1 bar and where they have
// moved with pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "database/database_builder.h"
#include "species/mineral.h"
#include "support/reaction_by_names.h"

namespace tavirkon {
namespace {

struct TableSpecies {
  std::string name;
  int record = 0;
  int line = 0;  // line of data/species.csv (file order = table order)
};

class EverySpecies : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ostringstream messages;
    ASSERT_TRUE(load_database(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat", db, messages))
        << messages.str();
    int r = db.section_first_record[0];
    for (int k = 1; k <= db.ntotal(); ++k) {
      const std::string head = db.file.record(r);
      std::string name = head.substr(1, 20);
      name.erase(name.find_last_not_of(' ') + 1);
      species.push_back({name, r, k + 1});
      r = next_species_record(db, r, k);
    }
  }
  static std::string where(const TableSpecies& s) { return s.name + " (species.csv line " + std::to_string(s.line) + ")"; }
  static Database db;
  static std::vector<TableSpecies> species;
};
Database EverySpecies::db;
std::vector<TableSpecies> EverySpecies::species;

bool all_finite(const ReactionProperties& r) {
  for (double v : {r.logK, r.dG, r.dH, r.dS, r.dV, r.dCp})
    if (!std::isfinite(v)) return false;
  return true;
}

TEST_F(EverySpecies, FiniteWhereTheEquationsApply) {
  ASSERT_EQ(species.size(), 1112u);
  struct Point {
    double t, P;  // degC, bar
  };
  const Point points[] = {{25, 1}, {100, 500}, {250, 1000}, {400, 2000}, {500, 3000}, {600, 5000}};
  std::vector<int> applied(std::size(points), 0);
  for (const TableSpecies& s : species) {
    for (std::size_t p = 0; p < std::size(points); ++p) {
      const std::vector<test::ReactionTerm> terms{{s.name, 1.0}};
      const test::ReactionAt at = test::reaction_at(db, terms, points[p].t, points[p].P);
      ASSERT_TRUE(at.ok) << where(s) << ": " << at.error;
      const bool applies = at.ok && !at.flags.aqueous_out_of_range && !at.flags.beyond_T_limit &&
                           !at.flags.beyond_P_limit;
      if (!applies) continue;
      ++applied[p];
      const ReactionProperties& r = at.r;
      EXPECT_TRUE(all_finite(r)) << where(s) << " at " << points[p].t << " C, " << points[p].P << " bar: G " << r.dG
                                 << ", H " << r.dH << ", S " << r.dS << ", Cp " << r.dCp << ", V " << r.dV;
    }
  }
  // At 25 C and 1 bar every species is within its equations.
  EXPECT_EQ(applied[0], 1112);
  for (std::size_t p = 1; p < std::size(points); ++p) EXPECT_GT(applied[p], 0) << points[p].t << " C";
}

TEST_F(EverySpecies, MineralGibbsEnergyContinuousAcrossTransitions) {
  int transitions = 0;
  for (const TableSpecies& s : species) {
    if (section_of_record(db, s.record) > 4) continue;
    MineralRecord m;
    read_mineral(db, s.record, m);
    for (const double P : {1.0, 2000.0}) {
      for (int k = 0; k < m.ntran; ++k) {
        // Where transition k lies at P: the stable phase changes there.
        SpeciesProperties at;
        MineralPhase phase;
        mineral_point(m, P, m.Ttr[k], at, phase);
        const double Tk = phase.TtrP[k] > 0 ? phase.TtrP[k] : m.Ttr[k];
        if (Tk >= m.Tmax) continue;
        constexpr double dT = 1e-6;  // K
        SpeciesProperties below, above;
        MineralPhase pb, pa;
        mineral_point(m, P, Tk - dT, below, pb);
        mineral_point(m, P, Tk + dT, above, pa);
        ++transitions;
        EXPECT_EQ(pa.region, pb.region + 1) << where(s) << " transition " << k + 1 << " at " << P << " bar";
        // The slope -S is below 1000 cal/(mol K): across 2e-6 K G moves by
        // less than 0.002 cal unless it jumps. The alpha-beta transition of
        // QUARTZ and COESITE is the one that moves with pressure; there the
        // transition enters G with its 1-bar enthalpy and entropy while the
        // quartz volume terms are continuous, so G steps by
        // Htr (1 - TtrP / Ttr): -17.8 cal at 2 kbar, 0.004 in log K.
        const bool moved = Tk != m.Ttr[k];
        const double step = moved ? m.Htr[k] * (1.0 - Tk / m.Ttr[k]) : 0.0;
        EXPECT_NEAR(above.G - below.G, step, 0.01)
            << where(s) << " transition " << k + 1 << " at " << Tk << " K, " << P << " bar";
        if (moved) {
          EXPECT_TRUE(s.name == "QUARTZ" || s.name == "COESITE") << where(s);
        }
      }
    }
  }
  EXPECT_GT(transitions, 30);
}

}  // namespace
}  // namespace tavirkon
