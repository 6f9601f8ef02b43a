#pragma once
// The sanity rules of the species table: names, formulas, citations,
// charges, Born coefficients, entropies, Gf-Hf-S consistency through the
// element entropies, transitions, heat capacities, row order and the quartz
// and coesite constants. They catch mistyped digits and values in the wrong
// scaling, not differences between sources.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "database/species_table.h"

namespace tavirkon {

// Charge suffix of a formula ("Ca+2" 2, "Al(OH)4-" -1, "CO2" 0); `rest` is
// the formula without it.
int formula_charge(std::string_view formula, std::string_view& rest);

// Elements and their counts of a formula without its charge: groups in
// parentheses with a count after them, and one '*' before a whole-number
// multiple of the rest ("CaSO4*2H2O"). False when it cannot be read.
using ElementCounts = std::map<std::string, double, std::less<>>;
bool formula_elements(std::string_view formula, ElementCounts& elements);

// The order of the database's sections: minerals by number of transitions,
// then name; then gases; then aqueous species.
bool comes_before(const SpeciesRow& a, const SpeciesRow& b);

// Applies every rule to rows whose cells have been read (in table order),
// with the citation keys when they are known. Refusals and warnings go to
// `messages` with the row's line and the column at fault.
void check_species_rules(const std::vector<SpeciesRow>& rows, const ReferenceKeys* keys, TableMessages& messages);

}  // namespace tavirkon
