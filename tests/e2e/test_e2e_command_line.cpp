// The command line end to end through the real program: each subcommand, the
// formats and units, the refusals with their exit statuses, and "tavirkon
// run" against the dialogue on every example.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "api/compute.h"
#include "api/logk_search.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

namespace fs = std::filesystem;

// Checks the program's subcommands by running the real executable through the shell and examining
// what it leaves behind. The helper tavirkon() returns exit status, standard output and standard
// error as copies, so a second run may overwrite its capture files without disturbing the first
// result. CSV output is split by lines_of() and then cells(), and its numbers are compared with an
// in-process calculation, with a second run in other units or threads, or with values written out
// here. Input and output files have relative names and live in the scratch directory of the test,
// so no test sees the files of another.
class CommandLine : public ::testing::Test {
 protected:
  // A GTEST_SKIP in SetUp keeps the test body from running, so a build without subcommands reports
  // skips instead of failures.
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }
  ScratchDirectory scratch;
};

TEST_F(CommandLine, CsvHasUnitsInItsHeaderAndTheInterfaceNumbers) {
  const CommandRun r = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 25,300 --P 1000 --format csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  // The header and one row for each of two temperatures at the single pressure.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "reaction,T_degC,P_bar,rho_g/cm3,logK,dG_cal/mol,dH_cal/mol,dS_cal/(mol K),dV_cm3/mol,dCp_cal/(mol K),"
            "rejected,dG_only,near_transition,beyond_T_limit,beyond_P_limit,water_model,dielectric");
  const api::Database db;
  // The reference is computed through the library interface at the same two points, in the order
  // in which the rows are expected.
  const auto expected = api::compute_reaction(api::Reaction::parse(db, "QUARTZ = SiO2,aq"),
                                              api::temperature_pressure_grid({25, 300}, {1000}));
  for (std::size_t k = 0; k < 2; ++k) {
    const std::vector<std::string> c = cells(lines[k + 1]);
    // The header names 17 columns; stopping here on a short row keeps the indexing up to c[15] in
    // range.
    ASSERT_EQ(c.size(), 17u) << lines[k + 1];
    EXPECT_EQ(c[0], "QUARTZ = SiO2,aq");
    EXPECT_EQ(std::strtod(c[4].c_str(), nullptr), expected[k].logK);  // the same double, read back
    EXPECT_EQ(std::strtod(c[5].c_str(), nullptr), expected[k].dG);
    EXPECT_EQ(c[15], "hgk");
  }
  EXPECT_EQ(r.err, "");
}

TEST_F(CommandLine, UnitsApplyToInputAndOutput) {
  const CommandRun a = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 573.15 --P 100 --units K,MPa,J --format csv");
  const CommandRun b = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 300 --P 1000 --format csv");
  ASSERT_EQ(a.status, 0) << a.err;
  const auto ca = cells(lines_of(a.out)[1]), cb = cells(lines_of(b.out)[1]);
  EXPECT_EQ(cells(lines_of(a.out)[0])[1], "T_K");
  EXPECT_EQ(cells(lines_of(a.out)[0])[5], "dG_J/mol");
  EXPECT_EQ(ca[2], "100");
  EXPECT_NEAR(std::stod(ca[5]), std::stod(cb[5]) * 4.184, 1e-9 * std::fabs(std::stod(ca[5])));
  EXPECT_EQ(ca[4], cb[4]);  // log K has no unit
  // The pressures of a points file are read in the unit chosen as well.
  write_file("points.csv", "T,P\n573.15,100\n");
  const CommandRun p = tavirkon("reaction \"QUARTZ = SiO2,aq\" --points points.csv --units K,MPa,J --format csv");
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out, a.out);
}

TEST_F(CommandLine, JsonCarriesUnitsModelsAndNullForNoNumber) {
  const CommandRun r = tavirkon("reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 25,3000 --P 1 --format json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"water_model\": \"hgk\", \"dielectric\": \"johnson-norton\", \"units\": {\"T\": \"degC\"", 0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\"logK\": null"), std::string::npos);
  EXPECT_NE(r.out.find("\"rejected\": \"outside -20 to 2250 degC (temperature range of the HGK H2O equations)\""), std::string::npos);
  if (fs::exists("/usr/bin/python3")) {
    write_file("out.json", r.out);
    EXPECT_EQ(std::system("/usr/bin/python3 -c 'import json,sys; json.load(open(\"out.json\"))'"), 0);
  }
}

