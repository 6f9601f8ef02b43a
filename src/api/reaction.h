#pragma once
// A reaction of the typed interface: species of the database with signed
// stoichiometric coefficients (reactants negative), built from terms or
// parsed from an equation such as "CALCITE + H+ = Ca+2 + HCO3-". Its element
// and charge balance is checked from the species' formulas, and a reaction
// that does not balance is refused unless the caller asks to skip the check.
// Any number of species of each kind; "H2O" is H2O from the H2O equations,
// and "e-" the electron: a pseudo-species with no database record, charge -1,
// no elements and zero properties at every T and P (by the convention that
// 1/2 H2,g = H+ + e- has dG = 0, as speciation codes write redox reactions).
//
// A Reaction holds the species' records read when it was built and is never
// changed after, so one Reaction (and its copies, which share the records)
// serves any number of threads. Every refusal throws Error.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/species_database.h"

namespace tavirkon {
// How the core's reaction sums read a reaction (species/reaction_properties.h).
struct ReactionTermsView;
struct SpeciesRecordsView;
}  // namespace tavirkon

namespace tavirkon::api {

inline constexpr std::string_view electron_name = "e-";

// One species of a reaction by its database name (or "H2O", "e-").
struct Term {
  std::string name;
  double coefficient = 0;  // negative for a reactant
};

// Whether a reaction that does not balance is refused (UnbalancedReaction)
// or kept with its imbalance().
enum class BalanceCheck { refuse, skip };

class Reaction {
 public:
  // Throws UnknownSpecies for a name not in the database, UnbalancedReaction
  // (unless check is skip), or Error for an empty reaction.
  Reaction(const Database& db, std::vector<Term> terms, BalanceCheck check = BalanceCheck::refuse);
  // An equation: signed coefficients and names, "+" between the terms of a
  // side and " = " between the sides ("2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 +
  // H2O"); throws Error with the position of a fault.
  static Reaction parse(const Database& db, std::string_view equation, BalanceCheck check = BalanceCheck::refuse);

  const std::vector<Term>& terms() const { return terms_; }
  std::string equation() const;
  // "O: -1, charge: +2" (products minus reactants); empty when balanced.
  const std::string& imbalance() const { return imbalance_; }
  // H2O properties are needed at every point (H2O or aqueous species).
  bool needs_h2o() const { return coefw_ != 0 || !coefa_.empty() || has_water_; }

  std::size_t mineral_count() const { return coefm_.size(); }
  std::size_t gas_count() const { return coefg_.size(); }
  std::size_t aqueous_count() const { return coefa_.size(); }

  // For the library's own sources: the records and coefficients as the
  // species sums read them.
  ReactionTermsView terms_view() const;
  SpeciesRecordsView records_view() const;

 private:
  struct Records;  // the species' records, by kind in the reaction's order
  std::vector<Term> terms_;
  std::vector<double> coefm_, coefg_, coefa_;
  double coefw_ = 0;
  bool has_water_ = false;
  bool has_phase_transitions_ = false;
  std::shared_ptr<const Records> records_;
  std::string imbalance_;
};

}  // namespace tavirkon::api
