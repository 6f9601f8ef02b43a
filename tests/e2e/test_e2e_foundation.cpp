// The real program with piped answers, in a scratch directory: the set-up
// dialogue for existing files, its stops and the files it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"
#include "support/fixture_database.h"

namespace tavirkon {
namespace {

using test::reaction_file;
using test::read_file;
using test::run_program;
using test::species_line;
using test::Transcript;
using test::write_file;

const std::string stop_line = "Stop - Program terminated.\n";
const std::string banner = "\n Welcome to TAVIRKON\n\n";
const std::string completed = "\n ... execution completed.\n\n";
const std::string con_header = "h1\nh2\nh3\nh4\n";
// Database from the scratch directory, then CON file option 2.
const std::string fixture_db = "n\nfixture.dat\n";

class FoundationRun : public test::ProgramRun {};

TEST_F(FoundationRun, GivesUpAfterFiveDatabaseNames) {
  const Transcript r = run_program("n\nno1\nno2\nno3\nno4\nno5\n");
  EXPECT_EQ(r.status, 1);
  const auto failure = [](int k) {
    return "\n nonexistant file or invalid specifications ... try again\n no" + std::to_string(k) +
           " does not exist\n\n";
  };
  std::string expected = banner + "\n would you like to use the default thermodynamic database? (y/n)\n\n" +
                         "\n specify filename for thermodynamic database: \n\n";
  for (int k = 1; k <= 4; ++k)
    expected += failure(k) + "\n Cannot find no" + std::to_string(k) + std::string(17, ' ') +
                "\n enter correct filename: \n\n";
  expected += failure(5) + "\n I am tired of looking for this file;\n please do the legwork yourself!\n\n Bye for now ...\n\n" +
              stop_line;
  EXPECT_EQ(r.out, expected);
}

TEST_F(FoundationRun, EndOfTheAnswersStopsAtThePrompt) {
  const Transcript r = run_program("n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("\n specify filename for thermodynamic database: \n\n"
                               "\n end of input while waiting for the name of the thermodynamic database\n\n" +
                                   stop_line))
      << r.out;
}

struct ConStop {
  const char* data;  // after the four header lines
  const char* message;
};

TEST_F(FoundationRun, StopsOnEachFatalConFileMessage) {
  test::write_small_database("fixture.dat");
  const ConStop cases[] = {
      {"0 2 2 0 22\n", "\n Number of specified odd-increment pairs ( 22) exceeds MAXODD ( 21).\n Revise specifications.\n"},
      {"0 2 1 0 0\n0 10 3\n", "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n"},
      {"0 2 1 0 0\n0 2100 100\n", "\n Number of specified isopleths (  22) exceeds MAXISO ( 21).\n Revise specifications.\n"},
      {"0 2 1 0 0\n0 100 100\n0 10 0.25\n",
       "\n Number of specified increments ( 41) exceeds MAXINC ( 21).\n Revise specifications.\n"},
      {"0 1 1 1 0\n0 100 100\n-3 0 100\n",
       "\n error in CON file grid.con, line 5:\n the univariant curve option (univar = 1) needs isat = 0 and iopt = 2; "
       "this file has isat = 0, iopt = 1\n Revise specifications.\n\n"},
      {"0 2 1 0 0\n0 100\n", "\n error in CON file grid.con, line 7:\n the file ends before isomin, isomax, isoinc\n\n"},
  };
  for (const ConStop& c : cases) {
    std::filesystem::remove("grid.con");
    write_file("grid.con", con_header + c.data);
    const Transcript r = run_program(fixture_db + "2\ngrid.con\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with("\n specify file name:\n\n" + std::string(c.message) + stop_line)) << r.out;
  }
}

TEST_F(FoundationRun, StopsOnASpeciesMissingFromTheDatabase) {
  test::write_small_database("fixture.dat");
  write_file("bad.rxn", reaction_file("1 0\n\n t\n1 0 0 0\n" + species_line("1", "NA+")));  // an ion as mineral
  const Transcript r = run_program(fixture_db + "1\n1\n1\nbad.rxn\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("\n specify name of reaction file:\n\n\n\n Reaction  1 species NA+                 \n"
                               " not found in database fixture.dat         \n"
                               " close names in the database: NA+ (an aqueous species)\n\n"
                               " re-run with correct database or re-create\n reaction file from this database.\n\n" +
                                   stop_line))
      << r.out;
}

// A whole run: the existing TAB name is refused, the plot files take the
// prefix, one dry reaction on the first built-in grid needs no H2O.
TEST_F(FoundationRun, RunsTheDialogueForExistingFiles) {
  test::write_small_database("fixture.dat");
  write_file("dry.rxn", reaction_file("1 0\n\n corundum\n1 0 0 0\n" + species_line("1.000", "CORUNDUM")));
  write_file("taken.tab", "keep\n");
  const Transcript r = run_program(fixture_db + "1\n1\n1\ndry.rxn\ntaken.tab\nrun.tab\ny\nab   ignored\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file("taken.tab"), "keep\n");
  EXPECT_NE(r.out.find("\n specify name for tabulated output file:\n\n"
                       "\n nonexistant file or invalid specifications ... try again\n"
                       " taken.tab already exists; an output file is never overwritten\n\n"
                       "\n specify name for tabulated output file:\n\n"),
            std::string::npos)
      << r.out;
  for (const char* name : {"run.tab", "ab.kxy", "ab.gxy", "ab.hxy", "ab.sxy", "ab.cxy", "ab.vxy"})
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
  EXPECT_TRUE(r.out.ends_with("\n execution in progress ... \n\n"
                               " calculating properties for reaction  1 of  1 ...\n" +
                                   completed))
      << r.out;
  EXPECT_EQ(r.out.find("Stop"), std::string::npos);
}

// A range whose increment has the wrong sign has no points: the run goes on,
// but says so on the terminal and in the TAB file.
TEST_F(FoundationRun, ARangeWithoutPointsIsCautioned) {
  test::write_small_database("fixture.dat");
  write_file("grid.con", con_header + "0 2 1 0 0\n500 1000 500\n100 0 100\n");
  write_file("dry.rxn", reaction_file("1 0\n\n corundum\n1 0 0 0\n" + species_line("1.000", "CORUNDUM")));
  const Transcript r = run_program(fixture_db + "2\ngrid.con\n1\ndry.rxn\nrun.tab\nn\n");
  EXPECT_EQ(r.status, 0);
  const std::string caution =
      " CAUTION: the increment range min, max, increment = 100 0 100 has no points (its increment has the wrong "
      "sign); no table rows follow\n";
  EXPECT_NE(r.out.find("\n" + caution + "\n"), std::string::npos) << r.out;
  EXPECT_NE(read_file("run.tab").find("\n" + caution), std::string::npos);
}

// ---- What a stop leaves behind ----

// The answers end at the plot-file question: the TAB file just created holds
// nothing and is removed, so the same answers can be run again.
TEST_F(FoundationRun, AnEmptyTabFileIsRemovedAtAStop) {
  test::write_small_database("fixture.dat");
  write_file("dry.rxn", reaction_file("1 0\n\n corundum\n1 0 0 0\n" + species_line("1.000", "CORUNDUM")));
  const std::string answers = fixture_db + "1\n1\n1\ndry.rxn\nrun.tab\n";
  for (int pass = 0; pass < 2; ++pass) {
    const Transcript r = run_program(answers);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with("end of input while waiting for the answer to generating x-y plot files\n\n" +
                                stop_line))
        << r.out;
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists("run.tab"));
  }
}

