#pragma once
// Reactions written as equations: "CALCITE + H+ = Ca+2 + HCO3-".
//
// Grammar (a blank is a space or a tab; runs of blanks count as one, and
// blanks before and after the equation are ignored):
//
//   equation    = side " = " side            exactly one "=" standing alone
//   side        = term { " + " term }        "+" standing alone joins terms
//   term        = [coefficient blank] name
//   name        = any characters but blanks: Fe+2, O2,g, SiO2,aq, 2-propanol,aq
//   coefficient = decimal | fraction, greater than zero
//   decimal     = digits ["." [digits]] [exponent] | "." digits [exponent]
//                                            2, 0.5, .5, 2., 1e-3, 2.5E+2
//   exponent    = ("e" | "E") ["+" | "-"] digits
//   fraction    = digits "/" digits          1/2, 2/3 (a whole number over
//                                            a whole number, not over zero)
//
// Since a name holds no blanks, "=" and "+" are operators only as words of
// their own: in "H+" or "Ca+2" the "+" belongs to the name, and a word that
// starts with digits belongs to the name unless a blank follows the digits
// ("2-propanol,aq" is a name, "2 H2O" a coefficient and a name). A word in
// the form of a coefficient is never a name: where the name should stand it
// is refused as a coefficient without its species. Coefficients carry no
// sign: a species goes on the side where it belongs.
//
// Reactants (left) get negative coefficients, products (right) positive
// ones. A species named more than once, on one side or on both, becomes one
// term with the sum of its signed coefficients, in the place where it first
// appears; a species whose coefficients cancel is dropped (it takes no part
// in the reaction), and an equation left with a side without species is
// refused. The terms come out reactants first, each side in the order in
// which its species first appear. Names are compared exactly, case included.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavirkon {

struct ReactionTermText {
  std::string name;
  double coefficient = 0;  // negative for a reactant, positive for a product

  friend bool operator==(const ReactionTermText&, const ReactionTermText&) = default;
};

struct EquationParse {
  bool ok = false;
  std::vector<ReactionTermText> terms;
  std::string error;         // what is wrong, and the character (from 1) where it lies
  std::size_t position = 0;  // byte offset (from 0) of the fault in the text
};

EquationParse parse_reaction_equation(std::string_view text);

// The canonical text of terms: reactants on the left, products on the right,
// each side in the order given, a coefficient only where its magnitude is not
// 1, written as the shortest decimal that reads back as the same double;
// terms with a zero coefficient are left out and a side without terms is
// empty. parse_reaction_equation reads the text of a parse's terms back to
// the same terms.
std::string format_reaction_equation(const std::vector<ReactionTermText>& terms);

}  // namespace tavirkon