TEST_F(CommandLine, RefusalsSayWhyWithTheirExitStatus) {
  struct Case {
    const char* arguments;
    int status;
    const char* message;  // in standard error
  } cases[] = {
      {"reaction \"CALCITE = Ca+2 + HCO3-\" --T 25 --P 1", 1,
       "does not balance (products minus reactants): H: +1, charge: +1"},
      {"reaction \"quartz = SiO2,aq\" --T 25 --P 1", 1, "quartz is not in the database; close names: QUARTZ"},
      {"reaction \"QUARTZ SiO2,aq\" --T 25 --P 1", 1, "no \" = \" between the two sides"},
      {"reaction \"2x QUARTZ = SiO2,aq\" --T 25 --P 1", 1, "at character 1"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 0:100:30 --P 1", 2, "--T: the step does not divide the range"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25", 2, "--T needs --P (or psat, psat1) or --rho"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 --units F", 2, "--units: unknown unit \"F\""},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 --format xml", 2, "format"},
      {"reaction \"QUARTZ = SiO2,aq\" --points missing.csv", 1, "cannot read the points file missing.csv"},
      {"reaction \"QUARTZ = SiO2,aq\" --points bad.csv", 1, "bad.csv, line 2: \"25;1\" is not a T,P pair of numbers"},
      {"frobnicate", 2,
       "tavirkon: frobnicate is not a subcommand; the subcommands are reaction, species, water, run, db, export, "
       "diagram, plot\n"},
      {"db frobnicate", 2, "tavirkon: frobnicate is not a subcommand of tavirkon db; the subcommands are list, show,"},
      {"reaction \"QUARTZ = SiO2,aq\" --t 25 --P 1", 2,
       "tavirkon: --t is not an option of tavirkon reaction; did you mean --T? (options are case-sensitive)"},
      {"water --T 25 --p=1", 2, "--p is not an option of tavirkon water; did you mean --P?"},
      {"reaction \"2QUARTZ = 2 SiO2,aq\" --T 25 --P 1", 1,
       "tavirkon: 2QUARTZ is not in the database; did you mean 2 QUARTZ (a coefficient, a blank, then the name)?"},
      {"reaction \"QUARTZ = SiO2,aq\" --points typo.csv", 1, "typo.csv, line 1: \"25,1O00\" is not a T,P pair"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 --units C,K", 2, "--units: \"C\" and \"K\" in \"C,K\" are both units of temperature"},
      {"water --T 25 --P 1 --units bar,MPa", 2, "--units: \"bar\" and \"MPa\" in \"bar,MPa\" are both units of pressure"},
      {"reaction \"1e-8 QUARTZ = 1e-8 CALCITE\" --T 25 --P 1", 1, "does not balance (products minus reactants): C: +1e-08"},
      {"reaction \"1e308 QUARTZ = 1e308 SiO2,aq\" --T 25 --P 1", 1, "the coefficient 1e+308 of QUARTZ is too large"},
      {"db show Quartz", 1, "close names: QUARTZ"},
      {"run --grid one-phase --rxn missing.rxn --tab x.tab", 1,
       "tavirkon: cannot read reaction file missing.rxn: No such file or directory\n"},
      {"run --grid one-phase --rxn . --tab x.tab", 1, "tavirkon: cannot read reaction file .: is a directory\n"},
      {"run --con missing.con --rxn missing.rxn --tab x.tab", 1,
       "tavirkon: cannot read CON file missing.con: No such file or directory\n"},
      {"run --grid one-phase --rxn bad.rxn --tab x.tab", 1, "tavirkon: Reaction  1 species QUARTX"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 --rho 1", 2, "give --P or --rho, not both"},
      {"export logk-table --P 500,1000", 2, "--P: one pressure (an isobar) or psat1"},
      {"reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 -o ''", 2, "--output: an empty file name"},
      {"export phreeqc -o ''", 2, "--output: an empty file name"},
      // Inputs that are not regular files, which could be read without end.
      {"reaction \"QUARTZ = SiO2,aq\" --points folder", 1, "cannot read the points file folder: is a directory"},
      {"reaction \"QUARTZ = SiO2,aq\" --points /dev/zero", 1, "the points file /dev/zero: not a regular file"},
      {"db list --db /dev/zero", 1, "cannot open database /dev/zero: not a regular file"},
      {"export phreeqc --basis /dev/zero", 1, "cannot read the basis file /dev/zero: not a regular file"},
      {"db build /dev/zero x.dat", 1, "cannot open species table /dev/zero: not a regular file"},
      {"db dump /dev/zero", 1, "cannot open database file /dev/zero: not a regular file"},
  };
  write_file("bad.csv", "25,1\n25;1\n");
  const std::string quartz = read_file(fs::path(TAVIRKON_SOURCE_DIR) / "examples" / "quartz.rxn");
  write_file("bad.rxn", quartz.substr(0, quartz.rfind("QUARTZ")) + "QUARTX" + quartz.substr(quartz.rfind("QUARTZ") + 6));
  fs::create_directory("folder");
  write_file("typo.csv", "25,1O00\n100,1000\n");
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

TEST_F(CommandLine, FindLogKWritesTheInterfacesSearch) {
  const api::Database db;
  const api::Reaction quartz = api::Reaction::parse(db, "QUARTZ = SiO2,aq");
  struct Case {
    const char* arguments;
    api::LogKSearch search;  // the same question in degC and bar
    double P_scale;          // bar per output pressure unit
  } cases[] = {
      {"--find-logK -2.9 --P 500,1000,1500 --T 100:350", {-2.9, api::SearchedVariable::temperature, {500, 1000, 1500}, 100, 350}, 1},
      {"--find-logK -2.2 --T 200:250:50 --P 100:5000", {-2.2, api::SearchedVariable::pressure, {200, 250}, 100, 5000}, 1},
      {"--find-logK -2.2 --T 473.15 --P 10:500 --units K,MPa", {-2.2, api::SearchedVariable::pressure, {200}, 100, 5000}, 10},
  };
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(std::string("reaction \"QUARTZ = SiO2,aq\" --format csv ") + c.arguments);
    ASSERT_EQ(r.status, 0) << c.arguments << "\n" << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    const std::vector<api::LogKFound> expected = api::find_logK(quartz, c.search);
    ASSERT_EQ(lines.size(), expected.size() + 1) << r.out;
    EXPECT_EQ(cells(lines[0]).size(), 20u);
    EXPECT_NE(lines[0].find(",water_model,dielectric,logK_sought,found,not_found_reason"), std::string::npos);
    int found = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const std::vector<std::string> cell = cells(lines[k + 1]);
      ASSERT_EQ(cell.size(), 20u) << lines[k + 1];
      EXPECT_EQ(std::strtod(cell[17].c_str(), nullptr), c.search.logK);
      EXPECT_EQ(cell[18], expected[k].found() ? "1" : "0") << c.arguments << " " << k;
      if (!expected[k].found()) {
        EXPECT_EQ(cell[4], "");
        EXPECT_EQ(cell[19], api::search_failure_text(expected[k].failure));
        continue;
      }
      ++found;
      EXPECT_EQ(std::strtod(cell[2].c_str(), nullptr) * c.P_scale, expected[k].point.state.P) << c.arguments;
      EXPECT_EQ(std::strtod(cell[4].c_str(), nullptr), expected[k].point.logK);
      EXPECT_EQ(cell[19], "");
    }
    EXPECT_GT(found, 0) << c.arguments;
  }
  const CommandRun json = tavirkon("reaction \"QUARTZ = SiO2,aq\" --find-logK -2.9 --P 500,1500 --T 100:350 --format json");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"search\": {\"logK\": -2.9, \"variable\": \"T\", \"min\": 100, \"max\": 350}"),
            std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"found\": false, \"not_found_reason\": \"log K does not reach"), std::string::npos);
  if (fs::exists("/usr/bin/python3")) {
    write_file("out.json", json.out);
    EXPECT_EQ(std::system("/usr/bin/python3 -c 'import json,sys; json.load(open(\"out.json\"))'"), 0);
  }
  const CommandRun table = tavirkon("reaction \"QUARTZ = SiO2,aq\" --find-logK -2.9 --P 500,1500 --T 100:350");
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("T at which log K = -2.9 on each isobar, searched from 100 to 350 degC\n"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("    113.754     500.000"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("  log K does not reach the value sought inside the search range\n"), std::string::npos);
}

