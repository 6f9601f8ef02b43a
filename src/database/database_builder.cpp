#include "database/database_builder.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <sstream>

#include "common/field_format.h"
#include "common/fixed_field.h"
#include "common/stop_run.h"

namespace tavirkon {
namespace {

constexpr int column_count = static_cast<int>(species_table_columns.size());

constexpr int column_of(std::string_view name) {
  for (int i = 0; i < column_count; ++i)
    if (species_table_columns[i] == name) return i;
  return -1;
}

constexpr int col_name = column_of("name");
constexpr int col_formula = column_of("formula");
constexpr int col_kind = column_of("kind");
constexpr int col_ntran = column_of("ntran");
constexpr int col_Gf = column_of("Gf");
constexpr int col_S = column_of("S");
constexpr int col_V = column_of("V");
constexpr int col_a1_phase = column_of("a_1");  // a_k, b_k, c_k follow in threes
constexpr int col_Ttr_1 = column_of("Ttr_1");   // Ttr_k, Htr_k, Vtr_k, dPdTtr_k follow in fours
constexpr int col_Tmax = column_of("Tmax");
constexpr int col_hkf_a1 = column_of("hkf_a1_x10");
constexpr int col_omega = column_of("hkf_omega_x1em5");
constexpr int col_charge = column_of("charge");
constexpr int col_refs = column_of("refs");
constexpr int col_notes = column_of("notes");
static_assert(col_notes == column_count - 1);

constexpr double Tr = 298.15;  // K

// Free records of a block: r+1 the citation keys, r+2 the note.
constexpr std::string_view refs_label = " refs: ";
constexpr std::string_view note_label = " note: ";
// A continuation record (records 3 .. first species record - 1):
// 1X, tag A4, 1X, species number I5, 1X, name A20, 1X, text length I2, 1X,
// text. The length keeps blanks at the end of a piece, which the record's
// padding would otherwise swallow (a long run of blanks inside a note).
constexpr std::string_view refs_tag = "refs";
constexpr std::string_view note_tag = "note";
constexpr std::size_t continuation_length_column = 34;
constexpr std::size_t continuation_text_column = 37;
constexpr std::size_t block_text_width = database_record_length - refs_label.size();
constexpr std::size_t continuation_text_width = database_record_length - (continuation_text_column - 1);

// What the leading records of a built database say about it.
constexpr std::array<std::string_view, 13> file_description{
    " TAVIRKON thermodynamic database: standard-state parameters of minerals, gases and",
    " aqueous species at 298.15 K and 1 bar, written by tavirkon-mkdb from a species table.",
    " Records are 90 characters, one per line, addressed by number. Record 1 holds the",
    " number of species in each of six sections, record 2 the first record of each section:",
    " minerals with 0, 1, 2 and 3 phase transitions (blocks of 6, 7, 8 and 9 records), gases",
    " (6) and aqueous species (6). A block holds name and formula, citation keys, a note,",
    " Gf Hf S (V); minerals then one record per transition (a b c Ttr Htr Vtr dPdTtr), a b c",
    " of the last phase and Tmax; gases a b c and Tmax; aqueous species a1 a2 a3 a4, then",
    " c1 c2 omega and the charge. Units cal/mol, cal/(mol K), cm3/mol, K, bar/K; written as",
    " b x 10^3, c x 10^-5, a1 x 10, a2 x 10^-2, a4 x 10^-4, c2 x 10^-4 and omega x 10^-5.",
    " Citation keys and notes too long for their block continue below, by species number,",
    " each piece with its length in characters (columns 34-35) before its text (from 37).",
    " ",
};

// Standard entropies of the elements at 298.15 K and 1 bar, J/(mol K) per
// atom (CODATA key values; diatomic gases and the liquid bromine halved).
// They tie Gf, Hf and S of a mineral or gas together: Gf = Hf - Tr * dfS.
struct ElementEntropy {
  std::string_view symbol;
  double S;
};
constexpr std::array<ElementEntropy, 44> element_entropies{{
    {"Ag", 42.55},     {"Al", 28.30},      {"Ar", 154.846},    {"Au", 47.40},   {"B", 5.90},
    {"Ba", 62.42},     {"Be", 9.50},       {"Br", 152.21 / 2}, {"C", 5.74},     {"Ca", 41.59},
    {"Cd", 51.80},     {"Cl", 223.081 / 2}, {"Cs", 85.23},     {"Cu", 33.15},   {"F", 202.791 / 2},
    {"Fe", 27.28},     {"Ge", 31.09},      {"H", 130.680 / 2}, {"He", 126.153}, {"Hg", 75.90},
    {"I", 116.14 / 2}, {"K", 64.68},       {"Kr", 164.085},    {"Li", 29.12},   {"Mg", 32.67},
    {"Mn", 32.01},     {"Mo", 28.66},      {"N", 191.609 / 2}, {"Na", 51.30},   {"Ne", 146.328},
    {"Ni", 29.87},     {"O", 205.152 / 2}, {"P", 41.09},       {"Pb", 64.80},   {"Rb", 76.78},
    {"S", 32.054},     {"Si", 18.81},      {"Sn", 51.18},      {"Sr", 55.0},    {"Th", 51.8},
    {"Ti", 30.72},     {"U", 50.20},       {"Xe", 169.685},    {"Zn", 41.63},
}};
constexpr double joule_per_calorie = 4.184;
// A larger mismatch is a mistyped digit rather than a difference of sources.
constexpr double gf_hf_s_tolerance = 300.0;  // cal/mol

// Missing-value markers the program's tables know (Gf of a mineral).
constexpr double missing_Gf = 999999.0;

// The quartz and coesite pressure terms carry their own volume and
// transition constants; the QUARTZ and COESITE rows must agree with them.
constexpr double quartz_V = 22.688;             // alpha-quartz at Tr, Pr
constexpr double quartz_beta_V = 23.72;         // beta-quartz
constexpr double quartz_V_at_transition = 23.348;
constexpr double quartz_transition_S = 0.342;   // cal/(mol K)
constexpr double quartz_slope = 38.5;           // bar/K
constexpr double coesite_V_offset = 2.047;      // below quartz

// ---------------------------------------------------------------- CSV text

struct CsvRow {
  std::vector<std::string> cells;
  int line = 0;
};

class Refusals {
 public:
  Refusals(std::string_view table, std::ostream& out) : table_(table), out_(out) {}
  void refuse(int line, int column, std::string_view why) {
    out_ << table_ << ", line " << line << ", column " << column + 1;
    if (column >= 0 && column < column_count) out_ << " (" << species_table_columns[column] << ")";
    out_ << ": " << why << '\n';
    ++count_;
  }
  void refuse_line(int line, std::string_view why) {
    out_ << table_ << ", line " << line << ": " << why << '\n';
    ++count_;
  }
  void warn(int line, int column, std::string_view why) {
    out_ << table_ << ", line " << line << ", column " << column + 1 << " (" << species_table_columns[column]
         << "): warning: " << why << '\n';
  }
  int count() const { return count_; }

