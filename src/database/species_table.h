#pragma once
// The species table: a CSV file with one cited row per species, its values
// already in the scaling the database file holds (b x 10^3, c x 10^-5,
// a1 x 10, a2 x 10^-2, a4 x 10^-4, c2 x 10^-4, omega x 10^-5), so that every
// value is written into its fixed field as it stands. A row that cannot be
// written exactly is refused with its line and column: a database must never
// hold a value other than the one in the table.
#include <array>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace tavirkon {

// One row of the species table. Phase k and transition k (1-based in the
// table's column names) are index k - 1.
struct SpeciesRow {
  std::string name;
  std::string formula;
  SpeciesKind kind = SpeciesKind::mineral;
  int ntran = 0;
  double Gf = 0, Hf = 0, S = 0, V = 0;
  std::array<double, 4> a{}, b{}, c{};
  std::array<double, 3> Ttr{}, Htr{}, Vtr{}, dPdTtr{};
  double Tmax = 0;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0, c1 = 0, c2 = 0, omega = 0, charge = 0;
  std::string refs;
  std::string notes;
  int line = 0;  // line of the table the row starts on (0 when it came from a database)
};

// Column names of the species table, in order.
inline constexpr std::array<std::string_view, 43> species_table_columns{
    "name",       "formula",      "kind",     "ntran",        "Gf",       "Hf",           "S",
    "V",          "a_1",          "b_x1e3_1", "c_x1em5_1",    "a_2",      "b_x1e3_2",     "c_x1em5_2",
    "a_3",        "b_x1e3_3",     "c_x1em5_3", "a_4",         "b_x1e3_4", "c_x1em5_4",    "Ttr_1",
    "Htr_1",      "Vtr_1",        "dPdTtr_1", "Ttr_2",        "Htr_2",    "Vtr_2",        "dPdTtr_2",
    "Ttr_3",      "Htr_3",        "Vtr_3",    "dPdTtr_3",     "Tmax",     "hkf_a1_x10",   "hkf_a2_x1em2",
    "hkf_a3",     "hkf_a4_x1em4", "hkf_c1",   "hkf_c2_x1em4", "hkf_omega_x1em5", "charge", "refs",
    "notes"};

inline constexpr int column_count = static_cast<int>(species_table_columns.size());

constexpr int column_of(std::string_view name) {
  for (int i = 0; i < column_count; ++i)
    if (species_table_columns[i] == name) return i;
  return -1;
}

// Column indices (0-based) the readers and the rules name.
inline constexpr int col_name = column_of("name");
inline constexpr int col_formula = column_of("formula");
inline constexpr int col_kind = column_of("kind");
inline constexpr int col_ntran = column_of("ntran");
inline constexpr int col_Gf = column_of("Gf");
inline constexpr int col_Hf = column_of("Hf");
inline constexpr int col_S = column_of("S");
inline constexpr int col_V = column_of("V");
inline constexpr int col_a1_phase = column_of("a_1");  // a_k, b_k, c_k follow in threes
inline constexpr int col_Ttr_1 = column_of("Ttr_1");   // Ttr_k, Htr_k, Vtr_k, dPdTtr_k follow in fours
inline constexpr int col_Tmax = column_of("Tmax");
inline constexpr int col_hkf_a1 = column_of("hkf_a1_x10");
inline constexpr int col_omega = column_of("hkf_omega_x1em5");
inline constexpr int col_charge = column_of("charge");
inline constexpr int col_refs = column_of("refs");
inline constexpr int col_notes = column_of("notes");
static_assert(col_notes == column_count - 1);

// Messages about a table, each naming its line and column:
// "<table>, line L, column C (name): why". Refusals are counted; warnings
// are not.
class TableMessages {
 public:
  TableMessages(std::string_view table, std::ostream& out) : table_(table), out_(out) {}
  void refuse(int line, int column, std::string_view why);
  void refuse_line(int line, std::string_view why);
  void warn(int line, int column, std::string_view why);
  int refusals() const { return refusals_; }
  // Lines from `first_line` on are those of a second table, its line 1 there.
  void add_table(std::string_view table, int first_line);
  // "line L" of the table, "<file name of the second table> line L" of the
  // second one.
  std::string line_reference(int line) const;

 private:
  void where(int line, int column);
  bool in_second_table(int line) const;
  int table_line(int line) const;
  std::string line_text(int line) const;
  std::string table_;
  std::string second_table_;
  int second_first_line_ = 0;
  std::ostream& out_;
  int refusals_ = 0;
};

// The citation keys a references file defines: the first cell of each
// table line "| KEY | ..." (the header cell "key" excepted).
using ReferenceKeys = std::set<std::string, std::less<>>;
ReferenceKeys reference_keys(std::istream& references);

// Reads and checks a species table: the cells of every row, then the rules
// of the table (species_rules.h). With `keys`, every citation key must be
// one of them. Every refused row is reported on `messages`; false when any
// was.
bool read_species_table(std::istream& in, std::string_view table_name, std::vector<SpeciesRow>& rows,
                        std::ostream& messages, const ReferenceKeys* keys = nullptr);

// The same for a table with an overlay of the same columns: a row of the
// overlay replaces the table's row of the same name in its place, and a row
// of a new name goes to the end of its section (minerals among the minerals
// of its number of transitions, by name). The rules apply to the merged
// rows; messages name the file and the line of each row.
bool read_species_table(std::istream& in, std::string_view table_name, std::istream& overlay,
                        std::string_view overlay_name, std::vector<SpeciesRow>& rows, std::ostream& messages,
                        const ReferenceKeys* keys = nullptr);

// The species table text of rows: the header line and one line per row.
std::vector<std::string> species_table_lines(const std::vector<SpeciesRow>& rows);

}  // namespace tavirkon
