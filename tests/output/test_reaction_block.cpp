// The reaction block: stoichiometry lists, coefficient rows of minerals with
// transitions, the missing-value sentinels and their caution lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "output/output.h"
#include "output/output_fixture.h"
#include "output/reaction_block.h"
#include "species/reaction_properties.h"
#include "water/water_properties.h"

namespace tavirkon {
namespace {

using test::lines_of;

// A mineral with n transitions takes n + 1 rows. The T limit of a phase is its transition
// temperature less 273.15, so 848 K prints as 574.85. The last phase has no transition above it:
// its limit comes from Tmax, and its row ends there.
TEST(MineralCoefficientRows, OneTransitionGivesThePhaseOneRowAndOnePostTransitionRow) {
  EXPECT_EQ(mineral_coefficient_rows(test::quartz()),
            "  QUARTZ                  11.220       8.200      -2.700      574.85          290.           0.372"
            "          38.500     \n"
            "    post-transition 1     14.410       1.940       0.000     1726.85");
}

// The coefficients print scaled as the table heading says, a as it is, b times 10**3 and c times
// 10**-5, so 2e-3 shows as 2.000 and 3e5 as 3.000. The limits 500, 600 and 900 K become 226.85,
// 326.85 and 626.85 degC.
TEST(MineralCoefficientRows, TransitionDataShowAsFarAsTheyAreKnown) {
  MineralRecord m;
  m.name.assign("M");
  m.ntran = 2;
  m.a = {1, 4, 7, 0};
  m.b = {2e-3, 5e-3, 8e-3, 0};
  m.c = {3e5, 6e5, 9e5, 0};
  m.Ttr = {500, 600, 0};
  // A missing value also blanks the columns to its right. Htr[0] is missing, so the first row
  // stops after its T limit although Vtr[0] holds a value; the second row prints its Htr of 100
  // and stops at the missing Vtr.
  m.Htr = {missing_mineral_value, 100, 0};
  m.Vtr = {0, missing_mineral_value, 0};
  m.Tmax = 900;
  const auto rows = lines_of(mineral_coefficient_rows(m));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "  M                        1.000       2.000       3.000      226.85   ");
  EXPECT_EQ(rows[1], "    post-transition 1      4.000       5.000       6.000      326.85          100.     ");
  EXPECT_EQ(rows[2], "    post-transition 2      7.000       8.000       9.000      626.85");
}

// The last argument picks the side: false lists the negative coefficients, true the positive ones.
// A zero coefficient belongs to neither, so ZERO-COEFFICIENT must appear in neither list.
TEST(Stoichiometry, ReactantsAndProductsByKindWithTheGasColumnsSwapped) {
  ReactionRecord r;
  r.nm = 2;
  r.ng = 1;
  r.na = 1;
  r.nw = 1;
  r.coefm = {-1.0, 0.0};
  r.coefg = {2.0};
  r.coefa = {-0.5};
  r.coefw = 3.0;
  SpeciesRecords s;
  s.minerals[0] = test::quartz();
  s.minerals[1] = test::quartz();
  s.minerals[1].name.assign("ZERO-COEFFICIENT");
  s.gases[0] = test::co2_gas();
  s.aqueous[0] = test::sio2_aq();
  EXPECT_EQ(stoichiometry_lines(r, s, false),
            "         -1.000   QUARTZ                 SiO2                          \n"
            "         -0.500   SiO2,aq                SiO2                          ");
  // For the gas the formula CO2 stands in the name column and the name CO2,g in the formula
  // column, unlike the minerals and aqueous species.
  EXPECT_EQ(stoichiometry_lines(r, s, true),
            "          2.000   CO2                    CO2,g               \n"
            "          3.000   H2O                    H2O");
}

// The function changes the records in place and returns whether the caution is due. The three
// cases share one set of records, so each starts from what the one before left behind.
TEST(ClearMissingValues, ZeroesSentinelsAndFlagsOnlyGibbsEnergyAndA3) {
  ReactionRecord r;
  r.nm = 1;
  r.na = 1;
  SpeciesRecords s;
  s.minerals[0] = test::quartz();
  s.minerals[0].Htr[0] = missing_mineral_value;
  s.aqueous[0] = test::sio2_aq();
  // A missing Htr is set to zero like the others but does not count as incomplete data, hence the
  // false result.
  EXPECT_FALSE(clear_missing_values(r, s));
  EXPECT_EQ(s.minerals[0].Htr[0], 0.0);

  // A missing a3 takes a1 to a4 down with it, while c1 keeps its 29.1.
  s.aqueous[0].a3 = missing_a3;
  EXPECT_TRUE(clear_missing_values(r, s));
  EXPECT_EQ(s.aqueous[0].a1, 0.0);
  EXPECT_EQ(s.aqueous[0].a4, 0.0);
  EXPECT_EQ(s.aqueous[0].c1, 29.1);

  // A complete aqueous record again, so that the true result below can only come from the mineral.
  s.aqueous[0] = test::sio2_aq();
  s.minerals[0].Gf = missing_mineral_value;
  EXPECT_TRUE(clear_missing_values(r, s));
  EXPECT_EQ(s.minerals[0].Gf, 0.0);
  // Hf was present in the quartz record, yet it is cleared together with the missing Gf.
  EXPECT_EQ(s.minerals[0].Hf, 0.0);
}

// A dry reaction QUARTZ + CO2,g whose quartz has no Gibbs energy.
struct MissingGibbsEnergy : ::testing::Test {
  // With plots wanted, the context opens its six plot files, which the title test reads back.
  test::OutputContext out{true};
  MissingGibbsEnergy() {
    TableContext& ctx = out.ctx;
    ctx.options.iopt = 2;
    ctx.options.iplot = 1;
    ReactionRecord& r = out.reaction();
    r.title.assign("quartz and carbon dioxide");
    r.nm = 1;
    r.ng = 1;
    r.coefm = {-1.0};
    r.coefg = {1.0};
    r.has_phase_transitions = true;
    ctx.species.minerals[0] = test::quartz();
    ctx.species.minerals[0].Gf = missing_mineral_value;
    ctx.species.gases[0] = test::co2_gas();
    // The block is printed once per test, here, after the records are complete. The call also
    // clears the sentinels in ctx, so Gf has to be set before it, and the tests only look at what
    // it left.
    reaction_block(ctx, 1);
  }
};

TEST_F(MissingGibbsEnergy, MineralRowShowsOnlyEntropyVolumeAndHeatCapacity) {
  const auto lines = lines_of(out.tab());
  const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("  QUARTZ", 0) == 0; });
  // Guards the dereferences below, because find_if returns end() when no line starts with the
  // name.
  ASSERT_NE(row, lines.end());
  // Name, 30 blanks in place of G and H, then S, V and Cp at 25 degC.
  EXPECT_EQ(row->substr(0, 65), "  QUARTZ" + std::string(52, ' ') + "9.880");
  EXPECT_EQ(row->substr(65, 15), std::string(9, ' ') + "22.688");
  // Cp follows from the Maier-Kelly coefficients at 298.15 K: 11.220 + 8.2e-3 * 298.15 - 2.7e5 /
  // 298.15**2 = 10.63, printed as 10.6.
  EXPECT_NEAR(std::stod(row->substr(88, 6)), 10.6, 0.1);
}

