// The database question with its five attempts, reading a reaction file
// against a fixture database, and the choice of reactions and output files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "chemistry/reaction_file.h"
#include "common/stop_run.h"
#include "run/database_selection.h"
#include "run/file_choices.h"
#include "run/run_fixture.h"
#include "run/run_sequence.h"
#include "support/fixture_database.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

using test::read_file;
using test::reaction_file;
using test::record_of;
using test::ScratchDirectory;
using test::ScriptedRun;
using test::species_line;
using test::write_file;

// Each message in StopsWithItsMessage ends with this line, either through the species version of
// missing() further down or appended directly.
const std::string stop_line = "Stop - Program terminated.\n";
// The prescribed failure message of a file that cannot be opened, with the
// line that says why.
std::string open_failure(const std::string& reason) {
  // The text opens with a newline and closes with an empty line, and the reason stands on its own
  // line after one blank. Transcripts are compared whole, so these blanks count.
  return "\n nonexistant file or invalid specifications ... try again\n " + reason + "\n\n";
}
// Another missing(), further down, takes a reaction number first and gives the text for a species
// that was not found. The type of the first argument picks between the two.
std::string missing(const std::string& name) { return open_failure(name + " does not exist"); }
std::string taken(const std::string& name) {
  return open_failure(name + " already exists; an output file is never overwritten");
}
const std::string default_question = "\n would you like to use the default thermodynamic database? (y/n)\n\n";

// ---- Database selection ----

TEST(SelectDatabase, FiveFailuresThenTheFarewell) {
  // Locals are destroyed in reverse order, so the run goes before the directory its files are in.
  // Keep this order in new tests.
  ScratchDirectory dir;
  // "n" declines the default name and the next five answers name files that are not there. A sixth
  // question would take "never read" and show up as extra text in the transcript.
  ScriptedRun run("n\nnone1\nnone2\nnone3\nnone4\nnone5\nnever read\n");
  EXPECT_FALSE(select_database(*run.ctx));
  std::string expected = default_question + "\n specify filename for thermodynamic database: \n\n";
  // Attempts 1 to 4 each give the open failure and then a request for another name. The name is
  // written in a field of 20: "none1" has 5 characters, hence the 15 blanks.
  for (int k = 1; k <= 4; ++k)
    expected += missing("none" + std::to_string(k)) + "\n Cannot find none" + std::to_string(k) + std::string(15, ' ') +
                "\n enter correct filename: \n\n";
  // The fifth failure still says why the file did not open, but the farewell takes the place of
  // the next request. The function reports this by returning false, not by throwing.
  expected += missing("none5") + "\n I am tired of looking for this file;\n please do the legwork yourself!\n\n"
              " Bye for now ...\n\n";
  EXPECT_EQ(run.out.str(), expected);
}

// A name longer than 20 characters is refused without using up an attempt,
// and blanks around a name are not part of it.
TEST(SelectDatabase, LongNameIsRefusedAndAskedAgain) {
  ScratchDirectory dir;
  test::write_small_database("fixture.dat");
  // "maybe" is neither yes nor no, so the first question comes again, and a capital "N" counts as
  // no. The next name has 25 characters and starts with the name of a file that does exist, so
  // cutting it short could not pass unnoticed. The last answer has blanks on both sides.
  ScriptedRun run("maybe\nN\nfixture.dat_and_more_text\n  fixture.dat \n");
  ASSERT_TRUE(select_database(*run.ctx));
  EXPECT_EQ(run.ctx->files.database_file_name, FileName20("fixture.dat"));
  // The counts are those of the small database just written, which shows that the file was read
  // and not merely opened.
  EXPECT_EQ(run.ctx->db.section_counts, (std::array<int, 6>{2, 1, 0, 0, 1, 3}));
  const std::string ask = "\n specify filename for thermodynamic database: \n\n";
  // After the refusal the plain filename question is repeated. The "Cannot find" text belongs to
  // failed attempts and must not appear here.
  EXPECT_EQ(run.out.str(), default_question + default_question + ask +
                               "\n fixture.dat_and_more_text has 25 characters; names of at most 20 characters can be"
                               " used ... try again\n\n" +
                               ask);
}