TEST_F(CommandLine, FindLogKRefusesWhatItCannotSearch) {
  struct Case {
    const char* arguments;
    int status;
    const char* message;
  } cases[] = {
      {"--find-logK -2.9 --P 500 --T 100:350:50", 2, "give the search range first:last in one of --T and --P"},
      {"--find-logK -2.9 --P 1:2 --T 100:350", 2, "give the search range first:last in one of --T and --P"},
      {"--find-logK -2.9 --P psat --T 100:350", 2, "along isobars (--P) or isotherms (--T) only"},
      {"--find-logK -2.9 --T 100:350", 2, "needs --T and --P"},
      {"--find-logK -2.9 --P 500 --T 350:100", 2, "--T: the search range first:last runs from a lower"},
      {"--find-logK -2.9 --P 500 --T 100:hot", 2, "--T: \"hot\" is not a number"},
      {"--find-logK x --P 500 --T 100:350", 2, "--find-logK: \"x\" is not a number"},
      {"--find-logK -2.9 --P 0 --T 100:350", 1, "an isobar 0 bar is not above zero"},
  };
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(std::string("reaction \"QUARTZ = SiO2,aq\" ") + c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

// --db dew opens the bundled DEW database wherever a subcommand takes --db.
TEST_F(CommandLine, DbDewNamesTheBundledDewDatabase) {
  struct Case {
    const char* arguments;
    const char* expected;  // in the standard output
  } cases[] = {
      {"db show CaO,aq --db dew", "CaO,aq  (aqueous, formula CaO)"},
      {"db list --db dew --grep HSiO3", "Fe(HSiO3)+"},
      {"species CaO,aq --T 300 --P 1000 --db dew --format csv", "CaO,aq"},
      {"reaction \"CaO,aq + 2 H+ = Ca+2 + H2O\" --T 25 --P 1 --db dew --format csv", "25,1,"},
      {"export phreeqc --db dew --species CaO,aq", "CaO"},
  };
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(c.arguments);
    EXPECT_EQ(r.status, 0) << c.arguments << ": " << r.err;
    EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.arguments << ":\n" << r.out.substr(0, 2000);
  }
  // Not in the default database, and the DEW row where both have one.
  EXPECT_EQ(tavirkon("db show CaO,aq").status, 1);
  EXPECT_NE(tavirkon("db show HCl,aq --db dew").out.find("-30410"), std::string::npos);
  EXPECT_NE(tavirkon("db show HCl,aq").out.find("-30411"), std::string::npos);
}

TEST_F(CommandLine, AnExistingOutputFileIsRefusedUnlessForced) {
  write_file("out.csv", "mine\n");
  const CommandRun refused = tavirkon("water --T 25 --P 1 --format csv -o out.csv");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("out.csv already exists (--force replaces it)"), std::string::npos);
  // The refusal must come before the file is opened for writing, or the old content would be gone
  // already.
  EXPECT_EQ(read_file("out.csv"), "mine\n");
  EXPECT_EQ(tavirkon("water --T 25 --P 1 --format csv -o out.csv --force").status, 0);
  EXPECT_EQ(read_file("out.csv").rfind("T_degC,P_bar,rho_g/cm3,A_cal/mol,G_cal/mol", 0), 0u);
}

