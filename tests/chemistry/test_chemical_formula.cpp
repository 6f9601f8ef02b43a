// Chemical formulas: the grammar's good and bad forms, every formula of the
// bundled species table against its kind and charge, and random text that
// must be read or refused, never more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "chemistry/chemical_formula.h"
#include "support/param_text.h"

namespace tavirkon {
namespace {

struct FormulaCase {
  std::string formula;
  std::vector<std::pair<std::string, double>> elements;
  int charge = 0;
  std::string error;  // empty for a formula that parses
};

FormulaCase good(std::string formula, std::vector<std::pair<std::string, double>> elements, int charge = 0) {
  return {std::move(formula), std::move(elements), charge, ""};
}
FormulaCase bad(std::string formula, std::string error) { return {std::move(formula), {}, 0, std::move(error)}; }

std::ostream& operator<<(std::ostream& os, const FormulaCase& c) { return os << c.formula; }

class FormulaTable : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaTable, ParsesToItsElementsAndChargeOrNamesTheFault) {
  const FormulaCase& c = GetParam();
  ChemicalFormula f;
  std::string error;
  const bool ok = parse_chemical_formula(c.formula, f, error);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(ok, c.error.empty());
  EXPECT_EQ(f.elements, c.elements);
  EXPECT_EQ(f.charge, c.charge);
}

const FormulaCase formula_cases[] = {
    // Groups, nested groups, counts summed over the formula and sorted.
    good("KAl3(OH)6(SO4)2", {{"Al", 3}, {"H", 6}, {"K", 1}, {"O", 14}, {"S", 2}}),
    good("Ag(CO3)2-3", {{"Ag", 1}, {"C", 2}, {"O", 6}}, -3),
    good("Ca(Mg(OH)2)3", {{"Ca", 1}, {"H", 6}, {"Mg", 3}, {"O", 6}}),
    good("CH3COOH", {{"C", 2}, {"H", 4}, {"O", 2}}),
    good("Co", {{"Co", 1}}),
    good("CO", {{"C", 1}, {"O", 1}}),
    // Decimal counts, also on a group.
    good("UO2.3333", {{"O", 2.3333}, {"U", 1}}),
    good("Cu0.92Co2.07S4", {{"Co", 2.07}, {"Cu", 0.92}, {"S", 4}}),
    good("(Mg0.5Fe0.5)2SiO4", {{"Fe", 1}, {"Mg", 1}, {"O", 4}, {"Si", 1}}),
    // Hydrate water: the multiplier takes the part after the separator only.
    good("CaSO4*2H2O", {{"Ca", 1}, {"H", 4}, {"O", 6}, {"S", 1}}),
    good("Mg2(OH)2(CO3)*3H2O", {{"C", 1}, {"H", 8}, {"Mg", 2}, {"O", 8}}),
    good("CaSO4\u00B70.5H2O", {{"Ca", 1}, {"H", 1}, {"O", 4.5}, {"S", 1}}),
    good("MgSO4*H2O*2NH3", {{"H", 8}, {"Mg", 1}, {"N", 2}, {"O", 5}, {"S", 1}}),
    // Charge suffixes, signed and in parentheses.
    good("Ca+2", {{"Ca", 1}}, 2),
    good("Al(OH)4-", {{"Al", 1}, {"H", 4}, {"O", 4}}, -1),
    good("HCO3-", {{"C", 1}, {"H", 1}, {"O", 3}}, -1),
    good("C9H11N2O8P-2", {{"C", 9}, {"H", 11}, {"N", 2}, {"O", 8}, {"P", 1}}, -2),
    good("Fe(H2O)6+3", {{"Fe", 1}, {"H", 12}, {"O", 6}}, 3),
    good("Na(+)", {{"Na", 1}}, 1),
    good("Cl(-)", {{"Cl", 1}}, -1),
    good("Fe(+3)", {{"Fe", 1}}, 3),
    good("SO4(-2)", {{"O", 4}, {"S", 1}}, -2),
    good("SiO2(0)", {{"O", 2}, {"Si", 1}}, 0),
    good("Og+12", {{"Og", 1}}, 12),
    good("e-", {}, -1),
    good("e(-)", {}, -1),
    good("  CaCO3   ", {{"C", 1}, {"Ca", 1}, {"O", 3}}),  // as a blank-padded record holds it
    // Refused, with the character at fault counted from 1.
    bad("", "empty formula"),
    bad("   ", "empty formula"),
    bad("CaxO3", "unexpected \"x\" at character 3 of \"CaxO3\""),
    bad("Xy2", "unknown element \"Xy\" at character 1 of \"Xy2\""),
    bad("CaJ", "unknown element \"J\" at character 3 of \"CaJ\""),
    bad("caCO3", "unexpected \"c\" at character 1 of \"caCO3\""),
    bad("2H2O", "unexpected \"2\" at character 1 of \"2H2O\""),
    bad("H2.", "unexpected \".\" at character 3 of \"H2.\""),
    bad("H.5", "unexpected \".\" at character 2 of \"H.5\""),
    bad("H0", "count of zero at character 2 of \"H0\""),
    bad("(OH)0.0", "count of zero at character 5 of \"(OH)0.0\""),
    bad("H" + std::string(400, '9'), "count too large at character 2 of \"H" + std::string(400, '9') + "\""),
    bad("Ca()", "empty parentheses at character 3 of \"Ca()\""),
    bad("Ca(OH", "unclosed \"(\" at character 3 of \"Ca(OH\""),
    bad("Ca(SO4*H2O)", "unclosed \"(\" at character 3 of \"Ca(SO4*H2O)\""),
    bad("Ca)", "unexpected \")\" at character 3 of \"Ca)\""),
    bad("*H2O", "no formula before the hydrate \"*\" at character 1 of \"*H2O\""),
    bad("CaSO4*2", "no formula after the hydrate \"*\" at character 6 of \"CaSO4*2\""),
    bad("CaSO4\u00B7", "no formula after the hydrate \"\u00B7\" at character 6 of \"CaSO4\u00B7\""),
    bad("Ca SO4", "unexpected \" \" at character 3 of \"Ca SO4\""),
    bad("+2", "no elements in \"+2\""),
    bad("Ca+2x", "unexpected \"x\" at character 5 of \"Ca+2x\""),
    bad("Ca+2H", "unexpected \"H\" at character 5 of \"Ca+2H\""),
    bad("Ca++", "unexpected \"+\" at character 4 of \"Ca++\""),
    bad("Ca+02", "unexpected \"0\" at character 4 of \"Ca+02\""),
    bad("Ca+99999999999", "charge too large at character 4 of \"Ca+99999999999\""),
    bad("Na(+", "unexpected end of \"Na(+\""),
    bad("Na(+)Cl", "unexpected \"C\" at character 6 of \"Na(+)Cl\""),
    bad("e", "unexpected \"e\" at character 1 of \"e\""),
    // Bytes that are no character are spelt out, and characters after a
    // two-byte one are counted as a person counts them.
    bad("Ca\x01", "unexpected \"\\x01\" at character 3 of \"Ca\\x01\""),
    bad("Ca\xC3O", "unexpected \"\\xC3\" at character 3 of \"Ca\\xC3O\""),
    bad("CaSO4\u00B72H2O)", "unexpected \")\" at character 11 of \"CaSO4\u00B72H2O)\""),
    bad("CaSO4\u00E9", "unexpected \"\u00E9\" at character 6 of \"CaSO4\u00E9\""),
};

INSTANTIATE_TEST_SUITE_P(Formulas, FormulaTable, ::testing::ValuesIn(formula_cases),
                         [](const auto& info) {
                           return std::to_string(info.index) + "_" + test::case_name(info.param.formula.substr(0, 24));
                         });

// The cells of one line of the species table; a quoted cell may hold commas
// and doubled quotes. Only the columns read here matter, so the table's own
// numerical checks (the builder's) do not stand in the way.
std::vector<std::string> csv_cells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool in_quotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_quotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      in_quotes = !in_quotes;
    } else if (c == ',' && !in_quotes) {
      cells.emplace_back();
    } else if (c != '\r') {
      cells.back() += c;
    }
  }
  return cells;
}

