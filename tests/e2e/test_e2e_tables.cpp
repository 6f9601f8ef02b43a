// Whole runs of the program on the example files and on small grids written
// here: the TAB file's head, rows whose numbers are read back and compared
// with the library, the warning and transition rows, and the plot files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/compute.h"
#include "database/database_builder.h"
#include "e2e/e2e_support.h"
#include "support/species_fixtures.h"

namespace tavirkon {
namespace {

namespace fs = std::filesystem;

using test::count_of;
using test::lines_of;

// A table row: the three 12-character state fields and what follows them.
struct Row {
  // When columns 24 to 35 hold no number, c3 keeps its 0, so a zero here can mean a blank field
  // rather than a printed density.
  double c1 = 0, c2 = 0, c3 = 0;
  // Begins at column 36 of the line, so the offsets passed to field() count from there and not
  // from the start of the line.
  std::string rest;
  // A row too short for the field gives nullopt, but a field of words makes std::stod throw, so
  // ask a warning row for its text through rest instead.
  std::optional<double> field(std::size_t first, std::size_t width) const {
    if (rest.size() < first + width) return std::nullopt;
    return std::stod(rest.substr(first, width));
  }
  // Fields start 12 columns apart, at 1, 13, 25, 37, 49 and 61. In a row that continues "
  // -4.757 " after the state fields, offsets 1 to 10 hold "    -4.757". These accessors
  // dereference the optional unchecked, so the row must be a full one: dCp needs at least 70
  // characters in rest.
  double logK() const { return *field(1, 10); }
  double dG() const { return *field(13, 10); }
  double dH() const { return *field(25, 10); }
  double dS() const { return *field(37, 9); }
  double dV() const { return *field(49, 9); }
  double dCp() const { return *field(61, 9); }
};

// A test of characters, not of syntax: at least one digit, and nothing but blanks, digits, points
// and minus signs. A blank field fails for want of a digit, and so does a number with an exponent
// because of its E.
bool numeric(const std::string& s) {
  if (s.find_first_of("0123456789") == std::string::npos) return false;
  return s.find_first_not_of(" 0123456789.-") == std::string::npos;
}

// Rows of the elevated table (after its heading) with at least two state fields.
std::vector<Row> table_rows(const std::string& tab) {
  std::vector<Row> rows;
  // Rows above the heading are cut off so that they cannot be taken for grid rows. If the heading
  // is missing, find gives npos and substr throws, which fails the test.
  const auto lines = lines_of(tab.substr(tab.find("AT ELEVATED TEMPERATURES AND PRESSURES")));
  for (const std::string& l : lines) {
    // The length check comes first because the later substr calls need 36 characters. Two numeric
    // state fields are enough, so transition and warning rows are collected along with the data
    // rows, and a count of rows includes them.
    if (l.size() < 36 || !numeric(l.substr(0, 12)) || !numeric(l.substr(12, 12))) continue;
    Row r;
    r.c1 = std::stod(l.substr(0, 12));
    r.c2 = std::stod(l.substr(12, 12));
    if (numeric(l.substr(24, 12))) r.c3 = std::stod(l.substr(24, 12));
    r.rest = l.substr(36);
    rows.push_back(r);
  }
  return rows;
}

// Exact comparison works because both sides are the same short decimals converted to double. The
// first match wins, so where a caution row precedes the data row of the same point, the caution
// row is returned. The pointer refers into the caller's vector, which must outlive it.
const Row* find_row(const std::vector<Row>& rows, double c1, double c2) {
  for (const Row& r : rows)
    if (r.c1 == c1 && r.c2 == c2) return &r;
  return nullptr;
}

// Data pairs of a plot file.
std::vector<std::pair<double, double>> plot_pairs(const std::string& text) {
  std::vector<std::pair<double, double>> pairs;
  for (const std::string& l : lines_of(text)) {
    // A pair is two fields of 15 characters, hence exactly 30, written with exponents. Together
    // the two conditions pass over the title and axis lines between the isopleths.
    if (l.size() != 30 || l.find('E') == std::string::npos) continue;
    pairs.emplace_back(std::stod(l.substr(0, 15)), std::stod(l.substr(15, 15)));
  }
  return pairs;
}

// H2O of the one-phase region and of the saturation curve, as a run asks for it.
double h2o_density(double t, double P) { return test::h2o_at(t, P).rho; }
// The library hands the pressure back through the reference argument; the density it also computes
// is not needed here.
double saturation_pressure(double t) {
  double P = 0;
  test::saturated_liquid(t, P);
  return P;
}

constexpr const char* con_header =
    " Line 1 (free format): isat, iopt, iplot, univar, noninc\n"
    " Line 2 (free format): isomin, isomax, isoinc\n"
    " Line 3 (free format): v2min, v2max, v2inc\n"
    "******************************************************************\n";

// Each test runs the program in a directory of its own holding the examples
// (the files, not the Python scripts' folder).
class TableRun : public test::ProgramRun {
 protected:
  // The base class has already set up dir when this body runs. Copying the examples keeps the
  // files a run creates out of the source tree.
  TableRun() {
    for (const auto& entry : fs::directory_iterator(fs::path(TAVIRKON_SOURCE_DIR) / "examples"))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / entry.path().filename());
  }