 private:
  std::string table_;
  std::ostream& out_;
  int count_ = 0;
};

// Splits the table into rows of cells: commas separate cells, a cell in
// double quotes may hold commas, doubled quotes and line ends.
bool read_csv(std::istream& in, std::vector<CsvRow>& rows, Refusals& refusals) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t i = 0;
  int line = 1;
  bool ok = true;
  while (i < text.size()) {
    CsvRow row;
    row.line = line;
    std::string cell;
    bool row_done = false;
    while (!row_done) {
      cell.clear();
      if (i < text.size() && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < text.size()) {
          const char ch = text[i++];
          if (ch == '"') {
            if (i < text.size() && text[i] == '"') {
              cell += '"';
              ++i;
            } else {
              closed = true;
              break;
            }
          } else {
            if (ch == '\n') ++line;
            cell += ch;
          }
        }
        if (!closed) {
          refusals.refuse(row.line, static_cast<int>(row.cells.size()), "quoted cell without its closing quote");
          return false;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          refusals.refuse(line, static_cast<int>(row.cells.size()), "text after the closing quote of a cell");
          ok = false;
          while (i < text.size() && text[i] != ',' && text[i] != '\n') ++i;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n') cell += text[i++];
      }
      if (!cell.empty() && cell.back() == '\r' && (i >= text.size() || text[i] == '\n')) cell.pop_back();
      row.cells.push_back(cell);
      if (i >= text.size()) {
        row_done = true;
      } else if (text[i] == ',') {
        ++i;
      } else {  // end of line
        ++i;
        ++line;
        row_done = true;
      }
    }
    const bool blank_line = row.cells.size() == 1 && row.cells[0].empty();
    if (!blank_line) rows.push_back(std::move(row));
  }
  return ok;
}

bool needs_quotes(std::string_view cell) {
  return cell.find_first_of(",\"\n\r") != std::string_view::npos;
}

std::string csv_cell(std::string_view cell) {
  if (!needs_quotes(cell)) return std::string(cell);
  std::string quoted = "\"";
  for (char ch : cell) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + '"';
}

// ------------------------------------------------------------ row values

struct FieldUse {
  int column;
  double* value;
  RecordField field;
};

// The numeric cells a row of its kind uses, with the database field each
// value goes into; every other numeric cell must be empty.
std::vector<FieldUse> numeric_fields(SpeciesRow& row) {
  std::vector<FieldUse> used;
  if (row.kind == SpeciesKind::aqueous) {
    used = {{col_Gf, &row.Gf, field_aq_Gf},
            {col_Gf + 1, &row.Hf, field_aq_Hf},
            {col_S, &row.S, field_aq_S},
            {col_hkf_a1, &row.a1, field_a1},
            {col_hkf_a1 + 1, &row.a2, field_a2},
            {col_hkf_a1 + 2, &row.a3, field_a3},
            {col_hkf_a1 + 3, &row.a4, field_a4},
            {col_hkf_a1 + 4, &row.c1, field_c1},
            {col_hkf_a1 + 5, &row.c2, field_c2},
            {col_omega, &row.omega, field_omega},
            {col_charge, &row.charge, field_charge}};
    return used;
  }
  used = {{col_Gf, &row.Gf, field_Gf}, {col_Gf + 1, &row.Hf, field_Hf}, {col_S, &row.S, field_S}, {col_V, &row.V, field_V}};
  const int ntran = row.kind == SpeciesKind::mineral ? row.ntran : 0;
  for (int k = 0; k <= ntran; ++k) {
    used.push_back({col_a1_phase + 3 * k, &row.a[k], field_a});
    used.push_back({col_a1_phase + 3 * k + 1, &row.b[k], field_b});
    used.push_back({col_a1_phase + 3 * k + 2, &row.c[k], field_c});
  }
  for (int k = 0; k < ntran; ++k) {
    used.push_back({col_Ttr_1 + 4 * k, &row.Ttr[k], field_Ttr});
    used.push_back({col_Ttr_1 + 4 * k + 1, &row.Htr[k], field_Htr});
    used.push_back({col_Ttr_1 + 4 * k + 2, &row.Vtr[k], field_Vtr});
    used.push_back({col_Ttr_1 + 4 * k + 3, &row.dPdTtr[k], field_dPdTtr});
  }
  used.push_back({col_Tmax, &row.Tmax, field_Tmax});
  return used;
}

std::string_view kind_text(SpeciesKind kind) {
  switch (kind) {
    case SpeciesKind::mineral: return "mineral";
    case SpeciesKind::gas: return "gas";
    case SpeciesKind::aqueous: break;
  }
  return "aqueous";
}

bool parse_kind(std::string_view text, SpeciesKind& kind) {
  for (SpeciesKind k : {SpeciesKind::mineral, SpeciesKind::gas, SpeciesKind::aqueous}) {
    if (text == kind_text(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

// A decimal number as written in the table: sign, digits, point, exponent.
bool parse_number(std::string_view text, double& value) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string layout_text(const RecordField& f) {
  return "F" + std::to_string(f.width()) + "." + std::to_string(f.decimals) + " (database columns " +
         std::to_string(f.first) + "-" + std::to_string(f.last) + ")";
}

// Empty when the value prints in its field and reads back as itself.
std::string field_misfit(double value, const RecordField& f) {
  const std::string text = format_f(value, f.width(), f.decimals);
  if (text.find('*') != std::string::npos) return "too wide for " + layout_text(f);
  double back = 0.0;
  if (!read_fixed_field(text, f.decimals, back) || back != value)
    return "more decimals than " + layout_text(f) + " keeps";
  return {};
}

bool has_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
}

bool has_blank_ends(std::string_view text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

// ------------------------------------------------------------- chemistry

// Charge suffix of a formula ("Ca+2", "Al(OH)4-"); `rest` is the formula without it.
int formula_charge(std::string_view formula, std::string_view& rest) {
  std::size_t j = formula.size();
  while (j > 0 && std::isdigit(static_cast<unsigned char>(formula[j - 1]))) --j;
  rest = formula;
  if (j == 0 || (formula[j - 1] != '+' && formula[j - 1] != '-')) return 0;
  const std::string_view digits = formula.substr(j);
  int n = 1;
  if (!digits.empty()) std::from_chars(digits.data(), digits.data() + digits.size(), n);
  rest = formula.substr(0, j - 1);
  return formula[j - 1] == '+' ? n : -n;
}

using ElementCounts = std::map<std::string, double>;

// An optional count (integer or decimal) at position i; 1 when absent.
double read_count(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
  if (i == start) return 1.0;
  double n = 1.0;
  std::from_chars(s.data() + start, s.data() + i, n);
  return n;
}

// Elements of a formula with groups in parentheses and hydrate water after
// '*' ("CaSO4*2H2O"). False when the formula cannot be read.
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
      const double n = read_count(s, j);
      for (const auto& [element, count] : inner) out[element] += count * n;
      i = j;
    } else if (s[i] == '*') {
      std::size_t j = i + 1;
      const double n = read_count(s, j);
      ElementCounts inner;
      if (j >= s.size() || !formula_elements(s.substr(j), inner)) return false;
      for (const auto& [element, count] : inner) out[element] += count * n;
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
  return s;
}

std::string signed_text(double v, int decimals) { return (v >= 0 ? "+" : "") + number_text(v, decimals); }

// ----------------------------------------------------------- row checks

void check_temperatures(const SpeciesRow& row, Refusals& refusals) {
  // Ttr(1) < Ttr(2) < Ttr(3) < Tmax, all above the reference temperature.
  std::vector<std::pair<int, double>> ts;
  for (int k = 0; k < row.ntran; ++k) ts.push_back({col_Ttr_1 + 4 * k, row.Ttr[k]});
  ts.push_back({col_Tmax, row.Tmax});
  if (ts[0].second <= Tr) {
    refusals.refuse(row.line, ts[0].first, "temperature " + number_text(ts[0].second, 2) +
                                               " K is not above 298.15 K");
    return;
  }
  for (std::size_t k = 1; k < ts.size(); ++k) {
    if (ts[k].second <= ts[k - 1].second) {
      refusals.refuse(row.line, ts[k].first,
                      "temperatures out of order: " + std::string(species_table_columns[ts[k].first]) +
                          " must be above " + std::string(species_table_columns[ts[k - 1].first]));
      return;
    }
  }
}

void check_heat_capacity(const SpeciesRow& row, double atoms, Refusals& refusals) {
  const double upper = 30.0 * atoms + 10.0;  // cal/K: far above any solid or gas
  double lo = Tr;
  const int phases = row.kind == SpeciesKind::mineral ? row.ntran + 1 : 1;
  for (int k = 0; k < phases; ++k) {
    const double hi = k < row.ntran ? row.Ttr[k] : row.Tmax;
    for (double T : {lo, 0.5 * (lo + hi), hi}) {
      const double cp = heat_capacity(row.a[k], row.b[k], row.c[k], T);
      if (!(cp > 0.0 && cp < upper)) {
        refusals.refuse(row.line, col_a1_phase + 3 * k,
                        "heat capacity of phase " + std::to_string(k + 1) + " is " + signed_text(cp, 2) +
                            " cal/(mol K) at " + number_text(T, 2) +
                            " K: outside 0 ... 30 per atom (are b and c in the table's scaling?)");
        return;
      }
    }
    lo = hi;
  }
}

void check_formation_values(const SpeciesRow& row, const ElementCounts& elements, Refusals& refusals) {
  if (row.Gf == missing_Gf || row.Hf == missing_Gf) return;
  double elements_S = 0.0;
  for (const auto& [symbol, count] : elements) {
    const ElementEntropy* e = element_entropy(symbol);
    if (e == nullptr) {
      refusals.warn(row.line, col_Gf, "no element entropy for " + symbol + "; Gf, Hf and S not cross-checked");
      return;
    }
    elements_S += count * e->S / joule_per_calorie;
  }
  const double dG = row.Gf - (row.Hf - Tr * (row.S - elements_S));
  if (std::fabs(dG) > gf_hf_s_tolerance) {
    refusals.refuse(row.line, col_Gf,
                    "Gf, Hf and S disagree: Gf - (Hf - 298.15 K x dfS) = " + signed_text(dG, 0) +
                        " cal/mol (more than 300; a mistyped digit?)");
  }
}

void check_quartz_and_coesite(const SpeciesRow& row, const SpeciesRow* quartz, Refusals& refusals) {
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6; };
  const bool is_quartz = row.name == "QUARTZ";
  if (row.ntran < 1) {
    refusals.refuse(row.line, col_ntran, row.name + " needs its transition: its pressure terms use Ttr_1");
    return;
  }
  const double V = is_quartz ? quartz_V : quartz_V - coesite_V_offset;
  if (!near(row.V, V)) {
    refusals.refuse(row.line, col_V, row.name + " must have V = " + number_text(V, 3) +
                                         ", the volume its pressure terms assume");
  }
  if (is_quartz) {
    if (!near(row.Vtr[0], quartz_beta_V - quartz_V_at_transition))
      refusals.refuse(row.line, col_Ttr_1 + 2, "QUARTZ must have Vtr_1 = 0.372, the beta - alpha volume step");
    if (!near(row.dPdTtr[0], quartz_slope))
      refusals.refuse(row.line, col_Ttr_1 + 3, "QUARTZ must have dPdTtr_1 = 38.5 bar/K");
    if (std::fabs(row.Htr[0] / row.Ttr[0] - quartz_transition_S) > 5e-4)
      refusals.refuse(row.line, col_Ttr_1 + 1, "QUARTZ must have Htr_1 / Ttr_1 = 0.342 cal/(mol K)");
  } else if (quartz != nullptr && quartz->ntran >= 1 && row.Ttr[0] != quartz->Ttr[0]) {
    refusals.refuse(row.line, col_Ttr_1, "COESITE must have the Ttr_1 of QUARTZ");
  }
}

// Chemistry and physics of a row whose cells are all well formed.
void check_row_values(const SpeciesRow& row, const SpeciesRow* quartz, Refusals& refusals) {
  std::string_view neutral;
  const int z = formula_charge(row.formula, neutral);
  ElementCounts elements;
  if (!formula_elements(neutral, elements) || elements.empty()) {
    refusals.refuse(row.line, col_formula, "formula \"" + row.formula + "\" cannot be read as elements and counts");
    return;
  }
  if (row.kind == SpeciesKind::aqueous) {
    if (row.charge != z)
      refusals.refuse(row.line, col_charge, "charge differs from the charge of the formula (" + std::to_string(z) + ")");
    if (z != 0 && row.name != "H+" && row.omega <= 0.0)
      refusals.refuse(row.line, col_omega, "an ion needs omega > 0");
    if (z == 0 && std::fabs(row.omega) > 1.0)
      refusals.refuse(row.line, col_omega, "|omega x 10^-5| above 1 for a neutral species (is it scaled?)");
    return;
  }
  if (z != 0) refusals.refuse(row.line, col_formula, "a charged formula for a " + std::string(kind_text(row.kind)));
  if (row.S <= 0.0) refusals.refuse(row.line, col_S, "S must be above 0");
  if (row.kind == SpeciesKind::mineral && row.V <= 0.0) refusals.refuse(row.line, col_V, "a mineral needs V > 0");
  if (row.kind == SpeciesKind::gas && row.V != 0.0) refusals.refuse(row.line, col_V, "a gas has V = 0");
  for (int k = 0; k < row.ntran; ++k)
    if (row.Htr[k] < 0.0) refusals.refuse(row.line, col_Ttr_1 + 4 * k + 1, "transition enthalpy below 0");
  check_temperatures(row, refusals);
  double atoms = 0.0;
  for (const auto& entry : elements) atoms += entry.second;
  check_heat_capacity(row, atoms, refusals);
  check_formation_values(row, elements, refusals);
  if (row.kind == SpeciesKind::mineral && (row.name == "QUARTZ" || row.name == "COESITE"))
    check_quartz_and_coesite(row, quartz, refusals);
}

void check_text(const CsvRow& csv, int column, std::size_t max_length, bool required, Refusals& refusals,
                bool& ok) {
  const std::string& text = csv.cells[column];
  const auto refuse = [&](std::string_view why) {
    refusals.refuse(csv.line, column, why);
    ok = false;
  };
  if (required && text.empty()) return refuse("missing");
  if (max_length > 0 && text.size() > max_length)
    return refuse(std::to_string(text.size()) + " characters, more than " + std::to_string(max_length));
  if (has_control_character(text)) return refuse("a line break or control character");
  if (has_blank_ends(text)) return refuse("blanks at the start or end");
}

// The cells of one table row into a row; false when a cell is refused.
bool parse_row(const CsvRow& csv, SpeciesRow& row, Refusals& refusals) {
  if (static_cast<int>(csv.cells.size()) != column_count) {
    refusals.refuse(csv.line, std::min(static_cast<int>(csv.cells.size()), column_count),
                    "the row has " + std::to_string(csv.cells.size()) + " cells, the table " +
                        std::to_string(column_count) + " columns");
    return false;
  }
  bool ok = true;
  row.line = csv.line;
  check_text(csv, col_name, Name20::size(), true, refusals, ok);
  check_text(csv, col_formula, Formula30::size(), true, refusals, ok);
  check_text(csv, col_refs, 0, false, refusals, ok);
  check_text(csv, col_notes, 0, false, refusals, ok);
  row.name = csv.cells[col_name];
  row.formula = csv.cells[col_formula];
  row.refs = csv.cells[col_refs];
  row.notes = csv.cells[col_notes];
  if (!parse_kind(csv.cells[col_kind], row.kind)) {
    refusals.refuse(csv.line, col_kind, "\"" + csv.cells[col_kind] + "\" is not mineral, gas or aqueous");
    return false;
  }
  const std::string& ntran = csv.cells[col_ntran];
  const int max_ntran = row.kind == SpeciesKind::mineral ? 3 : 0;
  if (ntran.size() != 1 || ntran[0] < '0' || ntran[0] > '0' + max_ntran) {
    refusals.refuse(csv.line, col_ntran,
                    "\"" + ntran + "\" is not a number of phase transitions from 0 to " + std::to_string(max_ntran) +
                        " for a " + std::string(kind_text(row.kind)));
    return false;
  }
  row.ntran = ntran[0] - '0';

  std::array<bool, column_count> used{};
  for (const FieldUse& use : numeric_fields(row)) {
    used[use.column] = true;
    const std::string& cell = csv.cells[use.column];
    if (cell.empty()) {
      refusals.refuse(csv.line, use.column, "missing number");
      ok = false;
    } else if (!parse_number(cell, *use.value)) {
      refusals.refuse(csv.line, use.column, "\"" + cell + "\" is not a number");
      ok = false;
    } else if (const std::string misfit = field_misfit(*use.value, use.field); !misfit.empty()) {
      refusals.refuse(csv.line, use.column, cell + " does not fit: " + misfit);
      ok = false;
    }
  }
  for (int column = col_Gf; column <= col_charge; ++column) {
    if (!used[column] && !csv.cells[column].empty()) {
      refusals.refuse(csv.line, column,
                      "a value a " + std::string(kind_text(row.kind)) +
                          (row.kind == SpeciesKind::mineral ? " with ntran = " + ntran : std::string()) +
                          " does not have; leave the cell empty");
      ok = false;
    }
  }
  return ok;
}

// ------------------------------------------------------- database records

int section_of_row(const SpeciesRow& row) {
  switch (row.kind) {
    case SpeciesKind::mineral: return row.ntran + 1;
    case SpeciesKind::gas: return 5;
    case SpeciesKind::aqueous: break;
  }
  return 6;
}

std::string blank_record() { return std::string(database_record_length, ' '); }

void put_field(std::string& record, const RecordField& f, double value) {
  record.replace(static_cast<std::size_t>(f.first - 1), static_cast<std::size_t>(f.width()),
                 format_f(value, f.width(), f.decimals));
}

std::string padded(std::string text) {
  text.resize(database_record_length, ' ');
  return text;
}

// Where a text of at most `width` characters may end: before a blank, so that
// no piece ends in a blank that the record's padding would swallow.
std::size_t break_point(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text.size();
  for (std::size_t p = width; p >= 1; --p)
    if (text[p] == ' ' && text[p - 1] != ' ') return p;
  for (std::size_t p = width; p >= 1; --p)
    if (text[p - 1] != ' ') return p;
  return width;
}

// The text for the block record and the pieces that continue it.
std::vector<std::string> split_text(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t width = block_text_width;
  do {
    const std::size_t p = break_point(text, width);
    pieces.emplace_back(text.substr(0, p));
    text.remove_prefix(p);
    width = continuation_text_width;
  } while (!text.empty());
  return pieces;
}

std::string continuation_record(std::string_view tag, int species_number, const std::string& name,
                                 std::string_view text) {
  return padded(Line()
                    .x(1).a(tag, 4).x(1).i(species_number, 5).x(1).a(name, 20).x(1)
                    .i(static_cast<int>(text.size()), 2).x(1).a(text)
                    .str());
}

void append_block(const SpeciesRow& row, const std::string& refs, const std::string& note,
                  std::vector<std::string>& records) {
  records.push_back(padded(Line().x(1).a(row.name, 20).a(row.formula, 30).str()));
  records.push_back(padded(std::string(refs_label) + refs));
  records.push_back(padded(std::string(note_label) + note));
  std::string r3 = blank_record();
  if (row.kind == SpeciesKind::aqueous) {
    put_field(r3, field_aq_Gf, row.Gf);
    put_field(r3, field_aq_Hf, row.Hf);
    put_field(r3, field_aq_S, row.S);
    std::string r4 = blank_record();
    put_field(r4, field_a1, row.a1);
    put_field(r4, field_a2, row.a2);
    put_field(r4, field_a3, row.a3);
    put_field(r4, field_a4, row.a4);
    std::string r5 = blank_record();
    put_field(r5, field_c1, row.c1);
    put_field(r5, field_c2, row.c2);
    put_field(r5, field_omega, row.omega);
    put_field(r5, field_charge, row.charge);
    records.push_back(r3);
    records.push_back(r4);
    records.push_back(r5);
    return;
  }
  put_field(r3, field_Gf, row.Gf);
  put_field(r3, field_Hf, row.Hf);
  put_field(r3, field_S, row.S);
  put_field(r3, field_V, row.V);
  records.push_back(r3);
  const int ntran = row.kind == SpeciesKind::mineral ? row.ntran : 0;
  for (int k = 0; k <= ntran; ++k) {
    std::string rk = blank_record();
    put_field(rk, field_a, row.a[k]);
    put_field(rk, field_b, row.b[k]);
    put_field(rk, field_c, row.c[k]);
    if (k < ntran) {
      put_field(rk, field_Ttr, row.Ttr[k]);
      put_field(rk, field_Htr, row.Htr[k]);
      put_field(rk, field_Vtr, row.Vtr[k]);
      put_field(rk, field_dPdTtr, row.dPdTtr[k]);
    }
    records.push_back(rk);
  }
  std::string last = blank_record();
  put_field(last, field_Tmax, row.Tmax);
  records.push_back(last);
}

// --------------------------------------------------------------- dump

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
  const std::size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : rtrim(s.substr(start));
}

// The text of a free block record: ours carry a label, other files any text.
std::string block_text(const std::string& record, std::string_view label) {
  if (record.compare(0, label.size(), label) == 0) return rtrim(std::string_view(record).substr(label.size()));
  return trim(std::string_view(record).substr(1));
}

// Continuation pieces of species k's tagged text, in file order, each as
// long as its record says.
std::string continued_text(const Database& db, std::string_view tag, int k, const Name20& name) {
  std::string text;
  const std::string number = format_i(k, 5);
  for (int r = first_species_record; r < db.section_first_record[0]; ++r) {
    const std::string record = db.file.record(r);
    const std::string_view rec(record);
    if (rec.size() < continuation_text_column - 1 || rec[0] != ' ' || rec.substr(1, 4) != tag || rec[5] != ' ' ||
        rec.substr(6, 5) != number || rec[11] != ' ' || rec.substr(12, 20) != name.view())
      continue;
    double length = 0.0;
    if (!read_fixed_field(rec.substr(continuation_length_column - 1, 2), 0, length) || length < 0.0 ||
        length > static_cast<double>(continuation_text_width))
      continue;
    text += rec.substr(continuation_text_column - 1, static_cast<std::size_t>(length));
  }
  return text;
}

// Shortest decimal text that reads back as the value.
std::string table_number(double value) {
  if (value == 0.0) return "0";
  for (int decimals = 0; decimals <= 60; ++decimals) {
    std::string s = format_f(value, 500, decimals);
    if (s.find('*') != std::string::npos) break;
    s.erase(0, s.find_first_not_of(' '));
    if (std::strtod(s.c_str(), nullptr) != value) continue;
    if (s.find('.') != std::string::npos) {
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }
  std::string s = format_e(value, 40, 17);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

void copy_values(const MineralRecord& m, SpeciesRow& row) {
  row.Gf = m.Gf, row.Hf = m.Hf, row.S = m.S, row.V = m.V;
  row.a = m.a, row.b = m.b, row.c = m.c;
  row.Ttr = m.Ttr, row.Htr = m.Htr, row.Vtr = m.Vtr, row.dPdTtr = m.dPdTtr;
  row.Tmax = m.Tmax;
}

}  // namespace

bool read_species_table(std::istream& in, std::string_view table_name, std::vector<SpeciesRow>& rows,
                        std::ostream& messages) {
  Refusals refusals(table_name, messages);
  std::vector<CsvRow> csv;
  if (!read_csv(in, csv, refusals)) return false;
  if (csv.empty()) {
    refusals.refuse_line(1, "no header line");
    return false;
  }
  const CsvRow& header = csv.front();
  for (int column = 0; column < column_count; ++column) {
    if (column >= static_cast<int>(header.cells.size()) || header.cells[column] != species_table_columns[column]) {
      refusals.refuse(header.line, column,
                      "the header must name this column \"" + std::string(species_table_columns[column]) + "\"");
      return false;
    }
  }
  if (static_cast<int>(header.cells.size()) > column_count) {
    refusals.refuse_line(header.line, "more columns than the table has");
    return false;
  }
  rows.clear();
  std::map<std::string, int> first_line_of_name;
  const SpeciesRow* quartz = nullptr;
  std::vector<SpeciesRow> parsed;
  std::vector<bool> well_formed;
  for (std::size_t i = 1; i < csv.size(); ++i) {
    SpeciesRow row;
    const bool ok = parse_row(csv[i], row, refusals);
    if (ok) {
      const auto [it, inserted] = first_line_of_name.emplace(row.name, row.line);
      if (!inserted) {
        refusals.refuse(row.line, col_name,
                        "duplicate name \"" + row.name + "\", already on line " + std::to_string(it->second));
      }
    }
    parsed.push_back(row);
    well_formed.push_back(ok);
  }
  for (std::size_t i = 0; i < parsed.size(); ++i)
    if (well_formed[i] && parsed[i].kind == SpeciesKind::mineral && parsed[i].name == "QUARTZ") quartz = &parsed[i];
  for (std::size_t i = 0; i < parsed.size(); ++i)
    if (well_formed[i]) check_row_values(parsed[i], quartz, refusals);
  if (refusals.count() > 0) return false;
  rows = std::move(parsed);
  return true;
}

bool build_database_records(const std::vector<SpeciesRow>& rows, std::vector<std::string>& records,
                            std::ostream& messages) {
  std::vector<const SpeciesRow*> ordered;
  for (int section = 1; section <= 6; ++section)
    for (const SpeciesRow& row : rows)
      if (section_of_row(row) == section) ordered.push_back(&row);

  std::array<int, 6> counts{};
  for (const SpeciesRow* row : ordered) ++counts[section_of_row(*row) - 1];

  std::vector<std::string> preamble(file_description.begin(), file_description.end());
  std::vector<std::array<std::string, 2>> first_pieces;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const SpeciesRow& row = *ordered[i];
    const int k = static_cast<int>(i) + 1;
    std::array<std::string, 2> first;
    const std::array<std::pair<std::string_view, const std::string*>, 2> texts{{{refs_tag, &row.refs}, {note_tag, &row.notes}}};
    for (std::size_t t = 0; t < texts.size(); ++t) {
      const std::vector<std::string> pieces = split_text(*texts[t].second);
      first[t] = pieces.front();
      for (std::size_t p = 1; p < pieces.size(); ++p)
        preamble.push_back(continuation_record(texts[t].first, k, row.name, pieces[p]));
    }
    first_pieces.push_back(first);
  }

  std::array<int, 6> first_record{};
  first_record[0] = first_species_record + static_cast<int>(preamble.size());
  for (int s = 1; s < 6; ++s) first_record[s] = first_record[s - 1] + counts[s - 1] * records_per_species[s - 1];
  for (int s = 0; s < 6; ++s) {
    if (counts[s] > max_header_value || first_record[s] > max_header_value) {
      messages << "too many species for the four-digit fields of the header records (section " << s + 1 << ")\n";
      return false;
    }
  }

  records.clear();
  Line counts_line, first_line;
  for (int s = 0; s < 6; ++s) {
    counts_line.x(1).i(counts[s], 4);
    first_line.x(1).i(first_record[s], 4);
  }
  records.push_back(padded(counts_line.str()));
  records.push_back(padded(first_line.str()));
  for (const std::string& line : preamble) records.push_back(padded(line));
  for (std::size_t i = 0; i < ordered.size(); ++i)
    append_block(*ordered[i], first_pieces[i][0], first_pieces[i][1], records);
  return true;
}

bool write_file_atomically(const std::vector<std::string>& lines, const std::string& path, std::ostream& messages) {
  // A unique name in the target's directory, so that the rename stays on one
  // file system and never meets a file of someone else's.
  const std::filesystem::path target(path);
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    messages << "cannot create a temporary file in " << directory.string() << ": " << std::strerror(errno) << '\n';
    return false;
  }
  const auto fail = [&](const char* doing, int error) {
    ::unlink(temporary.c_str());
    messages << "cannot " << doing << " " << temporary << ": " << std::strerror(error) << '\n';
    return false;
  };
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, 0666 & ~mask) != 0) {
    const int error = errno;
    ::close(fd);
    return fail("set the permissions of", error);
  }
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  if (!write_all(fd, text)) {
    const int error = errno;
    ::close(fd);
    return fail("write", error);
  }
  if (::close(fd) != 0) return fail("write", errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    messages << "cannot rename " << temporary << " to " << path << ": " << std::strerror(error) << '\n';
    return false;
  }
  return true;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool load_database(const std::string& path, Database& db, std::ostream& messages) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    messages << path << ": not a database file (a directory)\n";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    messages << "cannot open database " << path << ": " << std::strerror(errno) << '\n';
    return false;
  }
  db = Database{};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (static_cast<int>(line.size()) < database_record_length) line.resize(database_record_length, ' ');
    db.file.records.push_back(line);
  }
  if (in.bad()) {
    messages << "cannot read database " << path << '\n';
    return false;
  }
  db.file.path = path;
  if (db.file.records.size() < 2 || is_blank(db.file.records[0]) || is_blank(db.file.records[1])) {
    messages << path << ": not a database file (no header records 1 and 2)\n";
    return false;
  }
  read_database_header(db, messages);
  return true;
}