std::size_t column(const std::vector<std::string>& header, const std::string& name) {
  const auto at = std::find(header.begin(), header.end(), name);
  EXPECT_NE(at, header.end()) << "no column " << name;
  return static_cast<std::size_t>(at - header.begin());
}

TEST(SpeciesTableFormulas, EveryFormulaParsesAndCarriesTheChargeOfItsKind) {
  std::ifstream table(std::string(TAVIRKON_SOURCE_DIR) + "/data/species.csv");
  ASSERT_TRUE(table) << "no species table";
  std::string line;
  ASSERT_TRUE(std::getline(table, line));
  const std::vector<std::string> header = csv_cells(line);
  const std::size_t name = column(header, "name"), formula = column(header, "formula"),
                    kind = column(header, "kind"), charge = column(header, "charge");
  int rows = 0;
  for (int n = 2; std::getline(table, line); ++n) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = csv_cells(line);
    ASSERT_EQ(cells.size(), header.size()) << "line " << n;
    SCOPED_TRACE("line " + std::to_string(n) + ": " + cells[name]);
    ++rows;
    ChemicalFormula f;
    std::string error;
    EXPECT_TRUE(parse_chemical_formula(cells[formula], f, error)) << error;
    EXPECT_FALSE(f.elements.empty());
    // Minerals and gases are neutral; an aqueous species' charge column
    // must say what its formula says.
    const double expected = cells[kind] == "aqueous" ? std::stod(cells[charge]) : 0.0;
    EXPECT_EQ(f.charge, expected);
  }
  EXPECT_GT(rows, 100);
}