  // A run on a grid of isobars written here, with plot files "run.*".
  void run_isobars(const std::string& rxn, const std::string& isobars, const std::string& temperatures) {
    { std::ofstream(dir / "grid.con") << con_header << "   0   2   1   0   0\n" << isobars << "\n" << temperatures << "\n"; }
    // The answers in order: default database, existing CON file and its name, existing RXN file
    // and its name, TAB name, plot files wanted, their prefix. The stream above was a temporary
    // and is closed by now, so the program finds grid.con complete.
    run("y\n2\ngrid.con\n1\n" + rxn + "\nrun.tab\ny\nrun\n");
  }
};

// Compares whole lines, trailing blanks included: the file names are padded to 20 columns, so
// "gypsum.rxn" is followed by ten blanks.
TEST_F(TableRun, TabFileHeadOfTheDefaultOnePhaseExample) {
  run_answers("one_phase_gypsum.answers");
  const auto lines = lines_of(file("gypsum.tab"));
  const std::vector<std::string> head{
      "",
      " ***** TAVIRKON: input/output specifications for this run",
      "",
      "            USER-SPECIFIED  CON FILE  containing ",
      "            T-P-D grid & option switches: file not saved      ",
      "",
      "            USER-SPECIFIED  RXN FILE  containing ",
      "            chemical reactions: gypsum.rxn          ",
      "",
      "            THERMODYNAMIC DATABASE: kovadata.dat        ",
      "",
      "            TAVIRK-GENERATED  TAB FILE  containing ",
      "            tabulated reaction properties (this file): gypsum.tab          ",
      "",
      "            TAVIRK-GENERATED  PLT FILES  containing ",
      "            reaction properties for x-y plots: gypsum.kxy           etc.",
      "",
      " ***** summary of option switches ",
      "",
      "            isat, iopt, iplot, univar, noninc:   0  2  1  0  0",
      "",
      " ***** summary of state conditions ",
      "",
      "            ISOBARS(bars)  :  min, max, increment:    500.0000   5000.0000    500.0000",
      "            TEMP(degC) range: min, max, increment:      0.0000   1000.0000    100.0000",
      "",
      "",
      "************************************ REACTION  1  ************************************",
  };
  // Must stop the test when the file is short, since the loop below indexes lines by the length of
  // head.
  ASSERT_GE(lines.size(), head.size());
  for (std::size_t n = 0; n < head.size(); ++n) EXPECT_EQ(lines[n], head[n]) << "line " << n + 1;
}

TEST_F(TableRun, FullRowColumnsAreTheLibraryValues) {
  run("y\n1\n1\n1\nquartz.rxn\nrun.tab\ny\nrun\n");
  const auto rows = table_rows(file("run.tab"));
  const Row* row = find_row(rows, 1000.0, 300.0);
  ASSERT_NE(row, nullptr);

  const api::Database db(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat");
  const api::Reaction quartz(db, {{"QUARTZ", -1.0}, {"SiO2,aq", 1.0}});
  const api::ReactionPoint lib =
      api::compute_reaction(quartz, api::StatePoint{api::StateKind::temperature_pressure, 300.0, 1000.0});
  ASSERT_EQ(lib.rejection, api::Rejection::none) << api::rejection_text(lib.rejection);
  EXPECT_NEAR(row->c3, h2o_density(300.0, 1000.0), 5e-4 + 1e-9);
  EXPECT_NEAR(row->logK(), lib.logK, 5e-4 + 1e-9);
  EXPECT_NEAR(row->dG(), lib.dG, 0.5 + 1e-6);
  EXPECT_NEAR(row->dH(), lib.dH, 0.5 + 1e-6);
  EXPECT_NEAR(row->dS(), lib.dS, 0.05 + 1e-9);
  EXPECT_NEAR(row->dV(), lib.dV, 0.05 + 1e-9);
  EXPECT_NEAR(row->dCp(), lib.dCp, 0.05 + 1e-9);

  // The plot files carry the same point with seven significant digits.
  const std::string kxy = file("run.kxy");
  const auto isobar = kxy.find(" PRES(bars) =  1000.0000 ; TEMP(degC), logK  = ");
  ASSERT_NE(isobar, std::string::npos);
  const auto pairs = plot_pairs(kxy.substr(isobar, kxy.find("PRES", isobar + 10) - isobar));
  ASSERT_GE(pairs.size(), 4u);
  EXPECT_EQ(pairs[3].first, 300.0);
  EXPECT_NEAR(pairs[3].second, lib.logK, 5e-7 * std::fabs(lib.logK));
}

TEST_F(TableRun, QuartzTransitionRowLiesBetweenTheRowsItSeparates) {
  run("y\n1\n1\n1\nquartz.rxn\nrun.tab\nn\n");
  const auto lines = lines_of(file("run.tab"));
  const auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("PHASE TRANSITION #1 for QUARTZ") != std::string::npos;
  });
  ASSERT_NE(at, lines.end());
  // Worked out: 499 / 38.5 = 12.961 K above 848 K gives 860.961 K, or 587.811 degC, which falls
  // between the 500 and 600 degC rows checked below.
  const double t = 848.0 + (500.0 - 1.0) / 38.5 - 273.15;  // the 1-bar transition moved to 500 bar
  EXPECT_EQ(at->substr(0, 12), "    500.000 ");
  EXPECT_NEAR(std::stod(at->substr(12, 12)), t, 5e-4);
  EXPECT_NEAR(std::stod(at->substr(24, 12)), h2o_density(t, 500.0), 5e-4 + 1e-9);
  EXPECT_EQ(std::stod((at - 2)->substr(12, 12)), 500.0);  // rows are double spaced
  EXPECT_EQ(std::stod((at + 2)->substr(12, 12)), 600.0);
  EXPECT_NE((at + 2)->find("  TRANSITION"), std::string::npos);  // 600 degC is within 25 K of it
}

