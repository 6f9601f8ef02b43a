/*
 * Writes the opening part of the TAB file and, when plots are wanted, of the six plot files.
 * run_header drives it: the input file names go out first, then the generated file names, then the
 * summary of switches and state conditions. The naming and summary code takes a plain stream, so
 * TAB and plot heads share the same text. Everything comes from the TableContext, whose options,
 * grid, flags and file names must be settled and whose streams must be open before the call. The
 * order of the write calls is the layout of the head.
 */
#include "output/run_header.h"

#include "common/field_format.h"
#include "output/output.h"
#include "output/table_row.h"
#include "output/table_context.h"

namespace tavirkon {
namespace {

// Stands for a CON or RXN file that was built at the console and not saved.
constexpr std::string_view file_not_saved = "file not saved      ";

// The flag decides, not the content of the name. apply_default_con clears con_file_named as well,
// so a run on one of the default grids also prints "file not saved".
std::string_view named_or_not_saved(bool named, const FileName20& name) {
  return named ? name.view() : file_not_saved;
}

// The four lines naming the CON, RXN and database files, shared by the TAB
// head and the plot heads.
void write_input_files(std::ostream& out, const TableContext& ctx) {
  // write_record adds its own line end, so the leading '\n' gives an empty line above the title
  // and the trailing one an empty line below it.
  write_record(out, "\n ***** TAVIRKON: input/output specifications for this run\n");
  write_record(out, Line()
                        .a("            USER-SPECIFIED  CON FILE  containing \n")
                        .a("            T-P-D grid & option switches: ")
                        .a(named_or_not_saved(ctx.flags.con_file_named, ctx.files.con_file_name), 20)
                        .a("\n")
                        .str());
  write_record(out, Line()
                        .a("            USER-SPECIFIED  RXN FILE  containing \n")
                        .a("            chemical reactions: ")
                        .a(named_or_not_saved(ctx.flags.rxn_file_named, ctx.files.rxn_file_name), 20)
                        .a("\n")
                        .str());
  write_record(out,
               Line().a("            THERMODYNAMIC DATABASE: ").a(ctx.files.database_file_name.view(), 20).a("\n").str());
}

// Two blanks and a field of width 10 with 4 decimals for each number, 36 characters in all. The
// isopleth and the increment range both use it, so their numbers share one format.
std::string range_fields(double min, double max, double inc) {
  return Line().x(2).f(min, 10, 4).x(2).f(max, 10, 4).x(2).f(inc, 10, 4).str();
}

}  // namespace

// noninc is tested before the ranges because a grid of single points is defined by oddv1 and
// oddv2. read_con_parameters returns before it reads any min, max, increment trio for such a grid,
// so the range fields would not describe it.
void write_run_summary(std::ostream& out, const RunOptions& options, const StateGrid& grid) {
  write_record(out, "\n ***** summary of option switches \n");
  write_record(out, Line()
                        .a("            isat, iopt, iplot, univar, noninc: ")
                        .i(options.isat, 3)
                        .i(options.iopt, 3)
                        .i(options.iplot, 3)
                        .i(options.univar, 3)
                        .i(options.noninc, 3)
                        .str());
  write_record(out, "\n ***** summary of state conditions \n");
  // On the saturation curve one coordinate fixes a point, so a single variable is named and the
  // count is of points; the next branch names two variables and counts pairs.
  if (options.noninc != 0 && options.isat == 1) {
    write_record(out, Line()
                          .x(12)
                          .a("nonincremental saturation ")
                          .a(saturation_variable_label(options.iopt), 10)
                          .a(": ")
                          .i(options.noninc, 2)
                          .a(" points")
                          .str());
  } else if (options.noninc != 0) {
    // The default EQ3/6 grid comes through here too, with isat = 0 and noninc = 8.
    const GridLabels& labels = grid_labels(options.iopt, options.iplot);
    write_record(out, Line()
                          .x(12)
                          .a("nonincremental ")
                          .a(labels.isopleth_label, 10)
                          .a(", ")
                          .a(labels.increment_label, 10)
                          .a(" coordinates: ")
                          .i(options.noninc, 2)
                          .a(" pair")
                          .str());
  } else if (options.isat == 1) {
    // Only the isopleth range is printed: a saturation grid has one increment, and its v2 values
    // are set to zero.
    write_record(out, Line()
                          .x(12)
                          .a("saturation ")
                          .a(saturation_variable_label(options.iopt), 10)
                          .a(" range: min, max,")
                          .a(" increment:")
                          .a(range_fields(grid.isomin, grid.isomax, grid.isoinc))
                          .str());
  } else {
    const GridLabels& labels = grid_labels(options.iopt, options.iplot);
    write_record(out, Line()
                          .x(12)
                          .a("ISO")
                          .a(labels.isopleth_name, 12)
                          .a(":  min, max, increment:")
                          .a(range_fields(grid.isomin, grid.isomax, grid.isoinc))
                          .str());
    // The second variable gets a record of its own, since a one-phase grid runs over two
    // independent ranges.
    write_record(out, Line()
                          .x(12)
                          .a(labels.increment_label, 10)
                          .a(" range: min, max, increment:")
                          .a(range_fields(grid.v2min, grid.v2max, grid.v2inc))
                          .str());
  }
}

void run_summary_tab(TableContext& ctx) { write_run_summary(ctx.tab_file.stream, ctx.options, ctx.grid); }

// u counts from 1 and the array from 0, so u = 6 selects index 5. The stream must already be open.
void run_summary_plot(TableContext& ctx, int u) {
  std::ostream& out = ctx.plot_files[static_cast<std::size_t>(u - 1)].stream;
  write_run_summary(out, ctx.options, ctx.grid);
  // An empty line and a rule of 86 asterisks close the plot head; the TAB summary does not get
  // them.
  write_record(out, "\n" + std::string(86, '*'));
}

// Completes the TAB head before any plot file is touched, so a run without plots can return early
// and still have the whole TAB head.
void run_header(TableContext& ctx) {
  std::ostream& tab = ctx.tab_file.stream;
  write_input_files(tab, ctx);
  write_record(tab, Line()
                        .a("            TAVIRK-GENERATED  TAB FILE  containing \n")
                        .a("            tabulated reaction properties ")
                        .a("(this file): ")
                        .a(ctx.files.tab_file_name.view(), 20)
                        .str());
  if (ctx.flags.plot_files_wanted) {
    // Names the first plot file only; "etc." stands for the other five. The '\n' at the start ends
    // up as the empty line after the TAB file name, whose record has none of its own.
    write_record(tab, Line()
                          .a("\n            TAVIRK-GENERATED  PLT FILES  containing \n")
                          .a("            reaction properties for x-y plots: ")
                          .a(ctx.files.plot_file_names[0].view(), 20)
                          .a(" etc.")
                          .str());
  }
  run_summary_tab(ctx);
  // The caution goes to the TAB file alone. It must stay above the return below, or runs without
  // plots would lose it.
  const std::string caution = empty_range_caution(ctx.options, ctx.grid);
  if (!caution.empty()) write_record(tab, "\n" + caution);
  if (!ctx.flags.plot_files_wanted) return;
  for (int u = 1; u <= 6; ++u) {
    std::ostream& out = ctx.plot_files[static_cast<std::size_t>(u - 1)].stream;
    // Plot heads repeat the input file names but point to the TAB file in place of naming
    // themselves.
    write_input_files(out, ctx);
    write_record(out, Line()
                          .a("            TAVIRK-GENERATED  TAB FILE  containing \n")
                          .a("            tabulated reaction properties: ")
                          .a(ctx.files.tab_file_name.view(), 20)
                          .str());
    run_summary_plot(ctx, u);
  }
}

}  // namespace tavirkon
