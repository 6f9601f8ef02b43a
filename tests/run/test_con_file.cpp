// Reaction-independent parameters: the range rule, the built-in sets, the CON
// file reader with its fatal messages, and the writer read back.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "common/field_format.h"
#include "common/stop_run.h"
#include "run/con_file.h"
#include "run/run_fixture.h"
#include "run/run_sequence.h"
#include "support/param_text.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

using test::read_file;
using test::ScriptedRun;
using test::ScratchDirectory;
using test::write_file;

// Checks how the reaction-independent switches and state grid are obtained and stored.
// count_from_range turns a min, max, increment trio into a number of points; the built-in sets and
// the CON reader both fill a RunOptions and a StateGrid, and the writer's text is fed back to the
// reader to show that nothing is lost. These parts are first tested on string streams, then
// through the console dialogue, where ScriptedRun supplies the answers in order and the prompts
// are compared as text. Fatal input ends in RunStopped after a message.
const std::string stop_line = "Stop - Program terminated.\n";
const std::string header4 = "h1\nh2\nh3\nh4\n";

// count is compared only when defined is true; the 0 in the refused cases is a filler.
struct RangeCase {
  double min, max, inc;
  bool defined;
  int count;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << format_free(c.min) << ", " << format_free(c.max) << ", " << format_free(c.inc);
}

class RangeRule : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeRule, CountsOrRefuses) {
  const RangeCase& c = GetParam();
  // No case expects -777, so an accepted range that left count unwritten would fail the
  // comparison.
  int count = -777;
  EXPECT_EQ(count_from_range(c.min, c.max, c.inc, count), c.defined) << c.min << ' ' << c.max << ' ' << c.inc;
  if (c.defined) {
    EXPECT_EQ(count, c.count) << c.min << ' ' << c.max << ' ' << c.inc;
  }
}

// The count is x = (max - min) / inc + 1, and x must lie very near a whole number: 500 to 5000 by
// 500 gives 10, while 0 to 10 by 3 gives 4.33 and is refused. The two cases around 1.0e-6 bracket
// the tolerance at x = 3. A true result does not promise any points, since 0 to 10 by -1 is
// accepted with 10 / -1 + 1 = -9.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeRule,
    ::testing::Values(RangeCase{500, 5000, 500, true, 10},  // the default isobars
                      RangeCase{0, 350, 25, true, 15},      // the default saturation temperatures
                      RangeCase{0, 10, 3, false, 0},        // x = 4.33...
                      RangeCase{5, 5, 0, true, 1},          // min = max: one point whatever inc holds
                      RangeCase{5, 5, -3, true, 1},
                      RangeCase{0, 1, 0, false, 0},         // inc = 0 with min /= max
                      RangeCase{1000, 0, -100, true, 11},   // a descending grid
                      RangeCase{0, 10, -1, true, -9},       // inc of the wrong sign: no points, no error
                      RangeCase{0, 0.3, 0.1, true, 4},      // x = 3.9999999999999996
                      RangeCase{0, 2 + 9.0e-7, 1, true, 3}, // within the single-precision tolerance
                      RangeCase{0, 2 + 1.1e-6, 1, false, 0},
                      RangeCase{0, 1e300, 1, true, INT_MAX}));  // far beyond any limit, no overflow

// ---- Built-in sets ----

