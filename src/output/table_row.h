#pragma once
// One row of a property table: the state of the point, log K, dG, dH, dS, dV
// and dCp of the reaction, or the warning that replaces them, and the x-y
// pairs of the six plot files.
//
// Indexing: the state vector of a row holds the three state variables with
// entry s (1 temperature degC, 2 pressure bar, 3 density of H2O g cm-3) at
// index s - 1. Minerals i and crossings c of the phase tracking are 1-based in
// their description and index i - 1, c - 1 here.
#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/run_state.h"
#include "species/reaction_work.h"

namespace tavirkon {

struct TableContext;

using StateVector = std::array<double, 3>;  // t (degC), P (bar), rho (g cm-3)

// The state entries of the three table columns (0-based), from the grid
// labels of (iopt, iplot). The third column is the density on the saturation
// curve, where the label table names the liquid density (entry 4).
struct TableColumns {
  int isopleth = 0;
  int increment = 0;
  int dependent = 0;
};
TableColumns table_columns(int iopt, int iplot);

// The crossings of phase transitions between two rows of one isopleth, and
// where the table path meets each transition.
struct PhaseTracking {
  bool phase_change = false;                             // a transition was crossed at this row
  std::array<int, max_species_per_kind> previous_region{};  // phase of mineral i at the previous row
  std::array<int, max_species_per_kind> crossings{};        // transitions of mineral i crossed since then
  // transition_number[i][c]: the transition of mineral i met at crossing c (1 ... 3)
  std::array<std::array<int, 3>, max_species_per_kind> transition_number{};
  // transition_state[i][c]: t, P, rho of H2O where the path meets it
  std::array<std::array<StateVector, 3>, max_species_per_kind> transition_state{};
};

// The T and P caution rows are written once per isopleth; the flags are
// cleared at the first row of each and otherwise live from table to table.
struct TableCautions {
  bool T_written = false;
  bool P_written = false;
};

// Five-character labels of the plot files .kxy, .gxy, .hxy, .sxy, .cxy, .vxy.
inline constexpr std::array<std::string_view, 6> plot_property_labels{"logK ", "delG ", "delH ", "delS ", "delCp",
                                                                      "delV "};

// Writes one output record; a '\n' inside the text is a record break.
void write_record(std::ostream& out, std::string_view text);

// Row layouts: the text of one output record each, ending in the empty line
// that follows every row.
std::string state_part(const StateVector& state, const TableColumns& columns);
std::string full_row(const StateVector& state, const TableColumns& columns, const ReactionProperties& r);
std::string transition_proximity_row(const StateVector& state, const TableColumns& columns,
                                     const ReactionProperties& r);
std::string dG_only_row(const StateVector& state, const TableColumns& columns, const ReactionProperties& r);
std::string aqueous_range_row(const StateVector& state, const TableColumns& columns);
std::string T_caution_row(const StateVector& state, const TableColumns& columns);
std::string P_caution_row(const StateVector& state, const TableColumns& columns);
std::string phase_transition_row(const StateVector& state, const TableColumns& columns, int transition,
                                 const Name20& mineral);
std::string dome_row(const StateVector& state, const TableColumns& columns);
std::string eos_range_row(const StateVector& state, const TableColumns& columns);

// Plot-file headers at the first row of an isopleth, and one x-y pair.
std::string plot_header_one_phase(std::string_view isopleth_label, double isopleth_value,
                                  std::string_view increment_label, std::string_view property_label);
std::string plot_header_saturation(std::string_view isopleth_label, std::string_view property_label);
std::string plot_data_line(double x, double y);

// The row of a state point of reaction ireac (1-based): row is the increment
// number in one-phase grid tables, the isopleth number in saturation and
// univariant tables and the pair number in pair tables. The reaction
// properties are those of `ctx.work` at this point (not read for dome and
// EOS rows). Transition rows come first when tracking.phase_change is set.
void table_row(TableContext& ctx, int ireac, int row, const StateVector& state, const PhaseTracking& tracking,
               bool in_dome, bool beyond_eos);

}  // namespace tavirkon