TEST(SelectDatabase, YesTakesTheDefaultName) {
  ScratchDirectory dir;
  // Found here before the bundled one: a database without species.
  write_file("kovadata.dat", test::header_record({0, 0, 0, 0, 0, 0}) + "\n" +
                                 test::header_record({3, 3, 3, 3, 3, 3}) + "\n");
  ScriptedRun run("yes\n");
  ASSERT_TRUE(select_database(*run.ctx));
  // str() keeps the padding to 20 characters (12 for the name and 8 blanks), while the path used
  // to open the file has none.
  EXPECT_EQ(run.ctx->files.database_file_name.str(), "kovadata.dat        ");
  EXPECT_EQ(run.ctx->db.file.path, "kovadata.dat");
}

// ---- Reading a reaction file ----

struct ReadRun {
  // The database is built in memory, so these tests need no files on disk.
  explicit ReadRun(const std::string& text) : in(text), db(test::small_database()) {}
  // Reading is a separate step from construction so that a test can expect a throw from it alone
  // and still look at the terminal text afterwards.
  void read() {
    // Both names serve only as labels here, since the text comes from the stream. They reappear in
    // the expected messages as "test.rxn" and "fixture.dat".
    read_reaction_file(in, FileName20("test.rxn"), db, FileName20("fixture.dat"), reactions, terminal);
  }
  std::istringstream in;
  Database db;
  Reactions reactions;
  std::ostringstream terminal;
};

TEST(ReactionFile, ReadsSpeciesRecordsAndCoefficients) {
  // Each reaction is a separator line, a title line, the four counts nm, na, ng, nw, and then its
  // species lines. The counts are read freely: "2" and "0,1 0" on two lines give 2, 0, 1, 0. The
  // blank line before "-2.5" is skipped as well, and the words after that number are not used.
  ReadRun r(reaction_file("2 1\n"
                          "\n"
                          " quartz dissolution\n"
                          "1 1 0 2\n" +
                          species_line("-1.000", "QUARTZ", "not the database formula") +
                          species_line("1.0", "SIO2,aq") +
                          "\n -2.5  H2O rest ignored\n"
                          "separator not interpreted\n"
                          "Xpyrrhotite and gas, counts on two lines\n"
                          "2\n0,1 0\n" +
                          species_line("  2", "CORUNDUM") + species_line("-1 0.5", "PYRRHOTITE") +
                          species_line("3.25E+1", "CO2,g")));
  // The sums in the expected text can be checked by hand. In reaction 1, -2.5 H2O gives H -5 and O
  // -2.5, while QUARTZ and SIO2,aq cancel. In reaction 2, 0.002 CORUNDUM gives Al 0.004 and O
  // 0.006, 32.5 CO2 gives C 32.5 and O 65, and -10.5 PYRRHOTITE gives Fe and S -10.5 each.
  r.read();
  // Neither reaction balances: the reader says so and reads them as they are.
  EXPECT_EQ(r.terminal.str(),
            "\n reaction  1 does not balance (products minus reactants): H: -5, O: -2.5\n"
            "\n reaction  2 does not balance (products minus reactants): Al: +0.004, C: +32.5, Fe: -10.5, O: +65.006, "
            "S: -10.5\n");
  // An assertion, because the checks below look into both records.
  ASSERT_EQ(r.reactions.nreac, 2);
  EXPECT_TRUE(r.reactions.wet);
  const ReactionRecord& a = r.reactions.reaction[0];
  EXPECT_EQ(a.title.trimmed(), "quartz dissolution");
  EXPECT_EQ(a.nm, 1);
  EXPECT_EQ(a.na, 1);
  EXPECT_EQ(a.ng, 0);
  EXPECT_EQ(a.nw, 1);  // any nonzero nw reads one H2O line: H2O takes part
  EXPECT_EQ(a.coefm[0], -1.0);
  // The species is found by its name alone: the differing formula text on its line does not keep
  // it from matching the record in the database.
  EXPECT_EQ(a.recm[0], record_of(r.db, "QUARTZ"));
  EXPECT_EQ(a.coefa[0], 1.0);
  EXPECT_EQ(a.reca[0], record_of(r.db, "SIO2,aq"));
  EXPECT_EQ(a.coefw, -2.5);
  EXPECT_FALSE(a.has_phase_transitions);

  const ReactionRecord& b = r.reactions.reaction[1];
  EXPECT_EQ(b.title.trimmed(), "pyrrhotite and gas, counts on two lines");  // column 1 is not part of it
  EXPECT_EQ(b.nm, 2);
  EXPECT_EQ(b.ng, 1);
  // A coefficient without a decimal point is scaled by 1000, so "2" becomes 0.002. With a point it
  // is taken as written: "-1 0.5" closes up to -10.5, and "3.25E+1" is 32.5.
  EXPECT_DOUBLE_EQ(b.coefm[0], 0.002);  // "2" with three implied decimals
  EXPECT_DOUBLE_EQ(b.coefm[1], -10.5);  // blanks inside the field ignored
  EXPECT_EQ(b.recm[1], record_of(r.db, "PYRRHOTITE"));
  EXPECT_EQ(b.coefg[0], 32.5);
  EXPECT_EQ(b.recg[0], record_of(r.db, "CO2,g"));
  // With nw = 0 no H2O line is read and the coefficient stays zero.
  EXPECT_EQ(b.coefw, 0);
  // The flag is kept per reaction: the first one, with QUARTZ, leaves it false, and this one, with
  // PYRRHOTITE, sets it.
  EXPECT_TRUE(b.has_phase_transitions);
}