// Random text must come back parsed or refused with a message, never with
// anything read past its end (the sanitizer build watches that). Two thirds
// of the strings are built from pieces of formulas, so that many get deep
// into the grammar; the rest are arbitrary bytes.
TEST(FormulaFuzz, RandomTextIsParsedOrRefusedCleanly) {
  const std::vector<std::string> pieces = {"H", "Ca", "O", "Cl", "Fe", "Xy", "x", "(", "(", ")", ")", "2",
                                           "0.5", ".", "0", "*", "\xC2\xB7", "\xC2", "+", "-", "(+2)",
                                           "(0)", "(-", "e-", " "};
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 16), piece(0, static_cast<int>(pieces.size()) - 1), byte(0, 255);
  int parsed = 0;
  for (int k = 0; k < 60000; ++k) {
    std::string text;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      if (k % 3 == 0)
        text += static_cast<char>(byte(random));
      else
        text += pieces[static_cast<std::size_t>(piece(random))];
    }
    ChemicalFormula f;
    std::string error;
    if (parse_chemical_formula(text, f, error)) {
      ++parsed;
      EXPECT_TRUE(error.empty()) << text;
      for (std::size_t i = 0; i < f.elements.size(); ++i) {
        EXPECT_TRUE(std::isfinite(f.elements[i].second) && f.elements[i].second > 0) << text;
        if (i > 0) {
          EXPECT_LT(f.elements[i - 1].first, f.elements[i].first) << text;
        }
      }
    } else {
      EXPECT_FALSE(error.empty()) << text;
      EXPECT_TRUE(f.elements.empty() && f.charge == 0) << text;
    }
  }
  EXPECT_GT(parsed, 1000) << "the grammar was hardly reached";
}

}  // namespace
}  // namespace tavirkon
