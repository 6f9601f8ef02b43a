#pragma once
// The reaction block of the TAB file: number and title, stoichiometry, the
// species and the reaction at 25 degC and 1 bar, and the heading of the table
// at elevated temperatures and pressures.
#include <string>

#include "database/reaction_record.h"
#include "database/species_records.h"
#include "common/run_state.h"
#include "species/reaction_work.h"

namespace tavirkon {

struct TableContext;

// Database values that stand for "not known".
inline constexpr double missing_mineral_value = 999999.0;  // Gf of a mineral; Htr, Vtr, dPdTtr of a transition
inline constexpr double missing_a3 = 999.0;                // a3 of an aqueous species

// Heading of a table of reaction properties, columns named by (iopt, iplot).
std::string reaction_table_heading(const GridLabels& labels);

// Reactant (coefficient < 0) or product (> 0) lines of the stoichiometry.
std::string stoichiometry_lines(const ReactionRecord& reaction, const SpeciesRecords& species, bool products);

// Maier-Kelly coefficients and transition data of a mineral, one record per
// phase ('\n' between records).
std::string mineral_coefficient_rows(const MineralRecord& mineral);

// The species and the reaction at 25 degC and 1 bar.
void species_tables_25(TableContext& ctx, int ireac);

// Zeroes the missing values of the reaction's species for the elevated table;
// true when a mineral's Gf or an aqueous species' a3 was missing.
bool clear_missing_values(const ReactionRecord& reaction, SpeciesRecords& species);

}  // namespace tavirkon