TEST_F(TableRun, CautionRowsAppearOncePerIsoplethBeforeTheFirstRowConcerned) {
  // 3 IRON + 2 O2,g = MAGNETITE: beyond every Tmax at 1800 degC, beyond the
  // pressure limit of the mineral equations on the 12000 bar isobar.
  run_isobars("iron.rxn", "8000 12000 4000", "900 1800 300");
  const std::string tab = file("run.tab");
  const std::string table = tab.substr(tab.find("AT ELEVATED"));
  // The temperatures are 900, 1200, 1500 and 1800 degC on two isobars. The T caution is due once
  // on each isobar, hence two; the P caution concerns the 12000 bar isobar alone, hence one.
  EXPECT_EQ(count_of(table, "BEYOND T LIMIT"), 2u);
  EXPECT_EQ(count_of(table, "BEYOND P LIMIT"), 1u);
  const auto lines = lines_of(table);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].find("BEYOND T LIMIT") != std::string::npos) {
      EXPECT_EQ(std::stod(lines[n].substr(12, 12)), 1800.0);
      EXPECT_EQ(lines[n + 2].substr(0, 24), lines[n].substr(0, 24));  // the data row follows directly
    }
    if (lines[n].find("BEYOND P LIMIT") != std::string::npos) {
      // The pressure limit is already passed at the first temperature of this isobar, so the
      // caution stands at 900 degC.
      EXPECT_EQ(lines[n].substr(0, 24), "  12000.000     900.000 ");
      EXPECT_EQ(lines[n + 2].substr(0, 24), lines[n].substr(0, 24));
    }
  }
  EXPECT_NE(table.find("PHASE TRANSITION #2 for IRON"), std::string::npos);
  EXPECT_NE(table.find("PHASE TRANSITION #3 for IRON"), std::string::npos);
}

