// The command line end to end through the real program: each subcommand, the
// formats and units, the refusals with their exit statuses, and "tavirkon
// run" against the dialogue on every example.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }
  ScratchDirectory scratch;
};

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.push_back(std::move(cell)), cell.clear();
    else cell += c;
  }
  out.push_back(cell);
  return out;
}

TEST_F(CommandLine, CsvHasUnitsInItsHeaderAndTheInterfaceNumbers) {
  const CommandRun r = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 25,300 --P 1000 --format csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "reaction,T_degC,P_bar,rho_g/cm3,logK,dG_cal/mol,dH_cal/mol,dS_cal/(mol K),dV_cm3/mol,dCp_cal/(mol K),"
            "rejected,dG_only,near_transition,beyond_T_limit,beyond_P_limit,water_model,dielectric");
  const api::Database db;
  const auto expected = api::compute_reaction(api::Reaction::parse(db, "QUARTZ = SiO2,aq"),
                                              api::temperature_pressure_grid({25, 300}, {1000}));
  for (std::size_t k = 0; k < 2; ++k) {
    const std::vector<std::string> c = cells(lines[k + 1]);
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
}

TEST_F(CommandLine, JsonCarriesUnitsModelsAndNullForNoNumber) {
  const CommandRun r = tavirkon("reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 25,3000 --P 1 --format json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"water_model\": \"hgk\", \"dielectric\": \"johnson-norton\", \"units\": {\"T\": \"degC\"", 0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("\"logK\": null"), std::string::npos);
  EXPECT_NE(r.out.find("\"rejected\": \"beyond the limits of the H2O equations\""), std::string::npos);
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
      {"frobnicate", 2, ""},
      {"db show Quartz", 1, "close names: QUARTZ"},
      {"run --grid one-phase --rxn missing.rxn --tab x.tab", 1, "cannot read reaction file missing.rxn"},
  };
  write_file("bad.csv", "25,1\n25;1\n");
  for (const Case& c : cases) {
    const CommandRun r = tavirkon(c.arguments);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.arguments << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.arguments;
  }
}

TEST_F(CommandLine, AnExistingOutputFileIsRefusedUnlessForced) {
  write_file("out.csv", "mine\n");
  const CommandRun refused = tavirkon("water --T 25 --P 1 --format csv -o out.csv");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("out.csv already exists (--force replaces it)"), std::string::npos);
  EXPECT_EQ(read_file("out.csv"), "mine\n");
  EXPECT_EQ(tavirkon("water --T 25 --P 1 --format csv -o out.csv --force").status, 0);
  EXPECT_EQ(read_file("out.csv").rfind("T_degC,P_bar,rho_g/cm3,A_cal/mol,G_cal/mol", 0), 0u);
}

TEST_F(CommandLine, SpeciesWaterAndTheSaturationCurve) {
  const CommandRun s = tavirkon("species QUARTZ H2O --T 25 --P 1 --format csv");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("\nQUARTZ,25,1,,-204646,-217650,9.88,22.688,"), std::string::npos) << s.out;
  const CommandRun w = tavirkon("water --T 100 --P psat --format csv");
  ASSERT_EQ(w.status, 0) << w.err;
  EXPECT_NE(lines_of(w.out)[1].find("100,1.01"), std::string::npos) << w.out;
  const CommandRun v = tavirkon("water --Psat 10 --phase vapour --format csv");
  const CommandRun l = tavirkon("water --Psat 10 --format csv");
  EXPECT_LT(std::stod(cells(lines_of(v.out)[1])[2]), 0.01);  // the vapour's density
  EXPECT_GT(std::stod(cells(lines_of(l.out)[1])[2]), 0.8);
  const CommandRun psat1 = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 25,150 --P psat1 --format csv");
  EXPECT_EQ(cells(lines_of(psat1.out)[1])[2], "1.01322");
}

TEST_F(CommandLine, TheH2OModelIsChosenAndNamedInTheOutput) {
  const CommandRun r = tavirkon(
      "reaction \"QUARTZ = SiO2,aq\" --T 25:350:25 --P psat --water iapws95 --dielectric iapws97 --format csv");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.out);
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
  if (r.status != 0 && r.err.find("No module named") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file("logk.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(CommandLine, ThreadCountDoesNotChangeTheOutput) {
  const std::string args = "reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 0:1000:10 --P 500:5000:500 --format csv";
  const CommandRun one = tavirkon(args + " -j 1");
  const CommandRun four = tavirkon(args + " -j 4");
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(one.out, four.out);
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
  EXPECT_EQ(read_file("copy.dat"), read_file(db));
  EXPECT_EQ(tavirkon("db build table.csv copy.dat").status, 1);  // exists
}

TEST_F(CommandLine, HelpOfEverySubcommandHasAnExample) {
  for (const char* sub : {"", "reaction", "species", "water", "run", "db", "db list", "db show", "db build", "db dump",
                          "plot"}) {
    const CommandRun r = tavirkon(std::string(sub) + " --help");
    EXPECT_EQ(r.status, 0) << sub;
    EXPECT_NE(r.out.find("Example"), std::string::npos) << sub << "\n" << r.out;
  }
  const CommandRun v = tavirkon("--version");
  EXPECT_EQ(v.out.rfind("tavirkon ", 0), 0u);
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
