#pragma once
// Entering reactions at the console and saving them as a reaction file.
//
// Each reaction is typed as lines of "[coeff  species]"; every species is
// looked up in the whole database and sorted into minerals, gases or aqueous
// species by the section it was found in; H2O is known by its name alone.
// Names not found are collected and replaced before the stoichiometry is shown
// for confirmation. Reaction i (1-based, as shown to the user) is
// ctx.reactions.reaction[i - 1].
#include <array>
#include <string_view>

#include "common/console.h"
#include "common/open_file.h"
#include "common/run_state.h"
#include "database/database.h"
#include "database/reaction_record.h"

namespace tavirkon {

// What console reaction entry reads and fills: parts of the run state.
struct ReactionEntry {
  Console& console;
  const Database& db;
  const RunOptions& options;
  FileNames& files;
  RunFlags& flags;
  Reactions& reactions;
  FileStream& rxn_file;
};

inline constexpr int max_missing_names = 10;
inline constexpr int pair_line_length = 80;         // the line buffer of one pair
inline constexpr int max_coefficient_length = 20;   // characters in the coefficient run

// Water needs no database entry: it is recognised by this name.
inline const Name20 water_name{"H2O"};

// Names not found in the database since they were last listed.
struct MissingNames {
  std::array<Name20, max_missing_names> names;
  int count = 0;
};

enum class PairVerdict { ok, ill_defined, coefficient_too_long, name_too_long };

// Splits one "[coeff  species]" line. The coefficient is a run of digits with
// at most one point and an optional leading sign; the name is the next run of
// non-blank characters (20 blanks when there is none); the rest is ignored.
PairVerdict read_pair(std::string_view line, double& coefficient, Name20& name);
// True when read_pair accepts the line.
bool parse_pair(std::string_view line, double& coefficient, Name20& name);

// Adds a species found at `record` to the reaction, as mineral, gas or aqueous
// species by the database section of the record. False, with the reaction
// unchanged, when that kind already holds max_species_per_kind species.
bool store_species(const Database& db, ReactionRecord& reaction, double coefficient, const Name20& name,
                   const Formula30& formula, int record);

// Lists the missing names, each with the close names of the whole database,
// asks for replacement pairs, and empties the list.
void report_missing_species(Console& console, const Database& db, const FileName20& database_file_name,
                            MissingNames& missing);

// Shows reaction i (1-based), reactants first, and asks whether it is right.
bool confirm_stoichiometry(Console& console, const ReactionRecord& reaction, int i, std::string_view note = {});

// True when the run needs H2O properties for these reactions on this grid.
bool reactions_need_h2o(const RunOptions& options, const Reactions& reactions);

// Asks for a new file name and writes the reactions in the layout the
// reaction-file reader takes.
void write_reaction_file(const ReactionEntry& entry);

// The whole dialogue, including the offer to save; fills ctx.reactions
// (nreac, wet). Returns true.
bool enter_reactions(const ReactionEntry& entry);

}  // namespace tavirkon
