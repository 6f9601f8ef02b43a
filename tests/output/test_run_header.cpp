// The head of the TAB file and of the plot files: the layout is the point.
#include <gtest/gtest.h>

#include <sstream>

#include "output/output.h"
#include "output/output_fixture.h"
#include "output/run_header.h"

namespace tavirkon {
namespace {

// Checks the opening text that run_header writes to the TAB file and to the plot files, and the
// state-condition lines that write_run_summary gives for several kinds of grid. The first two
// tests fill the grid and switches of an OutputContext, run the header and read back what was
// written; the context's flag decides whether plot files take part. The expected heads are joined
// from shared strings, so a change to one string moves the expectation for both kinds of file. The
// last test needs no context and writes the summary to a stream of its own.
void default_one_phase_grid(TableContext& ctx) {
  ctx.options.isat = 0;
  ctx.options.iopt = 2;
  ctx.options.iplot = 1;
  ctx.grid.isomin = 500;
  ctx.grid.isomax = 5000;
  ctx.grid.isoinc = 500;
  ctx.grid.v2min = 0;
  ctx.grid.v2max = 1000;
  ctx.grid.v2inc = 100;
  // Nothing here derives the counts from the ranges, so keep them in step by hand: (5000 - 500) /
  // 500 + 1 = 10 isobars and (1000 - 0) / 100 + 1 = 11 temperatures.
  ctx.grid.isopleth_count = 10;
  ctx.grid.increment_count = 11;
}

const std::string files_head =
    "\n"
    " ***** TAVIRKON: input/output specifications for this run\n"
    "\n"
    "            USER-SPECIFIED  CON FILE  containing \n"
    "            T-P-D grid & option switches: file not saved      \n"
    "\n"
    "            USER-SPECIFIED  RXN FILE  containing \n"
    "            chemical reactions: quartz.rxn          \n"
    "\n"
    "            THERMODYNAMIC DATABASE: kovadata.dat        \n"
    "\n";

// default_one_phase_grid sets the first three switches; the two zeros at the end are the defaults
// of univar and noninc.
const std::string one_phase_summary =
    "\n"
    " ***** summary of option switches \n"
    "\n"
    "            isat, iopt, iplot, univar, noninc:   0  2  1  0  0\n"
    "\n"
    " ***** summary of state conditions \n"
    "\n"
    "            ISOBARS(bars)  :  min, max, increment:    500.0000   5000.0000    500.0000\n"
    "            TEMP(degC) range: min, max, increment:      0.0000   1000.0000    100.0000\n";

TEST(RunHeader, TabAndPlotHeadsOfTheDefaultOnePhaseGrid) {
  test::OutputContext out(true);
  TableContext& ctx = out.ctx;
  default_one_phase_grid(ctx);
  ctx.flags.rxn_file_named = true;
  ctx.files.rxn_file_name.assign("quartz.rxn");
  run_header(ctx);

  EXPECT_EQ(out.tab(), files_head +
                           "            TAVIRK-GENERATED  TAB FILE  containing \n"
                           "            tabulated reaction properties (this file): run.tab             \n"
                           "\n"
                           "            TAVIRK-GENERATED  PLT FILES  containing \n"
                           "            reaction properties for x-y plots: run.kxy              etc.\n" +
                           one_phase_summary);
  // The plot head differs from the TAB head in three ways: its TAB line lacks "(this file)", it
  // has no PLT lines, and it closes with a blank line and 86 asterisks.
  const std::string plot_head = files_head +
                                "            TAVIRK-GENERATED  TAB FILE  containing \n"
                                "            tabulated reaction properties: run.tab             \n" +
                                one_phase_summary + "\n" + std::string(86, '*') + "\n";
  for (std::size_t u = 0; u < 6; ++u) EXPECT_EQ(out.plot(u), plot_head) << test::plot_suffixes[u];
}

TEST(RunHeader, WithoutPlotFilesTheTabHeadHasNoPltLine) {
  test::OutputContext out(false);
  default_one_phase_grid(out.ctx);
  run_header(out.ctx);
  EXPECT_EQ(out.tab().find("PLT FILES"), std::string::npos);
}

TEST(RunSummary, StateConditionLinesOfEachKindOfGrid) {
  struct Case {
    RunOptions options;
    StateGrid grid;
    std::string line;
  };
  StateGrid saturation_P;
  saturation_P.isomin = 1;
  saturation_P.isomax = 201;
  saturation_P.isoinc = 20;
  StateGrid isochores;
  isochores.isomin = 0.5;
  isochores.isomax = 1.0;
  isochores.isoinc = 0.1;
  isochores.v2min = 100;
  isochores.v2max = 600;
  isochores.v2inc = 50;
  // With a nonzero noninc the line shows a count and no range, so the last two cases can pass an
  // empty grid.
  const Case cases[] = {
      {{1, 2, 3, 0, 0}, saturation_P,
       "            saturation PRES(bars) range: min, max, increment:      1.0000    201.0000     20.0000"},
      {{0, 1, 1, 0, 0}, isochores,
       "            ISOCHORES(g/cc):  min, max, increment:      0.5000      1.0000      0.1000\n"
       "            TEMP(degC) range: min, max, increment:    100.0000    600.0000     50.0000"},
      {{0, 2, 2, 0, 8}, {}, "            nonincremental TEMP(degC), PRES(bars) coordinates:  8 pair"},
      {{1, 1, 3, 0, 5}, {}, "            nonincremental saturation TEMP(degC):  5 points"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    write_run_summary(out, c.options, c.grid);
    const std::string text = out.str();
    // The text searched for is 13 characters long, so tail starts at the first state-condition
    // line and the switch summary above it stays out of the comparison.
    const std::string tail = text.substr(text.find("conditions \n\n") + 13);
    EXPECT_EQ(tail, c.line + "\n");
  }
}

}  // namespace
}  // namespace tavirkon