std::vector<SpeciesRow> database_rows(const Database& db, std::ostream& messages) {
  std::vector<SpeciesRow> rows;
  int r = db.section_first_record[0];
  for (int k = 1; k <= db.ntotal(); ++k) {
    SpeciesRow row;
    const int section = section_of_record(db, r);
    Name20 name;
    if (section <= 4) {
      MineralRecord m;
      read_mineral_as_stored(db, r, m, messages);
      row.kind = SpeciesKind::mineral;
      row.ntran = m.ntran;
      copy_values(m, row);
      name = m.name;
      row.formula = m.formula.trimmed();
    } else if (section == 5) {
      GasRecord g;
      read_gas_as_stored(db, r, g, messages);
      row.kind = SpeciesKind::gas;
      row.Gf = g.Gf, row.Hf = g.Hf, row.S = g.S, row.V = g.V;
      row.a[0] = g.a, row.b[0] = g.b, row.c[0] = g.c;
      row.Tmax = g.Tmax;
      name = g.name;
      row.formula = g.formula.trimmed();
    } else {
      AqueousRecord q;
      read_aqueous_as_stored(db, r, q, messages);
      row.kind = SpeciesKind::aqueous;
      row.Gf = q.Gf, row.Hf = q.Hf, row.S = q.S;
      row.a1 = q.a1, row.a2 = q.a2, row.a3 = q.a3, row.a4 = q.a4;
      row.c1 = q.c1, row.c2 = q.c2, row.omega = q.omega, row.charge = q.charge;
      name = q.name;
      row.formula = q.formula.trimmed();
    }
    row.name = name.trimmed();
    row.refs = block_text(db.file.record(r + 1), refs_label) + continued_text(db, refs_tag, k, name);
    row.notes = block_text(db.file.record(r + 2), note_label) + continued_text(db, note_tag, k, name);
    rows.push_back(row);
    r = next_species_record(db, r, k);
  }
  return rows;
}

