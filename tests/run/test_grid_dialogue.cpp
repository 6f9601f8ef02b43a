// The state grid built at the console: every path's questions and texts, the
// range checks that refuse a range and ask that range (and only it) again,
// the unequal-increment lists, and the switches the dialogue leaves behind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "common/stop_run.h"
#include "run/grid_dialogue.h"
#include "support/param_text.h"
#include "support/scratch_directory.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

using test::count_of;

// A prompt as the console writes it: an empty line, the text lines, an empty line.
std::string framed(std::initializer_list<std::string_view> lines) {
  // framed({" a"}) gives "\n a\n\n". Two prompts in a row are thus separated by two empty lines,
  // one from each.
  std::string s = "\n";
  for (std::string_view l : lines) (s += l) += '\n';
  return s + "\n";
}

// Trailing blanks inside the prompt lines are part of the expected text, here and below, and must
// survive any reformatting.
const std::string phase_region_prompt = framed(
    {" specify solvent phase region ", "      1 = one-phase region ", "      2 = liq-vap saturation curve:"});
const std::string one_phase_variables_prompt =
    framed({" specify independent state variables: ", "      1 = temperature (degC), density[H2O] (g/cc) ",
            "      2 = temperature (degC), pressure (bars)"});
const std::string saturation_variable_prompt = framed(
    {" specify independent liq-vap saturation variable:", "      1 = temperature (degC)", "      2 = pressure (bars)"});
const std::string univariant_question = framed(
    {" would you like to use the univariant curve option;", " i.e., calculate T(logK,P) or P(logK,T)  (y/n)"});
const std::string increment_option_prompt =
    framed({" specify table-increment option: ", "      1 = calculate tables having uniform increments",
            "      2 = calculate tables having unequal increments"});
const std::string save_question =
    framed({" would you like to save these reaction-independent", " parameters to a file (y/n):"});

// The streams are declared before the context because members are constructed in that order and
// the context is given both. needs_h2o keeps the result of the dialogue and stays false if the
// dialogue throws.
struct Dialogue {
  explicit Dialogue(const std::string& answers) : in(answers), ctx(in, out) {}
  std::istringstream in;
  std::ostringstream out;
  RunContext ctx;
  bool needs_h2o = false;
  void run() { needs_h2o = build_con_parameters(ctx); }
};

// Options that no question sets. They must have these values after a one-phase grid and after a
// saturation grid alike.
void expect_fixed_equation_options(const RunOptions& o) {
  EXPECT_EQ(o.use_critical_region_eos, 1);
  EXPECT_EQ(o.dielectric_option, 4);
  EXPECT_EQ(o.g_function_option, 3);
}

// ---- The paths, each with its whole transcript ----

TEST(GridDialogue, IsobaricUniformGridAsksEachQuestionOnceInOrder) {
  // The answers in order: one-phase region, temperature and pressure, no univariant curve,
  // isobaric, uniform increments, the isobars, the temperatures, and no saving. Commas and blanks
  // both separate the numbers of a range.
  Dialogue d("1\n2\nn\n1\n1\n500,5000,500\n0 1000 100\nn\n");
  d.run();
  const std::string expected =
      phase_region_prompt + one_phase_variables_prompt + univariant_question +
      framed({" specify tablulation option:", "      1 = calculate ISOBARIC (T) tables, ",
              "      2 = calculate ISOTHERMAL(P) tables "}) +
      increment_option_prompt + framed({" specify ISOBARS(bars)  ", " min, max, increment"}) +
      framed({" specify TEMP(degC) range", " min, max, increment"}) + save_question;
  EXPECT_EQ(d.out.str(), expected);

  const RunOptions& o = d.ctx.options;
  // The menu choices end up here: isat 0 is the one-phase region, iopt 2 temperature with
  // pressure, iplot 1 isobaric tables, and noninc 0 uniform increments.
  EXPECT_EQ(o.isat, 0);
  EXPECT_EQ(o.iopt, 2);
  EXPECT_EQ(o.iplot, 1);
  EXPECT_EQ(o.univar, 0);
  EXPECT_EQ(o.noninc, 0);
  expect_fixed_equation_options(o);
  const StateGrid& g = d.ctx.grid;
  EXPECT_EQ(g.isomin, 500);
  EXPECT_EQ(g.isomax, 5000);
  EXPECT_EQ(g.isoinc, 500);
  EXPECT_EQ(g.v2min, 0);
  EXPECT_EQ(g.v2max, 1000);
  EXPECT_EQ(g.v2inc, 100);
  // Both ends of a range count as points: (5000 - 500) / 500 + 1 = 10 isobars, and 1000 / 100 + 1
  // = 11 temperatures.
  EXPECT_EQ(g.isopleth_count, 10);
  EXPECT_EQ(g.increment_count, 11);
  // Temperature and pressure alone do not call for H2O properties. Grids given by density or on
  // the saturation curve do, as the next two tests show.
  EXPECT_FALSE(d.needs_h2o);
  EXPECT_FALSE(d.ctx.univariant_mode);
  EXPECT_FALSE(d.ctx.flags.con_file_named);
}