TEST_F(MissingGibbsEnergy, CautionAboveThe25DegreeRowAndAboveTheElevatedTable) {
  const std::string tab = out.tab();
  const std::string caution = " CAUTION: INCOMPLETE DATA FOR ONE OR MORE SPECIES\n\n\n";
  const auto first = tab.find(caution);
  ASSERT_NE(first, std::string::npos);
  // This also fails when the heading is absent, since find then returns npos, the largest value of
  // its type. The same holds for the second heading below.
  EXPECT_LT(tab.find(" STANDARD STATE PROPERTIES OF THE REACTION AT 25 DEG C AND 1 BAR\n"), first);
  const auto second = tab.find(caution, first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(tab.find("AT ELEVATED TEMPERATURES AND PRESSURES"), second);
  EXPECT_EQ(out.ctx.species.minerals[0].Gf, 0.0);  // cleared for the elevated table
}

// With the mineral's term at zero, dG is -94254 cal and log K = 94254 / (298.15 * 1.9872 *
// 2.302585), about 69.089.
TEST_F(MissingGibbsEnergy, ReactionRowAt25DegreesCountsTheMineralAsZero) {
  // dG = Gf(CO2,g) - 0: log K = -dG / (R T ln 10).
  const auto lines = lines_of(out.tab());
  // Both reaction tables carry this heading; find_if returns the first, which belongs to the 25
  // degree table.
  const auto heading = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("  LOG K   ") != std::string::npos;
  });
  ASSERT_NE(heading, lines.end());
  // Two lines on, past the rule of dashes under the heading.
  const std::string& row = *(heading + 2);
  EXPECT_EQ(std::stod(row.substr(0, 12)), 1.0);   // P
  EXPECT_EQ(std::stod(row.substr(12, 12)), 25.0);  // t
  EXPECT_NEAR(std::stod(row.substr(37, 10)), 94254 / (298.15 * 1.9872 * 2.302585), 5e-4);
  EXPECT_EQ(std::stod(row.substr(49, 10)), -94254.0);
}

