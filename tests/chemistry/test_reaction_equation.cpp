// Reaction equations: one table of good equations with their terms, canonical
// text and balance, and of bad ones with their messages and positions; the
// canonical text reads back to the same terms; random text is parsed or
// refused cleanly.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "chemistry/chemical_formula.h"
#include "chemistry/reaction_balance.h"
#include "chemistry/reaction_equation.h"
#include "support/param_text.h"

namespace tavirkon {
namespace {

struct EquationCase {
  std::string text;
  std::vector<ReactionTermText> terms;  // for a good equation
  std::string canonical;                // format_reaction_equation of the terms
  std::string balance;                  // imbalance_text
  std::string error;                    // for a bad equation
  std::size_t position = 0;
};

EquationCase good(std::string text, std::vector<ReactionTermText> terms, std::string canonical,
                  std::string balance = "balanced") {
  return {std::move(text), std::move(terms), std::move(canonical), std::move(balance), "", 0};
}
EquationCase bad(std::string text, std::string error, std::size_t position) {
  return {std::move(text), {}, "", "", std::move(error), position};
}

std::ostream& operator<<(std::ostream& os, const EquationCase& c) { return os << test::one_line(c.text); }

// Formulas of the species whose names are no formulas; every other name in
// the table is its own formula (Ca+2, H2O, e-).
const std::map<std::string, std::string> formulas_by_name = {
    {"CALCITE", "CaCO3"}, {"QUARTZ", "SiO2"}, {"SiO2,aq", "SiO2"}, {"O2,g", "O2"},
    {"H2,g", "H2"},       {"CO2,g", "CO2"},   {"2-propanol,aq", "C3H8O"}};

ChemicalFormula formula_of(const std::string& name) {
  const auto known = formulas_by_name.find(name);
  ChemicalFormula f;
  std::string error;
  EXPECT_TRUE(parse_chemical_formula(known == formulas_by_name.end() ? name : known->second, f, error)) << error;
  return f;
}

std::string balance_of(const std::vector<ReactionTermText>& terms) {
  std::vector<ChemicalFormula> formulas;
  for (const ReactionTermText& t : terms) formulas.push_back(formula_of(t.name));
  return imbalance_text(reaction_imbalance(terms, formulas));
}

class EquationTable : public ::testing::TestWithParam<EquationCase> {};

TEST_P(EquationTable, ParsesToTermsCanonicalTextAndBalanceOrNamesTheFault) {
  const EquationCase& c = GetParam();
  const EquationParse p = parse_reaction_equation(c.text);
  EXPECT_EQ(p.error, c.error);
  EXPECT_EQ(p.position, c.position);
  EXPECT_EQ(p.ok, c.error.empty());
  EXPECT_EQ(p.terms, c.terms);
  if (!p.ok) return;
  const std::string canonical = format_reaction_equation(p.terms);
  EXPECT_EQ(canonical, c.canonical);
  EXPECT_EQ(parse_reaction_equation(canonical).terms, p.terms);
  EXPECT_EQ(balance_of(p.terms), c.balance);
}

const EquationCase equation_cases[] = {
    good("CALCITE + H+ = Ca+2 + HCO3-", {{"CALCITE", -1}, {"H+", -1}, {"Ca+2", 1}, {"HCO3-", 1}},
         "CALCITE + H+ = Ca+2 + HCO3-"),
    good("2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O",
         {{"Fe+2", -2}, {"O2,g", -0.5}, {"H+", -2}, {"Fe+3", 2}, {"H2O", 1}},
         "2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O"),
    good("QUARTZ = SiO2,aq", {{"QUARTZ", -1}, {"SiO2,aq", 1}}, "QUARTZ = SiO2,aq"),
    // Blanks: runs, tabs, and blanks around the equation.
    good(" \t QUARTZ\t=   SiO2,aq \t", {{"QUARTZ", -1}, {"SiO2,aq", 1}}, "QUARTZ = SiO2,aq"),
    // Coefficient forms; a coefficient of 1 is not written back.
    good("1/2 O2,g + 1 H2,g = 1.0 H2O", {{"O2,g", -0.5}, {"H2,g", -1}, {"H2O", 1}}, "0.5 O2,g + H2,g = H2O"),
    good(".5 O2,g + 2. H2,g = 2e0 H2O", {{"O2,g", -0.5}, {"H2,g", -2}, {"H2O", 2}},
         "0.5 O2,g + 2 H2,g = 2 H2O", "O: +1"),
    good("2.5E-1 O2,g + 0.5 H2,g = 0.5 H2O", {{"O2,g", -0.25}, {"H2,g", -0.5}, {"H2O", 0.5}},
         "0.25 O2,g + 0.5 H2,g = 0.5 H2O"),
    good("1/3 H2O + 1e-7 O2,g = 1e21 H2,g", {{"H2O", -1.0 / 3}, {"O2,g", -1e-7}, {"H2,g", 1e21}},
         "0.3333333333333333 H2O + 1e-07 O2,g = 1e+21 H2,g",
         "H: +2e+21, O: -0.3333335333333333"),
    // Digits glued to a name belong to it.
    good("2 2-propanol,aq + 9 O2,g = 6 CO2,g + 8 H2O",
         {{"2-propanol,aq", -2}, {"O2,g", -9}, {"CO2,g", 6}, {"H2O", 8}},
         "2 2-propanol,aq + 9 O2,g = 6 CO2,g + 8 H2O"),
    // The electron balances charge.
    good("Fe+3 + e- = Fe+2", {{"Fe+3", -1}, {"e-", -1}, {"Fe+2", 1}}, "Fe+3 + e- = Fe+2"),
    // Species named twice are combined where they first appear; a species
    // that changes sides moves to the products, and one that cancels goes,
    // also when decimal coefficients cancel only to rounding.
    good("CALCITE + H+ + H+ = Ca+2 + HCO3- + H+", {{"CALCITE", -1}, {"H+", -1}, {"Ca+2", 1}, {"HCO3-", 1}},
         "CALCITE + H+ = Ca+2 + HCO3-"),
    good("H+ + HCO3- = 2 H+ + CO3-2", {{"HCO3-", -1}, {"H+", 1}, {"CO3-2", 1}}, "HCO3- = H+ + CO3-2"),
    good("H2O + QUARTZ = SiO2,aq + H2O", {{"QUARTZ", -1}, {"SiO2,aq", 1}}, "QUARTZ = SiO2,aq"),
    good("0.1 H2O + 0.2 H2O + QUARTZ = 0.3 H2O + SiO2,aq", {{"QUARTZ", -1}, {"SiO2,aq", 1}}, "QUARTZ = SiO2,aq"),
    // Imbalances: products minus reactants, elements then charge.
    good("CALCITE = Ca+2 + HCO3-", {{"CALCITE", -1}, {"Ca+2", 1}, {"HCO3-", 1}}, "CALCITE = Ca+2 + HCO3-",
         "H: +1, charge: +1"),
    good("CALCITE + 2 H+ = Ca+2 + H2O", {{"CALCITE", -1}, {"H+", -2}, {"Ca+2", 1}, {"H2O", 1}},
         "CALCITE + 2 H+ = Ca+2 + H2O", "C: -1, O: -2"),
    good("Fe+2 = Fe+3", {{"Fe+2", -1}, {"Fe+3", 1}}, "Fe+2 = Fe+3", "charge: +1"),
    good("Fe+3 + H2O = Fe+2 + OH-", {{"Fe+3", -1}, {"H2O", -1}, {"Fe+2", 1}, {"OH-", 1}},
         "Fe+3 + H2O = Fe+2 + OH-", "H: -1, charge: -2"),
    // Fractional formula counts: off by 1e-7 is balanced, by 0.5 is not.
    good("3 UO2.3333333 = U3O7", {{"UO2.3333333", -3}, {"U3O7", 1}}, "3 UO2.3333333 = U3O7"),
    good("UO2.5 = UO2", {{"UO2.5", -1}, {"UO2", 1}}, "UO2.5 = UO2", "O: -0.5"),
    // Refused, with the byte offset of the fault and its character from 1.
    bad("", "empty equation", 0),
    bad(" \t ", "empty equation", 0),
    bad("CALCITE + H+", "no \" = \" between the two sides", 0),
    bad("QUARTZ=SiO2,aq", "no \" = \" between the two sides: the \"=\" at character 7 needs a blank on each side", 6),
    bad("QUARTZ = SiO2,aq = H2O", "more than one \" = \" at character 18", 17),
    bad("= SiO2,aq", "a side without species at character 1", 0),
    bad("QUARTZ\t= ", "a side without species at character 8", 7),
    bad("+ QUARTZ = SiO2,aq", "empty term at character 1", 0),
    bad("QUARTZ + = SiO2,aq", "empty term at character 8", 7),
    bad("CALCITE + + H+ = Ca+2 + HCO3-", "empty term at character 9", 8),
    bad("QUARTZ = SiO2,aq +", "empty term at character 18", 17),
    bad("2x QUARTZ = SiO2,aq", "\"2x\" is not a coefficient at character 1", 0),
    bad("QUARTZ = -1 SiO2,aq", "\"-1\" is not a coefficient at character 10", 9),
    bad("1/0 QUARTZ = SiO2,aq", "\"1/0\" is not a coefficient at character 1", 0),
    bad("1.5/2 QUARTZ = SiO2,aq", "\"1.5/2\" is not a coefficient at character 1", 0),
    bad("1e999 QUARTZ = SiO2,aq", "\"1e999\" is not a coefficient at character 1", 0),
    bad("inf QUARTZ = SiO2,aq", "\"inf\" is not a coefficient at character 1", 0),
    bad("0 QUARTZ = SiO2,aq", "zero coefficient \"0\" at character 1", 0),
    bad("QUARTZ = 0.0e5 SiO2,aq", "zero coefficient \"0.0e5\" at character 10", 9),
    bad("QUARTZ = 2", "coefficient \"2\" without a species at character 10", 9),
    bad("2 3 = H2O", "coefficient \"3\" without a species at character 3", 2),
    bad("2 Fe+2 H+ = Fe+3", "unexpected \"H+\" at character 8 (terms are joined by \" + \")", 7),
    bad("H2O = H2O", "a side without species once the species named more than once are combined", 0),
    bad("QUARTZ + H2O = H2O", "a side without species once the species named more than once are combined", 0),
    // A NUL or another control character is no part of a name.
    bad(std::string("QUARTZ = SiO2\0,aq", 17), "a control character (code 0) at character 14", 13),
    bad("QUARTZ\n= SiO2,aq", "a control character (code 10) at character 7", 6),
    // Positions count characters, not bytes, in the message.
    bad("Fe\u00B7\u00B7 = Fe+2 Fe+3", "\"Fe+2\" is not a coefficient at character 8", 9),
};

INSTANTIATE_TEST_SUITE_P(Equations, EquationTable, ::testing::ValuesIn(equation_cases),
                         [](const auto& info) {
                           return std::to_string(info.index) + "_" + test::case_name(info.param.text.substr(0, 30));
                         });

// Random equations built from pieces of equations, good and bad, must come
// back as terms whose canonical text reads back to them, or as a refusal
// whose position lies in the text.
TEST(EquationFuzz, RandomTextIsParsedOrRefusedCleanly) {
  const std::vector<std::string> coefficients = {"",   "",   "",  "",   "2",  "2",  "0.5", "1/3",
                                                 "1e-3", ".5", "2.", "0", "x2", "-1", "1/0"};
  const std::vector<std::string> names = {"H2O",    "Ca+2",    "H+", "e-", "2-propanol,aq", "O2,g",
                                          "SiO2,aq", "QUARTZ", "2",  "+",  "=",             ""};
  const std::vector<std::string> joints = {" + ", " + ", " + ", " + ", " + ", " +\t", "  ", " = ", "+"};
  std::mt19937 random(612);
  auto pick = [&random](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  std::uniform_int_distribution<int> count(0, 3);
  auto side = [&] {
    std::string text;
    for (int n = count(random), i = 0; i <= n; ++i) {
      if (i > 0) text += pick(joints);
      const std::string c = pick(coefficients);
      text += c.empty() ? pick(names) : c + " " + pick(names);
    }
    return text;
  };
  int parsed = 0;
  for (int k = 0; k < 30000; ++k) {
    const std::string text = side() + (k % 10 == 0 ? pick(joints) : " = ") + side();
    const EquationParse p = parse_reaction_equation(text);
    if (p.ok) {
      ++parsed;
      EXPECT_EQ(parse_reaction_equation(format_reaction_equation(p.terms)).terms, p.terms) << text;
    } else {
      EXPECT_FALSE(p.error.empty()) << text;
      EXPECT_LE(p.position, text.size()) << text;
    }
  }
  EXPECT_GT(parsed, 500) << "the grammar was hardly reached";
}

}  // namespace
}  // namespace tavirkon
