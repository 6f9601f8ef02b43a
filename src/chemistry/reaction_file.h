#pragma once
// Reading an existing reaction file. Every species named in it is looked up
// in its own sections of the database (minerals, aqueous species, gases) and
// its record number kept; a species the database does not hold stops the run.
//
// Layout (lines): 13 header lines; "nreac iwet" (free format); then per
// reaction a separator line, the title in columns 2-81, "nm na ng nw" (free
// format), the species lines with the coefficient in columns 2-10 (F9.3) and
// the name in columns 13-32, minerals first, then aqueous species, then
// gases, and, when nw is not 0, one free-format line with the coefficient of
// H2O. Reaction i (1-based) goes to reactions.reaction[i - 1].
#include <istream>
#include <ostream>

#include "common/console.h"
#include "common/fixed_text.h"
#include "common/open_file.h"
#include "database/database.h"
#include "database/reaction_record.h"
#include "common/run_state.h"

namespace tavirkon {

inline constexpr int reaction_file_header_lines = 13;
inline constexpr int reaction_file_record_length = 132;

// Species line: coefficient F9.3 in columns 2-10, name A20 in columns 13-32.
inline constexpr int species_coefficient_first_column = 2;
inline constexpr int species_coefficient_last_column = 10;
inline constexpr int species_coefficient_decimals = 3;
inline constexpr int species_name_first_column = 13;

// Asks for the name of an existing reaction file until it opens.
void open_reaction_file(Console& console, FileName20& rxn_file_name, FileStream& rxn_file, RunFlags& flags);

// Reads the reactions and sets nreac and wet. A count beyond the fixed
// records, a malformed number, a truncated file or a missing species stops
// the run with a message.
void read_reaction_file(std::istream& in, const FileName20& rxn_file_name, const Database& db,
                        const FileName20& database_file_name, Reactions& reactions, std::ostream& terminal);

}  // namespace tavirkon