// Zero reactions is a valid count, unlike a negative one, and nothing needs to follow it in the
// file.
TEST(ReactionFile, NoReactions) {
  ReadRun r(reaction_file("0 0\n"));
  r.read();
  EXPECT_EQ(r.reactions.nreac, 0);
  EXPECT_FALSE(r.reactions.wet);
}

// The stop for a missing species, with the added line of close names when
// the database has any.
std::string missing(int i, const char* name, const std::string& close = "") {
  // The reaction number fills two columns, so 2 is written " 2". Species and database names are
  // padded to 20 characters. Without close names their line is left out entirely, not written
  // empty.
  return "\n\n Reaction " + std::string(i < 10 ? " " : "") + std::to_string(i) + " species " + Name20(name).str() +
         "\n not found in database fixture.dat         \n" + (close.empty() ? "" : " close names in the database: " + close + "\n") +
         "\n re-run with correct database or re-create\n reaction file from this database.\n\n" + stop_line;
}

// H2O follows from the reactions themselves: an iwet of 0 would compute
// aqueous species and H2O from zeros (log K -474 for calcite dissolution).
TEST(ReactionFile, H2OIsNeededWhenAReactionHasH2OOrAqueousSpecies) {
  // Written only when iwet = 0 contradicts the reactions. An iwet of 1 with dry reactions passes
  // without a word.
  const std::string note =
      "\n reaction file test.rxn: iwet = 0, but its reactions have H2O or aqueous species;\n"
      " H2O properties are computed for them\n\n";
  struct Case {
    const char* label;
    std::string body;
    bool wet;
    std::string terminal;
  } cases[] = {
      {"aqueous species, iwet 0", "1 0\n\n t\n0 1 0 0\n" + species_line("1", "NA+"), true, note},
      {"H2O, iwet 0", "1 0\n\n t\n1 0 0 1\n" + species_line("-1", "QUARTZ") + "2\n", true, note},
      {"dry, iwet 1 (a grid that needed H2O)", "1 1\n\n t\n1 0 0 0\n" + species_line("1", "QUARTZ"), true, ""},
      {"dry, iwet 0", "1 0\n\n t\n1 0 0 0\n" + species_line("1", "QUARTZ"), false, ""},
  };
  for (const Case& c : cases) {
    ReadRun r(reaction_file(c.body));
    r.read();
    // H2O is needed when iwet is nonzero or when a reaction has an aqueous species or H2O. The
    // reactions can switch it on but never off, so the dry case with iwet 1 stays wet.
    EXPECT_EQ(r.reactions.wet, c.wet) << c.label;
    // Reactions of one or two species like these do not balance. The balance notes are taken out
    // so that only the iwet note is compared.
    EXPECT_EQ(test::without_balance_notes(r.terminal.str()), c.terminal) << c.label;
  }
}

struct StopCase {
  const char* label;
  std::string body;  // from "nreac iwet" on
  std::string message;
};

