// Reactions typed at the console: the pair parser, sorting species into kinds
// by database section, the missing-name round, the stoichiometry display, the
// limits of the fixed records, and the saved reaction file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "chemistry/reaction_balance.h"
#include "chemistry/reaction_entry.h"
#include "chemistry/reaction_file.h"
#include "common/stop_run.h"
#include "support/fixture_database.h"
#include "support/param_text.h"
#include "support/scratch_directory.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

using test::count_of;
using test::file_lines;
using test::record_of;

// The parts of the run state that reaction entry reads and fills.
struct EntryState {
  EntryState(std::istream& in, std::ostream& out) : console(in, out) {}
  Console console;
  Database db;
  RunOptions options;
  FileNames files;
  RunFlags flags;
  Reactions reactions;
  FileStream rxn_file;
  operator ReactionEntry() { return {console, db, options, files, flags, reactions, rxn_file}; }
};

// Console entry reading the given answers, with the fixture database.
struct Dialogue {
  explicit Dialogue(const std::string& answers) : in(answers), ctx(in, out) { ctx.db = test::small_database(); }
  std::istringstream in;
  std::ostringstream out;
  EntryState ctx;
  const ReactionRecord& reaction(int i) const { return ctx.reactions.reaction[static_cast<std::size_t>(i - 1)]; }
};

// ---- parse_pair ----

struct PairCase {
  const char* line;
  PairVerdict verdict;
  double coefficient;
  const char* name;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << '\'' << c.line << '\''; }

class ParsePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ParsePair, AcceptsOnlyTheDecimalFormsAndOneName) {
  const PairCase& c = GetParam();
  double coefficient = -999;
  Name20 name("untouched");
  EXPECT_EQ(read_pair(c.line, coefficient, name), c.verdict);
  EXPECT_EQ(parse_pair(c.line, coefficient, name), c.verdict == PairVerdict::ok);
  if (c.verdict == PairVerdict::ok) {
    EXPECT_DOUBLE_EQ(coefficient, c.coefficient);
    EXPECT_EQ(name, Name20(c.name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParsePair,
    ::testing::Values(
        PairCase{"-1 QUARTZ", PairVerdict::ok, -1, "QUARTZ"},
        PairCase{"   2.5    NA+   and a comment", PairVerdict::ok, 2.5, "NA+"},
        PairCase{"+.5 CL-", PairVerdict::ok, 0.5, "CL-"},
        PairCase{"5. CL-", PairVerdict::ok, 5, "CL-"},
        PairCase{"-.25 cl-", PairVerdict::ok, -0.25, "cl-"},
        PairCase{"0", PairVerdict::ok, 0, ""},
        PairCase{"0 done", PairVerdict::ok, 0, "done"},
        PairCase{"3", PairVerdict::ok, 3, ""},
        PairCase{"-1QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"1-2 QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"--1 QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"+-1 QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"1.2.3 QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"1e3 QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"1,QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"- QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{". QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"-. QUARTZ", PairVerdict::ill_defined, 0, ""},
        PairCase{"", PairVerdict::ill_defined, 0, ""},
        PairCase{"      ", PairVerdict::ill_defined, 0, ""},
        PairCase{"1234567890.123456789 QUARTZ", PairVerdict::ok, 1234567890.123456789, "QUARTZ"},
        PairCase{"1234567890.1234567890 QUARTZ", PairVerdict::coefficient_too_long, 0, ""},
        PairCase{"1 ABCDEFGHIJKLMNOPQRST", PairVerdict::ok, 1, "ABCDEFGHIJKLMNOPQRST"},
        PairCase{"1 ABCDEFGHIJKLMNOPQRSTU", PairVerdict::name_too_long, 0, ""}));

// ---- store_species ----

TEST(StoreSpecies, SortsByDatabaseSectionAndFlagsPhaseTransitions) {
  const Database db = test::small_database();
  ReactionRecord r;
  const auto store = [&](double coef, const char* name, const char* formula) {
    return store_species(db, r, coef, Name20(name), Formula30(formula), record_of(db, name));
  };
  EXPECT_TRUE(store(-1, "QUARTZ", "SiO2"));
  EXPECT_FALSE(r.has_phase_transitions);
  EXPECT_TRUE(store(2, "NA+", "Na(+)"));
  EXPECT_TRUE(store(-3, "CO2,g", "CO2"));
  EXPECT_TRUE(store(4, "CL-", "Cl(-)"));
  EXPECT_TRUE(store(5, "PYRRHOTITE", "FeS"));
  EXPECT_TRUE(r.has_phase_transitions);

  EXPECT_EQ(r.nm, 2);
  EXPECT_EQ(r.ng, 1);
  EXPECT_EQ(r.na, 2);
  EXPECT_EQ(r.mname[1], Name20("PYRRHOTITE"));
  EXPECT_EQ(r.recm[1], record_of(db, "PYRRHOTITE"));
  EXPECT_DOUBLE_EQ(r.coefm[1], 5);
  EXPECT_EQ(r.gform[0], Formula30("CO2"));
  EXPECT_DOUBLE_EQ(r.coefg[0], -3);
  EXPECT_EQ(r.aname[1], Name20("CL-"));
  EXPECT_EQ(r.reca[1], record_of(db, "CL-"));
}

TEST(StoreSpecies, RefusesAnEleventhSpeciesOfOneKindAndLeavesTheRecord) {
  const Database db = test::small_database();
  ReactionRecord r;
  const int quartz = record_of(db, "QUARTZ");
  for (int k = 0; k < max_species_per_kind; ++k)
    ASSERT_TRUE(store_species(db, r, k + 1, Name20("QUARTZ"), Formula30("SiO2"), quartz));
  const ReactionRecord before = r;
  EXPECT_FALSE(store_species(db, r, 99, Name20("QUARTZ"), Formula30("SiO2"), quartz));
  EXPECT_EQ(r.nm, max_species_per_kind);
  EXPECT_EQ(r.coefm, before.coefm);
  // The other kinds still take species.
  EXPECT_TRUE(store_species(db, r, 1, Name20("NA+"), Formula30("Na(+)"), record_of(db, "NA+")));
}

// ---- confirm_stoichiometry ----

TEST(ConfirmStoichiometry, ListsReactantsThenProductsInKindOrderAndAsksOnlyItsQuestionAgain) {
  const Database db = test::small_database();
  ReactionRecord r;
  store_species(db, r, 2, Name20("NA+"), Formula30("Na(+)"), record_of(db, "NA+"));
  store_species(db, r, -1, Name20("QUARTZ"), Formula30("SiO2"), record_of(db, "QUARTZ"));
  store_species(db, r, -1.5, Name20("CO2,g"), Formula30("CO2"), record_of(db, "CO2,g"));
  store_species(db, r, -2, Name20("CL-"), Formula30("Cl(-)"), record_of(db, "CL-"));
  r.nw = 1;
  r.coefw = 0.25;

  std::istringstream in("maybe\n\nno thanks\n");
  std::ostringstream out;
  Console console(in, out);
  EXPECT_FALSE(confirm_stoichiometry(console, r, 3));

  const std::string question = "\n is this correct? (y/n)\n\n";
  const std::string expected =
      "\n reaction  3 stoichiometry:\n\n"
      "       -1.000   QUARTZ                 SiO2                          \n"
      "       -1.500   CO2                    CO2,g               \n"
      "       -2.000   CL-                    Cl(-)                         \n"
      "        2.000   NA+                    Na(+)                         \n"
      "        0.250   H2O                    H2O                           \n" +
      question + question + question;
  EXPECT_EQ(out.str(), expected);

  // The reaction does not balance: a line between the species and the question.
  const std::string note = reaction_record_balance_note(db, r, 3);
  EXPECT_EQ(note, " reaction  3 does not balance (products minus reactants): C: -1.5, Cl: -2, H: +0.5, Na: +2, "
                  "O: -4.75, Si: -1, charge: +4");
  std::istringstream yes("y\n");
  std::ostringstream shown;
  Console asked(yes, shown);
  EXPECT_TRUE(confirm_stoichiometry(asked, r, 3, note));
  EXPECT_NE(shown.str().find("H2O                           \n\n" + note + "\n" + question), std::string::npos)
      << shown.str();
}

// ---- enter_reactions ----

TEST(EnterReactions, MissingNamesAreListedTogetherAndReplaced) {
  Dialogue d(
      "1\n"
      "quartz dissolution\n"
      "-1 QUARTZ\n"
      "2 NOSUCH\n"
      "1 quartz\n"
      "0 done\n"
      "1 SIO2,aq\n"
      "0\n"
      "y\n"
      "n\n");
  ASSERT_TRUE(enter_reactions(d.ctx));
  const std::string& out = d.out.str();
  EXPECT_NE(out.find("\n the following species were not\n found in database kovadata.dat        \n\n"
                     "     NOSUCH              \n     quartz              \n"
                     "       close names in the database: QUARTZ\n\n"
                     " input new [coeff  species] pairs\n to replace these incorrect entries\n"
                     " (conclude with [0 done]) \n\n"),
            std::string::npos)
      << out;
  const ReactionRecord& r = d.reaction(1);
  EXPECT_EQ(r.title, Title80("quartz dissolution"));
  EXPECT_EQ(r.nm, 1);
  EXPECT_EQ(r.na, 1);
  EXPECT_EQ(r.aname[0], Name20("SIO2,aq"));
  EXPECT_EQ(r.aform[0], Formula30("SiO2(0)"));
  EXPECT_EQ(count_of(out, " the following species were not"), 1u);
  EXPECT_EQ(count_of(out, " reaction  1 stoichiometry:"), 1u);
  EXPECT_FALSE(d.ctx.flags.rxn_file_named);
}

TEST(EnterReactions, NoToTheStoichiometryStartsTheListAgainWithTheTitleKept) {
  Dialogue d(
      "1\n"
      "first try\n"
      "-1 PYRRHOTITE\n"
      "2 H2O\n"
      "3 H2O\n"
      "1 CO2,g\n"
      "0\n"
      "n\n"
      "-1 QUARTZ\n"
      "1 SIO2,aq\n"
      "0\n"
      "y\n"
      "n\n");
  enter_reactions(d.ctx);
  const std::string& out = d.out.str();
  // The H2O line of the first listing shows the second coefficient.
  EXPECT_NE(out.find("        3.000   H2O                    H2O"), std::string::npos) << out;
  EXPECT_EQ(out.find("        2.000   H2O"), std::string::npos);
  EXPECT_EQ(count_of(out, " enter [coeff  species] pairs, separated by\n blanks, one pair per line, for reaction  1\n"
                          " (conclude with [0 done]) \n"),
            2u);
  EXPECT_EQ(count_of(out, " input title for reaction  1 of  1:"), 1u);

  const ReactionRecord& r = d.reaction(1);
  EXPECT_EQ(r.title, Title80("first try"));
  EXPECT_EQ(r.nm, 1);
  EXPECT_EQ(r.mname[0], Name20("QUARTZ"));
  EXPECT_EQ(r.ng, 0);
  EXPECT_EQ(r.nw, 0);
  EXPECT_EQ(r.coefw, 0);
  EXPECT_FALSE(r.has_phase_transitions);
}

TEST(EnterReactions, IllDefinedPairsAndOverlongEntriesAreRefusedAndAskedAgain) {
  Dialogue d(
      "1\n"
      "t\n"
      "-1QUARTZ\n"
      "123456789012345678901 QUARTZ\n"
      "1 ABCDEFGHIJKLMNOPQRSTU\n"
      "0 done\n"     // a reaction without species
      "2\n"          // a coefficient without a name
      "-1 QUARTZ\n"
      "0\n"
      "y\n"
      "n\n");
  enter_reactions(d.ctx);
  const std::string& out = d.out.str();
  EXPECT_NE(out.find("\n a reaction needs at least one species; try again\n\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n a coefficient needs a species name; try again\n\n"), std::string::npos);
  EXPECT_NE(out.find("\n ill-defined [coeff species] pair; try again\n\n"), std::string::npos);
  EXPECT_NE(out.find("\n coefficient longer than 20 characters; try again\n\n"), std::string::npos);
  EXPECT_NE(out.find("\n species name longer than 20 characters; try again\n\n"), std::string::npos);
  EXPECT_EQ(d.reaction(1).nm, 1);
}

TEST(EnterReactions, FullKindsFullMissingListAndTooManyReactionsAreRefused) {
  std::string answers = "11\n0\n1\nlimits\n";
  for (int k = 0; k < 11; ++k) answers += "1 CORUNDUM\n";
  for (int k = 0; k < 11; ++k) answers += "1 MISSING" + std::to_string(k) + "\n";
  answers += "0\n1 CL-\n0\ny\nn\n";
  Dialogue d(answers);
  enter_reactions(d.ctx);
  const std::string& out = d.out.str();
  EXPECT_NE(out.find("\n at most 10 reactions can be processed\n during one TAVIRKON execution\n\n"), std::string::npos)
      << out;
  EXPECT_EQ(count_of(out, " specify number of reactions to be processed: "), 3u);
  EXPECT_NE(out.find("\n reaction  1 already has 10 minerals;\n CORUNDUM is not added\n\n"), std::string::npos);
  EXPECT_NE(out.find("\n more than 10 species were not found;\n MISSING10 is not kept: conclude with [0 done]\n"
                     " to replace the names already listed\n\n"),
            std::string::npos);
  EXPECT_NE(out.find("     MISSING9"), std::string::npos);
  EXPECT_EQ(out.find("     MISSING10"), std::string::npos);
  EXPECT_EQ(d.ctx.reactions.nreac, 1);
  EXPECT_EQ(d.reaction(1).nm, 10);
  EXPECT_EQ(d.reaction(1).na, 1);
}

struct WetCase {
  int isat, iopt;
  const char* species;  // pair lines of the one reaction
  bool wet;
};
void PrintTo(const WetCase& c, std::ostream* os) {
  *os << "isat " << c.isat << ", iopt " << c.iopt << ": " << test::one_line(c.species);
}

class WetReactions : public ::testing::TestWithParam<WetCase> {};

TEST_P(WetReactions, NeedH2OForWaterAqueousSpeciesOrAnH2OGrid) {
  const WetCase& c = GetParam();
  Dialogue d(std::string("1\nt\n") + c.species + "0\ny\nn\n");
  d.ctx.options.isat = c.isat;
  d.ctx.options.iopt = c.iopt;
  enter_reactions(d.ctx);
  EXPECT_EQ(d.ctx.reactions.wet, c.wet);
}

INSTANTIATE_TEST_SUITE_P(Grids, WetReactions,
                         ::testing::Values(WetCase{0, 2, "1 NA+\n1 CL-\n", true},
                                           WetCase{0, 2, "-1 QUARTZ\n1 CO2,g\n", false},
                                           WetCase{0, 2, "-1 QUARTZ\n2 H2O\n", true},
                                           WetCase{0, 1, "-1 QUARTZ\n1 CO2,g\n", true},
                                           WetCase{1, 2, "-1 QUARTZ\n1 CO2,g\n", true}));

TEST(EnterReactions, EndOfTheAnswersStopsTheRun) {
  Dialogue d("1\ntitle\n-1 QUARTZ\n");
  const std::string message = test::stop_message([&] { enter_reactions(d.ctx); });
  EXPECT_EQ(message.find("\n end of input while waiting for "), 0u) << message;
}

// ---- write_reaction_file ----

class SavedReactions : public ::testing::Test {
 protected:
  test::ScratchDirectory dir;
};

TEST_F(SavedReactions, FileHasTheHeaderAndOneBlockPerReactionAndRefusesAnExistingName) {
  { std::ofstream("taken.rxn") << "keep me\n"; }
  Dialogue d(
      "2\n"
      "quartz solubility\n"
      "-1 QUARTZ\n"
      "1 SIO2,aq\n"
      "0\n"
      "y\n"
      "calcite-free\n"
      "-1 PYRRHOTITE\n"
      "-1.25 CO2,g\n"
      "2.5 H2O\n"
      "1 NA+\n"
      "1 CL-\n"
      "0\n"
      "y\n"
      "y\n"
      "taken.rxn\n"
      "saved.rxn\n");
  enter_reactions(d.ctx);
  EXPECT_TRUE(d.ctx.flags.rxn_file_named);
  EXPECT_EQ(d.ctx.files.rxn_file_name, FileName20("saved.rxn"));
  EXPECT_EQ(count_of(d.out.str(), "\n specify file name:\n\n"), 2u);
  EXPECT_EQ(file_lines("taken.rxn"), std::vector<std::string>{"keep me"});

  const std::vector<std::string> expected{
      " Line 1:  nreac, iwet            (free format)",
      " Line 2:  [blank]                (free format)",
      " Line 3:  descriptive title      (a80)",
      " Line 4:  nm, na, ng, nw         (free format)",
      " nm Lines:  coeff  mname  mform  (1x,f9.3,2x,a20,2x,a30)",
      " na Lines:  coeff  aname  aform  (1x,f9.3,2x,a20,2x,a30)",
      " ng Lines:  coeff  gname  gform  (1x,f9.3,2x,a20,2x,a30)",
      " [1 Line:   coeff  H2O    H2O]   (1x,f9.3,2x,a20,2x,a30)",
      "",
      "*** each of the nreac reaction blocks",
      "*** contains 3+nm+ng+na+nw lines",
      "",
      std::string(55, '*'),
      "",
      "  2  1",
      "",
      " " + Title80("quartz solubility").str(),
      "   1   1   0   0",
      "    -1.000  QUARTZ                SiO2                          ",
      "     1.000  SIO2,aq               SiO2(0)                       ",
      "",
      " " + Title80("calcite-free").str(),
      "   1   2   1   1",
      "    -1.000  PYRRHOTITE            FeS                           ",
      "     1.000  NA+                   Na(+)                         ",
      "     1.000  CL-                   Cl(-)                         ",
      "    -1.250  CO2,g                 CO2                           ",
      "     2.500  H2O                   H2O                           ",
  };
  EXPECT_EQ(file_lines("saved.rxn"), expected);

  // The reaction-file reader takes the saved file back into the same reactions.
  Reactions back;
  std::ifstream in("saved.rxn");
  std::ostringstream terminal;
  read_reaction_file(in, FileName20("saved.rxn"), d.ctx.db, d.ctx.files.database_file_name, back, terminal);
  EXPECT_EQ(test::without_balance_notes(terminal.str()), "");
  EXPECT_EQ(back.nreac, 2);
  EXPECT_TRUE(back.wet);
  for (std::size_t i = 0; i < 2; ++i) {
    const ReactionRecord& a = d.ctx.reactions.reaction[i];
    const ReactionRecord& b = back.reaction[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.title, a.title);
    EXPECT_EQ(std::tie(b.nm, b.na, b.ng, b.nw), std::tie(a.nm, a.na, a.ng, a.nw));
    EXPECT_EQ(b.coefm, a.coefm);
    EXPECT_EQ(b.coefa, a.coefa);
    EXPECT_EQ(b.coefg, a.coefg);
    EXPECT_EQ(b.coefw, a.coefw);
    EXPECT_EQ(b.recm, a.recm);
    EXPECT_EQ(b.reca, a.reca);
    EXPECT_EQ(b.recg, a.recg);
    EXPECT_EQ(b.has_phase_transitions, a.has_phase_transitions);
  }
  EXPECT_TRUE(back.reaction[1].has_phase_transitions);
}

}  // namespace
}  // namespace tavirkon