// A malformed database field met after the TAB and plot files were written:
// the TAB file keeps its header and ends with the reason.
TEST_F(FoundationRun, APartialTabFileEndsWithTheStopMessage) {
  test::write_small_database("fixture.dat");
  std::string db = read_file("fixture.dat");
  const std::size_t name = db.find("CORUNDUM");
  ASSERT_NE(name, std::string::npos);
  const std::size_t field = db.find('.', db.find('\n', name));
  db[field] = 'x';  // the first number of the block's next record
  std::filesystem::remove("fixture.dat");
  write_file("fixture.dat", db);
  write_file("dry.rxn", reaction_file("1 0\n\n corundum\n1 0 0 0\n" + species_line("1.000", "CORUNDUM")));
  const Transcript r = run_program(fixture_db + "1\n1\n1\ndry.rxn\nrun.tab\ny\nab\n");
  EXPECT_EQ(r.status, 1);
  const std::size_t message = r.out.find("\n error in thermodynamic database fixture.dat, record ");
  ASSERT_NE(message, std::string::npos) << r.out;
  const std::string tab = read_file("run.tab");
  EXPECT_NE(tab.find("input/output specifications for this run"), std::string::npos) << tab;
  EXPECT_TRUE(tab.ends_with(r.out.substr(message))) << tab;
  EXPECT_TRUE(tab.ends_with(stop_line));
  for (const char* plot : {"ab.kxy", "ab.vxy"}) EXPECT_FALSE(read_file(plot).empty()) << plot;
}