TEST(ReactionFile, StopsWithItsMessage) {
  const std::string good = "\n good\n1 0 0 0\n" + species_line("1", "QUARTZ");
  const StopCase cases[] = {
      {"missing species of reaction 2", "2 0\n" + good + "\n bad\n2 0 0 0\n" + species_line("1", "TRIDYMITE") +
                                            species_line("1", "NOT LOOKED AT"),
       missing(2, "TRIDYMITE")},
      {"case differs", "1 0\n\n t\n1 0 0 0\n" + species_line("1", "Quartz"), missing(1, "Quartz", "QUARTZ")},
      {"leading blank", "1 0\n\n t\n1 0 0 0\n" + species_line("1", " QUARTZ"), missing(1, " QUARTZ", "QUARTZ")},
      {"a gas on a mineral line", "1 0\n\n t\n1 0 0 0\n" + species_line("1", "CO2,g"), missing(1, "CO2,g", "CO2,g (a gas)")},
      {"a mineral on a gas line", "1 0\n\n t\n0 0 1 0\n" + species_line("1", "QUARTZ"), missing(1, "QUARTZ", "QUARTZ (a mineral)")},
      {"too many reactions", "11 0\n",
       "\n error in reaction file test.rxn, line 14:\n number of reactions ( 11) exceeds max_reactions ( 10).\n\n" +
           stop_line},
      {"too many aqueous species", "1 0\n\n t\n0 11 0 0\n",
       "\n error in reaction file test.rxn, line 17:\n number of aqueous species ( 11) exceeds "
       "max_species_per_kind ( 10).\n\n" +
           stop_line},
      {"too many gases", "1 0\n\n t\n0 0 11 0\n",
       "\n error in reaction file test.rxn, line 17:\n number of gases ( 11) exceeds max_species_per_kind ( 10).\n\n" +
           stop_line},
      {"negative number of reactions", "-1 0\n",
       "\n error in reaction file test.rxn, line 14:\n number of reactions ( -1) is negative\n\n" + stop_line},
      {"negative number of minerals", "1 0\n\n t\n-1 0 0 0\n",
       "\n error in reaction file test.rxn, line 17:\n number of minerals ( -1) is negative\n\n" + stop_line},
      {"coefficient beyond the range of a double", "1 0\n\n t\n1 0 0 0\n" + species_line("1E999", "QUARTZ"),
       "\n error in reaction file test.rxn, line 18:\n \"1E999    \" in columns 2-10 is not a number (the "
       "stoichiometric coefficient)\n\n" +
           stop_line},
      {"truncated species list", "1 1\n\n t\n2 0 0 0\n" + species_line("1", "QUARTZ"),
       "\n error in reaction file test.rxn, line 19:\n the file ends before a species line\n\n" + stop_line},
      {"no H2O line", "1 1\n\n t\n0 0 0 1\n",
       "\n error in reaction file test.rxn, line 18:\n the file ends before the H2O coefficient of reaction 1\n\n" +
           stop_line},
      {"malformed coefficient", "1 0\n\n t\n1 0 0 0\n" + species_line("1.0x", "QUARTZ"),
       "\n error in reaction file test.rxn, line 18:\n \"1.0x     \" in columns 2-10 is not a number (the "
       "stoichiometric coefficient)\n\n" +
           stop_line},
      {"malformed count", "1 0\n\n t\n1 0 zero 0\n",
       "\n error in reaction file test.rxn, line 17:\n \"zero\" is not an integer (nm, na, ng, nw of reaction 1)\n\n" +
           stop_line},
  };
  for (const StopCase& c : cases) {
    ReadRun r(reaction_file(c.body));
    write_stop(r.terminal, test::stop_of([&] { r.read(); }));
    EXPECT_EQ(test::without_balance_notes(r.terminal.str()), c.message) << c.label;
  }
}

// ---- Choosing the reactions ----

