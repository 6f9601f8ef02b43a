#include "chemistry/reaction_balance.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "common/field_format.h"
#include "common/fixed_field.h"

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
      auto at = std::lower_bound(sums.elements.begin(), sums.elements.end(), symbol,
                                 [](const auto& entry, const std::string& s) { return entry.first < s; });
      if (at == sums.elements.end() || at->first != symbol) at = sums.elements.insert(at, {symbol, 0.0});
      at->second += nu * count;
    }
    sums.charge += nu * formulas[i].charge;
  }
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

std::string reaction_record_balance_note(const Database& db, const ReactionRecord& r, int i) {
  std::vector<ReactionTermText> terms;
  std::vector<ChemicalFormula> formulas;
  std::string unreadable;
  const auto add = [&](int record, double coefficient) {
    const std::string_view field =
        field_columns(db.file.record(record), formula_first_column, formula_first_column + 29);  // a stored record
    ChemicalFormula f;
    std::string error;
    if (!parse_chemical_formula(field, f, error)) {
      if (unreadable.empty()) unreadable = error;
      return;
    }
    terms.push_back({"", coefficient});
    formulas.push_back(std::move(f));
  };
  for (int j = 0; j < r.nm; ++j) add(r.recm[static_cast<std::size_t>(j)], r.coefm[static_cast<std::size_t>(j)]);
  for (int j = 0; j < r.na; ++j) add(r.reca[static_cast<std::size_t>(j)], r.coefa[static_cast<std::size_t>(j)]);
  for (int j = 0; j < r.ng; ++j) add(r.recg[static_cast<std::size_t>(j)], r.coefg[static_cast<std::size_t>(j)]);
  if (r.nw != 0) {
    ChemicalFormula water;
    std::string error;
    parse_chemical_formula("H2O", water, error);
    terms.push_back({"H2O", r.coefw});
    formulas.push_back(std::move(water));
  }
  const std::string number = Line().i(i, 2).str();
  if (!unreadable.empty()) return " the balance of reaction " + number + " cannot be checked: " + unreadable;
  const Imbalance imbalance = reaction_imbalance(terms, formulas);
  if (imbalance.balanced()) return {};
  return " reaction " + number + " does not balance (products minus reactants): " + imbalance_text(imbalance);
}

}  // namespace tavirkon