// The entries of the current directory but the command runs' own files.
std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator("."))
    if (e.path().filename() != "cli_out.txt" && e.path().filename() != "cli_err.txt")
      names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A write that fails, early or only at the last flush, and a refusal after
// the output file was opened: exit status 1 with the reason, an old file as
// it was, a new one not there, and no temporary file left.
TEST_F(CommandLine, AFailedWriteLeavesTheOldFileAndNoOther) {
  const std::string small_file_limit = "ulimit -f 1; trap '' XFSZ";  // 512 bytes
  const std::string big_grid = "reaction \"QUARTZ = SiO2,aq\" --T 0:300:1 --P 500:5000:500 --format csv";
  struct Case {
    std::string setup, arguments;
    bool existing;  // out.csv there before the run
    std::string message;  // the last line of standard error
  } cases[] = {
      {small_file_limit, big_grid + " -o out.csv --force", true, "tavirkon: cannot write out.csv: File too large\n"},
      {small_file_limit, big_grid + " -o out.csv", false, "tavirkon: cannot write out.csv: File too large\n"},
      // Under the limit until the last flush.
      {small_file_limit, "reaction \"QUARTZ = SiO2,aq\" --T 0:100:10 --P 1000 -o out.csv --force", true,
       "tavirkon: cannot write out.csv: File too large\n"},
      {small_file_limit, "export phreeqc -o out.csv --force", true, "tavirkon: cannot write out.csv: File too large\n"},
      {small_file_limit, "export phreeqc --species QUARTZ -o out.csv", false,
       "tavirkon: cannot write out.csv: File too large\n"},
      {"", "export phreeqc --species QUARTZ --T 400:800:100 -o out.csv --force", true,
       "tavirkon export: no species could be exported; nothing written\n"},
      {"", "water --T 25 --P 1 -o out.csv", true, "tavirkon: out.csv already exists (--force replaces it)\n"},
  };
  for (const Case& c : cases) {
    fs::remove("out.csv");
    if (c.existing) write_file("out.csv", "old\n");
    const CommandRun r = run_in_shell(TAVIRKON_EXE, c.arguments, c.setup);
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_TRUE(r.err.ends_with(c.message)) << c.arguments << "\n" << r.err;  // after any species left out
    EXPECT_EQ(entries(), c.existing ? std::vector<std::string>{"out.csv"} : std::vector<std::string>{}) << c.arguments;
    if (c.existing) {
      EXPECT_EQ(read_file("out.csv"), "old\n") << c.arguments;
    }
  }
}