TEST(ChooseReactions, AnExistingFileAskedAgainUntilItOpens) {
  ScratchDirectory dir;
  write_file("one.rxn", reaction_file("1 1\n\n t\n0 1 0 0\n" + species_line("1", "NA+")));
  // "3" is not on the menu, so the menu comes again. A file that does not open repeats only the
  // name question, not the menu.
  ScriptedRun run("3\n1\nnone.rxn\none.rxn\n");
  // The database has to be in place first, since the species of the reaction file are looked up in
  // it.
  run.ctx->db = test::small_database();
  choose_reactions(*run.ctx);
  EXPECT_EQ(run.ctx->reactions.nreac, 1);
  EXPECT_TRUE(run.ctx->reactions.wet);
  EXPECT_TRUE(run.ctx->flags.rxn_file_named);
  EXPECT_EQ(run.ctx->files.rxn_file_name, FileName20("one.rxn"));
  const std::string menu = "\n choose file option for specifying reactions \n      1 = use an existing reaction file\n"
                           "      2 = build a new reaction file:\n\n";
  const std::string ask = "\n specify name of reaction file:\n\n";
  EXPECT_EQ(test::without_balance_notes(run.out.str()), menu + menu + ask + missing("none.rxn") + ask);
}

TEST(ChooseReactions, ConsoleEntryEndsWithTheOfferToSave) {
  // Builds one reaction with a single aqueous species. The closing "y" confirms it and "n"
  // declines to save it, so no file is named and rxn_file_named stays false.
  ScriptedRun run("2\n1\nsodium\n1 NA+\n0\ny\nn\n");
  run.ctx->db = test::small_database();
  choose_reactions(*run.ctx);
  EXPECT_EQ(run.ctx->reactions.nreac, 1);
  EXPECT_EQ(run.ctx->reactions.reaction[0].na, 1);
  EXPECT_FALSE(run.ctx->flags.rxn_file_named);
  const std::string& out = run.out.str();
  EXPECT_EQ(out.find("\n choose file option for specifying reactions \n"), 0u) << out;
  EXPECT_NE(out.find("\n\n specify number of reactions to be processed: \n\n"), std::string::npos);
  const std::string save = "\n is this correct? (y/n)\n\n\n would you like to save these reactions to a file (y/n)\n\n";
  // Without this check a short transcript would make the subtraction below wrap around and substr
  // would throw instead of showing the text.
  ASSERT_GE(out.size(), save.size());
  EXPECT_EQ(out.substr(out.size() - save.size()), save) << out;
}

// ---- Output files ----

struct OutputRun : ScriptedRun {
  // The defaults describe a uniform table, for which plot files are offered. The settings go into
  // the context here because choose_output_files takes them from there when it decides which
  // questions to ask.
  OutputRun(const std::string& answers, int noninc = 0, int univar = 0, bool eq36 = false) : ScriptedRun(answers) {
    ctx->options.noninc = noninc;
    ctx->options.univar = univar;
    ctx->flags.eq36_grid = eq36;
  }
};

const std::string tab_question = "\n specify name for tabulated output file:\n\n";
const std::string plot_question = "\n would you like to generate x-y plot files for\n logK, G, H, S, Cp, and V of reaction? (y/n):\n\n";
const std::string prefix_question = "\n specify prefix for names of x-y plot files;\n suffix will be \".[k,g,h,s,c,v]xy\"\n\n";

TEST(OutputFiles, ExistingTabFileIsRefusedAndAskedAgain) {
  ScratchDirectory dir;
  write_file("taken.tab", "keep\n");
  // The first name is taken, the second is free, and "n" declines the plot files.
  OutputRun run("taken.tab\nrun.tab\nn\n");
  choose_output_files(*run.ctx);
  EXPECT_EQ(run.ctx->files.tab_file_name, FileName20("run.tab"));
  EXPECT_FALSE(run.ctx->flags.plot_files_wanted);
  EXPECT_EQ(read_file("taken.tab"), "keep\n");
  // The table file is already created while the names are being chosen.
  EXPECT_TRUE(std::filesystem::exists("run.tab"));
  EXPECT_EQ(run.out.str(), tab_question + taken("taken.tab") + tab_question + plot_question);
}