TEST(DefaultCon, TheThreeBuiltInSets) {
  struct Expected {
    int choice, isat, iopt, iplot, noninc, isopleths, increments;
    bool eq36, needs_h2o;
  } cases[] = {
      {1, 0, 2, 1, 0, 10, 11, false, false},
      {2, 1, 1, 3, 0, 15, 1, false, true},
      {3, 0, 2, 2, 8, 0, 0, true, false},
  };
  for (const Expected& e : cases) {
    ScriptedRun run(std::to_string(e.choice) + "\n");
    RunContext& ctx = *run.ctx;
    ctx.flags.con_file_named = true;  // left from nothing: the built-in set names no file
    // Only the saturation-curve set returns true; sets 1 and 3 state temperature and pressure
    // themselves.
    EXPECT_EQ(use_default_con(ctx), e.needs_h2o) << e.choice;
    const RunOptions& o = ctx.options;
    EXPECT_EQ(o.isat, e.isat);
    EXPECT_EQ(o.iopt, e.iopt);
    EXPECT_EQ(o.iplot, e.iplot);
    EXPECT_EQ(o.univar, 0);
    EXPECT_EQ(o.noninc, e.noninc);
    EXPECT_EQ(ctx.grid.isopleth_count, e.isopleths) << e.choice;
    EXPECT_EQ(ctx.grid.increment_count, e.increments) << e.choice;
    EXPECT_EQ(ctx.flags.eq36_grid, e.eq36);
    // The flag was true before the call, so this shows that the call clears it.
    EXPECT_FALSE(ctx.flags.con_file_named);
    EXPECT_EQ(o.use_critical_region_eos, 1);
    EXPECT_EQ(o.dielectric_option, 4);
    EXPECT_EQ(o.g_function_option, 3);
  }
}

TEST(DefaultCon, GridValuesAndTheEq36Pairs) {
  RunOptions o;
  StateGrid g;
  RunFlags f;
  apply_default_con(1, o, g, f);
  EXPECT_EQ((std::array{g.isomin, g.isomax, g.isoinc, g.v2min, g.v2max, g.v2inc}),
            (std::array<double, 6>{500, 5000, 500, 0, 1000, 100}));
  // The same objects go through all three calls, so the zeros expected here show that set 2
  // overwrites the 1000 and 100 which set 1 left in v2max and v2inc.
  apply_default_con(2, o, g, f);
  EXPECT_EQ((std::array{g.isomin, g.isomax, g.isoinc, g.v2min, g.v2max, g.v2inc}),
            (std::array<double, 6>{0, 350, 25, 0, 0, 0}));
  apply_default_con(3, o, g, f);
  EXPECT_EQ(g.oddv1[0], 0.01);
  EXPECT_EQ(g.oddv2[0], 1.01322);
  EXPECT_EQ(g.oddv1[5], 200);
  EXPECT_EQ(g.oddv2[5], 15.5365);
  EXPECT_EQ(g.oddv1[7], 300);
  EXPECT_EQ(g.oddv2[7], 85.83784);
}

TEST(DefaultCon, MenuAnswersOutsideTheChoicesAskAgain) {
  // Two menus share these answers: the file menu refuses 4 and takes 1, then the region menu
  // refuses 0 and takes 2. Each menu is therefore printed twice, and a refused answer does not
  // lead back to the earlier menu.
  ScriptedRun run("4\n1\n0\n2\n");
  EXPECT_TRUE(choose_con_parameters(*run.ctx));
  EXPECT_EQ(run.ctx->options.isat, 1);
  EXPECT_FALSE(run.ctx->univariant_mode);
  const std::string menu =
      "\n choose file option for specifying reaction-independent parameters: \n"
      "      1 = select one of three default files\n      2 = select an existing non-default file\n"
      "      3 = build a new file:\n\n";
  const std::string regions =
      "\n input solvent phase region\n      1 = one-phase region \n      2 = liq-vap saturation curve:\n"
      "      3 = EQ3/6 one-phase/sat grid:\n\n";
  EXPECT_EQ(run.out.str(), menu + menu + regions + regions);
}

// ---- Reading a CON file ----

struct ReadResult {
  RunOptions options;
  StateGrid grid;
  bool univariant = false;
};

ReadResult read_text(const std::string& text) {
  std::istringstream in(text);
  ReadResult r;
  r.univariant = read_con_parameters(in, FileName20("grid.con"), r.options, r.grid);
  return r;
}

