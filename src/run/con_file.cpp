#include "run/con_file.h"

#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "common/field_format.h"
#include "common/stop_run.h"
#include "common/text_file_reader.h"
#include "run/grid_dialogue.h"

namespace tavirkon {
namespace {

// Used for reading and for writing, so both open the file with the same record length.
constexpr int con_record_length = 132;
constexpr std::string_view revise_message = " Revise specifications.";

// The EQ3/6 grid: 0.01 degC and 25..100 degC at 1.01322 bar, then the
// saturation pressures of 150..300 degC.
constexpr std::array<double, 8> eq36_temperatures{0.01, 25, 60, 100, 150, 200, 250, 300};
// Paired with eq36_temperatures by index: entry 4 is 150 degC at 4.75717 bar. Both lists must keep
// the same length and order.
constexpr std::array<double, 8> eq36_pressures{1.01322, 1.01322, 1.01322, 1.01322,
                                               4.75717, 15.5365, 39.73649, 85.83784};

// These three are not stored in a CON file, so both the default and the file path must set them
// here.
void set_equation_options(RunOptions& o) {
  o.use_critical_region_eos = 1;
  o.dielectric_option = 4;
  o.g_function_option = 3;
}

// ---- Fatal grid messages of a CON file ----

[[noreturn]] void refuse_grid(const std::string& message) {
  stop_run('\n' + message + '\n' + std::string(revise_message) + '\n');
}

[[noreturn]] void refuse_odd_count(int noninc) {
  refuse_grid(Line().a(" Number of specified odd-increment pairs ").a("(").i(noninc, 3)
                  .a(") exceeds MAXODD (").i(MAXODD, 3).a(").").str());
}

[[noreturn]] void refuse_ill_defined() {
  refuse_grid(Line().a(" Ill-defined ").a(" min,max,increment  trio").str());
}

[[noreturn]] void refuse_isopleth_count(int count) {
  refuse_grid(Line().a(" Number of specified isopleths (").i(count, 4).a(") exceeds MAXISO (")
                  .i(MAXISO, 3).a(").").str());
}

[[noreturn]] void refuse_increment_count(int count) {
  refuse_grid(Line().a(" Number of specified increments ").a("(").i(count, 3).a(") exceeds MAXINC (")
                  .i(MAXINC, 3).a(").").str());
}

// The count of a trio read from the file, or the stop.
int checked_count(double min, double max, double inc, int limit, void (*refuse_count)(int)) {
  int count = 0;
  if (!count_from_range(min, max, inc, count)) refuse_ill_defined();
  if (count > limit) refuse_count(count);
  return count;
}

// ---- Header lines of a written CON file ----

const std::string asterisk_line(66, '*');

std::string header_line_2(const RunOptions& o) {
  if (o.noninc == 0) return " Line 2 (free format): isomin, isomax, isoinc";
  return Line().a(" Lines i=2..").i(o.noninc + 1, 2)
      .a(o.isat == 1 ? " (free format): oddv1(i)" : " (free format): oddv1(i), oddv2(i)").str();
}

// Saturation and pair files have no such third line. A row of asterisks takes its place so that
// the header keeps the four lines the reader skips.
std::string header_line_3(const RunOptions& o) {
  if (o.isat != 0 || o.noninc != 0) return asterisk_line;
  return Line().a(" Line 3 (free format):").a(o.univar == 1 ? " Kfind, v2min, v2max" : " v2min, v2max, v2inc").str();
}

FileName20 ask_file_name(Console& console, std::string_view what) {
  return FileName20(console.ask_file_name({" specify file name:"}, what));
}

}  // namespace

// Number of points from min to max inclusive: 500, 5000, 500 gives 4500 / 500 + 1 = 10. On false,
// count is left as it was.
bool count_from_range(double min, double max, double inc, int& count) {
  // A single point needs no increment, so this test precedes the one for zero and accepts inc = 0.
  if (min == max) {
    count = 1;
    return true;
  }
  if (inc == 0) return false;
  const double x = (max - min) / inc + 1;
  // Catches overflow and NaN before rounding; neither could be turned into an int.
  if (!std::isfinite(x)) return false;
  const double nearest = std::round(x);  // halves away from zero
  // The steps must land on max. For 0, 100, 30 the result is 4.33, and the distance of 0.33 from 4
  // is held against the tolerance, which is there to absorb rounding in decimal increments such as
  // 0.1.
  if (std::fabs(x - nearest) > range_count_tolerance) return false;
  // Far beyond any limit either way; held at the int range so that the caller's
  // limit test still sees it.
  if (nearest > INT_MAX) count = INT_MAX;
  else if (nearest < INT_MIN) count = INT_MIN;
  else count = static_cast<int>(nearest);
  return true;
}

bool choose_con_parameters(RunContext& ctx) {
  const int choice = ctx.console.ask_integer(
      {Line().a(" choose file option for specifying").a(" reaction-independent parameters: ").str(),
       "      1 = select one of three default files", "      2 = select an existing non-default file",
       "      3 = build a new file:"},
      "the file option for reaction-independent parameters", [](int c) { return c >= 1 && c <= 3; });
  switch (choice) {
    case 1:
      // The default sets have univar = 0, and use_default_con does not touch this flag, so a value
      // left from before must be cleared here.
      ctx.univariant_mode = false;
      return use_default_con(ctx);
    case 2:
      return read_con_file(ctx);
    default:
      return build_con_parameters(ctx);
  }
}

// Clears univar, noninc and both flags first, since the cases below set only what differs. A
// choice other than 1 or 2 selects the EQ3/6 pairs.
void apply_default_con(int choice, RunOptions& o, StateGrid& g, RunFlags& flags) {
  o.univar = 0;
  o.noninc = 0;
  flags.eq36_grid = false;
  flags.con_file_named = false;
  set_equation_options(o);
  switch (choice) {
    case 1:  // ten isobars 500..5000 bar, 0..1000 degC along each
      o.isat = 0;
      o.iopt = 2;
      o.iplot = 1;
      g.isomin = 500;
      g.isomax = 5000;
      g.isoinc = 500;
      g.v2min = 0;
      g.v2max = 1000;
      g.v2inc = 100;
      // The counts are written out, not computed: 4500 / 500 + 1 = 10 isobars and 1000 / 100 + 1 =
      // 11 temperatures. Change them together with the ranges.
      g.isopleth_count = 10;
      g.increment_count = 11;
      break;
    case 2:  // saturation temperatures 0..350 degC
      o.isat = 1;
      o.iopt = 1;
      o.iplot = 3;
      g.isomin = 0;
      g.isomax = 350;
      g.isoinc = 25;
      g.v2min = g.v2max = g.v2inc = 0;
      // 350 / 25 + 1 = 15 temperatures, with a single increment because the curve leaves no second
      // free variable.
      g.isopleth_count = 15;
      g.increment_count = 1;
      break;
    default:  // the eight EQ3/6 (T, P) pairs
      o.isat = 0;
      o.iopt = 2;
      o.iplot = 2;
      // The pairs go into oddv1 (temperature) and oddv2 (pressure); the range fields and counts
      // keep their former values and do not apply when noninc is not zero.
      o.noninc = static_cast<int>(eq36_temperatures.size());
      for (std::size_t k = 0; k < eq36_temperatures.size(); ++k) {
        g.oddv1[k] = eq36_temperatures[k];
        g.oddv2[k] = eq36_pressures[k];
      }
      // Sets this grid apart from other pair tables with the same switches: table_row then plots
      // against the isopleth variable.
      flags.eq36_grid = true;
      break;
  }
}

bool use_default_con(RunContext& ctx) {
  const int choice = ctx.console.ask_integer(
      {" input solvent phase region", "      1 = one-phase region ", "      2 = liq-vap saturation curve:",
       "      3 = EQ3/6 one-phase/sat grid:"},
      "the solvent phase region of a default file", [](int c) { return c >= 1 && c <= 3; });
  apply_default_con(choice, ctx.options, ctx.grid, ctx.flags);
  return grid_needs_h2o(ctx.options);
}

bool read_con_file(RunContext& ctx) {
  for (;;) {
    ctx.files.con_file_name = ask_file_name(ctx.console, "the name of the CON file to read");
    if (open_file(ctx.con_file, ctx.files.con_file_name, status_old, access_sequential, form_formatted,
                  con_record_length, ctx.console.out()))
      break;
  }
  ctx.flags.con_file_named = true;
  ctx.univariant_mode = read_con_parameters(ctx.con_file.stream, ctx.files.con_file_name, ctx.options, ctx.grid);
  const std::string caution = empty_range_caution(ctx.options, ctx.grid);
  if (!caution.empty()) ctx.console.prompt({caution});
  return grid_needs_h2o(ctx.options);
}

bool read_con_parameters(std::istream& in, const FileName20& file_name, RunOptions& o, StateGrid& g) {
  TextFileReader file(in, "CON file", file_name);
  file.skip_lines(4, "the header lines");
  std::array<int, 5> switches{};
  file.read_integers(switches, "isat, iopt, iplot, univar, noninc");
  o.isat = switches[0];
  o.iopt = switches[1];
  o.iplot = switches[2];
  o.univar = switches[3];
  o.noninc = switches[4];
  set_equation_options(o);
  // The switches index the label tables and the phase groups of the H2O
  // property set: values outside their ranges cannot be tabulated.
  const bool plot_ok = o.univar == 1 ? (o.iplot == 1 || o.iplot == 2) : (o.iplot >= 1 && o.iplot <= 3);
  if ((o.isat != 0 && o.isat != 1) || (o.iopt != 1 && o.iopt != 2) || (o.univar != 0 && o.univar != 1) || !plot_ok)
    file.fail(file.line_number(), Line().a("option switches out of range: isat, iopt, iplot, univar =")
                                      .i(o.isat, 3).i(o.iopt, 3).i(o.iplot, 3).i(o.univar, 3).str() +
                                      "\n" + std::string(revise_message));
  const bool univariant_mode = o.univar == 1;
  // The search for T or P at a given log K walks isobars or isotherms of the
  // one-phase temperature-pressure plane; no other pair of variables has it.
  if (univariant_mode && (o.isat != 0 || o.iopt != 2))
    file.fail(file.line_number(), Line().a("the univariant curve option (univar = 1) needs isat = 0 and iopt = 2;")
                                      .a(" this file has isat =").i(o.isat, 2).a(", iopt =").i(o.iopt, 2).str() +
                                      "\n" + std::string(revise_message));

  if (o.noninc != 0) {
    if (o.noninc > MAXODD) refuse_odd_count(o.noninc);
    if (o.noninc < 0)
      refuse_grid(Line().a(" Number of specified odd-increment pairs ").a("(").i(o.noninc, 3)
                      .a(") is negative.").str());
    for (int k = 0; k < o.noninc; ++k) {
      const auto kk = static_cast<std::size_t>(k);
      if (o.isat == 1) {
        file.read_reals(std::span<double>(&g.oddv1[kk], 1), "the coordinate oddv1");
      } else {
        std::array<double, 2> pair{};
        file.read_reals(pair, "the coordinates oddv1, oddv2");
        g.oddv1[kk] = pair[0];
        g.oddv2[kk] = pair[1];
      }
    }
    return univariant_mode;
  }

  std::array<double, 3> trio{};
  file.read_reals(trio, "isomin, isomax, isoinc");
  g.isomin = trio[0];
  g.isomax = trio[1];
  g.isoinc = trio[2];
  g.isopleth_count = checked_count(g.isomin, g.isomax, g.isoinc, MAXISO, refuse_isopleth_count);

  if (o.isat == 1) {
    g.increment_count = 1;
    g.v2min = g.v2max = g.v2inc = 0;
    return univariant_mode;
  }
  if (o.univar == 0) {
    file.read_reals(trio, "v2min, v2max, v2inc");
    g.v2min = trio[0];
    g.v2max = trio[1];
    g.v2inc = trio[2];
    g.increment_count = checked_count(g.v2min, g.v2max, g.v2inc, MAXINC, refuse_increment_count);
  } else if (o.univar == 1) {
    file.read_reals(trio, "Kfind, v2min, v2max");
    g.Kfind = trio[0];
    g.v2min = trio[1];
    g.v2max = trio[2];
  }
  return univariant_mode;
}

void write_con_file(RunContext& ctx) {
  ctx.flags.con_file_named = ctx.console.ask_yes_no(
      {" would you like to save these reaction-independent", " parameters to a file (y/n):"},
      "the answer to saving the reaction-independent parameters");
  if (!ctx.flags.con_file_named) return;
  for (;;) {
    ctx.files.con_file_name = ask_file_name(ctx.console, "the name of the CON file to save");
    if (open_file(ctx.con_file, ctx.files.con_file_name, status_new, access_sequential, form_formatted,
                  con_record_length, ctx.console.out()))
      break;
  }
  write_con_parameters(ctx.con_file.stream, ctx.options, ctx.grid);
  ensure_written(ctx.con_file);
}

void write_con_parameters(std::ostream& out, const RunOptions& o, const StateGrid& g) {
  out << Line().a(" Line 1 (free format):").a(" isat, iopt, iplot, univar, noninc").str() << '\n';
  out << header_line_2(o) << '\n';
  out << header_line_3(o) << '\n';
  out << asterisk_line << '\n';
  // The blank before each number separates the fields for the free-format reader. The order must
  // match the switches array in read_con_parameters.
  out << Line().x(1).i(o.isat, 3).x(1).i(o.iopt, 3).x(1).i(o.iplot, 3).x(1).i(o.univar, 3).x(1).i(o.noninc, 3).str()
      << '\n';
  if (o.noninc == 0) {
    out << Line().real(g.isomin).real(g.isomax).real(g.isoinc).str() << '\n';
    // A saturation file stops after the isopleth trio, just as the reader does.
    if (o.isat == 0) {
      if (o.univar == 1)
        out << Line().real(g.Kfind).real(g.v2min).real(g.v2max).str() << '\n';
      else
        out << Line().real(g.v2min).real(g.v2max).real(g.v2inc).str() << '\n';
    }
    return;
  }
  // The second condition keeps k inside the coordinate arrays whatever noninc holds.
  for (int k = 0; k < o.noninc && k < MAXODD; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    Line line;
    line.real(g.oddv1[kk]);
    // Left out on the saturation curve, where the reader expects one number for each point.
    if (o.isat == 0) line.real(g.oddv2[kk]);
    out << line.str() << '\n';
  }
}

}  // namespace tavirkon
