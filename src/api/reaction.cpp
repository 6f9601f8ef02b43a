#include "api/reaction.h"

#include <algorithm>
#include <cmath>

#include "api/api_error.h"
#include "common/quoted_text.h"
#include "api/writers.h"
#include "chemistry/reaction_balance.h"
#include "chemistry/reaction_equation.h"
#include "chemistry/chemical_formula.h"
#include "database/species_records.h"
#include "species/reaction_properties.h"

namespace tavirkon::api {

struct Reaction::Records {
  std::vector<MineralRecord> minerals;
  std::vector<GasRecord> gases;
  std::vector<AqueousRecord> aqueous;
};

namespace {

constexpr std::string_view water_name = "H2O";

// The balance check and the equation formatter take this type, so both see the terms in the order
// given.
std::vector<ReactionTermText> as_text_terms(const std::vector<Term>& terms) {
  std::vector<ReactionTermText> out;
  out.reserve(terms.size());
  for (const Term& t : terms) out.push_back({t.name, t.coefficient});
  return out;
}

ChemicalFormula formula_of(const std::string& name, const std::string& formula) {
  ChemicalFormula parsed;
  std::string error;
  if (!parse_chemical_formula(formula, parsed, error))
    throw Error("the formula of " + name + " cannot be read: " + error);
  return parsed;
}

// A term written as a number glued to a known name ("2QUARTZ"): the term as
// it was meant, the coefficient, a blank and the name ("2 QUARTZ"); empty
// when the name is not of that form.
std::string glued_coefficient(const Database& db, const std::string& name) {
  for (std::size_t k = 1; k < name.size(); ++k) {
    const std::string rest = name.substr(k);
    if (rest != water_name && rest != electron_name && db.find(rest) == nullptr) continue;
    if (parse_reaction_equation(name.substr(0, k) + " A = B").ok) return name.substr(0, k) + " " + rest;
  }
  return "";
}

// Products minus reactants for each element and the charge, each sum zero
// when it is below balance_tolerance relative to the amounts it sums (so that
// coefficients of any size are judged alike, and fractional counts such as
// UO2.3333 that never cancel exactly still balance). Refuses coefficients so
// large that the amounts overflow.
Imbalance relative_imbalance(const std::vector<Term>& terms, const std::vector<ChemicalFormula>& formulas) {
  struct Sum {
    std::string symbol;
    double sum = 0, amounts = 0;
  };
  std::vector<Sum> sums;
  Sum charge{"charge"};
  const auto add = [](Sum& s, double amount, const Term& term) {
    if (!std::isfinite(amount) || !std::isfinite(s.amounts + std::fabs(amount)))
      throw Error("the coefficient " + shortest_text(std::fabs(term.coefficient)) + " of " + term.name +
                  " is too large: its amount of " + s.symbol + " overflows");
    s.sum += amount;
    s.amounts += std::fabs(amount);
  };
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const double nu = terms[i].coefficient;
    for (const auto& [symbol, count] : formulas[i].elements) {
      auto at = std::lower_bound(sums.begin(), sums.end(), symbol,
                                 [](const Sum& entry, const std::string& e) { return entry.symbol < e; });
      if (at == sums.end() || at->symbol != symbol) at = sums.insert(at, Sum{symbol});
      add(*at, nu * count, terms[i]);
    }
    if (formulas[i].charge != 0) add(charge, nu * formulas[i].charge, terms[i]);
  }
  const auto off = [](const Sum& s) { return std::fabs(s.sum) > balance_tolerance * s.amounts; };
  Imbalance out;
  for (const Sum& s : sums)
    if (off(s)) out.elements.emplace_back(s.symbol, s.sum);
  if (off(charge)) out.charge = charge.sum;
  return out;
}

}  // namespace

Reaction::Reaction(const Database& db, std::vector<Term> terms, BalanceCheck check) : terms_(std::move(terms)) {
  if (terms_.empty()) throw Error("a reaction needs at least one species");
  auto records = std::make_shared<Records>();
  std::vector<ChemicalFormula> formulas;
  formulas.reserve(terms_.size());
  for (const Term& term : terms_) {
    if (term.coefficient == 0 || !std::isfinite(term.coefficient))
      throw Error("the coefficient of " + term.name + " must be a nonzero number");
    if (term.name == water_name) {
      has_water_ = true;
      coefw_ += term.coefficient;
      formulas.push_back(formula_of(term.name, "H2O"));
      continue;
    }
    if (term.name == electron_name) {  // balances charge, adds nothing to the sums
      formulas.push_back(formula_of(term.name, "e-"));
      continue;
    }
    const SpeciesEntry& s = db.species(term.name);
    formulas.push_back(formula_of(s.name, s.formula));
    switch (s.kind) {
      case SpeciesKind::mineral:
        records->minerals.push_back(db.mineral(s));
        coefm_.push_back(term.coefficient);
        has_phase_transitions_ = has_phase_transitions_ || s.phase_transitions;
        break;
      case SpeciesKind::gas:
        records->gases.push_back(db.gas(s));
        coefg_.push_back(term.coefficient);
        break;
      case SpeciesKind::aqueous:
        records->aqueous.push_back(db.aqueous(s));
        coefa_.push_back(term.coefficient);
        break;
    }
  }
  records_ = std::move(records);
  const Imbalance imbalance = relative_imbalance(terms_, formulas);
  if (!imbalance.balanced()) imbalance_ = imbalance_text(imbalance);
  if (!imbalance_.empty() && check == BalanceCheck::refuse) throw UnbalancedReaction(equation(), imbalance_);
}

Reaction Reaction::parse(const Database& db, std::string_view equation, BalanceCheck check) {
  const EquationParse parsed = parse_reaction_equation(equation);
  if (!parsed.ok) throw Error("cannot read the reaction " + quoted(equation) + ": " + parsed.error);
  std::vector<Term> terms;
  for (const ReactionTermText& t : parsed.terms) {
    if (t.name != water_name && t.name != electron_name && db.find(t.name) == nullptr) {
      const std::string meant = glued_coefficient(db, t.name);
      if (!meant.empty())
        throw UnknownSpecies(t.name, {meant},
                             t.name + " is not in the database; did you mean " + meant +
                                 " (a coefficient, a blank, then the name)?");
    }
    terms.push_back({t.name, t.coefficient});
  }
  return Reaction(db, std::move(terms), check);
}

std::string Reaction::equation() const { return format_reaction_equation(as_text_terms(terms_)); }

ReactionTermsView Reaction::terms_view() const { return {coefm_, coefg_, coefa_, coefw_, has_phase_transitions_}; }

SpeciesRecordsView Reaction::records_view() const {
  if (!records_) return {};  // moved from
  return {records_->minerals, records_->gases, records_->aqueous};
}

}  // namespace tavirkon::api
