#include "database/species_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/field_format.h"
#include "common/fixed_field.h"
#include "common/float_chars.h"
#include "database/database.h"
#include "database/species_rules.h"

namespace tavirkon {
namespace {

// ---------------------------------------------------------------- CSV text

struct CsvRow {
  std::vector<std::string> cells;
  // Line on which the row starts, counted from 1; a quoted cell with line ends makes the row run
  // on past it.
  int line = 0;
};

// Splits the table into rows of cells: commas separate cells, a cell in
// double quotes may hold commas, doubled quotes and line ends. Lines are
// numbered from first_line.
bool read_csv(std::istream& in, std::vector<CsvRow>& rows, TableMessages& refusals, int first_line = 1) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t i = 0;
  int line = first_line;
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
  // Points into the row given to numeric_fields, so it is valid only while that row stays alive
  // and in place.
  double* value;
  RecordField field;
};

// The numeric cells a row of its kind uses, with the database field each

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
  // Only minerals have transitions. With ntran transitions there are ntran + 1 phases, so ntran =
  // 2 uses nine heat capacity cells (a, b, c for three phases) and eight transition cells.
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
  // One leading '+' is removed before the conversion; if a second follows, as in "++5", the text
  // is refused.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty() || text[0] == '+') return false;
  double v = 0.0;
  const auto [end, ec] = float_from_chars(text.data(), text.data() + text.size(), v);
  // The conversion must use up the whole text, so "12x" fails, and infinities and NaN are refused
  // too. On failure the caller's value is left as it was.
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
  // Asterisks in the formatted text mean that the number did not fit the width.
  if (text.find('*') != std::string::npos) return "too wide for " + layout_text(f);
  double back = 0.0;
  // The comparison is exact on purpose: 1.234 in a field with two decimals prints as 1.23, which
  // reads back as a different number and would be lost in the database.
  if (!read_fixed_field(text, f.decimals, back) || back != value)
    return "more decimals than " + layout_text(f) + " keeps";
  return {};
}

bool has_control_character(std::string_view text) {
  // The cast matters where char is signed: without it, bytes from 0x80 up, as in UTF-8 text, would
  // be negative and count as control characters.
  return std::any_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; });
}

