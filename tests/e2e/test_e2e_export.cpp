// tavirkon export end to end: the files it writes, --force, a faulty basis
// file, species left out with the rest written, nothing written, and the
// README's excerpt of an exported database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

namespace fs = std::filesystem;

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }
  ScratchDirectory scratch;
};

TEST_F(Export, WritesANewFileAndReplacesOneOnlyWithForce) {
  const CommandRun first = tavirkon("export phreeqc --species CALCITE CO2,g -o small.dat");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const std::string written = read_file("small.dat");
  EXPECT_NE(written.find("\nCALCITE\n    CaCO3 + H+ = HCO3- + Ca+2\n"), std::string::npos);
  EXPECT_NE(written.find("# H2O: equation of state hgk, dielectric constant johnson-norton"), std::string::npos);
  const CommandRun again = tavirkon("export phreeqc --species QUARTZ -o small.dat");
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "tavirkon: small.dat already exists (--force replaces it)\n");
  EXPECT_EQ(read_file("small.dat"), written);
  const CommandRun forced = tavirkon("export logk-table --species QUARTZ -o small.dat --force --format json");
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(read_file("small.dat").find("{\"species\": \"QUARTZ\", \"kind\": \"mineral\""), std::string::npos);
}

TEST_F(Export, RefusesAFaultyBasisFileWithItsLineAndANamedSpeciesItCannotForm) {
  write_file("basis.txt", "# two elements\nprimary Na+\nprimary Cll-\n");
  const CommandRun bad = tavirkon("export phreeqc --basis basis.txt -o out.dat");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "tavirkon: basis.txt:3: unknown species Cll-; close names: Cl-, ClO-\n");
  write_file("basis.txt", "primary Na+\nprimary Cl-\n");
  const CommandRun named = tavirkon("export phreeqc --basis basis.txt --species HALITE CALCITE -o out.dat");
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.err, "tavirkon: CALCITE contains C, which no species of the basis carries\n");
  EXPECT_FALSE(fs::exists("out.dat"));
  // With every species, those the basis cannot form are left out and listed.
  const CommandRun every = tavirkon("export logk-table --basis basis.txt -o all.csv");
  ASSERT_EQ(every.status, 0) << every.err;
  EXPECT_NE(every.err.find("tavirkon export: left out CALCITE: CALCITE contains C,"), std::string::npos);
  EXPECT_NE(read_file("all.csv").find("\nHALITE,mineral,dissolution,HALITE = Na+ + Cl-,"), std::string::npos);
  EXPECT_NE(read_file("all.csv").find("\nCALCITE,,,"), std::string::npos);  // its row names the reason
  EXPECT_NE(every.err.find(" reactions written (species formed from the basis), "), std::string::npos) << every.err;
  const CommandRun usage = tavirkon("export phreeqc --fit 4");
  EXPECT_EQ(usage.status, 2);
}

