/*
 * Lays out the rows of the reaction property tables and the x-y lines of the plot files. table_row
 * is called once for a state point: it starts a new isopleth at row 1, then picks either a warning
 * or the property values and sends the text through write_record. The row functions only build
 * strings from the state, the column choice and the reaction properties, while the streams and the
 * caution flags live in the TableContext. Rows of one isopleth must come in order from row 1,
 * because that row resets the cautions and writes the plot headers. The properties in ctx.work
 * must already belong to the point, except for dome and equation-of-state rows.
 */
#include "output/table_row.h"

#include "common/field_format.h"
#include "output/table_context.h"
#include "species/reaction_properties.h"

namespace tavirkon {
namespace {

// Each state column takes 2 + 9 + 1 = 12 characters, so the three columns of state_part fill 36.
std::string state_field(double v) { return Line().x(2).f(v, 9, 3).x(1).str(); }

// State columns, then log K and dG: the part shared by the full, transition
// proximity and dG-only rows.
Line log_k_and_dG(const StateVector& state, const TableColumns& columns, const ReactionProperties& r) {
  Line line;
  line.a(state_part(state, columns)).x(1).f(r.logK, 10, 3).x(1).x(1).f(r.dG, 10, 0);
  return line;
}

// Through dV: the part shared by the full and transition proximity rows.
Line through_dV(const StateVector& state, const TableColumns& columns, const ReactionProperties& r) {
  Line line = log_k_and_dG(state, columns, r);
  line.x(1).x(1).f(r.dH, 10, 0).x(1).x(1).f(r.dS, 9, 1).x(2).x(1).f(r.dV, 9, 1);
  return line;
}

// Leaves out the dependent column, for rows at points where the H2O equation gave no usable value
// for it.
std::string two_state_fields(const StateVector& state, const TableColumns& columns) {
  return state_field(state[columns.isopleth]) + state_field(state[columns.increment]);
}

bool is_saturation_table(const RunOptions& options) { return options.isat == 1; }

void write_plot_headers(TableContext& ctx, const StateVector& state, const TableColumns& columns) {
  const GridLabels& labels = grid_labels(ctx.options.iopt, ctx.options.iplot);
  // The one-phase header states the isopleth value, which is constant along a curve. In saturation
  // and EQ3/6 tables the isopleth variable is the x axis, so only its label appears. table_row
  // makes the same distinction when it chooses x; keep the two in step.
  const bool one_phase_form = !is_saturation_table(ctx.options) && !ctx.flags.eq36_grid;
  for (std::size_t u = 0; u < ctx.plot_files.size(); ++u) {
    const std::string header =
        one_phase_form ? plot_header_one_phase(labels.isopleth_label, state[columns.isopleth], labels.increment_label,
                                               plot_property_labels[u])
                       : plot_header_saturation(labels.isopleth_label, plot_property_labels[u]);
    write_record(ctx.plot_files[u].stream, header);
  }
}

}  // namespace

TableColumns table_columns(int iopt, int iplot) {
  const GridLabels& labels = grid_labels(iopt, iplot);
  // On the saturation curve the density column is entry 4 - 1 = 3.
  const int dependent = iplot == 3 ? labels.dependent_state - 1 : labels.dependent_state;
  // Label entries count from 1 and StateVector from 0. With iplot = 3 the label entry 4 was
  // lowered to 3 and becomes index 2, the density; without that step index 3 would lie past the
  // end of the vector.
  return {labels.isopleth_state - 1, labels.increment_state - 1, dependent - 1};
}

// Adds exactly one line end. Row texts already end in '\n', which yields the empty line after
// each; plot data lines do not, so they stay consecutive.
void write_record(std::ostream& out, std::string_view text) { out << text << '\n'; }

std::string state_part(const StateVector& state, const TableColumns& columns) {
  return two_state_fields(state, columns) + state_field(state[columns.dependent]);
}

std::string full_row(const StateVector& state, const TableColumns& columns, const ReactionProperties& r) {
  return through_dV(state, columns, r).x(2).x(1).f(r.dCp, 9, 1).a("\n").str();
}

// Ends in the word TRANSITION where full_row prints dCp; the columns up to dV are the same.
std::string transition_proximity_row(const StateVector& state, const TableColumns& columns,
                                     const ReactionProperties& r) {
  return through_dV(state, columns, r).x(2).a("  TRANSITION").a("\n").str();
}

std::string dG_only_row(const StateVector& state, const TableColumns& columns, const ReactionProperties& r) {
  return log_k_and_dG(state, columns, r).x(3).a("*** DELTA G ONLY (CHARGED AQUEOUS SPECIES) ***").a("\n").str();
}

std::string aqueous_range_row(const StateVector& state, const TableColumns& columns) {
  return Line()
      .a(state_part(state, columns))
      .x(2)
      .a(" *** BEYOND RANGE OF")
      .a(" APPLICABILITY OF AQUEOUS SPECIES EQNS ***")
      .a("\n")
      .str();
}

std::string T_caution_row(const StateVector& state, const TableColumns& columns) {
  return Line()
      .a(state_part(state, columns))
      .x(2)
      .a(" *** CAUTION: BEYOND T LIMIT")
      .a(" OF CP COEFFS FOR A MINERAL OR GAS ***")
      .a("\n")
      .str();
}

std::string P_caution_row(const StateVector& state, const TableColumns& columns) {
  return Line()
      .a(state_part(state, columns))
      .x(2)
      .a(" *** CAUTION: BEYOND P LIMIT")
      .a(" OF APPROXIMATIONS IN MINERAL/GAS EQNS ***")
      .a("\n")
      .str();
}

// The state passed in is the one where the path meets the transition, not that of the table row
// that follows.
std::string phase_transition_row(const StateVector& state, const TableColumns& columns, int transition,
                                 const Name20& mineral) {
  return Line()
      .a(state_part(state, columns))
      .x(11)
      .a(" PHASE TRANSITION #")
      .i(transition, 1)
      .a(" for ")
      .a(mineral.view(), 20)
      .a("\n")
      .str();
}

std::string dome_row(const StateVector& state, const TableColumns& columns) {
  return Line()
      .a(two_state_fields(state, columns))
      .x(23)
      .a(" T-DH2O FALLS WITHIN LIQ-VAP T-DH2O DOME ")
      .a("\n")
      .str();
}

std::string eos_range_row(const StateVector& state, const TableColumns& columns) {
  return Line()
      .a(two_state_fields(state, columns))
      .x(14)
      .a(" *** BEYOND RANGE OF")
      .a(" APPLICABILITY OF H2O EQUATION OF STATE **")
      .a("\n")
      .str();
}

std::string plot_header_one_phase(std::string_view isopleth_label, double isopleth_value,
                                  std::string_view increment_label, std::string_view property_label) {
  return Line()
      .a("\n")
      .x(1)
      .a(isopleth_label, 10)
      .a(" = ")
      .f(isopleth_value, 10, 4)
      .a(" ; ")
      .a(increment_label, 10)
      .a(", ")
      .a(property_label, 5)
      .a(" = ")
      .a("\n")
      .str();
}

std::string plot_header_saturation(std::string_view isopleth_label, std::string_view property_label) {
  return Line().a("\n").x(1).a(isopleth_label, 10).a(", ").a(property_label, 5).a(" = ").a("\n").str();
}

// A blank before each number keeps x and y apart even when a value fills its whole field of 14.
std::string plot_data_line(double x, double y) { return Line().x(1).e(x, 14, 7).x(1).e(y, 14, 7).str(); }

void table_row(TableContext& ctx, int ireac, int row, const StateVector& state, const PhaseTracking& tracking,
               bool in_dome, bool beyond_eos) {
  const RunOptions& options = ctx.options;
  const TableColumns columns = table_columns(options.iopt, options.iplot);
  std::ostream& tab = ctx.tab_file.stream;
  const bool plots = ctx.flags.plot_files_wanted;

  // Done before the dome and range tests, so an isopleth whose first point is rejected still gets
  // its plot headers and fresh caution flags.
  if (row == 1) {
    ctx.cautions = TableCautions{};
    write_record(tab, "");
    if (plots) write_plot_headers(ctx, state, columns);
  }
  // This test and the next return before ctx.work is used, as the reaction properties are not
  // computed for such points.
  if (in_dome) {
    write_record(tab, dome_row(state, columns));
    return;
  }
  if (beyond_eos) {
    write_record(tab, eos_range_row(state, columns));
    return;
  }

  const ReactionRecord& reaction = ctx.reactions.reaction[static_cast<std::size_t>(ireac - 1)];
  if (tracking.phase_change) {
    for (int i = 0; i < reaction.nm; ++i) {
      const auto mi = static_cast<std::size_t>(i);
      // Counts down, so with two crossings index 1 is written first and index 0 second. The
      // tracking arrays hold three crossings per mineral, which is the upper limit for the count.
      for (int c = tracking.crossings[mi]; c >= 1; --c) {
        const auto ci = static_cast<std::size_t>(c - 1);
        write_record(tab, phase_transition_row(tracking.transition_state[mi][ci], columns,
                                               tracking.transition_number[mi][ci], ctx.species.minerals[mi].name));
      }
    }
  }

  const ValidityFlags& flags = reaction_limits(reaction, ctx.species, state[0], state[1], state[2], ctx.work);
  const ReactionProperties& r = ctx.work.reaction;
  // Returns without plot output, so the point is simply absent from the six curves.
  if (flags.aqueous_out_of_range) {
    write_record(tab, aqueous_range_row(state, columns));
    return;
  }

  // Saturation tables and the EQ3/6 pairs plot against the isopleth variable.
  const double x =
      (is_saturation_table(options) || ctx.flags.eq36_grid) ? state[columns.isopleth] : state[columns.increment];
  if (flags.dG_only) {
    write_record(tab, dG_only_row(state, columns, r));
    // Only log K and dG have meaning here, so files 0 and 1 get a point and the other four do not.
    // The plot files of one table can therefore differ in length.
    if (plots) {
      write_record(ctx.plot_files[0].stream, plot_data_line(x, r.logK));
      write_record(ctx.plot_files[1].stream, plot_data_line(x, r.dG));
    }
    return;
  }
  // A caution does not replace the values: it is written above the row of the first point beyond
  // the limit, and later points of the isopleth show their values without it.
  if (flags.beyond_T_limit && !ctx.cautions.T_written) {
    write_record(tab, T_caution_row(state, columns));
    ctx.cautions.T_written = true;
  }
  if (flags.beyond_P_limit && !ctx.cautions.P_written) {
    write_record(tab, P_caution_row(state, columns));
    ctx.cautions.P_written = true;
  }
  // Comes after the cautions, so these can precede a transition row as well. The return keeps the
  // point out of the plot files.
  if (flags.near_transition) {
    write_record(tab, transition_proximity_row(state, columns, r));
    return;
  }
  write_record(tab, full_row(state, columns, r));
  if (plots) {
    // Follows the order of plot_property_labels, with dCp before dV, while the table prints dV
    // before dCp. Changing the order here would put values into files headed with another
    // property.
    const std::array<double, 6> y{r.logK, r.dG, r.dH, r.dS, r.dCp, r.dV};
    for (std::size_t u = 0; u < ctx.plot_files.size(); ++u) write_record(ctx.plot_files[u].stream, plot_data_line(x, y[u]));
  }
}

}  // namespace tavirkon