TEST_F(TableRun, DomeAndEquationOfStateRowsHaveTwoStateFields) {
  run_answers("isochores_quartz.answers");
  const auto isochore_lines = lines_of(file("isochores.tab"));
  EXPECT_NE(std::find(isochore_lines.begin(), isochore_lines.end(),
                      "      0.100     300.000                         T-DH2O FALLS WITHIN LIQ-VAP T-DH2O DOME "),
            isochore_lines.end());
  run_answers("one_phase_gypsum.answers");
  const auto gypsum_lines = lines_of(file("gypsum.tab"));
  EXPECT_NE(std::find(gypsum_lines.begin(), gypsum_lines.end(),
                      "   5000.000       0.000                *** BEYOND RANGE OF APPLICABILITY OF H2O EQUATION OF "
                      "STATE **"),
            gypsum_lines.end());
  // Neither gives a plot pair: the 5000 bar isobar starts at 100 degC in the plot files.
  const std::string kxy = file("gypsum.kxy");
  // The cut starts at the first 5000 bar header, and the first pair after it is the one tested, so
  // whatever follows that isobar has no effect.
  const auto last = plot_pairs(kxy.substr(kxy.find(" PRES(bars) =  5000.0000")));
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.front().first, 100.0);
}

TEST_F(TableRun, DeltaGOnlyAt380DegreesAnd800BarFeedsOnlyTheLogKAndDeltaGPlots) {
  // Equal limits with a zero increment give a single isobar; the temperatures are just 300 and 380
  // degC.
  run_isobars("water.rxn", "800 800 0", "300 380 80");
  const auto rows = table_rows(file("run.tab"));
  const Row* row = find_row(rows, 800.0, 380.0);
  ASSERT_NE(row, nullptr);
  // The log K and delta G fields end at offset 22 of rest, and the message takes the place of the
  // other columns. Calling dH() on this row would throw.
  EXPECT_EQ(row->rest.substr(23), "   *** DELTA G ONLY (CHARGED AQUEOUS SPECIES) ***");
  // log K = -delta G / (2.302585 R T), with R = 1.9872 cal/(mol K) and T = 380 + 273.15 K. The
  // divisor is about 2989, so rounding delta G to a whole number shifts log K by up to 1.7e-4, and
  // rounding log K itself adds 5e-4; 1e-3 covers both.
  EXPECT_NEAR(row->logK(), -row->dG() / (653.15 * 1.9872 * 2.302585), 1e-3);
  for (std::size_t u = 0; u < 6; ++u) {
    static const char* suffix[] = {".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"};
    const auto pairs = plot_pairs(file(std::string("run") + suffix[u]));
    // The first two suffixes, log K and delta G, get both temperatures; the other four lack the
    // 380 degC point and end at 300.
    EXPECT_EQ(pairs.size(), u < 2 ? 2u : 1u) << suffix[u];
    EXPECT_EQ(pairs.back().first, u < 2 ? 380.0 : 300.0) << suffix[u];
  }
}

TEST_F(TableRun, SaturationTableStartsAtTheTriplePoint) {
  run_answers("saturation_water.answers");
  const auto rows = table_rows(file("saturation.tab"));
  ASSERT_EQ(rows.size(), 15u);
  // Along the saturation curve the columns change places: c1 is the temperature and c2 the
  // pressure.
  EXPECT_EQ(rows[0].c1, 0.01);
  EXPECT_EQ(rows[0].c2, 1.0);  // computed at 1 bar below the 1-bar boiling point
  EXPECT_NEAR(rows[0].c3, h2o_density(0.01, 1.0), 5e-4 + 1e-9);
  EXPECT_EQ(rows[4].c1, 100.0);
  EXPECT_NEAR(rows[4].c2, saturation_pressure(100.0), 5e-4 + 1e-9);
  EXPECT_NE(file("saturation.kxy").find("\n TEMP(degC), logK  = \n"), std::string::npos);
}