TEST(GridDialogue, DensityPairsSkipTheUnivariantQuestionAndEndAtAZeroFirstValue) {
  // The blank line in the list is refused without ending the list or repeating its prompt. "0,5"
  // ends it, because only the first value is tested for zero; the pair itself is not stored.
  Dialogue d("1\n1\n2\n2\n100,0.9\n200 0.8\n\n0,5\nn\n");
  d.run();
  const std::string expected =
      phase_region_prompt + one_phase_variables_prompt +
      framed({" specify tablulation option:", "      1 = calculate ISOCHORIC(T) tables, ",
              "      2 = calculate ISOTHERMAL(D) tables "}) +
      increment_option_prompt +
      framed({" specify TEMP(degC), DH2O(g/cc) values; ", " one pair per line, concluding with 0,0:"}) +
      framed({" 2 numbers are needed on one line; try again"}) + save_question;  // the blank line
  EXPECT_EQ(d.out.str(), expected);
  const RunOptions& o = d.ctx.options;
  EXPECT_EQ(o.iopt, 1);
  EXPECT_EQ(o.iplot, 2);
  EXPECT_EQ(o.univar, 0);
  // For unequal increments noninc holds the number of pairs, here 2. The first numbers go to oddv1
  // and the second ones to oddv2, both counted from 0.
  EXPECT_EQ(o.noninc, 2);
  EXPECT_EQ(d.ctx.grid.oddv1[1], 200);
  EXPECT_EQ(d.ctx.grid.oddv2[1], 0.8);
  EXPECT_TRUE(d.needs_h2o);
}

TEST(GridDialogue, SaturationTemperatureRangeStopsAtTheCriticalTemperature) {
  // 400 degC lies above the critical temperature, so that range is refused and asked again. The
  // second answer gives 350 / 25 + 1 = 15 points.
  Dialogue d("2\n1\n1\n0,400,25\n0,350,25\nn\n");
  d.ctx.grid.v2min = 7;  // left from an earlier grid: the saturation curve clears it
  d.run();
  const std::string range_prompt = framed({" specify TEMP(degC) range:", " min, max, increment:"});
  const std::string expected =
      phase_region_prompt + saturation_variable_prompt + increment_option_prompt + range_prompt +
      "\n Maximum saturation temperature (400.) > critical temperature (373.917).\n Revise specifications.\n" +
      range_prompt + save_question;
  EXPECT_EQ(d.out.str(), expected);
  const RunOptions& o = d.ctx.options;
  EXPECT_EQ(o.isat, 1);
  EXPECT_EQ(o.iplot, 3);
  EXPECT_EQ(o.noninc, 0);
  expect_fixed_equation_options(o);
  EXPECT_EQ(d.ctx.grid.isopleth_count, 15);
  // Along the curve one variable fixes the state, so there is a single step in the second
  // direction and its range is cleared.
  EXPECT_EQ(d.ctx.grid.increment_count, 1);
  EXPECT_EQ(d.ctx.grid.v2min, 0);
  EXPECT_TRUE(d.needs_h2o);
}