// The H2O code stops deep inside a table (a log K search that walks past 30
// kbar): it prints nothing itself, the run writes its message and the stop
// line after the progress lines, and the TAB file ends with the message the
// search wrote there, without a second copy.
TEST_F(FoundationRun, AStopOfTheH2OCodeInATableIsWrittenByTheRun) {
  write_file("search.con", con_header + "0 2 2 1 0\n600 700 100\n0 1 100000\n");
  write_file("water.rxn", read_file(std::filesystem::path(TAVIRKON_SOURCE_DIR) / "examples" / "water.rxn"));
  const Transcript r = run_program("y\n2\nsearch.con\n1\nwater.rxn\nrun.tab\nn\n");
  EXPECT_EQ(r.status, 1);
  const std::string message =
      "\n State conditions fall beyond validity limits of\n the Haar et al. (1984) H2O equation of state:\n"
      " T < Tfusion@P; T > 2250 degC; or P > 30kb.\n TAVIRKON stopped in LOGICAL FUNCTION foundK:\n\n"
      " T =  0.60000E+03\n P =  0.38197E+05\n D =  0.10000E+01\n\n";
  EXPECT_TRUE(r.out.ends_with(" calculating properties for reaction  1 of  1 ...\n" + message + stop_line)) << r.out;
  const std::string tab = read_file("run.tab");
  EXPECT_TRUE(tab.ends_with(message)) << tab;
  EXPECT_EQ(tab.find(message), tab.size() - message.size());
}

// A write the system refuses (here a file-size limit; a full disk alike) is a
// fatal stop, never a completed run.
TEST_F(FoundationRun, ARefusedWriteStopsTheRun) {
  test::write_small_database("fixture.dat");
  write_file("dry.rxn", reaction_file("1 0\n\n corundum\n1 0 0 0\n" + species_line("1.000", "CORUNDUM")));
  write_file("answers.txt", fixture_db + "1\n1\n1\ndry.rxn\nrun.tab\nn\n");
  // Only the program's own files are limited: its terminal goes through a pipe.
  const std::string command = "(trap '' XFSZ; ulimit -f 4; timeout 120 '" TAVIRKON_EXE
                              "' < answers.txt; echo $? > status.txt) 2>&1 | cat > transcript.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_file("status.txt"), "1\n");
  const std::string out = read_file("transcript.txt");
  EXPECT_NE(out.find("\n cannot write run.tab: File too large\n\n" + stop_line), std::string::npos) << out;
  EXPECT_EQ(out.find("execution completed"), std::string::npos) << out;
  EXPECT_NE(read_file("run.tab").find("input/output specifications for this run"), std::string::npos);
}

// H2O is precomputed when the reactions or the grid need it.
TEST_F(FoundationRun, H2OOverTheGridOnlyWhenNeeded) {
  test::write_small_database("fixture.dat");
  write_file("none.rxn", reaction_file("0 0\n"));
  write_file("wet.rxn", reaction_file("0 1\n"));
  struct Case {
    const char* grid;  // answers to the CON questions
    const char* rxn;
    bool h2o;
  } cases[] = {
      {"1\n1\n", "none.rxn", false},  // one-phase T-P grid, dry reactions
      {"1\n1\n", "wet.rxn", true},    // iwet = 1
      {"1\n2\n", "none.rxn", true},   // the saturation curve always needs H2O
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string tab = "t" + std::to_string(++n) + ".tab";
    const Transcript r = run_program(fixture_db + c.grid + "1\n" + c.rxn + "\n" + tab + "\nn\n");
    EXPECT_EQ(r.status, 0);
    std::string expected_tail = "\n execution in progress ... \n\n";
    if (c.h2o) expected_tail += " calculating H2O properties ...\n\n";
    expected_tail += completed;
    EXPECT_TRUE(r.out.ends_with(expected_tail)) << c.rxn << '\n' << r.out;
  }
}

}  // namespace
}  // namespace tavirkon
