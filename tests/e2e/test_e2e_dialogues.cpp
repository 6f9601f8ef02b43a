// The console dialogues through the real program with piped answers: grids
// and reactions built at the console, saved, and read back by the file
// readers into the same parameters and reactions; refusals as the user sees
// them; and a whole run from typed-in input that saved nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "chemistry/reaction_file.h"
#include "database/database.h"
#include "e2e/e2e_support.h"
#include "run/con_file.h"
#include "run/grid_dialogue.h"
#include "support/fixture_database.h"
#include "support/param_text.h"

namespace tavirkon {
namespace {

namespace fs = std::filesystem;

using test::count_of;
using test::read_file;
using test::record_of;

// Drives the console dialogues by piping one answer per line into the real program, so the order
// of the answers must follow the order of the questions. The tests check the transcript for
// prompts and refusals, and saved grids and reactions are read back in this process by the
// program's own readers. SavedGrid repeats one such round trip for every GridKind, with the
// dialogue code run in process as the reference. A test whose answers stop early uses run_to_stop
// and expects status 1; one that answers everything uses run and expects 0.
class DialogueRun : public test::ProgramRun {};

// ---- Grids built, saved, and read back ----

struct GridKind {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* answers;  // the grid dialogue, from the phase region to the last range or value
  const char* shown;    // a text the run must show ("" for none)
};
// GoogleTest finds this overload through the namespace of GridKind and shows the answers instead
// of the raw bytes of the struct.
void PrintTo(const GridKind& kind, std::ostream* os) { *os << test::one_line(kind.answers); }

// Uniform grids end in min,max,increment ranges, such as 500,5000,500 for 10 values. Lists of
// single values or pairs end with 0 or 0,0, and the pairs mix commas and blanks as separators. The
// full list holds 21 values, 5 to 105 by 5, and needs no closing 0 because the limit ends it. The
// univariant case answers y to the third question and gives three values without an increment.
const GridKind grid_kinds[] = {
    {"OnePhaseUniform", "1\n2\nn\n1\n1\n500,5000,500\n0,1000,100\n", ""},
    {"DensityUniform", "1\n1\n2\n1\n0,350,50\n0.1,1.1,0.1\n", ""},
    {"OnePhasePairs", "1\n2\nn\n2\n2\n100,500\n200 1000\n350.123456789,2000.25\n0,0\n", ""},
    {"SaturationUniform", "2\n1\n1\n0,350,25\n", ""},
    {"SaturationUnequal", "2\n2\n2\n1.5\n100\n220.64\n0\n", ""},
    {"SaturationFullList",
     "2\n1\n2\n5\n10\n15\n20\n25\n30\n35\n40\n45\n50\n55\n60\n65\n70\n75\n80\n85\n90\n95\n100\n105\n",
     "\n Only  21 coordinates separated by unequal increments\n can be processed during one TAVIRKON execution\n\n"},
    {"Univariant", "1\n2\ny\n1\n500,5000,500\n-2.5,0,1000\n", ""},
};

// The program fixture is not parameterized itself, so WithParamInterface is added to supply
// GetParam.
class SavedGrid : public DialogueRun, public ::testing::WithParamInterface<GridKind> {};

TEST_P(SavedGrid, ReadsBackIntoTheSameOptionsAndGrid) {
  const GridKind& kind = GetParam();
  const std::string transcript = run_to_stop(std::string("y\n3\n") + kind.answers + "y\ngrid.con\n");
  if (*kind.shown != '\0') {
    EXPECT_NE(transcript.find(kind.shown), std::string::npos) << transcript;
  }
  // The answers end at the reaction question: a clean stop after the save.
  EXPECT_NE(transcript.find(" choose file option for specifying reactions "), std::string::npos) << transcript;
  ASSERT_TRUE(fs::exists(dir / "grid.con")) << transcript;

  // The same dialogue in this process, without saving, is the reference.
  std::istringstream typed(std::string(kind.answers) + "n\n");
  std::ostringstream typed_out;
  RunContext built(typed, typed_out);
  build_con_parameters(built);

  std::ifstream saved(dir / "grid.con");
  std::ostringstream terminal;
  RunOptions o;
  StateGrid g;
  const bool univariant = read_con_parameters(saved, FileName20("grid.con"), o, g);
  EXPECT_EQ(univariant, built.univariant_mode);

  const RunOptions& bo = built.options;
  const StateGrid& bg = built.grid;
  EXPECT_EQ(std::tie(o.isat, o.iopt, o.iplot, o.univar, o.noninc),
            std::tie(bo.isat, bo.iopt, bo.iplot, bo.univar, bo.noninc));
  if (o.noninc == 0) {
    EXPECT_EQ(std::tie(g.isomin, g.isomax, g.isoinc, g.isopleth_count),
              std::tie(bg.isomin, bg.isomax, bg.isoinc, bg.isopleth_count));
    if (o.univar == 1) {
      EXPECT_EQ(std::tie(g.Kfind, g.v2min, g.v2max), std::tie(bg.Kfind, bg.v2min, bg.v2max));
    } else {
      EXPECT_EQ(std::tie(g.v2min, g.v2max, g.v2inc, g.increment_count),
                std::tie(bg.v2min, bg.v2max, bg.v2inc, bg.increment_count));
    }
  }
  for (std::size_t k = 0; k < static_cast<std::size_t>(o.noninc); ++k) {
    EXPECT_EQ(g.oddv1[k], bg.oddv1[k]) << k;
    if (o.isat == 0) {
      EXPECT_EQ(g.oddv2[k], bg.oddv2[k]) << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SavedGrid, ::testing::ValuesIn(grid_kinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Refusals as the user sees them ----

TEST_F(DialogueRun, SaturationRangeRefusalsShowTheirValuesAndAskTheRangeAgain) {
  // Three ranges are refused in turn: 400 is above the critical temperature, 0 to 210 by 10 makes
  // 22 values, and 3 does not divide 10. The fourth, 0 to 350 by 25, makes 15 values and is
  // accepted.
  const std::string transcript = run_to_stop("y\n3\n2\n1\n1\n0,400,25\n0,210,10\n0,10,3\n0,350,25\nn\n");
  const std::string revise = "\n Revise specifications.\n";
  EXPECT_NE(transcript.find("\n Maximum saturation temperature (400.) > critical temperature (373.917)." + revise),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("\n Number of specified isopleths (  22) exceeds MAXISO ( 21)." + revise),
            std::string::npos);
  EXPECT_NE(transcript.find("\n Ill-defined  min,max,increment  trio" + revise), std::string::npos);
  // One prompt for each of the three refused ranges and one for the accepted range.
  EXPECT_EQ(count_of(transcript, "\n specify TEMP(degC) range:\n min, max, increment:\n\n"), 4u);
  EXPECT_NE(transcript.find(" choose file option for specifying reactions "), std::string::npos);
}

TEST_F(DialogueRun, IncrementCountRefusalAsksOnlyTheIncrementRangeAgain) {
  // 0 to 1050 by 50 makes 22 increments, one over the limit; 0 to 1000 by 100 makes 11 and is
  // accepted.
  const std::string transcript = run_to_stop("y\n3\n1\n2\nn\n1\n1\n500,5000,500\n0,1050,50\n0,1000,100\nn\n");
  EXPECT_NE(transcript.find("\n Number of specified increments (  22) exceeds MAXINC ( 21).\n Revise specifications.\n"),
            std::string::npos)
      << transcript;
  // The isobars entered before the refusal are kept, so their question appears once while the
  // temperature question appears twice.
  EXPECT_EQ(count_of(transcript, "\n specify ISOBARS(bars)  \n"), 1u);
  EXPECT_EQ(count_of(transcript, "\n specify TEMP(degC) range\n"), 2u);
}

TEST_F(DialogueRun, ReactionEntryRefusalsAskAgain) {
  const std::string transcript = run_to_stop(
      "y\n1\n1\n2\n"                      // default database, built-in one-phase grid, reactions at the console
      "11\n1\n"                           // too many reactions, then one
      "quartz\n"
      "-1QUARTZ\n"                        // no blank between coefficient and name
      "1-2 QUARTZ\n"                      // a sign after a digit
      "123456789012345678901 QUARTZ\n"    // a coefficient of 21 characters
      "-1 ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"   // a name of 26 characters
      "-1 QUARTZ\n1 SiO2,aq\n0\ny\nn\n");
  EXPECT_NE(transcript.find("\n at most 10 reactions can be processed\n during one TAVIRKON execution\n\n"),
            std::string::npos)
      << transcript;
  // Two of the entries are refused as ill-defined: -1QUARTZ and 1-2 QUARTZ. The overlong
  // coefficient and the overlong name have messages of their own.
  EXPECT_EQ(count_of(transcript, "\n ill-defined [coeff species] pair; try again\n\n"), 2u);
  EXPECT_NE(transcript.find("\n coefficient longer than 20 characters; try again\n\n"), std::string::npos);
  EXPECT_NE(transcript.find("\n species name longer than 20 characters; try again\n\n"), std::string::npos);
  // Reaching the stoichiometry shows that the refused lines did not end the entry and that the
  // valid pairs after them were taken.
  EXPECT_NE(transcript.find(" reaction  1 stoichiometry:"), std::string::npos);
}

// ---- Reactions entered, corrected, saved, and read back ----

TEST_F(DialogueRun, EnteredReactionsAreCorrectedSavedAndReadBack) {
  const std::string transcript = run(
      "y\n1\n1\n2\n1\n"
      "calcite dissolution\n"
      "-1 CALCITE\n-2 H+\n1 CA+2\n1 CO2,g\n2 H2O\n0 done\n"  // CA+2 is not in the database
      "1 Ca+2\n0\n"
      "n\n"                                                   // the list starts again, the title stays
      "-1 CALCITE\n-2 H+\n1 Ca+2\n1 CO2,g\n3 H2O\n1 H2O\n0\n"
      "y\n"
      "y\ncalcite.rxn\n"
      "calcite.tab\nn\n");
  EXPECT_NE(transcript.find("\n the following species were not\n found in database kovadata.dat        \n\n"
                            "     CA+2                \n       close names in the database: Ca+2, Ba+2, Cd+2, Ce+2, Co+2\n\n"
                            " input new [coeff  species] pairs\n"),
            std::string::npos)
      << transcript;
  EXPECT_EQ(count_of(transcript, " input title for reaction  1 of  1:"), 1u);
  EXPECT_EQ(count_of(transcript, " enter [coeff  species] pairs, separated by"), 2u);
  EXPECT_EQ(count_of(transcript, " reaction  1 stoichiometry:"), 2u);
  EXPECT_NE(transcript.find("        1.000   H2O                    H2O                           \n"),
            std::string::npos);
  EXPECT_EQ(transcript.find("        3.000   H2O"), std::string::npos);
  EXPECT_NE(transcript.find(" ... execution completed."), std::string::npos) << transcript;
  EXPECT_NE(read_file(dir / "calcite.tab").find("            chemical reactions: calcite.rxn         "),
            std::string::npos);

  Database db;
  std::ostringstream terminal;
  ASSERT_TRUE(open_file(db.file, FileName20("kovadata.dat"), status_old, access_direct, form_formatted,
                        database_record_length, terminal));
  read_database_header(db);
  Reactions back;
  std::ifstream saved("calcite.rxn");
  read_reaction_file(saved, FileName20("calcite.rxn"), db, FileName20("kovadata.dat"), back, terminal);
  EXPECT_EQ(terminal.str(), "");
  EXPECT_EQ(back.nreac, 1);
  EXPECT_TRUE(back.wet);
  const ReactionRecord& r = back.reaction[0];
  EXPECT_EQ(r.title, Title80("calcite dissolution"));
  EXPECT_EQ(std::tie(r.nm, r.na, r.ng, r.nw), std::make_tuple(1, 2, 1, 1));
  EXPECT_EQ(r.recm[0], record_of(db, "CALCITE"));
  EXPECT_EQ(r.coefm[0], -1);
  EXPECT_EQ(std::tie(r.reca[0], r.reca[1]), std::make_tuple(record_of(db, "H+"), record_of(db, "Ca+2")));
  EXPECT_EQ(std::tie(r.coefa[0], r.coefa[1]), std::make_tuple(-2.0, 1.0));
  EXPECT_EQ(r.recg[0], record_of(db, "CO2,g"));
  EXPECT_EQ(r.coefg[0], 1);
  EXPECT_EQ(r.coefw, 1);
}

// ---- A whole run from typed-in input that saved nothing ----

TEST_F(DialogueRun, RunFromUnsavedConsoleInputSaysSoInTheTabHeader) {
  // The n after the grid and the n after the stoichiometry decline to save; the last n declines
  // the plot files.
  const std::string transcript = run(
      "y\n3\n1\n2\nn\n1\n1\n1000,2000,1000\n100,300,100\nn\n"  // two isobars, three temperatures
      "2\n1\nquartz solubility\n-1 QUARTZ\n1 SiO2,aq\n0\ny\nn\n"
      "quartz.tab\nn\n");
  EXPECT_NE(transcript.find(" ... execution completed."), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("Stop - Program terminated."), std::string::npos);
  const std::string tab = read_file(dir / "quartz.tab");
  // With nothing saved there is no name to print, so both header lines carry this text where the
  // earlier run shows calcite.rxn.
  EXPECT_NE(tab.find("            T-P-D grid & option switches: file not saved      \n"), std::string::npos) << tab;
  EXPECT_NE(tab.find("            chemical reactions: file not saved      \n"), std::string::npos);
  // The switches reach the header from the typed answers alone; the closing 0 agrees with a grid
  // given as ranges, without listed values.
  EXPECT_NE(tab.find("            isat, iopt, iplot, univar, noninc:   0  2  1  0  0"), std::string::npos);
}

}  // namespace
}  // namespace tavirkon
