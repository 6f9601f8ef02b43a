#include "chemistry/reaction_file.h"

#include <array>
#include <string>

#include "chemistry/reaction_balance.h"
#include "chemistry/species_index.h"
#include "common/field_format.h"
#include "common/fixed_field.h"
#include "common/stop_run.h"
#include "common/text_file_reader.h"

namespace tavirkon {
namespace {

[[noreturn]] void report_missing_species(const Database& db, int i, const Name20& name,
                                         const FileName20& database_file_name) {
  const std::string close = close_names_line(db, name, 1);
  stop_run("\n\n" + Line().a(" Reaction ").i(i, 2).a(" species ").a(name.view()).str() + '\n' +
           Line().a(" not found in database ").a(database_file_name.view()).str() + '\n' +
           (close.empty() ? "" : close + "\n") + '\n' + " re-run with correct database or re-create\n" +
           " reaction file from this database.\n\n");
}

// One kind of species of reaction i: `count` lines, each found in `scope`.
// Returns whether a mineral of a section with phase transitions was among them.
bool read_species_lines(TextFileReader& file, const Database& db, const FileName20& database_file_name, int i,
                        int count, SpeciesScope scope, std::array<double, max_species_per_kind>& coefficients,
                        std::array<int, max_species_per_kind>& records) {
  bool transitions = false;
  for (int j = 0; j < count; ++j) {
    const std::string line = file.read_line("a species line");
    const double coefficient = file.read_fixed_field(line, species_coefficient_first_column,
                                                     species_coefficient_last_column, species_coefficient_decimals,
                                                     "the stoichiometric coefficient");
    const Name20 name(field_columns(line, species_name_first_column, species_name_first_column + 19));
    int record = 0;
    Formula30 formula;
    if (!find_species(db, name, scope, record, formula)) report_missing_species(db, i, name, database_file_name);
    const auto jj = static_cast<std::size_t>(j);
    records[jj] = record;
    coefficients[jj] = coefficient;
    if (record >= db.section_first_record[1]) transitions = true;
  }
  return transitions;
}

// Counts above the fixed records are refused before anything is stored.
void check_count(TextFileReader& file, int count, int limit, std::string_view what, std::string_view limit_name) {
  if (count < 0) file.fail(file.line_number(), Line().a(what).a(" (").i(count, 3).a(") is negative").str());
  if (count > limit)
    file.fail(file.line_number(), Line().a(what).a(" (").i(count, 3).a(") exceeds ").a(limit_name).a(" (")
                                      .i(limit, 3).a(").").str());
}

}  // namespace

void open_reaction_file(Console& console, FileName20& rxn_file_name, FileStream& rxn_file, RunFlags& flags) {
  for (;;) {
    rxn_file_name.assign(console.ask_file_name({" specify name of reaction file:"}, "the name of the reaction file"));
    if (open_file(rxn_file, rxn_file_name, status_old, access_sequential, form_formatted,
                  reaction_file_record_length, console.out()))
      break;
  }
  flags.rxn_file_named = true;
}


void read_reaction_file(std::istream& in, const FileName20& rxn_file_name, const Database& db,
                        const FileName20& database_file_name, Reactions& reactions, std::ostream& terminal) {
  TextFileReader file(in, "reaction file", rxn_file_name);
  file.skip_lines(reaction_file_header_lines, "the header lines");
  std::array<int, 2> head{};
  file.read_integers(head, "nreac, iwet");
  check_count(file, head[0], max_reactions, "number of reactions", "max_reactions");
  reactions.nreac = head[0];
  reactions.wet = head[1] == 1;

  for (int i = 1; i <= reactions.nreac; ++i) {
    ReactionRecord& reaction = reactions.reaction[static_cast<std::size_t>(i - 1)];
    reaction = ReactionRecord{};
    file.skip_lines(1, "the separator line of reaction " + std::to_string(i));
    reaction.title.assign(field_columns(file.read_line("the title of reaction " + std::to_string(i)), 2, 81));
    std::array<int, 4> counts{};
    file.read_integers(counts, "nm, na, ng, nw of reaction " + std::to_string(i));
    check_count(file, counts[0], max_species_per_kind, "number of minerals", "max_species_per_kind");
    check_count(file, counts[1], max_species_per_kind, "number of aqueous species", "max_species_per_kind");
    check_count(file, counts[2], max_species_per_kind, "number of gases", "max_species_per_kind");
    reaction.nm = counts[0];
    reaction.na = counts[1];
    reaction.ng = counts[2];
    // Any nonzero nw means H2O takes part: one H2O line follows.
    reaction.nw = counts[3] != 0 ? 1 : 0;
    const bool mineral_transitions = read_species_lines(file, db, database_file_name, i, reaction.nm,
                                                        SpeciesScope::minerals, reaction.coefm, reaction.recm);
    read_species_lines(file, db, database_file_name, i, reaction.na, SpeciesScope::aqueous, reaction.coefa,
                       reaction.reca);
    read_species_lines(file, db, database_file_name, i, reaction.ng, SpeciesScope::gases, reaction.coefg,
                       reaction.recg);
    reaction.has_phase_transitions = mineral_transitions;
    reaction.coefw = 0;
    if (reaction.nw != 0) {
      std::array<double, 1> coefw{};
      file.read_reals(coefw, "the H2O coefficient of reaction " + std::to_string(i));
      reaction.coefw = coefw[0];
    }
    const std::string note = reaction_record_balance_note(db, reaction, i);
    if (!note.empty()) terminal << '\n' << note << '\n';
  }
  // H2O is needed when a reaction has H2O or an aqueous species, whatever the
  // file says: without it those species would be computed from zeros. An
  // iwet of 1 with dry reactions stands (it also records the grid the file
  // was written for).
  bool needed = false;
  for (int i = 0; i < reactions.nreac; ++i) {
    const ReactionRecord& r = reactions.reaction[static_cast<std::size_t>(i)];
    needed = needed || r.nw != 0 || r.na > 0;
  }
  if (needed && !reactions.wet) {
    terminal << "\n reaction file " << rxn_file_name.trimmed() << ": iwet =" << Line().i(head[1], 2).str()
             << ", but its reactions have H2O or aqueous species;\n H2O properties are computed for them\n\n";
    reactions.wet = true;
  }
}


}  // namespace tavirkon