std::vector<std::string> species_table_lines(const std::vector<SpeciesRow>& rows) {
  std::vector<std::string> lines;
  std::string header;
  for (std::string_view column : species_table_columns) header += (header.empty() ? "" : ",") + std::string(column);
  lines.push_back(header);
  for (SpeciesRow row : rows) {
    std::array<std::string, column_count> cells;
    cells[col_name] = csv_cell(row.name);
    cells[col_formula] = csv_cell(row.formula);
    cells[col_kind] = kind_text(row.kind);
    cells[col_ntran] = std::to_string(row.kind == SpeciesKind::mineral ? row.ntran : 0);
    for (const FieldUse& use : numeric_fields(row)) cells[use.column] = table_number(*use.value);
    cells[col_refs] = csv_cell(row.refs);
    cells[col_notes] = csv_cell(row.notes);
    std::string line;
    for (int column = 0; column < column_count; ++column) line += (column ? "," : "") + cells[column];
    lines.push_back(line);
  }
  return lines;
}

namespace {

struct MkdbCommand {
  bool dump = false;
  bool force = false;
  std::vector<std::string> files;
};

// "[--force] TABLE.csv DATABASE" or "--dump [--force] DATABASE [TABLE.csv]",
// options in any order before or between the files.
bool parse_mkdb_command(const std::vector<std::string>& args, MkdbCommand& command) {
  for (const std::string& arg : args) {
    if (arg == "--dump" && !command.dump) command.dump = true;
    else if (arg == "--force" && !command.force) command.force = true;
    else if (arg.starts_with("-")) return false;
    else command.files.push_back(arg);
  }
  return command.dump ? command.files.size() == 1 || command.files.size() == 2 : command.files.size() == 2;
}

// An input must be a file that can be read, not a directory.
bool check_input(const std::string& path, std::string_view what, std::ostream& err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    err << "tavirkon-mkdb: cannot open " << what << " " << path << ": " << std::strerror(errno) << '\n';
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    err << "tavirkon-mkdb: " << path << ": a directory, not a " << what << '\n';
    return false;
  }
  return true;
}

