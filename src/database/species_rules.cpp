#include "database/species_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <tuple>

#include "common/field_format.h"
#include "common/float_chars.h"
#include "database/database.h"

namespace tavirkon {
namespace {

constexpr double Tr = 298.15;  // K

// Standard entropies of the elements at 298.15 K and 1 bar, J/(mol K) per
// atom (CODATA 1989 key values where there are any, else NBS 1982; diatomic
// gases and liquid bromine halved). They tie Gf, Hf and S together:
// Gf = Hf - Tr * dfS.
struct ElementEntropy {
  std::string_view symbol;
  double S;
};
constexpr std::array<ElementEntropy, 57> element_entropies{{
    {"Ag", 42.55},      {"Al", 28.30},     {"Ar", 154.846},     {"As", 35.1},      {"Au", 47.40},
    {"B", 5.90},        {"Ba", 62.42},     {"Be", 9.50},        {"Br", 152.210 / 2}, {"C", 5.74},
    {"Ca", 41.59},      {"Cd", 51.80},     {"Cl", 223.081 / 2}, {"Co", 30.04},     {"Cs", 85.23},
    {"Cu", 33.15},      {"F", 202.791 / 2}, {"Fe", 27.28},      {"Ge", 31.09},     {"H", 130.680 / 2},
    {"He", 126.153},    {"Hg", 75.90},     {"I", 116.14 / 2},   {"K", 64.68},      {"Kr", 164.085},
    {"Li", 29.12},      {"Mg", 32.67},     {"Mn", 32.01},       {"Mo", 28.66},     {"N", 191.609 / 2},
    {"Na", 51.30},      {"Ne", 146.328},   {"Ni", 29.87},       {"O", 205.152 / 2}, {"P", 41.09},
    {"Pb", 64.80},      {"Pd", 37.57},     {"Pt", 41.63},       {"Rb", 76.78},     {"Rh", 31.51},
    {"Rn", 176.21},     {"Ru", 28.53},     {"S", 32.054},       {"Se", 42.442},    {"Si", 18.81},
    {"Sn", 51.18},      {"Sr", 55.0},      {"Th", 51.8},        {"Ti", 30.72},     {"U", 50.20},
    {"Xe", 169.685},    {"Zn", 41.63},
}};
constexpr double joule_per_calorie = 4.184;

// Mismatches of Gf - (Hf - Tr dfS) above these are mistyped digits rather
// than differences of sources (aqueous values are often rounded to 10 cal
// and 0.1 cal/K and rest on various element entropies).
constexpr double gf_hf_s_tolerance = 300.0;             // cal/mol, minerals and gases
constexpr double gf_hf_s_tolerance_aqueous = 1000.0;    // cal/mol
// Aqueous rows kept as their source prints them although Gf, Hf and S
// disagree: warned about, not refused. An exception holds for the published
// values only, so that a changed digit is checked again. Hf enters the
// enthalpy alone, never G or log K.
struct KnownMismatch {
  std::string_view name;
  double Gf, Hf, S;
  std::string_view why;
};
constexpr std::string_view dew_as_published = "as the DEW data set publishes it (Hf enters only H, not G or log K)";
constexpr std::array<KnownMismatch, 18> known_gf_hf_s_mismatches{{
    {"MgOH+", -149255, -152955, -19.1, "as published: Hf and Gf, S disagree by 11.6 kcal (not resolved)"},
    {"KOH,aq", -104500, -120200, 25.9, "as published: Hf and Gf, S disagree by 6.8 kcal (not resolved)"},
    // The Deep Earth Water species (dew_species.csv) and the carbonate
    // complexes of the default table taken from it.
    {"BO(OH),aq", -174854, -188505, 24, dew_as_published},
    {"Ca(HCO3)+", -273830, -294350, 26, dew_as_published},
    {"Fe(HCOO)+", -111800, -112263, 59, dew_as_published},
    {"FeCl+2", -37573, -50875, -28.7, dew_as_published},
    {"FeCl2+", -69429, -91824, -2, dew_as_published},
    {"FeCl3,aq", -99307, -134400, 18, dew_as_published},
    {"FeCl4-", -127917, -180057, 26, dew_as_published},
    {"Hg2+2", 36710, 39870, -15.66, dew_as_published},
    {"Mg(SiO2)(HCO3)+", -454300, -479123, 48, dew_as_published},
    {"MgSO4,aq", -289449, -327449, -1, dew_as_published},
    {"MnSO4,aq", -235640, -266750, 5, dew_as_published},
    {"NaHCO3,aq", -203100, -219552, 32, dew_as_published},
    {"Si3O6,aq", -590200, -656130, 13, dew_as_published},
    {"ZnCl3-", -129310, -151060, 25, dew_as_published},
    {"KOH,aq", -102800, -180000, 36.3,
     "as the DEW data set publishes it: its Hf, 71 kcal off Gf and S, cannot be right (it enters only H)"},
    {"MgOH+", -149225, -152955, -18, "as the DEW data set publishes it: Hf and Gf, S disagree by 11.3 kcal (not resolved)"},
}};

// The absolute Born coefficient of an ion is omega + z omega_abs(H+); it is
// positive for a positive effective electrostatic radius, so a large cation
// may carry a negative conventional omega but no ion a negative absolute one.
constexpr double omega_abs_H = 0.5387;  // x 10^5 cal/mol
// Neutral species: |omega x 10^-5| above these is a value in the wrong scaling.
constexpr double max_neutral_omega = 1.0;
constexpr double max_neutral_carbon_omega = 10.0;
// Aqueous |S|: at most 150 cal/(mol K) or 6 per atom, whichever is larger.
constexpr double max_aqueous_S = 150.0;
constexpr double max_aqueous_S_per_atom = 6.0;
// Heat capacities: positive and below 30 cal/(mol K) per atom plus 10.
constexpr double max_cp_per_atom = 30.0;
constexpr double max_cp_offset = 10.0;

// The quartz and coesite pressure terms carry their own volume and
// transition constants; the QUARTZ and COESITE rows must agree with them.
constexpr double quartz_V = 22.688;             // alpha-quartz at Tr, Pr
constexpr double quartz_beta_V = 23.72;         // beta-quartz
constexpr double quartz_V_at_transition = 23.348;
constexpr double quartz_transition_S = 0.342;   // cal/(mol K)
constexpr double quartz_slope = 38.5;           // bar/K
constexpr double coesite_V_offset = 2.047;      // below quartz

const ElementEntropy* element_entropy(std::string_view symbol) {
  for (const auto& e : element_entropies)
    if (e.symbol == symbol) return &e;
  return nullptr;
}

// Maier-Kelly heat capacity in the table's scaling, cal/(mol K).
double heat_capacity(double a, double b_x1e3, double c_x1em5, double T) {
  return a + b_x1e3 * scale_b * T + c_x1em5 * scale_c / (T * T);
}

std::string number_text(double v, int decimals) {
  std::string s = format_f(v, 24, decimals);
  s.erase(0, s.find_first_not_of(' '));
  if (s.ends_with('.')) s.pop_back();  // F24.0 prints a point after the integer
  return s;
}

std::string signed_text(double v, int decimals) { return (v >= 0 ? "+" : "") + number_text(v, decimals); }

bool is_digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// A count: digits with an optional decimal part; 1 when absent.
double read_count(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && is_digit(s[i])) ++i;
  if (i == start) return 1.0;
  if (i + 1 < s.size() && s[i] == '.' && is_digit(s[i + 1])) {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  double n = 1.0;
  float_from_chars(s.data() + start, s.data() + i, n);
  return n;
}

void add_elements(const ElementCounts& from, double times, ElementCounts& to) {
  for (const auto& [element, count] : from) to[element] += count * times;
}

// The species named by their compilation's name rather than their formula:
// carbon compounds, where a formula does not tell the isomers apart.
bool is_carbon_species(const ElementCounts& elements) { return elements.count("C") > 0; }

double atom_count(const ElementCounts& elements) {
  double atoms = 0.0;
  for (const auto& entry : elements) atoms += entry.second;
  return atoms;
}

bool has_lower_case(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char ch) { return std::islower(static_cast<unsigned char>(ch)) != 0; });
}

