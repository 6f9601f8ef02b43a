#pragma once
// Chemical formulas of species: elements with their counts, and the charge.
//
// Grammar (blanks around the formula are ignored, none inside):
//
//   formula   = "e-" | "e(-)" | body [charge]
//   body      = part { hydrate part }
//   hydrate   = ("*" | "·") [count]       the middle dot is U+00B7 in UTF-8;
//                                          the count multiplies the part after it
//   part      = item { item }
//   item      = element [count] | "(" part ")" [count]     groups nest
//   element   = upper-case letter [lower-case letter], one of the 118 symbols
//   count     = digits ["." digits]        integer or decimal, not zero
//   charge    = ("+" | "-") [magnitude]           at the very end: Ca+2, HCO3-
//             | "(" ("+" | "-") [magnitude] ")"   Na(+), Cl(-), Fe(+3)
//             | "(0)"                              SiO2(0)
//   magnitude = a positive integer without leading zeros
//
// Examples: KAl3(OH)6(SO4)2, Ag(CO3)2-3, CaSO4*2H2O, Mg2(OH)2(CO3)*3H2O,
// Cu0.92Co2.07S4, C9H11N2O8P-2. The electron "e-" has no elements and
// charge -1.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavirkon {

struct ChemicalFormula {
  std::vector<std::pair<std::string, double>> elements;  // by symbol, each once, counts summed
  int charge = 0;
};

// Parses a formula into out. False, with out left empty, when the formula
// cannot be read; error then quotes the formula and names the character at
// fault, counting from 1: unexpected "x" at character 3 of "CaxO3".
bool parse_chemical_formula(std::string_view formula, ChemicalFormula& out, std::string& error);

}  // namespace tavirkon