// The whole content of each file is compared, so the block may write this header to the plot files
// and nothing else.
TEST_F(MissingGibbsEnergy, PlotFilesGetTheReactionNumberAndTitle) {
  for (std::size_t u = 0; u < 6; ++u)
    EXPECT_EQ(out.plot(u), "\n\n REACTION  1\n TITLE: " + Title80("quartz and carbon dioxide").str() + "\n");
}

// QUARTZ + 0 CO2,g = SiO2,aq + H2O with the a3 of SiO2,aq missing, H2O at
// 25 degC and 1 bar from its equation of state: every table of the block.
struct WholeBlock : ::testing::Test {
  test::OutputContext out;
  WholeBlock() {
    TableContext& ctx = out.ctx;
    ctx.options.iopt = 2;
    ctx.options.iplot = 1;
    // H2O has to be evaluated before the block is printed, because its row and the reaction row
    // use the reference properties stored below.
    std::array<int, 10> specs{2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
    std::array<double, 4> state{25.0, 1.0, 0, 0};
    std::array<double, 46> props{};
    bool out_of_range = false;
    water_properties(ctx.water, specs, state, props, out_of_range);
    // The evaluation writes the density into state[2]. It is kept as D and also handed to the
    // conversion of the property set.
    ctx.h2o.reference_h2o.D = state[2];
    ctx.h2o.reference_h2o.props = h2o_from_property_set(props, 0, state[2]);
    ctx.h2o.born_reference = fixed_born_reference;
    ReactionRecord& r = out.reaction();
    r.title.assign("QUARTZ = SiO2,aq");
    r.nm = 1;
    r.ng = 1;
    r.na = 1;
    r.nw = 1;
    r.coefm = {-1.0};
    r.coefg = {0.0};
    r.coefa = {1.0};
    r.coefw = 1.0;
    r.has_phase_transitions = true;
    ctx.species.minerals[0] = test::quartz();
    ctx.species.gases[0] = test::co2_gas();
    ctx.species.aqueous[0] = test::sio2_aq();
    // Set on the copy in ctx before the call, so that the block meets the sentinel while the c and
    // omega coefficients remain known.
    ctx.species.aqueous[0].a3 = missing_a3;
    reaction_block(ctx, 1);
  }
};

// The reaction row can be checked against the species rows: dG = -199190 - 56688 + 204646 = -51232
// and dH = -209775 - 68317 + 217650 = -60442, with CO2,g adding nothing. Dividing 51232 by R T ln
// 10 = 1364.24 gives the log K of 37.553. Some long lines are split into adjacent literals, which
// the compiler joins, so a comma between two halves would make two lines of one and shift those
// after it.
TEST_F(WholeBlock, HeadingsUnderlinesAndEmptyLinesOfEveryTable) {
  // The gas with coefficient 0 is left out of the stoichiometry but listed in
  // the species tables; the missing a3 blanks a1 to a4 and brings the caution
  // above both reaction tables.
  const std::vector<std::string> expected{
      "",
      "",
      "************************************ REACTION  1  ************************************",
      "",
      " REACTION TITLE: ",
      "",
      "      QUARTZ = SiO2,aq                                                                ",
      "",
      "",
      " REACTION STOICHIOMETRY: ",
      "",
      "         COEFF.   NAME                   FORMULA                      ",
      "        -------   --------------------   --------------------",
      "         -1.000   QUARTZ                 SiO2                          ",
      "          1.000   SiO2,aq                SiO2                          ",
      "          1.000   H2O                    H2O",
      "",
      "",
      " STANDARD STATE PROPERTIES OF THE SPECIES AT 25 DEG C AND 1 BAR",
      "",
      "",
      "                                           ...... MINERALS ...... ",
      "",
      "",
      "                           DELTA G        DELTA H           S              V              Cp      ",
      "       NAME               (cal/mol)      (cal/mol)     (cal/mol/K)     (cc/mol)      (cal/mol/K) ",
      "  --------------------  -------------  -------------  -------------  -------------  -------------",
      "  QUARTZ                   -204646.       -217650.          9.880         22.688          10.6      ",
      "",
      "",
      "                             MAIER-KELLY COEFFICIENTS                                PHASE TRANSITION DATA",
      "       NAME              a(10**0)    b(10**3)    c(10**-5)  T limit (C)  Htr (cal/mol)   Vtr (cc/mol"
      ")   dPdTtr (bar/K) ",
      "  --------------------  ----------  ----------  ----------  -----------  -------------  ------------"
      "--  -------------- ",
      "  QUARTZ                  11.220       8.200      -2.700      574.85          290.           0.372  "
      "        38.500     ",
      "    post-transition 1     14.410       1.940       0.000     1726.85",
      "",
      "",
      "",
      "                                           ...... GASES ...... ",
      "",
      "",
      "                           DELTA G        DELTA H           S              V              Cp      ",
      "       NAME               (cal/mol)      (cal/mol)     (cal/mol/K)      (cc/mol)     (cal/mol/K) ",
      "  --------------------  -------------  -------------  -------------  -------------  -------------",
      "  CO2,g                     -94254.        -94051.         51.085          0.              8.9      ",
      "",
      "",
      "                             MAIER-KELLY COEFFICIENTS",
      "       NAME              a(10**0)    b(10**3)    c(10**-5)  T limit (C)",
      "  --------------------  ----------  ----------  ----------  ----------",
      "  CO2,g                   10.570       2.100      -2.060     2226.85",
      "",
      "",
      "",
      "                                     ...... AQUEOUS SPECIES ...... ",
      "",
      "",
      "                           DELTA G        DELTA H           S              V              Cp      ",
      "       NAME               (cal/mol)      (cal/mol)     (cal/mol/K)      (cc/mol)     (cal/mol/K) ",
      "  --------------------  -------------  -------------  -------------  -------------  -------------",
      "  SiO2,aq                  -199190.       -209775.         18.000          -0.4          -76.1      ",
      "  H2O                       -56688.        -68317.         16.712          18.1           18.0      ",
      "",
      "",
      "                                                  EQUATION-OF-STATE COEFFICIENTS",
      "       NAME              a1(10**1)     a2(10**-2)    a3(10**0)     a4(10**-4)    c1(10**0)     c2(10"
      "**-4)   omega(10**-5)",
      "  --------------------  ------------  ------------  ------------  ------------  ------------  ------"
      "------  -------------",
      "  SiO2,aq                                                                          29.1000      -51."
      "2000        0.1291   ",
      "",
      "",
      "",
      " STANDARD STATE PROPERTIES OF THE REACTION AT 25 DEG C AND 1 BAR",
      "",
      "",
      " CAUTION: INCOMPLETE DATA FOR ONE OR MORE SPECIES",
      "",
      "",
      "                                                   DELTA G     DELTA H     DELTA S     DELTA V    DELTA Cp  ",
      "  PRES(bars)  TEMP(degC)  DH2O(g/cc)    LOG K       (cal)       (cal)      (cal/K)       (cc)      (cal/K)   ",
      "  ----------  ----------  ----------  ----------  ----------  ----------  ----------  ----------  ---------- ",
      "      1.000      25.000       0.997      37.553     -51232.     -60442.       24.8        -5.0       -68.7",
      "",
      "",
      "",
      " STANDARD STATE PROPERTIES OF THE REACTION AT ELEVATED TEMPERATURES AND PRESSURES ",
      "",
      "",
      " CAUTION: INCOMPLETE DATA FOR ONE OR MORE SPECIES",
      "",
      "",
      "                                                   DELTA G     DELTA H     DELTA S     DELTA V    DELTA Cp  ",
      "  PRES(bars)  TEMP(degC)  DH2O(g/cc)    LOG K       (cal)       (cal)      (cal/K)       (cc)      (cal/K)   ",
      "  ----------  ----------  ----------  ----------  ----------  ----------  ----------  ----------  ---------- ",
  };
  const auto lines = lines_of(out.tab());
  // Not fatal, so that with a line too many or too few the loop still runs and names the first
  // line that differs.
  EXPECT_EQ(lines.size(), expected.size());
  // The shorter of the two lengths bounds the loop, which keeps both indexes in range when the
  // counts differ.
  for (std::size_t n = 0; n < std::min(lines.size(), expected.size()); ++n)
    ASSERT_EQ(lines[n], expected[n]) << "line " << n + 1;  // the first difference
}

}  // namespace
}  // namespace tavirkon