TEST(GridDialogue, SaturationPressureListIsNotHeldToTheCriticalTemperature) {
  // The maximum of 500 is in bars. Compared with 373.917 by mistake it would be refused, so the
  // check has to depend on the chosen variable.
  Dialogue d("2\n2\n1\n100,500,100\nn\n");
  d.run();
  EXPECT_EQ(d.out.str().find("critical temperature"), std::string::npos);
  EXPECT_EQ(d.ctx.grid.isopleth_count, 5);
  EXPECT_EQ(d.ctx.grid.isomax, 500);
}

TEST(GridDialogue, UnivariantCurveAsksBoundsWithTheSearchedLetterAndLeavesTheIncrement) {
  Dialogue d("1\n2\nyes\n2\n100,300,100\n-3,1,5000\nn\n");
  // A marker value: this path asks for logK and two bounds but for no increment, so the 7 must
  // still be there afterwards.
  d.ctx.grid.v2inc = 7;
  d.run();
  // The table-increment question is absent here, because a univariant curve has no second
  // increment to choose.
  const std::string expected =
      phase_region_prompt + one_phase_variables_prompt + univariant_question +
      framed({" specify univariant calculation option:", "      1 = calculate T(logK,isobars), ",
              "      2 = calculate P(logK,isotherms): "}) +
      framed({" specify ISOTHERMS(degC)", " min, max, increment "}) +
      framed({" specify logK and bounding PRES(bars) range", " logK, Pmin, Pmax: "}) + save_question;
  EXPECT_EQ(d.out.str(), expected);
  const RunOptions& o = d.ctx.options;
  EXPECT_EQ(o.univar, 1);
  EXPECT_EQ(o.iplot, 2);
  EXPECT_EQ(o.noninc, 0);
  const StateGrid& g = d.ctx.grid;
  EXPECT_EQ(g.isopleth_count, 3);
  // The three numbers of the last range are logK, Pmin and Pmax, in that order, so the first goes
  // to Kfind and not to v2min.
  EXPECT_EQ(g.Kfind, -3);
  EXPECT_EQ(g.v2min, 1);
  EXPECT_EQ(g.v2max, 5000);
  EXPECT_EQ(g.v2inc, 7);
  EXPECT_TRUE(d.ctx.univariant_mode);
  EXPECT_FALSE(d.needs_h2o);
}

TEST(GridDialogue, UnivariantIsobarsSearchTemperature) {
  // Equal bounds with a zero increment are a valid range of one point. With isobars the search
  // runs over temperature, so the bounds are asked as Tmin and Tmax.
  Dialogue d("1\n2\ny\n1\n1000,1000,0\n2.5 0 800\nn\n");
  d.run();
  EXPECT_NE(d.out.str().find(framed({" specify logK and bounding TEMP(degC) range", " logK, Tmin, Tmax: "})),
            std::string::npos);
  EXPECT_EQ(d.ctx.grid.isopleth_count, 1);
  EXPECT_EQ(d.ctx.grid.Kfind, 2.5);
}

// ---- Refused answers ----

TEST(GridDialogue, MenuAnswersOutsideTheirChoicesRepeatOnlyTheirQuestion) {
  Dialogue d("3\n0\nabc\n\n2\n9\n2\n7\n2\n5\n0\nn\n");
  d.run();
  const std::string& out = d.out.str();
  // Four refused answers and the accepted one make five. The later menus come twice, each for one
  // refused number, and no refusal goes back to an earlier menu.
  EXPECT_EQ(count_of(out, phase_region_prompt), 5u);  // 3, 0, abc and a blank line refused
  EXPECT_EQ(count_of(out, saturation_variable_prompt), 2u);
  EXPECT_EQ(count_of(out, increment_option_prompt), 2u);
  EXPECT_EQ(d.ctx.options.isat, 1);
  EXPECT_EQ(d.ctx.options.iopt, 2);
  EXPECT_EQ(d.ctx.options.noninc, 1);
  EXPECT_EQ(d.ctx.grid.oddv1[0], 5);
}

