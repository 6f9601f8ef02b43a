/*
 * Sums coefficient times element count and coefficient times charge over the species of a
 * reaction, and words what is left over. Reactants carry negative coefficients, so each sum is
 * products minus reactants. imbalance_text relies on reaction_imbalance having removed the
 * near-zero sums.
 */
#include "api/reaction_balance.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "common/field_format.h"

namespace tavirkon {

namespace {

// "+2", "-0.5": the sign always written.
std::string signed_number(double value) { return (value < 0 ? "-" : "+") + format_free(std::fabs(value)); }

}  // namespace

Imbalance reaction_imbalance(const std::vector<ReactionTermText>& terms,
                             const std::vector<ChemicalFormula>& formulas) {
  assert(terms.size() == formulas.size());
  const std::size_t n = std::min(terms.size(), formulas.size());
  Imbalance sums;
  for (std::size_t i = 0; i < n; ++i) {
    const double nu = terms[i].coefficient;
    for (const auto& [symbol, count] : formulas[i].elements) {
      // The sums stay sorted by symbol with one entry each, so an element met in several species
      // adds to the same sum.
      auto at = std::lower_bound(sums.elements.begin(), sums.elements.end(), symbol,
                                 [](const auto& entry, const std::string& s) { return entry.first < s; });
      if (at == sums.elements.end() || at->first != symbol) at = sums.elements.insert(at, {symbol, 0.0});
      at->second += nu * count;
    }
    sums.charge += nu * formulas[i].charge;
  }
  // Fractional coefficients leave rounding residue. Sums below the tolerance count as zero,
  // because imbalance_text compares the charge with 0 exactly.
  std::erase_if(sums.elements, [](const auto& entry) { return std::fabs(entry.second) < balance_tolerance; });
  if (std::fabs(sums.charge) < balance_tolerance) sums.charge = 0;
  return sums;
}

std::string imbalance_text(const Imbalance& imbalance) {
  if (imbalance.balanced()) return "balanced";
  std::string text;
  for (const auto& [symbol, excess] : imbalance.elements) {
    if (!text.empty()) text += ", ";
    text += symbol + ": " + signed_number(excess);
  }
  if (imbalance.charge != 0) {
    if (!text.empty()) text += ", ";
    text += "charge: " + signed_number(imbalance.charge);
  }
  return text;
}

}  // namespace tavirkon
