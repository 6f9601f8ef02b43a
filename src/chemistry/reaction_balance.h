#pragma once
// Element and charge balance of a reaction from the formulas of its species.
//
// The imbalance is products minus reactants: for each element the sum of
// coefficient x count over the terms, and the same sum over the charges, with
// reactant coefficients negative. A positive number is an excess on the
// right-hand side. Sums below balance_tolerance in magnitude are zero, since
// formulas with fractional counts (UO2.3333) never cancel exactly.
#include <string>
#include <utility>
#include <vector>

#include "chemistry/chemical_formula.h"
#include "chemistry/reaction_equation.h"
#include "database/database.h"
#include "database/reaction_record.h"

namespace tavirkon {

inline constexpr double balance_tolerance = 1e-6;

struct Imbalance {
  std::vector<std::pair<std::string, double>> elements;  // alphabetical, only those off balance
  double charge = 0;                                     // 0 when balanced

  bool balanced() const { return elements.empty() && charge == 0; }
};

// formulas[i] is the formula of terms[i]; both have the same length.
Imbalance reaction_imbalance(const std::vector<ReactionTermText>& terms,
                             const std::vector<ChemicalFormula>& formulas);

// "O: -1, charge: +2": the elements off balance in alphabetical order, then
// the charge when it is off; numbers signed, in the shortest decimal that
// reads back as the same double. "balanced" for a balanced reaction.
std::string imbalance_text(const Imbalance& imbalance);

// The balance of a reaction read from a reaction file or entered at the
// console, with its species' formulas from their database records and H2O
// as H2O: empty when it balances, else a line that says how it does not (or
// which formula could not be read). Stored files may hold such reactions on
// purpose, so this only warns.
std::string reaction_record_balance_note(const Database& db, const ReactionRecord& reaction, int i);

}  // namespace tavirkon