TEST(OutputFiles, PlotNamesFromThePrefix) {
  struct Case {
    const char* answer;
    const char* first_name;  // 20 characters
  } cases[] = {
      {"ab  cd", "ab.kxy              "},                   // up to the first blank
      {" ab ", "ab.kxy              "},                     // blanks around it are not part of it
      {"abcdefghijklmnop", "abcdefghijklmnop.kxy"},         // 16 characters used whole
  };
  for (const Case& c : cases) {
    // A new directory for each answer: run.tab comes up in all three passes and ab.kxy in two, and
    // an existing output file would be refused.
    ScratchDirectory dir;
    OutputRun run(std::string("run.tab\ny\n") + c.answer + "\n");
    choose_output_files(*run.ctx);
    EXPECT_TRUE(run.ctx->flags.plot_files_wanted);
    EXPECT_EQ(run.ctx->files.plot_file_names[0].str(), c.first_name) << c.answer;
    const std::string first(c.first_name);
    // Gets the prefix back from the expected name: ".kxy" is found at position 2 of "ab.kxy",
    // which leaves "ab". The other five names are then built from it.
    const std::string prefix = first.substr(0, first.find(".kxy"));
    for (std::size_t k = 0; k < 6; ++k) {
      const std::string name = prefix + std::string(plot_file_suffixes[k]);
      EXPECT_EQ(run.ctx->files.plot_file_names[k].trimmed(), name);
      EXPECT_TRUE(run.ctx->plot_files[k].is_open()) << name;
      EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
  }
  // Suffixes are in the order k, g, h, s, c, v, so index 4 gives "c". A suffix has 4 characters,
  // which is why a prefix may have 16 in a name of 20.
  EXPECT_EQ(plot_file_name("ab", 4).trimmed(), "ab.cxy");
}

// An empty prefix would create hidden files ".kxy" …; a longer one would be cut.
TEST(OutputFiles, EmptyAndLongPrefixesAreRefused) {
  ScratchDirectory dir;
  // Three refused prefixes come before "ab": an empty line, a line of blanks, which counts as
  // empty, and one of 17 characters, one more than allowed.
  OutputRun run("run.tab\ny\n\n   \nabcdefghijklmnopq\nab\n");
  choose_output_files(*run.ctx);
  EXPECT_EQ(run.ctx->files.plot_file_names[0].trimmed(), "ab.kxy");
  const std::string empty = "\n no file name was given ... try again\n\n";
  EXPECT_EQ(run.out.str(), tab_question + plot_question + prefix_question + empty + prefix_question + empty +
                               prefix_question +
                               "\n abcdefghijklmnopq has 17 characters; names of at most 16 characters can be used"
                               " ... try again\n\n" +
                               prefix_question);
  EXPECT_FALSE(std::filesystem::exists(".kxy"));
}

TEST(OutputFiles, AnExistingFourthPlotFileAsksForANewPrefix) {
  ScratchDirectory dir;
  // The fourth name in suffix order, so three names of the same prefix come before the one that is
  // refused.
  write_file("ab.sxy", "keep\n");
  OutputRun run("run.tab\nY\nab\ncd\n");
  choose_output_files(*run.ctx);
  EXPECT_EQ(run.out.str(), tab_question + plot_question + prefix_question + taken("ab.sxy") + prefix_question);
  // Nothing may remain of the abandoned prefix. Leftover files would block the same prefix in a
  // later run, as existing files are refused.
  for (const char* gone : {"ab.kxy", "ab.gxy", "ab.hxy"}) EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  EXPECT_EQ(read_file("ab.sxy"), "keep\n");
  // The new prefix applies to all six files, including the three whose old names were free.
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(run.ctx->files.plot_file_names[k].trimmed(), "cd" + std::string(plot_file_suffixes[k]));
    EXPECT_TRUE(run.ctx->plot_files[k].is_open());
  }
}

TEST(OutputFiles, PlotFilesOfferedForUniformTablesAndTheEq36GridOnly) {
  struct Case {
    int noninc, univar;
    bool eq36, offered;
  } cases[] = {
      {0, 0, false, true}, {5, 0, false, false}, {8, 0, true, true}, {0, 1, false, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    // "n" answers the plot question where it is asked; otherwise it is left unread.
    OutputRun run("run.tab\nn\n", c.noninc, c.univar, c.eq36);
    choose_output_files(*run.ctx);
    // Plot files are offered when univar is 0 and either noninc is 0 or the grid is an EQ3/6 one.
    // Noninc 5 alone rules them out, while noninc 8 with eq36 set does not.
    EXPECT_EQ(run.out.str(), c.offered ? tab_question + plot_question : tab_question)
        << c.noninc << ' ' << c.univar << ' ' << c.eq36;
  }
}

}  // namespace
}  // namespace tavirkon