bool has_blank_ends(std::string_view text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

void check_text(const CsvRow& csv, int column, std::size_t max_length, bool required, TableMessages& refusals,
                bool& ok) {
  // Only the first broken rule is reported for a cell. `ok` is cleared but never set, so one flag
  // can gather the results of several calls. A max_length of 0 means no limit, and lengths are
  // counted in bytes.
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
bool parse_row(const CsvRow& csv, SpeciesRow& row, TableMessages& refusals) {
  // Everything below indexes cells by column constant, which is valid only once the count is
  // right. For a short row the message points at the first absent column; for a long one, at the
  // position just past the table.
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
  // An empty refs cell passes here; the species rules refuse it later.
  check_text(csv, col_refs, 0, false, refusals, ok);
  check_text(csv, col_notes, 0, false, refusals, ok);
  row.name = csv.cells[col_name];
  row.formula = csv.cells[col_formula];
  row.refs = csv.cells[col_refs];
  row.notes = csv.cells[col_notes];
  // Without a kind there is no telling which numeric cells belong to the row, so parsing can't go
  // on.
  if (!parse_kind(csv.cells[col_kind], row.kind)) {
    refusals.refuse(csv.line, col_kind, "\"" + csv.cells[col_kind] + "\" is not mineral, gas or aqueous");
    return false;
  }
  const std::string& ntran = csv.cells[col_ntran];
  const int max_ntran = row.kind == SpeciesKind::mineral ? 3 : 0;
  // Exactly one digit is accepted, so an empty cell or "01" fails, and a gas or aqueous row must
  // say "0". The limit also bounds the phase and transition indices in numeric_fields.
  if (ntran.size() != 1 || ntran[0] < '0' || ntran[0] > '0' + max_ntran) {
    refusals.refuse(csv.line, col_ntran,
                    "\"" + ntran + "\" is not a number of phase transitions from 0 to " + std::to_string(max_ntran) +
                        " for a " + std::string(kind_text(row.kind)));
    return false;
  }
  row.ntran = ntran[0] - '0';

  std::array<bool, column_count> used{};
  // A bad cell doesn't end the loop, so every faulty number of the row is reported in one pass.
  // The number is stored before its fit is tested, because the test needs the parsed value.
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
  // Stray values are refused rather than ignored: a mineral with ntran = 1 has two phases, so a
  // number under the third phase means that either the cell or ntran is wrong.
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

// Shortest decimal text that reads back as the value.
std::string table_number(double value) {
  // Negative zero compares equal to zero, so it is written as "0" as well.
  if (value == 0.0) return "0";
  for (int decimals = 0; decimals <= 60; ++decimals) {
    std::string s = format_f(value, 500, decimals);
    if (s.find('*') != std::string::npos) break;
    s.erase(0, s.find_first_not_of(' '));
    // Decimals are added until the text reads back exactly: 0.25 fails with none and with one, and
    // is accepted with two.
    if (std::strtod(s.c_str(), nullptr) != value) continue;
    if (s.find('.') != std::string::npos) {
      // The search from the right stops at the point, so zeros of the integer part survive:
      // "1200." loses only its point.
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }
  // Reached when fixed notation can't reproduce the value within 60 decimals or the field width,
  // as for extremely small numbers; seventeen significant digits identify any double.
  std::string s = format_e(value, 40, 17);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

}  // namespace


void TableMessages::add_table(std::string_view table, int first_line) {
  second_table_ = table;
  second_first_line_ = first_line;
}

void TableMessages::where(int line, int column) {
  out_ << line_text(line) << ", column " << column + 1;
  if (column >= 0 && column < column_count) out_ << " (" << species_table_columns[column] << ")";
  out_ << ": ";
}

void TableMessages::refuse(int line, int column, std::string_view why) {
  where(line, column);
  out_ << why << '\n';
  ++refusals_;
}

bool TableMessages::in_second_table(int line) const { return second_first_line_ > 0 && line >= second_first_line_; }

int TableMessages::table_line(int line) const {
  return in_second_table(line) ? line - second_first_line_ + 1 : line;
}

std::string TableMessages::line_text(int line) const {
  return (in_second_table(line) ? second_table_ : table_) + ", line " + std::to_string(table_line(line));
}

std::string TableMessages::line_reference(int line) const {
  if (!in_second_table(line)) return "line " + std::to_string(line);
  return std::filesystem::path(second_table_).filename().string() + " line " + std::to_string(table_line(line));
}

void TableMessages::refuse_line(int line, std::string_view why) {
  out_ << line_text(line) << ": " << why << '\n';
  ++refusals_;
}

void TableMessages::warn(int line, int column, std::string_view why) {
  where(line, column);
  // Warnings leave the refusal count alone, so a table that has only warnings is still accepted.
  out_ << "warning: " << why << '\n';
}

ReferenceKeys reference_keys(std::istream& references) {
  ReferenceKeys keys;
  for (std::string line; std::getline(references, line);) {
    if (!line.starts_with("|")) continue;
    const std::size_t end = line.find('|', 1);
    if (end == std::string::npos) continue;
    // The key is the text between the first two bars of a table line, without surrounding blanks.
    std::string_view cell = std::string_view(line).substr(1, end - 1);
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
    // Letters, digits and '+' are allowed, which drops the dashed line under a table header; the
    // heading "key" is excluded separately below.
    const bool key_like = !cell.empty() && std::all_of(cell.begin(), cell.end(), [](char ch) {
      return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '+';
    });
    if (key_like && cell != "key") keys.emplace(cell);
  }
  return keys;
}

namespace {

// The header and the well-formed rows of one table; every fault goes to
// `refusals`. False only when the header is not the table's.
bool read_table_rows(std::istream& in, TableMessages& refusals, int line_offset, std::vector<SpeciesRow>& rows) {
  std::vector<CsvRow> csv;
  if (!read_csv(in, csv, refusals, line_offset + 1)) return false;
  if (csv.empty()) {
    refusals.refuse_line(line_offset + 1, "no header line");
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
  std::map<std::string, int, std::less<>> first_line_of_name;
  for (std::size_t i = 1; i < csv.size(); ++i) {
    SpeciesRow row;
    if (!parse_row(csv[i], row, refusals)) continue;
    const auto [it, inserted] = first_line_of_name.emplace(row.name, row.line);
    if (!inserted)
      refusals.refuse(row.line, col_name,
                      "duplicate name \"" + row.name + "\", already on line " + std::to_string(it->second - line_offset));
    rows.push_back(std::move(row));
  }
  return true;
}

}  // namespace

bool read_species_table(std::istream& in, std::string_view table_name, std::vector<SpeciesRow>& rows,
                        std::ostream& messages, const ReferenceKeys* keys) {
  TableMessages refusals(table_name, messages);
  std::vector<SpeciesRow> well_formed;
  if (!read_table_rows(in, refusals, 0, well_formed)) return false;
  check_species_rules(well_formed, keys, refusals);
  if (refusals.refusals() > 0) return false;
  rows = std::move(well_formed);
  return true;
}

bool read_species_table(std::istream& in, std::string_view table_name, std::istream& overlay,
                        std::string_view overlay_name, std::vector<SpeciesRow>& rows, std::ostream& messages,
                        const ReferenceKeys* keys) {
  TableMessages refusals(table_name, messages);
  // The overlay's lines are numbered on after the table's last line, so that
  // the one numbering tells the two files apart in every message.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int offset = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  std::istringstream table(text);
  std::vector<SpeciesRow> merged;
  if (!read_table_rows(table, refusals, 0, merged)) return false;
  refusals.add_table(overlay_name, offset + 1);
  std::vector<SpeciesRow> overlay_rows;
  if (!read_table_rows(overlay, refusals, offset, overlay_rows)) return false;
  std::map<std::string, std::size_t, std::less<>> index_of_name;
  for (std::size_t k = 0; k < merged.size(); ++k) index_of_name.emplace(merged[k].name, k);
  std::vector<SpeciesRow> new_rows;
  for (SpeciesRow& row : overlay_rows) {
    const auto it = index_of_name.find(row.name);
    if (it != index_of_name.end()) merged[it->second] = std::move(row);
    else new_rows.push_back(std::move(row));
  }
  // A new species goes to the end of its section of the database.
  for (SpeciesRow& row : new_rows) {
    const auto at = std::upper_bound(merged.begin(), merged.end(), row, comes_before);
    merged.insert(at, std::move(row));
  }
  check_species_rules(merged, keys, refusals);
  if (refusals.refusals() > 0) return false;
  rows = std::move(merged);
  return true;
}

std::vector<std::string> species_table_lines(const std::vector<SpeciesRow>& rows) {
  std::vector<std::string> lines;
  std::string header;
  for (std::string_view column : species_table_columns) header += (header.empty() ? "" : ",") + std::string(column);
  lines.push_back(header);
  // Each row is copied because numeric_fields hands out pointers to non-const members.
  for (SpeciesRow row : rows) {
    std::array<std::string, column_count> cells;
    cells[col_name] = csv_cell(row.name);
    cells[col_formula] = csv_cell(row.formula);
    cells[col_kind] = kind_text(row.kind);
    cells[col_ntran] = std::to_string(row.kind == SpeciesKind::mineral ? row.ntran : 0);
    // Cells that the kind does not use stay empty, which is what parse_row demands when the table
    // is read again.
    for (const FieldUse& use : numeric_fields(row)) cells[use.column] = table_number(*use.value);
    cells[col_refs] = csv_cell(row.refs);
    cells[col_notes] = csv_cell(row.notes);
    std::string line;
    for (int column = 0; column < column_count; ++column) line += (column ? "," : "") + cells[column];
    lines.push_back(line);
  }
  return lines;
}

}  // namespace tavirkon
