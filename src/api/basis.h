#pragma once
// The basis of a speciation database: H2O, H+ and the electron e-, one
// primary species for every other element, and secondary species for other
// redox states of an element (Fe+3 beside Fe+2, HS- beside SO4-2). Every
// species of the database is formed from the basis by its element and
// charge balance, solved with exact fractions.
//
// Basis file: one entry a line, '#' starts a comment, blank lines are passed
// over; the fields are separated by blanks:
//
//   primary    SPECIES  [ALKALINITY]
//   secondary  SPECIES  [ALKALINITY  [DEFINING REACTION]]
//
// A primary species carries exactly one element besides H and O, and no two
// carry the same one. A secondary species carries one element besides H and
// O that a primary species carries (or H or O alone, as H2,aq and O2,aq), in
// another valence; its defining reaction from the primary species is solved,
// and when the line writes one it must be that reaction (any multiple).
// ALKALINITY is the species' contribution to alkalinity in eq/mol (default
// 0). H2O, H+ and e- are always in the basis and are not listed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/rational.h"
#include "api/reaction.h"
#include "api/species_database.h"

namespace tavirkon::api {

// One species of the basis, with its element and exact counts.
struct BasisSpecies {
  std::string name;       // as the database holds it; "H2O", "H+", "e-" for the fixed three
  std::string element;    // the element it carries: "O" for H2O, "H" for H+, "E" for e-
  Rational count;         // atoms of that element in it
  double valence = 0;     // of that element in it (H +1, O -2 in the others)
  double alkalinity = 0;  // eq/mol
  bool secondary = false;
  int line = 0;  // in the basis file; 0 for H2O, H+ and e-
  Rational hydrogen, oxygen, charge;  // its H and O atoms and its charge
};

// A valence as speciation codes write it: "+3", "-2", "0", "+2.5".
std::string valence_text(double v);

// One basis species of a formation reaction, its coefficient exact.
struct BasisTerm {
  std::string name;
  Rational coefficient;  // negative for a reactant
};

// A species formed from basis species: the basis terms, reactants negative,
// and the species itself with coefficient +1 (a basis species is formed
// from itself by the identity, with no basis terms).
struct FormationReaction {
  std::string species;
  std::vector<BasisTerm> basis;
  bool identity() const { return basis.empty(); }
  Rational electrons() const;  // the coefficient of e- (0 when absent)
  // The terms of a Reaction: reactants in basis order, the species, then
  // products in basis order.
  std::vector<Term> terms() const;
  std::string equation() const;
};

// A basis read and checked against its database; never changed after, so
// one Basis serves any number of threads. It keeps a copy of the Database
// handle (which shares the file).
class Basis {
 public:
  // Reads basis text; throws Error naming `source`, the line and the reason.
  static Basis parse(const Database& db, std::string_view text, const std::string& source);
  static Basis read(const Database& db, const std::string& path);
  // The documented default basis of the bundled database (data/basis.dat).
  static Basis bundled(const Database& db);
  static std::string bundled_path();

  // H2O, H+, e-, the primary species, then the secondary ones, in file order.
  const std::vector<BasisSpecies>& species() const { return species_; }
  const BasisSpecies* find(std::string_view name) const;
  const Database& database() const { return db_; }
  const std::string& source() const { return source_; }

  // The formation reaction of a species of the database (or H2O, e-) from
  // the basis species that leave the fewest electrons in it, primary ones
  // before secondary ones at a tie; a secondary species is formed from the
  // primary ones. Throws Error naming the species and the element when the
  // basis lacks one of its elements.
  FormationReaction formation(std::string_view name) const;

 private:
  Basis(const Database& db, std::string source) : db_(db), source_(std::move(source)) {}
  Database db_;
  std::string source_;
  std::vector<BasisSpecies> species_;
};

}  // namespace tavirkon::api