// The output may replace an existing file only with --force, and never the
// input itself, under whatever name or link it is reached.
bool check_output(const std::string& output, const std::string& input, bool force, std::ostream& err) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return true;
  struct stat in {};
  if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
    err << "tavirkon-mkdb: " << output << " is the input file " << input << "; not overwritten\n";
    return false;
  }
  if (S_ISDIR(out.st_mode)) {
    err << "tavirkon-mkdb: " << output << " is a directory; not written\n";
    return false;
  }
  if (!force) {
    err << "tavirkon-mkdb: " << output << " exists; not overwritten (--force replaces it)\n";
    return false;
  }
  return true;
}

int dump_database(const MkdbCommand& command, std::ostream& out, std::ostream& err) {
  const std::string& database = command.files[0];
  if (!check_input(database, "database file", err)) return 1;
  if (command.files.size() == 2 && !check_output(command.files[1], database, command.force, err)) return 1;
  Database db;
  try {
    if (!load_database(database, db, err)) return 1;
  } catch (const RunStopped&) {
    err << "tavirkon-mkdb: " << database << " refused\n";
    return 1;
  }
  const std::vector<std::string> lines = species_table_lines(database_rows(db, err));
  if (command.files.size() == 2) return write_file_atomically(lines, command.files[1], err) ? 0 : 1;
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (!out) {
    err << "tavirkon-mkdb: cannot write the table to the standard output\n";
    return 1;
  }
  return 0;
}