// "(qualifier),aq" at the end of a name: a lower-case word in parentheses.
bool has_qualifier(std::string_view name) {
  if (!name.ends_with("),aq")) return false;
  const std::size_t close = name.size() - 4;
  const std::size_t open = name.rfind('(', close);
  if (open == std::string_view::npos || open + 1 == close) return false;
  const std::string_view word = name.substr(open + 1, close - open - 1);
  return std::all_of(word.begin(), word.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
}

struct RowChemistry {
  int z = 0;                // charge of the formula
  ElementCounts elements;   // without the charge
  bool parsed = false;
};

// ------------------------------------------------------------- names

void check_name(const SpeciesRow& row, const RowChemistry& chem, TableMessages& messages) {
  const std::string& n = row.name;
  const bool carbon = chem.parsed && is_carbon_species(chem.elements);
  const auto refuse = [&](std::string_view why) { messages.refuse(row.line, col_name, why); };
  switch (row.kind) {
    case SpeciesKind::mineral:
      if (has_lower_case(n)) refuse("mineral names are upper case");
      break;
    case SpeciesKind::gas:
      if (!n.ends_with(",g")) refuse("gas names end in \",g\"");
      else if (n.substr(0, n.size() - 2) != row.formula && !carbon)
        refuse("a gas is named by its formula and \",g\" (only carbon species by their own name)");
      break;
    case SpeciesKind::aqueous:
      if (n == row.formula || n == row.formula + ",aq") {
        if ((chem.z == 0) != n.ends_with(",aq"))
          refuse("\",aq\" ends the names of neutral species; an ion is named by its formula");
      } else if (!n.ends_with(",aq")) {
        refuse("an aqueous species not named by its formula ends in \",aq\"");
      } else if (!carbon && !has_qualifier(n)) {
        refuse("inorganic species are named by their formula (or formula and a qualifier such as \"(oct)\")");
      }
      break;
  }
  if (row.kind != SpeciesKind::aqueous && chem.z != 0)
    messages.refuse(row.line, col_formula, "a charged formula for a " + std::string(kind_text(row.kind)));
}

void check_citations(const SpeciesRow& row, const ReferenceKeys* keys, TableMessages& messages) {
  if (row.refs.empty()) {
    messages.refuse(row.line, col_refs, "no citation key");
    return;
  }
  if (keys == nullptr) return;
  std::string_view refs = row.refs;
  while (!refs.empty()) {
    const std::size_t end = std::min(refs.find(';'), refs.size());
    const std::string_view key = refs.substr(0, end);
    if (!key.empty() && keys->find(key) == keys->end())
      messages.refuse(row.line, col_refs, "citation key " + std::string(key) + " is not in the references");
    refs.remove_prefix(std::min(end + 1, refs.size()));
  }
}

// ---------------------------------------------------- aqueous species

bool known_mismatch(const SpeciesRow& row, std::string_view& why) {
  for (const KnownMismatch& k : known_gf_hf_s_mismatches)
    if (k.name == row.name && k.Gf == row.Gf && k.Hf == row.Hf && k.S == row.S) {
      why = k.why;
      return true;
    }
  return false;
}

// Aqueous rows whose Gf, Hf and S could not be cross-checked, by the first
// element without an entropy: one warning per element, not one per row.
using UncheckedRows = std::map<std::string, std::vector<int>, std::less<>>;

void warn_unchecked(const UncheckedRows& unchecked, TableMessages& messages) {
  for (const auto& [symbol, lines] : unchecked) {
    std::string where;
    for (int line : lines) {
      const std::string ref = messages.line_reference(line);
      where += (where.empty() ? "" : ", ") + (ref.starts_with("line ") ? ref.substr(5) : ref);
    }
    messages.warn(lines.front(), col_Gf,
                  "no element entropy for " + symbol + "; Gf, Hf and S of " + std::to_string(lines.size()) +
                      " aqueous species not cross-checked (lines " + where + ")");
  }
}

// Gf, Hf and S of an ion on the convention of the hydrogen ion: the formation
// reaction takes z H+ from z/2 H2.
void check_aqueous_formation_values(const SpeciesRow& row, const RowChemistry& chem, UncheckedRows& unchecked,
                                    TableMessages& messages) {
  if (row.name == "H+") return;
  double elements_S = 0.0;
  for (const auto& [symbol, count] : chem.elements) {
    const ElementEntropy* e = element_entropy(symbol);
    if (e == nullptr) {
      unchecked[symbol].push_back(row.line);
      return;
    }
    elements_S += count * e->S;
  }
  const double dS = row.S - (elements_S - chem.z * element_entropy("H")->S) / joule_per_calorie;
  const double dG = row.Gf - (row.Hf - Tr * dS);
  if (std::fabs(dG) <= gf_hf_s_tolerance_aqueous) return;
  const std::string text = "Gf, Hf and S disagree: Gf - (Hf - 298.15 K x dfS) = " + signed_text(dG, 0) + " cal/mol";
  std::string_view why;
  if (known_mismatch(row, why)) messages.warn(row.line, col_Gf, text + ", kept " + std::string(why));
  else messages.refuse(row.line, col_Gf, text + " (more than 1000; a mistyped digit?)");
}

void check_aqueous(const SpeciesRow& row, const RowChemistry& chem, UncheckedRows& unchecked,
                   TableMessages& messages) {
  const int z = chem.z;
  if (row.charge != z)
    messages.refuse(row.line, col_charge, "charge differs from the charge of the formula (" + std::to_string(z) + ")");
  if (z != 0 && row.name != "H+" && row.omega + z * omega_abs_H <= 0.0) {
    messages.refuse(row.line, col_omega,
                    "the absolute Born coefficient omega + z x 0.5387 (x 10^5) is " +
                        signed_text(row.omega + z * omega_abs_H, 4) + ", not above 0 (a negative effective radius)");
  }
  const double max_omega = is_carbon_species(chem.elements) ? max_neutral_carbon_omega : max_neutral_omega;
  if (z == 0 && std::fabs(row.omega) > max_omega) {
    messages.refuse(row.line, col_omega,
                    "|omega x 10^-5| above " + number_text(max_omega, 0) + " for a neutral species (is it scaled?)");
  }
  if (std::fabs(row.S) > std::max(max_aqueous_S, max_aqueous_S_per_atom * atom_count(chem.elements)))
    messages.refuse(row.line, col_S, "|S| above 150 cal/(mol K) and above 6 per atom");
  check_aqueous_formation_values(row, chem, unchecked, messages);
}

// ---------------------------------------------------- minerals and gases

void check_temperatures(const SpeciesRow& row, TableMessages& messages) {
  // Ttr(1) < Ttr(2) < Ttr(3) < Tmax, all above the reference temperature.
  std::vector<std::pair<int, double>> ts;
  for (int k = 0; k < row.ntran; ++k) ts.push_back({col_Ttr_1 + 4 * k, row.Ttr[k]});
  ts.push_back({col_Tmax, row.Tmax});
  if (ts[0].second <= Tr) {
    messages.refuse(row.line, ts[0].first, "temperature " + number_text(ts[0].second, 2) + " K is not above 298.15 K");
    return;
  }
  for (std::size_t k = 1; k < ts.size(); ++k) {
    if (ts[k].second <= ts[k - 1].second) {
      messages.refuse(row.line, ts[k].first,
                      "temperatures out of order: " + std::string(species_table_columns[ts[k].first]) +
                          " must be above " + std::string(species_table_columns[ts[k - 1].first]));
      return;
    }
  }
}

void check_heat_capacity(const SpeciesRow& row, double atoms, TableMessages& messages) {
  const double upper = max_cp_per_atom * atoms + max_cp_offset;  // far above any solid or gas
  double lo = Tr;
  const int phases = row.kind == SpeciesKind::mineral ? row.ntran + 1 : 1;
  for (int k = 0; k < phases; ++k) {
    const double hi = k < row.ntran ? row.Ttr[k] : row.Tmax;
    for (double T : {lo, 0.5 * (lo + hi), hi}) {
      const double cp = heat_capacity(row.a[k], row.b[k], row.c[k], T);
      if (!(cp > 0.0 && cp < upper)) {
        messages.refuse(row.line, col_a1_phase + 3 * k,
                        "heat capacity of phase " + std::to_string(k + 1) + " is " + signed_text(cp, 2) +
                            " cal/(mol K) at " + number_text(T, 2) +
                            " K: outside 0 ... 30 per atom (are b and c in the table's scaling?)");
        return;
      }
    }
    lo = hi;
  }
}

void check_formation_values(const SpeciesRow& row, const ElementCounts& elements, TableMessages& messages) {
  double elements_S = 0.0;
  for (const auto& [symbol, count] : elements) {
    const ElementEntropy* e = element_entropy(symbol);
    if (e == nullptr) {
      messages.refuse(row.line, col_Gf, "no element entropy for " + symbol + ": Gf, Hf and S cannot be cross-checked");
      return;
    }
    elements_S += count * e->S / joule_per_calorie;
  }
  const double dG = row.Gf - (row.Hf - Tr * (row.S - elements_S));
  if (std::fabs(dG) > gf_hf_s_tolerance) {
    messages.refuse(row.line, col_Gf,
                    "Gf, Hf and S disagree: Gf - (Hf - 298.15 K x dfS) = " + signed_text(dG, 0) +
                        " cal/mol (more than 300; a mistyped digit?)");
  }
}

void check_mineral_or_gas(const SpeciesRow& row, const RowChemistry& chem, TableMessages& messages) {
  if (row.S <= 0.0) messages.refuse(row.line, col_S, "S must be above 0");
  if (row.kind == SpeciesKind::mineral && row.V <= 0.0) messages.refuse(row.line, col_V, "a mineral needs V > 0");
  if (row.kind == SpeciesKind::gas && row.V != 0.0) messages.refuse(row.line, col_V, "a gas has V = 0");
  check_formation_values(row, chem.elements, messages);
  for (int k = 0; k < row.ntran; ++k)
    if (row.Htr[k] < 0.0) messages.refuse(row.line, col_Ttr_1 + 4 * k + 1, "transition enthalpy below 0");
  check_temperatures(row, messages);
  check_heat_capacity(row, atom_count(chem.elements), messages);
}

void check_quartz_and_coesite(const SpeciesRow& row, const SpeciesRow* quartz, TableMessages& messages) {
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
  const bool is_quartz = row.name == "QUARTZ";
  const double V = is_quartz ? quartz_V : quartz_V - coesite_V_offset;
  if (!near(row.V, V)) {
    messages.refuse(row.line, col_V, row.name + " must have V = " + number_text(V, 3) +
                                         ", the volume its pressure terms assume");
  }
  if (is_quartz ? row.ntran != 1 : row.ntran < 1) {
    messages.refuse(row.line, col_ntran,
                    row.name + (is_quartz ? " needs its one (alpha-beta) transition" : " needs its transition") +
                        ": its pressure terms use Ttr_1");
    return;
  }
  if (is_quartz) {
    if (!near(row.Vtr[0], quartz_beta_V - quartz_V_at_transition))
      messages.refuse(row.line, col_Ttr_1 + 2, "QUARTZ must have Vtr_1 = 0.372, the beta - alpha volume step");
    if (!near(row.dPdTtr[0], quartz_slope))
      messages.refuse(row.line, col_Ttr_1 + 3, "QUARTZ must have dPdTtr_1 = 38.5 bar/K");
    if (std::fabs(row.Htr[0] / row.Ttr[0] - quartz_transition_S) > 5e-4)
      messages.refuse(row.line, col_Ttr_1 + 1, "QUARTZ must have Htr_1 / Ttr_1 = 0.342 cal/(mol K)");
  } else if (quartz != nullptr && quartz->ntran >= 1 && row.Ttr[0] != quartz->Ttr[0]) {
    messages.refuse(row.line, col_Ttr_1, "COESITE must have the Ttr_1 of QUARTZ");
  }
}

void check_row(const SpeciesRow& row, const SpeciesRow* quartz, const ReferenceKeys* keys, UncheckedRows& unchecked,
               TableMessages& messages) {
  RowChemistry chem;
  std::string_view neutral;
  chem.z = formula_charge(row.formula, neutral);
  chem.parsed = formula_elements(neutral, chem.elements);
  check_name(row, chem, messages);
  check_citations(row, keys, messages);
  if (!chem.parsed) {
    messages.refuse(row.line, col_formula, "formula \"" + row.formula + "\" cannot be read as elements and counts");
    return;
  }
  if (row.kind == SpeciesKind::aqueous) {
    check_aqueous(row, chem, unchecked, messages);
    return;
  }
  check_mineral_or_gas(row, chem, messages);
  if (row.kind == SpeciesKind::mineral && (row.name == "QUARTZ" || row.name == "COESITE"))
    check_quartz_and_coesite(row, quartz, messages);
}

// ---------------------------------------------------------- row order

// Minerals by number of transitions, then name; then gases; then aqueous
// species (the sections of the database, so that a dump gives the table back).
auto order_key(const SpeciesRow& row) {
  const int rank = row.kind == SpeciesKind::mineral ? 0 : row.kind == SpeciesKind::gas ? 1 : 2;
  const bool mineral = row.kind == SpeciesKind::mineral;
  return std::make_tuple(rank, mineral ? row.ntran : 0, mineral ? std::string_view(row.name) : std::string_view());
}

void check_order(const std::vector<SpeciesRow>& rows, TableMessages& messages) {
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (order_key(rows[i]) < order_key(rows[i - 1])) {
      messages.refuse(rows[i].line, col_name,
                      "out of order: \"" + rows[i].name + "\" must come before \"" + rows[i - 1].name + "\" (" +
                          messages.line_reference(rows[i - 1].line) +
                          "); minerals by ntran, then name, then gases, then aqueous species");
    }
  }
}

}  // namespace

