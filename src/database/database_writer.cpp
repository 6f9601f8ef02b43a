#include "database/database_writer.h"

#include <array>

#include "common/atomic_file.h"
#include "common/field_format.h"
#include "common/fixed_field.h"

namespace tavirkon {
namespace {

// Free records of a block: r+1 the citation keys, r+2 the note.
constexpr std::string_view refs_label = " refs: ";
// Has the same 7 characters as refs_label, on which block_text_width relies for both texts.
constexpr std::string_view note_label = " note: ";
// A continuation record (records 3 .. first species record - 1):
// 1X, tag A4, 1X, species number I5, 1X, name A20, 1X, text length I2, 1X,
// text. The length keeps blanks at the end of a piece, which the record's
// padding would otherwise swallow (a long run of blanks inside a note).
constexpr std::string_view refs_tag = "refs";
constexpr std::string_view note_tag = "note";
constexpr std::size_t continuation_length_column = 34;
constexpr std::size_t continuation_text_column = 37;
// 90 - 7 = 83 characters in the block record, and 90 - 36 = 54 in a continuation record, which
// fits the two-digit length.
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


// ------------------------------------------------------- database records

int section_of_row(const SpeciesRow& row) {
  // Expects ntran from 0 to 3; the result, less 1, is used as an index into the six section
  // counts.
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

// Where a text of at most `width` characters may end: before a blank where
// there is one, so that the pieces read as words.
std::size_t break_point(std::string_view text, std::size_t width) {
  // Past this return text[p] is valid even at p = width. For "abc def ghi" and width 5, p stops at
  // 3: the first piece is "abc" and the blank opens the next one. Without a word end in reach, the
  // second loop ends the piece on a non-blank character, so that trimming cannot shorten it; only
  // a stretch of nothing but blanks is cut at width.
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
  // The loop runs at least once, so an empty text still gives one empty piece for the block
  // record. break_point returns at least 1 for a text that is not empty, so each turn shortens it.
  // A text of 200 characters without a blank gives pieces of 83, 54, 54 and 9.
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

// Has to add exactly as many records as records_per_species gives for the row's section, since the
// header numbers are computed from that table: three leading records, then three for an aqueous
// species, or one for the formation values, ntran + 1 for the phases and one for Tmax.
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
  // A gas is written as a single phase, whatever its row holds in ntran.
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

// ------------------------------------------------------ records to rows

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
  // After the label only the end is trimmed, so blanks that open the text survive; without a
  // label, column 1 is dropped and both ends are trimmed.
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
    // The size test comes first, as it makes the fixed offsets after it valid. Number and name are
    // compared as whole fields, 5 and 20 columns wide, so species 12 cannot pick up a piece of
    // species 112.
    if (rec.size() < continuation_text_column - 1 || rec[0] != ' ' || rec.substr(1, 4) != tag || rec[5] != ' ' ||
        rec.substr(6, 5) != number || rec[11] != ' ' || rec.substr(12, 20) != name.view())
      continue;
    double length = 0.0;
    if (!read_fixed_field(rec.substr(continuation_length_column - 1, 2), 0, length) || length < 0.0 ||
        length > static_cast<double>(continuation_text_width))
      continue;
    // Pieces are joined without a separator, because a blank at a break was kept at the start of
    // the following piece.
    text += rec.substr(continuation_text_column - 1, static_cast<std::size_t>(length));
  }
  return text;
}

void copy_values(const MineralRecord& m, SpeciesRow& row) {
  row.Gf = m.Gf, row.Hf = m.Hf, row.S = m.S, row.V = m.V;
  row.a = m.a, row.b = m.b, row.c = m.c;
  row.Ttr = m.Ttr, row.Htr = m.Htr, row.Vtr = m.Vtr, row.dPdTtr = m.dPdTtr;
  row.Tmax = m.Tmax;
}

}  // namespace

bool build_database_records(const std::vector<SpeciesRow>& rows, std::vector<std::string>& records,
                            std::ostream& messages) {
  // Pointers into `rows`, which does not change here. Within a section the table's order is kept.
  std::vector<const SpeciesRow*> ordered;
  for (int section = 1; section <= 6; ++section)
    for (const SpeciesRow& row : rows)
      if (section_of_row(row) == section) ordered.push_back(&row);

  std::array<int, 6> counts{};
  for (const SpeciesRow* row : ordered) ++counts[section_of_row(*row) - 1];

  // Has to be complete before any record number is computed, as its length decides where section 1
  // starts.
  std::vector<std::string> preamble(file_description.begin(), file_description.end());
  std::vector<std::array<std::string, 2>> first_pieces;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const SpeciesRow& row = *ordered[i];
    // The 1-based place in the sorted order, the same number database_rows counts up when it looks
    // for continuation records.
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
  // With the 13 description lines and 2 continuation records, section 1 starts at record 3 + 15 =
  // 18. Three blocks of 6 records then put section 2 at 36, the gapless layout that check_header
  // demands on reading.
  first_record[0] = first_species_record + static_cast<int>(preamble.size());
  for (int s = 1; s < 6; ++s) first_record[s] = first_record[s - 1] + counts[s - 1] * records_per_species[s - 1];
  for (int s = 0; s < 6; ++s) {
    // A refusal here comes before records.clear(), so the caller's records stay as they were.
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

std::vector<SpeciesRow> database_rows(const Database& db) {
  std::vector<SpeciesRow> rows;
  int r = db.section_first_record[0];
  for (int k = 1; k <= db.ntotal(); ++k) {
    SpeciesRow row;
    const int section = section_of_record(db, r);
    Name20 name;
    if (section <= 4) {
      MineralRecord m;
      read_mineral_as_stored(db, r, m);
      row.kind = SpeciesKind::mineral;
      row.ntran = m.ntran;
      copy_values(m, row);
      name = m.name;
      row.formula = m.formula.trimmed();
    } else if (section == 5) {
      GasRecord g;
      read_gas_as_stored(db, r, g);
      row.kind = SpeciesKind::gas;
      row.Gf = g.Gf, row.Hf = g.Hf, row.S = g.S, row.V = g.V;
      row.a[0] = g.a, row.b[0] = g.b, row.c[0] = g.c;
      row.Tmax = g.Tmax;
      name = g.name;
      row.formula = g.formula.trimmed();
    } else {
      AqueousRecord q;
      read_aqueous_as_stored(db, r, q);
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

bool write_file_atomically(const std::vector<std::string>& lines, const std::string& path, std::ostream& messages) {
  AtomicFile file;
  if (file.create(path)) {
    for (const std::string& line : lines) file.stream() << line << '\n';
    if (file.commit()) return true;
  }
  messages << file.failure() << '\n';
  return false;
}

}  // namespace tavirkon