int build_database(const MkdbCommand& command, std::ostream& out, std::ostream& err) {
  const std::string& table_path = command.files[0];
  const std::string& database = command.files[1];
  if (!check_input(table_path, "species table", err)) return 1;
  if (!check_output(database, table_path, command.force, err)) return 1;
  std::ifstream table(table_path);
  if (!table) {
    err << "tavirkon-mkdb: cannot open species table " << table_path << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  std::vector<SpeciesRow> rows;
  std::vector<std::string> records;
  if (!read_species_table(table, table_path, rows, err) || !build_database_records(rows, records, err)) {
    err << "tavirkon-mkdb: " << table_path << " refused; " << database << " not written\n";
    return 1;
  }
  if (!write_file_atomically(records, database, err)) {
    err << "tavirkon-mkdb: " << database << " not written\n";
    return 1;
  }
  out << "tavirkon-mkdb: " << database << ": " << rows.size() << " species, " << records.size() << " records\n";
  return 0;
}

}  // namespace

int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto usage = [](std::ostream& os) {
    os << "usage: tavirkon-mkdb [--force] TABLE.csv DATABASE          build a database from a species table\n"
          "       tavirkon-mkdb --dump [--force] DATABASE [TABLE.csv] write a database back out as a table\n"
          "An existing output file is replaced only with --force; the input never is.\n";
  };
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    usage(out);
    return 0;
  }
  MkdbCommand command;
  if (!parse_mkdb_command(args, command)) {
    usage(err);
    return 2;
  }
  try {
    return command.dump ? dump_database(command, out, err) : build_database(command, out, err);
  } catch (const std::exception& e) {
    err << "tavirkon-mkdb: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace tavirkon