struct RefusalCase {
  // Becomes part of the test name, so it must be unique and made of letters and digits.
  const char* name;
  const char* answers;
  const char* message;       // the refusal, as written
  const char* asked_again;   // the prompt line that must come twice
  const char* asked_once;    // a prompt line that must not be repeated ("" for none)
};
// GoogleTest finds this function by the namespace of its argument and uses it to print a
// parameter. The answers are put on one line because they contain line breaks.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << test::one_line(c.answers); }

// Each case gives a bad range followed by a good one. The limits are exact: 0 to 210 by 10 has 22
// points and is refused, while 0 to 200 has 21 and is accepted. An increment that misses the upper
// bound, such as 0 to 10 by 3, is ill-defined, and so is a zero increment between different
// bounds. A wrong sign has a message of its own.
const RefusalCase refusal_cases[] = {
    {"SaturationCountAboveMaxiso", "2\n1\n1\n0,210,10\n0,200,10\nn\n",
     "\n Number of specified isopleths (  22) exceeds MAXISO ( 21).\n Revise specifications.\n",
     " specify TEMP(degC) range:", ""},
    {"IllDefinedIsopleths", "1\n2\nn\n2\n1\n0,10,3\n0,10,5\n0,100,10\nn\n",
     "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n", " specify ISOTHERMS(degC)",
     " specify PRES(bars) range"},
    {"ZeroIncrementWithDistinctBounds", "1\n1\n1\n1\n0.5,1,0\n0.5,1,0.5\n0,100,50\nn\n",
     "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n", " specify ISOCHORES(g/cc)", ""},
    {"IncrementCountAboveMaxincAsksOnlyTheSecondRange", "1\n2\nn\n1\n1\n500,5000,500\n0,1050,50\n0,1000,50\nn\n",
     "\n Number of specified increments (  22) exceeds MAXINC ( 21).\n Revise specifications.\n",
     " specify TEMP(degC) range", " specify ISOBARS(bars)  "},
    {"IllDefinedIncrementsAsksOnlyTheSecondRange", "1\n2\nn\n1\n1\n500,500,0\n0,100,30\n0,100,25\nn\n",
     "\n Ill-defined  min,max,increment  trio\n Revise specifications.\n", " specify TEMP(degC) range",
     " specify ISOBARS(bars)  "},
    {"UnivariantIsoplethsAboveMaxiso", "1\n2\ny\n1\n0,2200,100\n0,2000,100\n0,0,0\nn\n",
     "\n Number of specified isopleths (  23) exceeds MAXISO ( 21).\n Revise specifications.\n",
     " specify ISOBARS(bars)  ", " specify logK and bounding TEMP(degC) range"},
    {"NonNumericRangeIsAskedAgain", "2\n2\n1\n1,x,1\n1,1,0\nn\n", "\n \"x\" is not a number; try again\n",
     " specify PRES(bars) range:", ""},
    {"HalfARangeIsAskedAgain", "2\n2\n1\n1,10\n1,10,1\nn\n", "\n 3 numbers are needed on one line; try again\n",
     " specify PRES(bars) range:", ""},
    {"WrongSignIncrementsAsksOnlyTheSecondRange", "1\n2\nn\n1\n1\n500,5000,500\n0,100,-10\n0,100,10\nn\n",
     "\n the range min, max, increment = 0 100 -10\n has no points: its increment has the wrong sign; try again\n",
     " specify TEMP(degC) range", " specify ISOBARS(bars)  "},
};

class RangeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RangeRefusal, WritesItsMessageAndAsksThatRangeAgain) {
  const RefusalCase& c = GetParam();
  Dialogue d(c.answers);
  d.run();
  const std::string& out = d.out.str();
  if (*c.message != '\0') {
    EXPECT_EQ(count_of(out, c.message), 1u) << out;
  }
  // The newlines on both sides make this a match of a whole line. The range prompt without a colon
  // is thus not confused with the one that ends in a colon, or with the longer logK prompt.
  EXPECT_EQ(count_of(out, std::string("\n") + c.asked_again + "\n"), 2u) << out;
  // A refused second range must not bring back the first one, whose answer has already been
  // accepted.
  if (*c.asked_once != '\0') {
    EXPECT_EQ(count_of(out, std::string("\n") + c.asked_once + "\n"), 1u) << out;
  }
  EXPECT_NE(out.find(save_question), std::string::npos);  // the dialogue went on to the end
}

// The name field replaces the running number, so a failing case can be told from its test name.
INSTANTIATE_TEST_SUITE_P(Ranges, RangeRefusal, ::testing::ValuesIn(refusal_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridDialogue, TwentyOneValuesEndTheListWithTheirMessageAndAreKept) {
  std::string answers = "2\n1\n2\n";
  // A full list of MAXODD values, 10 to 210, with no closing zero. Were another value asked for,
  // it would swallow the "n" meant for the save question.
  for (int k = 1; k <= MAXODD; ++k) answers += std::to_string(10 * k) + "\n";
  answers += "n\n";
  Dialogue d(answers);
  d.run();
  const std::string expected_tail =
      framed({" specify liq-vap saturation TEMP(degC) values", " one per line, concluding with a zero:"}) +
      framed({" Only  21 coordinates separated by unequal increments",
              " can be processed during one TAVIRKON execution"}) +
      save_question;
  const std::string& out = d.out.str();
  // Guards the subtraction below, which would wrap around for a short transcript.
  ASSERT_GE(out.size(), expected_tail.size());
  EXPECT_EQ(out.substr(out.size() - expected_tail.size()), expected_tail);
  EXPECT_EQ(d.ctx.options.noninc, MAXODD);
  EXPECT_EQ(d.ctx.grid.oddv1[0], 10);
  EXPECT_EQ(d.ctx.grid.oddv1[MAXODD - 1], 210);
}

TEST(GridDialogue, TwentyValuesAndAZeroNeedNoMessage) {
  std::string answers = "1\n2\nn\n2\n2\n";
  // One pair fewer than the limit, (1, 100) to (20, 2000), closed by a zero pair. The list ends on
  // the zero and not on the limit, so the message must not appear.
  for (int k = 1; k < MAXODD; ++k) answers += std::to_string(k) + " " + std::to_string(100 * k) + "\n";
  answers += "0 0\nn\n";
  Dialogue d(answers);
  d.run();
  EXPECT_EQ(d.out.str().find(" Only "), std::string::npos);
  EXPECT_EQ(d.ctx.options.noninc, MAXODD - 1);
  // The last pair is at index 19 and holds 100 * 20 = 2000.
  EXPECT_EQ(d.ctx.grid.oddv2[MAXODD - 2], 100.0 * (MAXODD - 1));
}

// A grid needs a point: a list ended at once is asked again.
TEST(GridDialogue, AListStartingWithZeroIsAskedAgain) {
  Dialogue d("2\n2\n2\n0\n100\n0\nn\n");
  d.run();
  EXPECT_EQ(d.ctx.options.noninc, 1);
  EXPECT_EQ(d.ctx.grid.oddv1[0], 100);
  const std::string list = framed({" specify liq-vap saturation PRES(bars) values", " one per line, concluding with a zero:"});
  // Here the list prompt itself is repeated after the message, unlike after a malformed line
  // inside a list, where only the message is written.
  EXPECT_NE(d.out.str().find(list + framed({" at least one point is needed; try again"}) + list + save_question),
            std::string::npos)
      << d.out.str();
}

TEST(GridDialogue, EndOfTheAnswersInsideARangeStopsTheRun) {
  Dialogue d("1\n2\nn\n1\n1\n500,5000\n");
  const std::string message = test::stop_message([&] { d.run(); });
  EXPECT_EQ(message.find("\n end of input while waiting for "), 0u) << message;
}

}  // namespace
}  // namespace tavirkon