TEST_F(Export, WritesWhatItCanAndFailsOnlyWhenNothingCanBeWritten) {
  // At 500 bar the aqueous equations stop short of 900 C: the charged
  // species name the table's points left out of their fit; with fewer
  // points fitted than terms a species is left out.
  const CommandRun partial = tavirkon("export logk-table --species QUARTZ CaCl+ --P 500 --T 25,100,200,300,900,1000");
  ASSERT_EQ(partial.status, 0) << partial.err;
  EXPECT_NE(partial.out.find(",900 C below 0.35 g/cm3 (density limit of the HKF equations for ions); 1000 C below"),
            std::string::npos);
  const CommandRun few = tavirkon("export logk-table --species QUARTZ CaCl+ --P 500 --T 900,950,1000");
  ASSERT_EQ(few.status, 0) << few.err;
  EXPECT_NE(few.err.find("tavirkon export: left out CaCl+: log K at 0 of 21 temperatures fitted, too few for a fit of 6 "
                         "terms (900 C below 0.35 g/cm3 (density limit of the HKF equations for ions); 950 C below"),
            std::string::npos)
      << few.err;
  EXPECT_NE(few.out.find("\nQUARTZ,mineral,dissolution,\"QUARTZ = SiO2,aq\","), std::string::npos) << few.out;
  // Above the critical point nothing is left on the saturation curve.
  const CommandRun nothing = tavirkon("export phreeqc --species QUARTZ --T 400:800:100 -o none.dat");
  EXPECT_EQ(nothing.status, 1);
  EXPECT_NE(nothing.err.find("tavirkon export: no species could be exported; nothing written\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("none.dat"));
}

// The DEW model has no saturation curve: the default states are refused
// before anything is written, with what to give instead; on an isobar every
// format is written, log K as the reaction command gives it, and no log_k at
// 25 C, which the model does not reach.
TEST_F(Export, UnderDewAnIsobarIsWrittenAndTheSaturationCurveRefused) {
  for (const char* arguments : {"export phreeqc --water dew -o dew.out", "export eq36 --water dew --db dew -o dew.out",
                                "export logk-table --water dew --dew-numerics spreadsheet --P psat1 --T 300:800:100 -o dew.out"}) {
    const CommandRun r = tavirkon(arguments);
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.err,
              "tavirkon: --water dew: the DEW H2O model has no saturation curve, so it cannot give the psat1 states "
              "(the export's default); give an isobar of 1000 to 60000 bar with --P and temperatures of 100 to 1200 "
              "degC with --T (e.g. --P 5000 --T 300:800:100)\nRun with --help for more information.\n")
        << arguments;
    EXPECT_FALSE(fs::exists("dew.out")) << arguments;
  }
  const std::string isobar = " --water dew --db dew --P 5000 --T 300:800:100";
  for (const char* format : {"phreeqc", "eq36", "logk-table"}) {
    const CommandRun r = tavirkon(std::string("export ") + format + isobar + " -o dew." + format);
    ASSERT_EQ(r.status, 0) << format << "\n" << r.err;
    const std::string written = read_file(std::string("dew.") + format);
    EXPECT_NE(written.find("QUARTZ"), std::string::npos) << format;
    for (const char* not_a_number : {" nan", ",nan", " -nan", ",-nan", "null"})
      EXPECT_EQ(written.find(not_a_number), std::string::npos) << format << ": " << not_a_number;
  }
  const std::string table = read_file("dew.logk-table");
  const std::size_t quartz = table.find("\nQUARTZ,mineral,dissolution,\"QUARTZ = SiO2,aq\",");
  ASSERT_NE(quartz, std::string::npos);
  const std::string row = table.substr(quartz + 1, table.find('\n', quartz + 1) - quartz - 1);
  EXPECT_NE(row.find(",dew,sverjensky2014,5000 bar,"), std::string::npos) << row;
  const CommandRun reaction = tavirkon("reaction \"QUARTZ = SiO2,aq\" --T 300:800:100 --P 5000 --water dew --db dew --format csv");
  ASSERT_EQ(reaction.status, 0) << reaction.err;
  std::string logK;  // the reaction's log K column, as the table's cells after the equation
  for (const std::string& line : lines_of(reaction.out)) {
    if (!line.starts_with('"')) continue;
    std::istringstream cells(line.substr(line.find("\",") + 2));
    std::string cell;
    for (int k = 0; k < 4; ++k) std::getline(cells, cell, ',');
    logK += cell + ",";
  }
  EXPECT_EQ(row.substr(row.find("aq\",") + 4, logK.size()), logK) << row;
  const std::string phreeqc = read_file("dew.phreeqc");
  EXPECT_NE(phreeqc.find("# no log_k or delta_h at 25 C and 1.01322 bar, outside the DEW H2O model;"), std::string::npos);
  EXPECT_NE(phreeqc.find("\nQUARTZ\n    SiO2 = SiO2\n    -analytical_expression "), std::string::npos);
}

// The CSV table is a plain table: every row has the header's cells, none is
// a comment, and pandas (where it is installed) reads it with no options.
TEST_F(Export, TheCsvTableLoadsAsItIs) {
  const CommandRun r = tavirkon("export logk-table --format csv -o logk.csv");
  ASSERT_EQ(r.status, 0) << r.err;
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3 to read the table with";
  write_file("check.py",
             "import csv, sys\n"
             "text = open('logk.csv', newline='').read()\n"
             "rows = list(csv.reader(text.splitlines()))\n"
             "assert all(len(row) == len(rows[0]) for row in rows), 'ragged rows'\n"
             "assert not any(line.startswith('#') for line in text.splitlines()), 'a comment line'\n"
             "assert len(rows) == 1115, len(rows)\n"
             "try:\n"
             "    import pandas\n"
             "except ImportError:\n"
             "    sys.exit(0)\n"
             "table = pandas.read_csv('logk.csv')\n"
             "assert table.shape == (1114, len(rows[0])), table.shape\n");
  EXPECT_EQ(std::system("/usr/bin/python3 check.py"), 0);
}

// --T is read in the unit of --units: the same log K at the same states.
TEST_F(Export, TemperaturesInKelvin) {
  const CommandRun c = tavirkon("export logk-table --species QUARTZ --T 25,100,200,300,350 --P 500");
  const CommandRun k = tavirkon("export logk-table --species QUARTZ --T 298.15,373.15,473.15,573.15,623.15 --P 500 --units K");
  ASSERT_EQ(k.status, 0) << k.err;
  EXPECT_NE(k.out.find(",logK_298.15K,logK_373.15K,"), std::string::npos);
  const auto quartz = [](const std::string& out) { return out.substr(out.find("\nQUARTZ,")); };
  EXPECT_EQ(quartz(k.out), quartz(c.out));
}

TEST_F(Export, TheSameFileOnOneThreadAndOnFour) {
  const CommandRun one = tavirkon("export phreeqc -j 1");
  const CommandRun four = tavirkon("export phreeqc -j 4");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, four.out);
  EXPECT_GT(one.out.size(), 300'000u);
}

// Every block of the documentation marked "<!-- export excerpt: ARGUMENTS -->"
// is a run of consecutive lines of what tavirkon export writes with those
// arguments.
// Two lines alike: the same words, and numbers that agree to 1e-9 relative.
// The fit coefficients are written to the last digit, and that digit can
// move with the processor's exp, log and pow (glibc picks them by processor).
bool alike(const std::string& a, const std::string& b) {
  std::istringstream wa(a), wb(b);
  std::string x, y;
  while (true) {
    const bool more_a = static_cast<bool>(wa >> x), more_b = static_cast<bool>(wb >> y);
    if (more_a != more_b) return false;
    if (!more_a) return true;
    char* end_x = nullptr;
    char* end_y = nullptr;
    const double u = std::strtod(x.c_str(), &end_x), v = std::strtod(y.c_str(), &end_y);
    // A number may carry punctuation after it ("0.008;"), the same on both sides.
    const bool numbers = end_x != x.c_str() && end_y != y.c_str() && std::string(end_x) == std::string(end_y);
    if (numbers ? std::fabs(u - v) > 1e-9 * std::max({1.0, std::fabs(u), std::fabs(v)}) : x != y) return false;
  }
}

TEST_F(Export, ReadmeExcerptsAreWhatTheExportWrites) {
  const std::string marker = "<!-- export excerpt: ";
  int excerpts = 0;
  for (const fs::path& page : documentation_pages()) {
    const std::vector<std::string> text = lines_of(read_file(fs::path(TAVIRKON_SOURCE_DIR) / page));
    for (std::size_t n = 0; n < text.size(); ++n) {
      if (!text[n].starts_with(marker)) continue;
      const std::string arguments = text[n].substr(marker.size(), text[n].rfind(" -->") - marker.size());
      ASSERT_TRUE(n + 1 < text.size() && text[n + 1].starts_with("```")) << page << ":" << n + 1;
      std::vector<std::string> excerpt;
      for (std::size_t k = n + 2; k < text.size() && !text[k].starts_with("```"); ++k) excerpt.push_back(text[k]);
      const CommandRun r = tavirkon("export " + arguments);
      ASSERT_EQ(r.status, 0) << r.err;
      const std::vector<std::string> written = lines_of(r.out);
      EXPECT_NE(std::search(written.begin(), written.end(), excerpt.begin(), excerpt.end(), alike), written.end())
          << "excerpt at " << page.string() << ":" << n + 1 << " differs from what tavirkon export " << arguments
          << " writes";
      ++excerpts;
    }
  }
  EXPECT_GE(excerpts, 1);
}

}  // namespace
}  // namespace tavirkon::test