// The message a file stops with as the run writes it, the stop line included.
std::string stop_message(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream terminal;
  RunOptions o;
  StateGrid g;
  write_stop(terminal, test::stop_of([&] { read_con_parameters(in, FileName20("grid.con"), o, g); }));
  return terminal.str();
}

// message leaves out the closing stop line, which the test body appends for every case.
struct FatalCase {
  const char* data;  // the lines after the header
  const char* message;
};
void PrintTo(const FatalCase& c, std::ostream* os) { *os << test::one_line(c.data); }

class ConFileStops : public ::testing::TestWithParam<FatalCase> {};

TEST_P(ConFileStops, WithItsMessage) {
  EXPECT_EQ(stop_message(header4 + GetParam().data), std::string(GetParam().message) + stop_line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConFileStops,
    ::testing::Values(
        FatalCase{"0 2 2 0 22\n",
                  "\n Number of specified odd-increment pairs ( 22) exceeds MAXODD ( 21).\n Revise specifications.\n"},
        FatalCase{"0 2 2 0 -1\n", "\n Number of specified odd-increment pairs ( -1) is negative.\n Revise specifications.\n"},
        FatalCase{"0 2 1 0 0\n0 10 3\n", "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n"},
        FatalCase{"0 2 1 0 0\n0 100 10\n0 10 0\n", "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n"},
        FatalCase{"0 2 1 0 0\n0 2100 100\n",
                  "\n Number of specified isopleths (  22) exceeds MAXISO ( 21).\n Revise specifications.\n"},
        FatalCase{"1 1 3 0 0\n0 2200 100\n",
                  "\n Number of specified isopleths (  23) exceeds MAXISO ( 21).\n Revise specifications.\n"},
        FatalCase{"0 2 1 0 0\n500 500 0\n0 22 1\n",
                  "\n Number of specified increments ( 23) exceeds MAXINC ( 21).\n Revise specifications.\n"},
        // univar = 1 is a search along isobars or isotherms of the T-P plane only
        FatalCase{"1 1 1 1 0\n",
                  "\n error in CON file grid.con, line 5:\n the univariant curve option (univar = 1) needs isat = 0 "
                  "and iopt = 2; this file has isat = 1, iopt = 1\n Revise specifications.\n\n"},
        // switches that would index past the label tables
        FatalCase{"0 3 1 0 0\n", "\n error in CON file grid.con, line 5:\n option switches out of range: isat, iopt, "
                               "iplot, univar =  0  3  1  0\n Revise specifications.\n\n"},
        FatalCase{"0 2 3 1 0\n", "\n error in CON file grid.con, line 5:\n option switches out of range: isat, iopt, "
                               "iplot, univar =  0  2  3  1\n Revise specifications.\n\n"},
        FatalCase{"2 1 3 0 0\n", "\n error in CON file grid.con, line 5:\n option switches out of range: isat, iopt, "
                               "iplot, univar =  2  1  3  0\n Revise specifications.\n\n"},
        FatalCase{"0 2 1 2 0\n", "\n error in CON file grid.con, line 5:\n option switches out of range: isat, iopt, "
                               "iplot, univar =  0  2  1  2\n Revise specifications.\n\n"},
        // faults of the file itself, by line
        FatalCase{"0 2 1 0\n", "\n error in CON file grid.con, line 6:\n the file ends before isat, iopt, iplot, "
                               "univar, noninc\n\n"},
        FatalCase{"0 2 1 0 0\n500 5000 500\n0 1.000.0 100\n",
                  "\n error in CON file grid.con, line 7:\n \"1.000.0\" is not a number (v2min, v2max, v2inc)\n\n"},
        FatalCase{"0 2 1 0 O\n", "\n error in CON file grid.con, line 5:\n \"O\" is not an integer (isat, iopt, "
                                 "iplot, univar, noninc)\n\n"},
        FatalCase{"0 2 2 0 3\n25 1\n50 1\n", "\n error in CON file grid.con, line 8:\n the file ends before the "
                                             "coordinates oddv1, oddv2\n\n"}));

TEST(ConFile, FourHeaderLinesAreRequired) {
  EXPECT_EQ(stop_message("h1\nh2\nh3\n"),
            "\n error in CON file grid.con, line 4:\n the file ends before the header lines\n\n" + stop_line);
}

TEST(ConFile, AcceptedGrids) {
  // isomin = isomax: one isopleth even with isoinc 0; values over several lines.
  ReadResult r = read_text(header4 + "0,2,1,0,0\n\n 1000 1000\n 0 ignored\n0 100 25\n");
  // Commas and blanks both separate values, a blank line is passed over, and what follows the last
  // value needed on a line is dropped, here the word "ignored".
  EXPECT_EQ(r.grid.isopleth_count, 1);
  EXPECT_EQ(r.grid.increment_count, 5);
  EXPECT_EQ(r.grid.v2max, 100);
  EXPECT_FALSE(r.univariant);
  EXPECT_EQ(r.options.dielectric_option, 4);

  // MAXISO isopleths and MAXINC increments are the most a range may give.
  r = read_text(header4 + "0 2 1 0 0\n0 2000 100\n0 20 1\n");
  // 2000 / 100 + 1 and 20 / 1 + 1 are both 21, exactly at the limits; one more point stops the
  // run, as the fatal cases show.
  EXPECT_EQ(r.grid.isopleth_count, MAXISO);
  EXPECT_EQ(r.grid.increment_count, MAXINC);

  // The saturation curve has no line 7.
  r = read_text(header4 + "1 1 3 0 0\n0 350 25\n");
  // With no second range to read, the reader itself must leave one increment and a zero v2inc.
  EXPECT_EQ(r.grid.isopleth_count, 15);
  EXPECT_EQ(r.grid.increment_count, 1);
  EXPECT_EQ(r.grid.v2inc, 0);

  // Univariant search: Kfind, v2min, v2max are taken as they are.
  r = read_text(header4 + "0 2 1 1 0\n500 1000 500\n-3.5 1000 0\n");
  // The third line changes meaning here, so the range rule is not applied to it and v2min = 1000
  // above v2max = 0 is kept.
  EXPECT_TRUE(r.univariant);
  EXPECT_EQ(r.grid.isopleth_count, 2);
  EXPECT_EQ(r.grid.Kfind, -3.5);
  EXPECT_EQ(r.grid.v2min, 1000);
  EXPECT_EQ(r.grid.v2max, 0);

  // MAXODD pairs are the most a file may hold.
  std::string pairs;
  for (int k = 1; k <= MAXODD; ++k) pairs += std::to_string(10 * k) + " " + std::to_string(k) + ".5\n";
  r = read_text(header4 + "0 2 2 0 21\n" + pairs);
  EXPECT_EQ(r.options.noninc, 21);
  EXPECT_EQ(r.grid.oddv1[20], 210);
  EXPECT_EQ(r.grid.oddv2[20], 21.5);

  // Saturation points: one number per line.
  r = read_text(header4 + "1 2 3 0 2\n100 5\n200\n");
  // The 5 after the first temperature is dropped, not taken as the next point, and oddv2 stays 0.
  EXPECT_EQ(r.grid.oddv1[0], 100);
  EXPECT_EQ(r.grid.oddv1[1], 200);
  EXPECT_EQ(r.grid.oddv2[0], 0);
}

// ---- Writing a CON file and reading it back ----

struct WrittenCase {
  RunOptions options;
  StateGrid grid;
  const char* header;  // the four header lines
};

// The first six arguments follow the order of the file: isomin, isomax, isoinc, v2min, v2max,
// v2inc. Only isopleth_count is derived; increment_count keeps its default.
StateGrid uniform(double a, double b, double c, double d, double e, double f, double K = 0) {
  StateGrid g;
  g.isomin = a;
  g.isomax = b;
  g.isoinc = c;
  g.v2min = d;
  g.v2max = e;
  g.v2inc = f;
  g.Kfind = K;
  int n = 0;
  count_from_range(a, b, c, n);
  g.isopleth_count = n;
  return g;
}

// Adding 1/3 gives values with no short decimal form, so the exact comparison after reading back
// fails if the writer prints too few digits. Without pairs oddv2 keeps its default, because a file
// of saturation points stores one number per line.
StateGrid odd(int n, bool pairs) {
  StateGrid g;
  for (int k = 0; k < n; ++k) {
    g.oddv1[static_cast<std::size_t>(k)] = 0.1 * (k + 1) + 1.0 / 3.0;
    if (pairs) g.oddv2[static_cast<std::size_t>(k)] = 85.83784 * (k + 1);
  }
  return g;
}

const std::string stars(66, '*');

TEST(ConFile, WrittenFilesReadBackTheSame) {
  const std::string line1 = " Line 1 (free format): isat, iopt, iplot, univar, noninc\n";
  const WrittenCase cases[] = {
      {{0, 2, 1, 0, 0}, uniform(500, 5000, 500, 0, 1000, 100), ""},
      {{0, 1, 2, 0, 0}, uniform(0, 300, 25, 0.1, 1.0, 0.05), ""},
      {{1, 1, 3, 0, 0}, uniform(0, 350, 25, 0, 0, 0), ""},
      {{0, 2, 1, 1, 0}, uniform(500, 2500, 500, 0, 1000, 0, -4.25), ""},
      {{0, 2, 2, 0, 8}, odd(8, true), ""},
      {{1, 2, 3, 0, 21}, odd(21, false), ""},
  };
  const std::string headers[] = {
      line1 + " Line 2 (free format): isomin, isomax, isoinc\n Line 3 (free format): v2min, v2max, v2inc\n" + stars,
      line1 + " Line 2 (free format): isomin, isomax, isoinc\n Line 3 (free format): v2min, v2max, v2inc\n" + stars,
      line1 + " Line 2 (free format): isomin, isomax, isoinc\n" + stars + "\n" + stars,
      line1 + " Line 2 (free format): isomin, isomax, isoinc\n Line 3 (free format): Kfind, v2min, v2max\n" + stars,
      line1 + " Lines i=2.. 9 (free format): oddv1(i), oddv2(i)\n" + stars + "\n" + stars,
      line1 + " Lines i=2..22 (free format): oddv1(i)\n" + stars + "\n" + stars,
  };
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const WrittenCase& c = cases[n];
    std::ostringstream out;
    write_con_parameters(out, c.options, c.grid);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, headers[n].size() + 1), headers[n] + "\n") << text;
    const ReadResult r = read_text(text);
    EXPECT_EQ(r.options.isat, c.options.isat) << text;
    EXPECT_EQ(r.options.iopt, c.options.iopt);
    EXPECT_EQ(r.options.iplot, c.options.iplot);
    EXPECT_EQ(r.options.univar, c.options.univar);
    EXPECT_EQ(r.options.noninc, c.options.noninc);
    EXPECT_EQ(r.grid.isomin, c.grid.isomin);
    EXPECT_EQ(r.grid.isomax, c.grid.isomax);
    EXPECT_EQ(r.grid.isoinc, c.grid.isoinc);
    EXPECT_EQ(r.grid.v2min, c.grid.v2min);
    EXPECT_EQ(r.grid.v2max, c.grid.v2max);
    // The third data line holds either Kfind or v2inc, never both, so only the one that was
    // written can be compared.
    if (c.options.univar == 1) {
      EXPECT_EQ(r.grid.Kfind, c.grid.Kfind);
    } else {
      EXPECT_EQ(r.grid.v2inc, c.grid.v2inc);
    }
    // The whole arrays are compared, so slots beyond noninc must still hold their defaults after
    // reading.
    EXPECT_EQ(r.grid.oddv1, c.grid.oddv1) << text;
    EXPECT_EQ(r.grid.oddv2, c.grid.oddv2) << text;
  }
}