TEST_F(TableRun, SaturationTableLocatesTransitionsBetweenIsopleths) {
  // SULFUR changes phase at 95.45 and 118.85 degC, between the saturation
  // temperatures 75, 100 and 125 degC of the default curve.
  {
    // The enclosing block closes this stream, and so flushes the file, before the program is
    // started.
    std::ofstream rxn(dir / "sulfur.rxn");
    for (int n = 0; n < 13; ++n) rxn << " header\n";
    // The first pair gives one reaction and sets the switch that asks for H2O properties. The
    // later "1 2" announces one mineral and two aqueous species, and the species lines must follow
    // in that order.
    rxn << "  1  1\n\n SULFUR + H2,aq = H2S,aq\n   1   2   0   0\n"
        << "    -1.000  SULFUR                S\n"
        << "    -1.000  H2,aq                 H2\n"
        << "     1.000  H2S,aq                H2S\n";
  }
  run("y\n1\n2\n1\nsulfur.rxn\nrun.tab\nn\n");
  const auto lines = lines_of(file("run.tab"));
  std::vector<std::size_t> at;
  for (std::size_t n = 0; n < lines.size(); ++n)
    if (lines[n].find("PHASE TRANSITION #") != std::string::npos) at.push_back(n);
  // The loop below indexes at[0] and at[1], so any other count has to end the test here.
  ASSERT_EQ(at.size(), 2u);
  const double t[] = {368.6 - 273.15, 392.0 - 273.15};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string& row = lines[at[k]];
    EXPECT_NEAR(std::stod(row.substr(0, 12)), t[k], 5e-4);
    EXPECT_NEAR(std::stod(row.substr(12, 12)), saturation_pressure(t[k]), 5e-4 + 1e-9);
    // Comparing the row to its very end also checks the numbering of the transitions in order of
    // temperature and the padding of the name.
    EXPECT_EQ(row.substr(65), "#" + std::to_string(k + 1) + " for SULFUR              ");
    EXPECT_LT(std::stod(lines[at[k] - 2].substr(0, 12)), t[k]);  // between the isopleths around it
    EXPECT_GT(std::stod(lines[at[k] + 2].substr(0, 12)), t[k]);
  }
}

