#include "chemistry/species_index.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

namespace tavirkon {
namespace {

constexpr std::size_t suggested_names = 5;

char folded(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return folded(x) == folded(y);
         });
}

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A name without the ",aq" or ",g" that marks aqueous species and gases.
std::string_view base_name(std::string_view name) {
  for (std::string_view suffix : {",aq", ",g"})
    if (name.size() > suffix.size() && name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  return name;
}

int allowed_distance(std::string_view name) { return name.size() <= 4 ? 1 : 2; }

std::string kind_name(SpeciesKind kind) {
  return kind == SpeciesKind::aqueous ? "an aqueous species" : "a " + std::string(kind_text(kind));
}

SpeciesKind kind_of_section(int section) {
  return section <= 4 ? SpeciesKind::mineral : section == 5 ? SpeciesKind::gas : SpeciesKind::aqueous;
}

}  // namespace

SpeciesIndex::SpeciesIndex(const Database& db) {
  const int n = db.ntotal();
  species_.reserve(static_cast<std::size_t>(std::max(n, 0)));
  int r = db.section_first_record[0];
  for (int k = 1; k <= n; ++k) {
    const std::string record = db.file.record(r);
    const std::string_view name = std::string_view(record).substr(name_first_column - 1, Name20::size());
    species_.push_back({std::string(without_trailing_blanks(name)), kind_of_section(section_of_record(db, r)), r});
    r = next_species_record(db, r, k);
  }
  std::sort(species_.begin(), species_.end(), [](const IndexedSpecies& a, const IndexedSpecies& b) {
    return std::tie(a.name, a.record) < std::tie(b.name, b.record);
  });
}

const IndexedSpecies* SpeciesIndex::find(std::string_view name) const {
  name = without_trailing_blanks(name);
  const auto it = std::lower_bound(species_.begin(), species_.end(), name,
                                   [](const IndexedSpecies& s, std::string_view n) { return s.name < n; });
  return it != species_.end() && it->name == name ? &*it : nullptr;
}

int name_distance(std::string_view a, std::string_view b) {
  // Three rows of the dynamic programme: i - 2, i - 1 and i.
  const std::size_t m = b.size();
  std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[m];
}

std::vector<IndexedSpecies> close_species_names(const SpeciesIndex& index, std::string_view name,
                                                std::size_t max_count) {
  name = without_trailing_blanks(name);
  const int limit = allowed_distance(name);
  struct Candidate {
    int distance;
    const IndexedSpecies* species;
  };
  std::vector<Candidate> found;
  for (const IndexedSpecies& s : index.species()) {
    if (equal_ignoring_case(s.name, name)) {
      found.push_back({0, &s});
      continue;
    }
    // Ranks in half edits: a name equal but for its ",aq" or ",g" comes right
    // after those equal but for case, before every name one edit away.
    int best = 2 * limit + 1;
    for (std::string_view candidate : {std::string_view(s.name), base_name(s.name)}) {
      const auto gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
      if (gap > static_cast<std::size_t>(limit)) continue;
      const bool suffix_only = candidate.size() < s.name.size() && equal_ignoring_case(candidate, name);
      best = std::min(best, suffix_only ? 1 : 2 * name_distance(candidate, name));
    }
    if (best <= 2 * limit) found.push_back({best, &s});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return std::tie(a.distance, a.species->name, a.species->record) <
           std::tie(b.distance, b.species->name, b.species->record);
  });
  std::vector<IndexedSpecies> names;
  for (const Candidate& c : found) {
    if (names.size() == max_count) break;
    names.push_back(*c.species);
  }
  return names;
}

std::string close_names_line(const Database& db, const Name20& name, int indent) {
  const std::vector<IndexedSpecies> close = close_species_names(SpeciesIndex(db), name.view(), suggested_names);
  if (close.empty()) return {};
  std::string line(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  line += "close names in the database:";
  const std::string_view typed = without_trailing_blanks(name.view());
  for (std::size_t k = 0; k < close.size(); ++k) {
    line += (k ? ", " : " ") + close[k].name;
    // The very name, looked up where its kind is not: say what it is.
    if (close[k].name == typed) line += " (" + kind_name(close[k].kind) + ")";
  }
  return line;
}

}  // namespace tavirkon