TEST(ConFile, SwitchLineLayout) {
  std::ostringstream out;
  write_con_parameters(out, {0, 2, 1, 0, 0}, uniform(500, 5000, 500, 0, 1000, 100));
  std::istringstream lines(out.str());
  std::string line;
  // Passes the four header lines and stops on the fifth, the switches, each right-aligned in four
  // columns.
  for (int k = 0; k < 5; ++k) std::getline(lines, line);
  EXPECT_EQ(line, "   0   2   1   0   0");
  std::getline(lines, line);
  EXPECT_EQ(line, " 500 5000 500");
}

// ---- The console side: file names asked again, saving refused over an existing file ----

TEST(ConFile, ReadAsksAgainUntilTheFileOpens) {
  ScratchDirectory dir;
  write_file("grid.con", header4 + "0 2 2 0 0\n25 100 25\n1000 5000 1000\n");
  ScriptedRun run("missing.con\ngrid.con\n");
  EXPECT_FALSE(read_con_file(*run.ctx));
  EXPECT_TRUE(run.ctx->flags.con_file_named);
  EXPECT_EQ(run.ctx->files.con_file_name, FileName20("grid.con"));
  // iplot = 2 makes the first range isotherms, so the increments are pressures: (5000 - 1000) /
  // 1000 + 1 = 5.
  EXPECT_EQ(run.ctx->grid.increment_count, 5);
  EXPECT_EQ(run.out.str(), "\n specify file name:\n\n"
                           "\n nonexistant file or invalid specifications ... try again\n"
                           " missing.con does not exist\n\n"
                           "\n specify file name:\n\n");
}

