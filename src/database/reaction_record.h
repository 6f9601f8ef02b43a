#pragma once
// The reactions of a run. Species j (1-based) of a kind is index j - 1.
#include <array>

#include "common/fixed_text.h"
#include "common/run_state.h"

namespace tavirkon {

struct ReactionRecord {
  Title80 title;
  int nm = 0, na = 0, ng = 0, nw = 0;
  std::array<double, max_species_per_kind> coefm{}, coefa{}, coefg{};
  double coefw = 0;
  std::array<int, max_species_per_kind> recm{}, reca{}, recg{};  // first database record of each species
  bool has_phase_transitions = false;
  // Names and database formulas; filled only for reactions entered at the console.
  std::array<Name20, max_species_per_kind> mname, aname, gname;
  std::array<Formula30, max_species_per_kind> mform, aform, gform;
};

struct Reactions {
  int nreac = 0;
  bool wet = false;  // H2O properties are needed by the reactions
  std::array<ReactionRecord, max_reactions> reaction;
};

}  // namespace tavirkon