TEST_F(TableRun, UnivariantSearchReportsFoundAndMissingIsobars) {
  run_answers("univariant_quartz.answers");
  const std::string tab = file("univariant.tab");
  const auto rows = table_rows(tab);
  ASSERT_EQ(rows.size(), 2u);
  const double Kfind = -2.9;
  const double tol = (std::fabs(Kfind) + 1.0) / 1.0e6;
  const api::Database db(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat");
  const api::Reaction quartz(db, {{"QUARTZ", -1.0}, {"SiO2,aq", 1.0}});
  for (std::size_t n = 0; n < 2; ++n) {
    EXPECT_EQ(rows[n].c1, 500.0 * static_cast<double>(n + 1));
    EXPECT_NEAR(rows[n].logK(), Kfind, 5e-4 + tol);
    // Recomputed at the printed temperature, log K lies within the tolerance
    // widened by what the last printed digit of t can hide.
    const api::ReactionPoint lib =
        api::compute_reaction(quartz, api::StatePoint{api::StateKind::temperature_pressure, rows[n].c2, rows[n].c1});
    ASSERT_EQ(lib.rejection, api::Rejection::none);
    EXPECT_LE(std::fabs(lib.logK - Kfind), tol + 5e-4 * 0.01);
    EXPECT_NEAR(rows[n].c3, h2o_density(rows[n].c2, rows[n].c1), 5e-4 + 1e-9);
  }
  EXPECT_NE(tab.find(" LOG K = -0.29000E+01 not found at P =  0.15000E+04;  0.10000E+03 <= T <=  0.35000E+03\n"),
            std::string::npos);
  EXPECT_NE(tab.find(" LOG K = -0.29000E+01 not found at P =  0.20000E+04;  0.10000E+03 <= T <=  0.35000E+03\n"),
            std::string::npos);
}

// Applied to both the README's lines and the program's, so blanks that pad a fixed-width record do
// not count as a difference.
std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Every block of the documentation marked "<!-- excerpt of FILE from ANSWERS
// -->" is, empty lines left out, a run of consecutive lines of the file the
// example writes.
TEST_F(TableRun, ReadmeExcerptsAreWhatTheExamplesWrite) {
  const std::string marker = "<!-- excerpt of ";
  int excerpts = 0;
  for (const fs::path& page : test::documentation_pages()) {
    const std::vector<std::string> text = lines_of(test::read_file(fs::path(TAVIRKON_SOURCE_DIR) / page));
    for (std::size_t n = 0; n < text.size(); ++n) {
      if (!text[n].starts_with(marker)) continue;
      std::istringstream words(text[n].substr(marker.size()));
      std::string file_name, from, answers;
      words >> file_name >> from >> answers;
      ASSERT_EQ(from, "from") << page << ":" << n + 1;
      ASSERT_TRUE(n + 1 < text.size() && text[n + 1].starts_with("```")) << page << ":" << n + 1;
      std::vector<std::string> excerpt;
      for (std::size_t k = n + 2; k < text.size() && !text[k].starts_with("```"); ++k)
        if (!text[k].empty()) excerpt.push_back(trimmed_right(text[k]));
      if (!fs::exists(dir / file_name)) run_answers(answers);
      std::vector<std::string> written;
      for (const std::string& line : lines_of(file(file_name)))
        if (!line.empty()) written.push_back(trimmed_right(line));
      EXPECT_NE(std::search(written.begin(), written.end(), excerpt.begin(), excerpt.end()), written.end())
          << "excerpt of " << file_name << " at " << page.string() << ":" << n + 1 << " differs from what " << answers
          << " writes";
      ++excerpts;
    }
  }
  EXPECT_GE(excerpts, 1);
}

TEST_F(TableRun, EveryExampleRunsToCompletion) {
  std::vector<std::string> answer_files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".answers") answer_files.push_back(entry.path().filename().string());
  // A directory iterator promises no order; sorting makes each run of the test go through the
  // examples alike.
  std::sort(answer_files.begin(), answer_files.end());
  // Adding or removing an example means changing this count.
  EXPECT_EQ(answer_files.size(), 7u);
  // All examples run in the one directory, so their answers must name different output files; a
  // name already taken is refused.
  for (const std::string& answers : answer_files) {
    const std::string transcript = run_answers(answers.c_str());
    EXPECT_NE(transcript.find(" ... execution completed."), std::string::npos) << answers << "\n" << transcript;
  }
  // From here on the files left by the loop are read back.
  EXPECT_EQ(table_rows(file("eq36.tab")).size(), 8u);
  EXPECT_NE(file("eq36.gxy").find("\n TEMP(degC), delG  = \n"), std::string::npos);
  // Acetic acid dissociation: pK 4.76 at 25 C, rising along the saturation curve.
  EXPECT_NE(file("acetic.tab").find("\n     25.000       1.000       0.997      -4.757 "), std::string::npos);
  // The leading newline ties the text to the start of a row, and the blank after the last number
  // keeps a longer one from matching. The fields are temperature, saturation pressure, density and
  // log K.
  EXPECT_NE(file("acetic.tab").find("\n    300.000      85.838       0.712      -6.509 "), std::string::npos);
  // Gold as AuCl2- in a chloride fluid: four isobars of nine temperatures.
  EXPECT_EQ(table_rows(file("gold.tab")).size(), 36u);
  // This table is made of isobars, so the pressure of 500 bar comes first, then 300 degC.
  EXPECT_NE(file("gold.tab").find("\n    500.000     300.000       0.777      -6.871 "), std::string::npos);
}

}  // namespace
}  // namespace tavirkon