TEST(ConFile, ChoosingAFileReadsIt) {
  ScratchDirectory dir;
  write_file("dens.con", header4 + "0 1 1 0 0\n0.5 1.0 0.5\n100 500 100\n");
  ScriptedRun run("2\ndens.con\n");
  EXPECT_TRUE(choose_con_parameters(*run.ctx));  // a temperature-density grid needs H2O
  EXPECT_FALSE(run.ctx->univariant_mode);
  EXPECT_EQ(run.ctx->grid.isopleth_count, 2);
}

TEST(ConFile, SaveRefusesAnExistingNameAndWrites) {
  ScratchDirectory dir;
  write_file("taken.con", "mine\n");
  // "x" is neither y nor n, so the save question is repeated. After "y" the existing name is
  // refused and only the file name is asked again, which is why save appears twice in the expected
  // output and then the name prompt twice.
  ScriptedRun run("x\ny\ntaken.con\nnew.con\n");
  RunContext& ctx = *run.ctx;
  ctx.options = {1, 1, 3, 0, 0, 1, 4, 3};
  ctx.grid = uniform(0, 350, 25, 0, 0, 0);
  write_con_file(ctx);
  EXPECT_TRUE(ctx.flags.con_file_named);
  EXPECT_EQ(ctx.files.con_file_name, FileName20("new.con"));
  EXPECT_EQ(read_file("taken.con"), "mine\n");
  const std::string save = "\n would you like to save these reaction-independent\n parameters to a file (y/n):\n\n";
  EXPECT_EQ(run.out.str(), save + save + "\n specify file name:\n\n" +
                               "\n nonexistant file or invalid specifications ... try again\n"
                               " taken.con already exists; an output file is never overwritten\n\n" +
                               "\n specify file name:\n\n");
  const ReadResult r = read_text(read_file("new.con"));
  EXPECT_EQ(r.options.isat, 1);
  EXPECT_EQ(r.grid.isopleth_count, 15);

  ScriptedRun declined("n\n");
  // Set beforehand so that the check below proves that declining to save clears it.
  declined.ctx->flags.con_file_named = true;
  write_con_file(*declined.ctx);
  EXPECT_FALSE(declined.ctx->flags.con_file_named);
}

}  // namespace
}  // namespace tavirkon
