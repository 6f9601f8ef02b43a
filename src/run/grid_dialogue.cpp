/*
 * Builds the option switches and the state grid through a tree of questions: solvent region, state
 * variables, kind of table, then ranges or single points. build_con_parameters leads the dialogue,
 * and the path functions write into the shared RunOptions and StateGrid. The order of questions
 * matters, because limits and labels are picked from iopt and iplot as already answered. Uniform
 * ranges pass through ask_range, which repeats a trio until it yields an acceptable number of
 * points. With unequal increments noninc first holds the answer and then the number of points
 * read.
 */
#include "run/grid_dialogue.h"

#include <array>
#include <span>
#include <string>

#include "common/field_format.h"
#include "common/free_format.h"
#include "run/con_file.h"

namespace tavirkon {
namespace {

constexpr std::string_view revise_specifications = " Revise specifications.";

// ---- Answers ----

int ask_one_or_two(Console& console, std::initializer_list<std::string_view> lines, std::string_view what) {
  // Callers that store a 0/1 switch subtract 1 from the result, so answer 1 becomes 0 and answer 2
  // becomes 1.
  return console.ask_integer(lines, what, [](int answer) { return answer == 1 || answer == 2; });
}

// ---- Refusals of a range ----

void write_critical_temperature_refusal(Console& console, double isomax) {
  console.empty_line();
  console.line(Line().a(" Maximum saturation temperature (").f(isomax, 4, 0)
                   .a(") > critical temperature (373.917).").str());
  console.line(revise_specifications);
}

void write_ill_defined_refusal(Console& console) {
  console.empty_line();
  console.line(" Ill-defined  min,max,increment  trio");
  console.line(revise_specifications);
}

void write_maxiso_refusal(Console& console, int count) {
  console.empty_line();
  console.line(Line().a(" Number of specified isopleths (").i(count, 4).a(") exceeds MAXISO (").i(MAXISO, 3)
                   .a(").").str());
  console.line(revise_specifications);
}

void write_maxinc_refusal(Console& console, int count) {
  console.empty_line();
  console.line(Line().a(" Number of specified increments (").i(count, 4).a(") exceeds MAXINC (").i(MAXINC, 3)
                   .a(").").str());
  console.line(revise_specifications);
}

// Holds what differs between kinds of range, so that one loop in ask_range serves them all. The
// message function belongs to the limit: a new rule must pair the two correctly.
struct RangeRule {
  int limit;                                  // most points of the range
  void (*write_too_many)(Console&, int);      // message for a count above it
  bool below_critical_temperature;            // a saturation temperature range
};

constexpr RangeRule isopleth_rule{MAXISO, write_maxiso_refusal, false};
constexpr RangeRule saturation_temperature_rule{MAXISO, write_maxiso_refusal, true};
constexpr RangeRule increment_rule{MAXINC, write_maxinc_refusal, false};

// Asks for min, max, increment until the trio passes the rule; returns its
// number of points. Only this range is asked again.
int ask_range(Console& console, std::initializer_list<std::string_view> lines, const RangeRule& rule,
              double& min, double& max, double& inc) {
  for (;;) {
    console.prompt(lines);
    std::array<double, 3> trio{};
    if (!console.read_numbers(trio, "a min, max, increment range")) continue;
    // Tested before the count, so a maximum above the limit gets this message even if the trio is
    // ill-defined as well.
    if (rule.below_critical_temperature && trio[1] > critical_temperature_limit) {
      write_critical_temperature_refusal(console, trio[1]);
      continue;
    }
    int count = 0;
    // For example 100, 300, 50 gives 200/50 + 1 = 5 points, while 100, 300, 30 is refused because
    // 200/30 is not a whole number.
    if (!count_from_range(trio[0], trio[1], trio[2], count)) {
      write_ill_defined_refusal(console);
      continue;
    }
    if (count > rule.limit) {
      rule.write_too_many(console, count);
      continue;
    }
    // A count of zero or less is no error of the range rule, but such a grid
    // has no points and the run would write tables without rows.
    if (count < 1) {
      // For example 100, 300, -50 gives 200/(-50) + 1 = -3, which passes the two tests above and
      // is turned back here.
      console.prompt({Line().a(" the range min, max, increment =").real(trio[0]).real(trio[1]).real(trio[2]).str(),
                      " has no points: its increment has the wrong sign; try again"});
      continue;
    }
    // Stored only after every test has passed, so a refused trio leaves the caller's values
    // untouched.
    min = trio[0];
    max = trio[1];
    inc = trio[2];
    return count;
  }
}

// ---- Unequal increments ----

// Reads coordinates, one or two per answer, until the first of them is 0 (not
// a coordinate itself) or MAXODD have been read; returns their number. A list
// ended before its first point is asked again: a grid needs a point.
int read_coordinate_list(Console& console, std::initializer_list<std::string_view> lines, StateGrid& grid,
                         int values_per_point) {
  console.prompt(lines);
  for (int n = 1;; ++n) {
    std::array<double, 2> point{};
    const std::span<double> values(point.data(), static_cast<std::size_t>(values_per_point));
    // A failed read repeats without advancing n, so a bad answer costs no place in the list.
    while (!console.read_numbers(values, "a coordinate value")) {
    }
    const auto k = static_cast<std::size_t>(n - 1);
    // Stored before the test for the end of the list, so the closing zero also lands in the array,
    // one place beyond the returned count.
    grid.oddv1[k] = point[0];
    if (values_per_point == 2) grid.oddv2[k] = point[1];
    if (point[0] == 0 && n == 1) {
      console.prompt({" at least one point is needed; try again"});
      console.prompt(lines);
      // The loop increment brings n back to 1, and the next answer overwrites the zero in the
      // first place.
      n = 0;
      continue;
    }
    // Answers 300, 350, 0 reach this line with n = 3 and return 2. Only the first value of a pair
    // is tested: 300, 0 is a point, while 0, 500 ends the list.
    if (point[0] == 0) return n - 1;
    // The last place is filled, so reading stops without waiting for a zero; another pass would
    // store beyond MAXODD points.
    if (n == MAXODD) {
      console.prompt({Line().a(" Only ").i(MAXODD, 3).a(" coordinates separated by unequal increments").str(),
                      " can be processed during one TAVIRKON execution"});
      return n;
    }
  }
}

int ask_increment_option(Console& console) {
  // Gives 0 for uniform and 1 for unequal increments. The 1 is only a marker, which the callers
  // replace by the number of points read.
  return ask_one_or_two(console,
                        {" specify table-increment option: ", "      1 = calculate tables having uniform increments",
                         "      2 = calculate tables having unequal increments"},
                        "the table-increment option") -
         1;
}

// ---- The paths ----

void build_saturation_grid(Console& console, RunOptions& o, StateGrid& g) {
  o.univar = 0;
  // Set without a question; the other paths ask for 1 or 2.
  o.iplot = 3;
  o.noninc = ask_increment_option(console);
  const std::string label(saturation_variable_label(o.iopt));
  if (o.noninc == 0) {
    // The critical-temperature test applies only when temperature is the variable; a range of
    // saturation pressures has just the limit on its count.
    const RangeRule& rule = o.iopt == 1 ? saturation_temperature_rule : isopleth_rule;
    g.isopleth_count =
        ask_range(console, {" specify " + label + " range:", " min, max, increment:"}, rule, g.isomin, g.isomax, g.isoinc);
    // One variable fixes a point on the saturation curve, so the points run along the isopleth
    // direction with a single increment each, and the second range is zeroed.
    g.increment_count = 1;
    g.v2min = g.v2max = g.v2inc = 0;
    return;
  }
  // One value per point, so oddv2 is not filled on this path.
  o.noninc = read_coordinate_list(
      console, {" specify liq-vap saturation " + label + " values", " one per line, concluding with a zero:"}, g, 1);
}

void build_table_grid(Console& console, RunOptions& o, StateGrid& g) {
  const std::string_view iso_ending = o.iopt == 1 ? "CHORIC" : "BARIC ";
  const std::string_view variable_letter = o.iopt == 1 ? "D" : "P";
  o.iplot = ask_one_or_two(console,
                           {" specify tablulation option:",
                            Line().a("      1 = calculate ISO").a(iso_ending).a("(T) tables, ").str(),
                            Line().a("      2 = calculate ISOTHERMAL(").a(variable_letter).a(") tables ").str()},
                           "the tabulation option");
  o.noninc = ask_increment_option(console);
  // The labels depend on iplot as well as iopt, so they can be looked up only after the tabulation
  // question.
  const GridLabels& labels = grid_labels(o.iopt, o.iplot);
  const std::string isopleth_name(labels.isopleth_name);
  const std::string isopleth_label(labels.isopleth_label);
  const std::string increment_label(labels.increment_label);
  if (o.noninc == 0) {
    // The two ranges are asked separately, each with its own limit, so a refusal of the second
    // does not discard the first.
    g.isopleth_count = ask_range(console, {" specify ISO" + isopleth_name, " min, max, increment"}, isopleth_rule,
                                 g.isomin, g.isomax, g.isoinc);
    g.increment_count = ask_range(console, {" specify " + increment_label + " range", " min, max, increment"},
                                  increment_rule, g.v2min, g.v2max, g.v2inc);
    return;
  }
  o.noninc = read_coordinate_list(console,
                                  {" specify " + isopleth_label + ", " + increment_label + " values; ",
                                   " one pair per line, concluding with 0,0:"},
                                  g, 2);
}

void build_univariant_grid(Console& console, RunOptions& o, StateGrid& g) {
  // Univariant curves are built on evenly spaced isopleths only, so the increment question is not
  // asked here.
  o.noninc = 0;
  o.iplot = ask_one_or_two(console,
                           {" specify univariant calculation option:", "      1 = calculate T(logK,isobars), ",
                            "      2 = calculate P(logK,isotherms): "},
                           "the univariant calculation option");
  const GridLabels& labels = grid_labels(o.iopt, o.iplot);
  g.isopleth_count = ask_range(console, {" specify ISO" + std::string(labels.isopleth_name), " min, max, increment "},
                               isopleth_rule, g.isomin, g.isomax, g.isoinc);
  // The search bounds are the temperature along isobars, the pressure along isotherms.
  const std::string_view bound = o.iplot == 1 ? "T" : "P";
  for (;;) {
    console.prompt({" specify logK and bounding " + std::string(labels.increment_label) + " range",
                    Line().a(" logK, ").a(bound).a("min, ").a(bound).a("max: ").str()});
    std::array<double, 3> values{};
    if (!console.read_numbers(values, "logK and the bounding range")) continue;
    // The answer has the order of the CON data line for univar = 1: the log K sought, then the two
    // bounds, which take the places of a second range.
    g.Kfind = values[0];
    g.v2min = values[1];
    g.v2max = values[2];
    return;
  }
}

void build_one_phase_grid(Console& console, RunOptions& o, StateGrid& g) {
  // The curve option is offered only for temperature and pressure (iopt = 2); with density as a
  // variable univar keeps this 0.
  o.univar = 0;
  if (o.iopt == 2)
    o.univar = console.ask_yes_no({" would you like to use the univariant curve option;",
                                   " i.e., calculate T(logK,P) or P(logK,T)  (y/n)"},
                                  "the answer to the univariant curve option")
                   ? 1
                   : 0;
  if (o.univar == 1)
    build_univariant_grid(console, o, g);
  else
    build_table_grid(console, o, g);
}

}  // namespace

bool build_con_parameters(RunContext& ctx) {
  Console& console = ctx.console;
  RunOptions& o = ctx.options;
  o.isat = ask_one_or_two(console,
                          {" specify solvent phase region ", "      1 = one-phase region ",
                           "      2 = liq-vap saturation curve:"},
                          "the solvent phase region") -
           1;
  if (o.isat == 0)
    o.iopt = ask_one_or_two(console,
                            {" specify independent state variables: ",
                             "      1 = temperature (degC), density[H2O] (g/cc) ",
                             "      2 = temperature (degC), pressure (bars)"},
                            "the independent state variables");
  else
    o.iopt = ask_one_or_two(console,
                            {" specify independent liq-vap saturation variable:", "      1 = temperature (degC)",
                             "      2 = pressure (bars)"},
                            "the saturation variable");
  // Fixed as soon as iopt is known: pressure or density at a grid point can
  // then only come from the H2O equation.
  const bool needs_h2o = grid_needs_h2o(o);

  // isat selects the path, and neither path changes isat or iopt, so needs_h2o stays valid to the
  // end.
  if (o.isat == 1)
    build_saturation_grid(console, o, ctx.grid);
  else
    build_one_phase_grid(console, o, ctx.grid);

  // These three switches are not asked for; they get the same values whichever path was taken.
  o.use_critical_region_eos = 1;
  o.dielectric_option = 4;
  o.g_function_option = 3;
  ctx.univariant_mode = o.univar == 1;
  // Comes after all options and the grid are set, since these are what the CON file records.
  write_con_file(ctx);
  return needs_h2o;
}

}  // namespace tavirkon