// Standard output lost on a full device is a failure with its reason, for
// every subcommand that writes there.
TEST_F(CommandLine, AFullStandardOutputIsAFailure) {
  const std::string db = TAVIRKON_SOURCE_DIR "/data/kovadata.dat";
  const std::vector<std::string> subcommands = {"db list",
                                                "db show QUARTZ",
                                                "db dump '" + db + "'",
                                                "export phreeqc --species QUARTZ",
                                                "reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1",
                                                "species QUARTZ --T 25 --P 1",
                                                "water --T 25 --P 1 --format json",
                                                "--help"};
  for (const std::string& arguments : subcommands) {
    const CommandRun r = run_in_shell(TAVIRKON_EXE, arguments, "", "/dev/full");
    EXPECT_EQ(r.status, 1) << arguments;
    EXPECT_NE(r.err.find("standard output: No space left on device\n"), std::string::npos) << arguments << "\n" << r.err;
  }
}

// SIGINT and SIGTERM while the output is being computed: the program ends by
// the signal, the temporary file is gone and the old file is as it was.
TEST_F(CommandLine, AnInterruptRemovesTheTemporaryFile) {
  for (const int sig : {SIGINT, SIGTERM}) {
    write_file("out.csv", "old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(TAVIRKON_EXE, TAVIRKON_EXE, "reaction", "QUARTZ = SiO2,aq", "--T", "0:1000:1", "--P", "100:5000:10",
              "--format", "csv", "-j", "1", "-o", "out.csv", "--force", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    bool temporary_seen = false;
    for (int k = 0; k < 20000 && !temporary_seen; ++k) {
      for (const std::string& name : entries()) temporary_seen = temporary_seen || name.starts_with(".out.csv.");
      if (!temporary_seen) ::usleep(500);
    }
    EXPECT_TRUE(temporary_seen) << "signal " << sig;
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << ", status " << status;
    EXPECT_EQ(entries(), std::vector<std::string>{"out.csv"}) << "signal " << sig;
    EXPECT_EQ(read_file("out.csv"), "old\n") << "signal " << sig;
  }
}

// The bundled database with one line added in its aqueous section: refused
// with the file and the record by every subcommand that reads it.
TEST_F(CommandLine, ADatabaseWithAStrayLineIsRefusedEverywhere) {
  std::vector<std::string> lines = lines_of(read_file(TAVIRKON_SOURCE_DIR "/data/kovadata.dat"));
  ASSERT_GT(lines.size(), 1000u);
  lines.insert(lines.begin() + 999, " a stray line");
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  write_file("stray.dat", text);
  write_file("quartz.rxn", read_file(TAVIRKON_SOURCE_DIR "/examples/quartz.rxn"));
  const std::string file_and_record = "error in thermodynamic database stray.dat, record 1004:";
  const std::string fault = "no species name in columns 2-21";
  const std::string mkdb = TAVIRKON_BINARY_DIR "/tavirkon-mkdb";
  struct Case {
    std::string program, arguments;
  } cases[] = {
      {TAVIRKON_EXE, "db list --db stray.dat"},
      {TAVIRKON_EXE, "db show QUARTZ --db stray.dat"},
      {TAVIRKON_EXE, "db dump stray.dat"},
      {TAVIRKON_EXE, "reaction \"QUARTZ = SiO2,aq\" --T 25 --P 1 --db stray.dat"},
      {TAVIRKON_EXE, "species QUARTZ --T 25 --P 1 --db stray.dat"},
      {TAVIRKON_EXE, "export phreeqc --db stray.dat"},
      {TAVIRKON_EXE, "run --grid one-phase --rxn quartz.rxn --tab x.tab --db stray.dat"},
      {mkdb, "--dump stray.dat"},
  };
  for (const Case& c : cases) {
    const CommandRun r = run_in_shell(c.program, c.arguments, "");
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_NE(r.err.find(file_and_record), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find(fault), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

TEST_F(CommandLine, SpeciesWaterAndTheSaturationCurve) {
  const CommandRun s = tavirkon("species QUARTZ H2O --T 25 --P 1 --format csv");
  ASSERT_EQ(s.status, 0) << s.err;
  // The leading line break ties the match to the start of a row. At 25 degC and 1 bar the row
  // carries -204646, the Gf that db show prints for QUARTZ.
  EXPECT_NE(s.out.find("\nQUARTZ,25,1,,-204646,-217650,9.88,22.688,"), std::string::npos) << s.out;
  const CommandRun w = tavirkon("water --T 100 --P psat --format csv");
  ASSERT_EQ(w.status, 0) << w.err;
  // Only the first digits of the saturation pressure at 100 degC, about 1.01 bar, are fixed.
  EXPECT_NE(lines_of(w.out)[1].find("100,1.01"), std::string::npos) << w.out;
  const CommandRun v = tavirkon("water --Psat 10 --phase vapour --format csv");
  // Without --phase the liquid side of the curve is expected, hence a density above 0.8 against
  // less than 0.01 for the vapour at the same pressure.
  const CommandRun l = tavirkon("water --Psat 10 --format csv");
  EXPECT_LT(std::stod(cells(lines_of(v.out)[1])[2]), 0.01);  // the vapour's density
  EXPECT_GT(std::stod(cells(lines_of(l.out)[1])[2]), 0.8);
  const CommandRun psat1 = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 25,150 --P psat1 --format csv");
  // The saturation pressure of H2O at 25 degC is only about 0.03 bar, so 1.01322 shows that psat1
  // does not simply follow the curve there.
  EXPECT_EQ(cells(lines_of(psat1.out)[1])[2], "1.01322");
}

TEST_F(CommandLine, TheH2OModelIsChosenAndNamedInTheOutput) {
  const CommandRun r = tavirkon(
      "reaction \"QUARTZ = SiO2,aq\" --T 25:350:25 --P psat --water iapws95 --dielectric iapws97 --format csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  // From 25 to 350 in steps of 25 there are 14 temperatures, and the header makes 15 lines.
  ASSERT_EQ(lines.size(), 15u);
  const std::vector<std::string> at25 = cells(lines[1]);
  EXPECT_EQ(at25[15], "iapws95");
  EXPECT_EQ(at25[16], "iapws97");
  EXPECT_NEAR(std::stod(at25[4]), -3.9994, 0.001);
  const CommandRun table = tavirkon("water --T 25 --P 1 --water iapws95");
  EXPECT_NE(table.out.find("(H2O: iapws95, dielectric constant: johnson-norton)"), std::string::npos) << table.out;
  EXPECT_EQ(tavirkon("water --T 25 --P 1 --water steam").status, 2);
}

// The plot subcommand runs the Python package; a PNG starts with its signature.
TEST_F(CommandLine, PlotWritesAPicture) {
#ifdef TAVIRKON_SANITIZED
  GTEST_SKIP() << "the Python module of a sanitizer build needs its runtime preloaded (the Python tests do that)";
#endif
  if (std::system("/usr/bin/python3 -c 'import matplotlib, numpy' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no Python with matplotlib";
  const CommandRun r = tavirkon("plot \"QUARTZ = SiO2,aq\" --T 25:300:25 --P psat -o logk.png");
  // A module missing from the Python setup is a reason to skip; any other failure goes on to the
  // status check and fails the test.
  if (r.status != 0 && r.err.find("No module named") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("logk.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(CommandLine, ThreadCountDoesNotChangeTheOutput) {
  const std::string args = "reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 0:1000:10 --P 500:5000:500 --format csv";
  const CommandRun one = tavirkon(args + " -j 1");
  const CommandRun four = tavirkon(args + " -j 4");
  ASSERT_EQ(one.status, 0);
  // The texts must be identical, so neither the values nor the order of the rows may depend on
  // which thread finishes first.
  EXPECT_EQ(one.out, four.out);
  // 0 to 1000 by 10 gives 101 temperatures and 500 to 5000 by 500 gives 10 pressures: 1010 rows
  // and the header.
  EXPECT_EQ(lines_of(one.out).size(), 1u + 101u * 10u);
  EXPECT_EQ(four.err, "");  // no progress bar when standard error is not a terminal
}

TEST_F(CommandLine, AGridTooLargeToHoldIsWrittenAsItIsComputed) {
#ifdef TAVIRKON_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime reserves an address space of its own";
#endif
  // Ten billion points, more than a terabyte if held: within 1 GB of address
  // space the first rows come out at once (head then ends the program).
  const std::string out = fs::absolute("head.txt").string();
  const std::string command = "ulimit -v 1000000; '" TAVIRKON_EXE
                              "' reaction 'QUARTZ = SiO2,aq' --T 0:1e8:1 --P 1:100:1 --format csv -j 2 | head -n 3 > '" +
                              out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<std::string> lines = lines_of(read_file(out));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 18), "reaction,T_degC,P_");
  EXPECT_EQ(lines[2].substr(0, 25), "\"QUARTZ = SiO2,aq\",1,1,0.");
}

TEST_F(CommandLine, DatabaseListShowBuildAndDump) {
  const CommandRun list = tavirkon("db list --grep Cl --kind aqueous");
  ASSERT_EQ(list.status, 0);
  // AuCl2- passes both filters; QUARTZ is a mineral without Cl in its name and must be left out.
  EXPECT_NE(list.out.find("AuCl2-"), std::string::npos);
  EXPECT_EQ(list.out.find("QUARTZ"), std::string::npos);
  const CommandRun show = tavirkon("db show QUARTZ");
  ASSERT_EQ(show.status, 0);
  EXPECT_NE(show.out.find("QUARTZ  (mineral, formula SiO2)"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("  Gf                -204646  cal/mol\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("HDNB78: Helgeson"), std::string::npos);
  const std::string db = TAVIRKON_SOURCE_DIR "/data/kovadata.dat";
  ASSERT_EQ(tavirkon("db dump '" + db + "' table.csv").status, 0);
  ASSERT_EQ(tavirkon("db build table.csv copy.dat").status, 0);
  // Equal bytes after dump and build show that the table carries everything needed to write the
  // database again.
  EXPECT_EQ(read_file("copy.dat"), read_file(db));
  EXPECT_EQ(tavirkon("db build table.csv copy.dat").status, 1);  // exists
}

// db show gives each parameter as the database holds it, in its scaling (the
// unit names it), with the shortest digits of that double: the values and
// units of the Python package's info, in the same order.
TEST_F(CommandLine, DbShowGivesTheDatabasesOwnValues) {
  struct Parameter {
    std::string value, unit;
  };
  const auto shown = [&](const std::string& name) {
    const CommandRun r = tavirkon("db show '" + name + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<Parameter> out;
    for (const std::string& line : lines_of(r.out)) {
      if (line == " citation") break;  // the citations and notes follow the parameters
      if (!line.starts_with("  ")) continue;
      std::istringstream words(line);
      std::string label, value, unit, word;
      words >> label >> value;
      while (words >> word) unit += (unit.empty() ? "" : " ") + word;
      out.push_back({value, unit});
    }
    return out;
  };
  const std::vector<Parameter> quartz = shown("QUARTZ");
  ASSERT_GE(quartz.size(), 8u);
  EXPECT_EQ(quartz[5].value + "  " + quartz[5].unit, "8.2  1e-3 cal/(mol K2)");  // not 0.008199999999999999
  EXPECT_EQ(quartz[6].value + "  " + quartz[6].unit, "-2.7  1e5 cal K/mol");
  const std::vector<Parameter> calcium = shown("Ca+2");
  ASSERT_EQ(calcium.size(), 11u);
  EXPECT_EQ(calcium[3].value + "  " + calcium[3].unit, "-0.1947  0.1 cal/(mol bar)");
  EXPECT_EQ(calcium[9].value + "  " + calcium[9].unit, "1.2366  1e5 cal/mol");

#ifdef TAVIRKON_SANITIZED
  GTEST_SKIP() << "the Python module of a sanitizer build needs its runtime preloaded (the Python tests do that)";
#endif
  if (!fs::exists(TAVIRKON_BINARY_DIR "/python/tavirkon/__init__.py") ||
      std::system("/usr/bin/python3 -c 'import numpy' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no Python package in this build";
  for (const char* name : {"QUARTZ", "CO2,g", "Ca+2", "CALCITE", "SiO2,aq"}) {
    const std::string script = std::string("import tavirkon\ni = tavirkon.Database().info('") + name +
                               "')\nfor k, v in i['parameters'].items(): print(repr(v), '|', i['units'][k])\n";
    write_file("info.py", script);
    const std::string command =
        "PYTHONPATH='" TAVIRKON_BINARY_DIR "/python' /usr/bin/python3 info.py > info.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file("info.txt");
    const std::vector<std::string> info = lines_of(read_file("info.txt"));
    const std::vector<Parameter> show = shown(name);
    ASSERT_EQ(show.size(), info.size()) << name;
    for (std::size_t k = 0; k < info.size(); ++k) {
      const std::string value = info[k].substr(0, info[k].find(" |"));
      std::string unit = info[k].substr(info[k].find('|') + 1);
      unit.erase(0, unit.find_first_not_of(' '));
      EXPECT_EQ(std::strtod(show[k].value.c_str(), nullptr), std::strtod(value.c_str(), nullptr)) << name << " " << k;
      EXPECT_EQ(show[k].unit, unit) << name << " " << k;
      // the shortest digits: Python's repr, less a trailing ".0"
      EXPECT_EQ(show[k].value, value.ends_with(".0") ? value.substr(0, value.size() - 2) : value) << name << " " << k;
    }
  }
}

TEST_F(CommandLine, HelpOfEverySubcommandHasAnExample) {
  for (const char* sub : {"", "reaction", "species", "water", "run", "db", "db list", "db show", "db build", "db dump",
                          "plot"}) {
    const CommandRun r = tavirkon(std::string(sub) + " --help");
    EXPECT_EQ(r.status, 0) << sub;
    // "example:" in the help of the Python entry that tavirkon plot runs
    EXPECT_TRUE(r.out.find("Example") != std::string::npos || r.out.find("\nexample:") != std::string::npos)
        << sub << "\n" << r.out;
  }
  // The plot options are the Python entry's; it lists them where it can run.
  const CommandRun plot = tavirkon("plot --help");
  if (plot.out.find("cannot run here") == std::string::npos) {
    for (const char* option : {"--T", "--P", "--rho", "--units", "-o FILE", "--force"})
      EXPECT_NE(plot.out.find(option), std::string::npos) << option << "\n" << plot.out;
  }
  const CommandRun v = tavirkon("--version");
  EXPECT_EQ(v.out.rfind("tavirkon ", 0), 0u);
}

// A grid without plot files (the univariant search) writes none, and says so;
// files replaced with --force are named again.
TEST_F(CommandLine, RunSaysWhatItWrote) {
  const fs::path examples = fs::path(TAVIRKON_SOURCE_DIR) / "examples";
  const std::string inputs = " --rxn '" + (examples / "quartz.rxn").string() + "'";
  const CommandRun u = tavirkon("run --con '" + (examples / "univariant.con").string() + "'" + inputs +
                                " --tab u.tab --plot u");
  ASSERT_EQ(u.status, 0) << u.err;
  EXPECT_EQ(u.err, "tavirkon run: wrote u.tab (this grid has no plot files)\n");
  EXPECT_FALSE(fs::exists("u.kxy"));
  const std::string again = "run --grid saturation" + inputs + " --tab s.tab --plot s";
  ASSERT_EQ(tavirkon(again).status, 0);
  const CommandRun forced = tavirkon(again + " --force");
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.err, "tavirkon run: wrote s.tab and the plot files s.kxy, s.gxy, s.hxy, s.sxy, s.cxy, s.vxy\n");
  EXPECT_EQ(forced.out, "");
}

// "tavirkon run" with the inputs an answer file gives the dialogue writes the
// same TAB and plot files, byte for byte.
TEST_F(CommandLine, RunWithoutTheDialogueWritesWhatTheDialogueWrites) {
  const fs::path examples = fs::path(TAVIRKON_SOURCE_DIR) / "examples";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".answers") continue;
    const std::vector<std::string> a = lines_of(read_file(entry.path()));
    ASSERT_GE(a.size(), 6u);
    ASSERT_EQ(a[0], "y");  // the default database
    std::string args;
    std::size_t k = 2;
    if (a[1] == "1") {
      args = std::string(" --grid ") + (a[2] == "1" ? "one-phase" : a[2] == "2" ? "saturation" : "eq36");
    } else {
      args = " --con " + a[2];
    }
    k = 3;
    ASSERT_EQ(a[k], "1");  // an existing reaction file
    args += " --rxn " + a[k + 1] + " --tab " + a[k + 2];
    const bool plots = a.size() > k + 4 && a[k + 3] == "y";
    if (plots) args += " --plot " + a[k + 4];

    for (const char* side : {"dialogue", "command"}) {
      fs::create_directory(side);
      for (const auto& f : fs::directory_iterator(examples))
        if (f.is_regular_file()) fs::copy_file(f.path(), fs::path(side) / f.path().filename());
    }
    const std::string cd_dialogue = "cd dialogue && '" TAVIRKON_EXE "' < '" + entry.path().filename().string() + "' > /dev/null";
    ASSERT_EQ(std::system(cd_dialogue.c_str()), 0) << entry.path();
    const CommandRun r = tavirkon("run" + args, "command");
    ASSERT_EQ(r.status, 0) << args << "\n" << r.err;
    std::vector<std::string> outputs{a[k + 2]};
    if (plots)
      for (const char* suffix : {".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"}) outputs.push_back(a[k + 4] + suffix);
    std::string wrote = "tavirkon run: wrote " + outputs[0] + (plots ? " and the plot files" : "");
    for (std::size_t n = 1; n < outputs.size(); ++n) wrote += (n == 1 ? " " : ", ") + outputs[n];
    EXPECT_NE(r.err.find(wrote + "\n"), std::string::npos) << r.err;
    for (const std::string& f : outputs) {
      const std::string d = read_file(fs::path("dialogue") / f), c = read_file(fs::path("command") / f);
      EXPECT_FALSE(d.empty()) << f;
      EXPECT_EQ(c, d) << entry.path().filename() << ": " << f;
    }
    fs::remove_all("dialogue");
    fs::remove_all("command");
    ++compared;
  }
  EXPECT_EQ(compared, 7);
}

}  // namespace
}  // namespace tavirkon::test