bool comes_before(const SpeciesRow& a, const SpeciesRow& b) { return order_key(a) < order_key(b); }

int formula_charge(std::string_view formula, std::string_view& rest) {
  std::size_t j = formula.size();
  while (j > 0 && is_digit(formula[j - 1])) --j;
  rest = formula;
  if (j == 0 || (formula[j - 1] != '+' && formula[j - 1] != '-')) return 0;
  const std::string_view digits = formula.substr(j);
  int n = 1;
  if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), n);
  rest = formula.substr(0, j - 1);
  return formula[j - 1] == '+' ? n : -n;
}

bool formula_elements(std::string_view s, ElementCounts& out) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '(') {
      int depth = 1;
      std::size_t j = i + 1;
      while (j < s.size() && depth > 0) {
        if (s[j] == '(') ++depth;
        if (s[j] == ')') --depth;
        ++j;
      }
      if (depth != 0) return false;
      ElementCounts inner;
      if (!formula_elements(s.substr(i + 1, j - i - 2), inner)) return false;
      add_elements(inner, read_count(s, j), out);
      i = j;
    } else if (s[i] == '*') {
      // Hydrate water and the like: a whole-number multiple of the rest.
      std::size_t j = i + 1;
      while (j < s.size() && is_digit(s[j])) ++j;
      int n = 1;
      if (j > i + 1) std::from_chars(s.data() + i + 1, s.data() + j, n);
      ElementCounts inner;
      if (j >= s.size() || !std::isupper(static_cast<unsigned char>(s[j])) || !formula_elements(s.substr(j), inner))
        return false;
      add_elements(inner, n, out);
      return true;
    } else if (std::isupper(static_cast<unsigned char>(s[i]))) {
      std::string element(1, s[i++]);
      if (i < s.size() && std::islower(static_cast<unsigned char>(s[i]))) element += s[i++];
      out[element] += read_count(s, i);
    } else {
      return false;
    }
  }
  return true;
}

void check_species_rules(const std::vector<SpeciesRow>& rows, const ReferenceKeys* keys, TableMessages& messages) {
  const SpeciesRow* quartz = nullptr;
  for (const SpeciesRow& row : rows)
    if (row.kind == SpeciesKind::mineral && row.name == "QUARTZ") quartz = &row;
  UncheckedRows unchecked;
  for (const SpeciesRow& row : rows) check_row(row, quartz, keys, unchecked, messages);
  warn_unchecked(unchecked, messages);
  check_order(rows, messages);
}

}  // namespace tavirkon
