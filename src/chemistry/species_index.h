#pragma once
// Finding species among the thousand of a database: every name with its kind
// and record number, sorted for exact look-up, and the names close to a
// mistyped one. The dialogue's own look-up keeps its linear scan by scope;
// this index serves listings and suggestions over the whole database.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "database/database.h"

namespace tavirkon {

struct IndexedSpecies {
  std::string name;  // without its trailing blanks
  SpeciesKind kind = SpeciesKind::mineral;
  int record = 0;    // first record of the block
};

class SpeciesIndex {
 public:
  // One pass over the name records of an open database (header read).
  explicit SpeciesIndex(const Database& db);

  // Every species, by name (and by record for a name that occurs twice).
  const std::vector<IndexedSpecies>& species() const { return species_; }
  std::size_t size() const { return species_.size(); }

  // The species of this exact name (case and blanks count; trailing blanks
  // do not), the first in the file when it occurs twice; null when none.
  const IndexedSpecies* find(std::string_view name) const;

 private:
  std::vector<IndexedSpecies> species_;
};

// Damerau-Levenshtein distance (optimal string alignment: insertions,
// deletions, substitutions and swaps of neighbours), ignoring letter case.
int name_distance(std::string_view a, std::string_view b);

// Up to max_count names close to `name`: those equal to it but for letter
// case first, then those within a small edit distance (1 for names of up to
// four characters, 2 for longer ones), measured against the whole name and
// against the name without its ",aq" or ",g"; ordered by distance, then name.
std::vector<IndexedSpecies> close_species_names(const SpeciesIndex& index, std::string_view name,
                                                std::size_t max_count);

// The added line of a " not found" message: leading blanks, then "close
// names in the database: " and up to five names; empty when there are none.
std::string close_names_line(const Database& db, const Name20& name, int indent);

}  // namespace tavirkon
