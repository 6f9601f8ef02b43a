#pragma once
// Thermodynamic databases of the tests in the 90-character record layout,
// written by the same builder as the bundled database; the small database of
// the dialogue tests; and the text of reaction files.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/field_format.h"
#include "database/database.h"
#include "database/database_builder.h"

namespace tavirkon::test {

// The records of a database holding these rows.
inline std::vector<std::string> database_records(const std::vector<SpeciesRow>& rows) {
  std::vector<std::string> records;
  std::ostringstream messages;
  EXPECT_TRUE(build_database_records(rows, records, messages)) << messages.str();
  return records;
}

// The database as the program holds it after opening: records in memory,
// header read.
inline Database database_of(const std::vector<SpeciesRow>& rows, const char* path = "fixture.dat") {
  Database db;
  db.file.path = path;
  db.file.records = database_records(rows);
  std::ostringstream terminal;
  read_database_header(db);
  return db;
}

// The first record of the named species' block, searched in the whole database.
inline int record_of(const Database& db, const char* name) {
  int record = 0;
  Formula30 formula;
  EXPECT_TRUE(find_species(db, Name20(name), SpeciesScope::whole_database, record, formula)) << name;
  return record;
}

inline void write_database(const std::vector<SpeciesRow>& rows, const std::string& path) {
  std::ofstream out(path);
  for (const std::string& r : database_records(rows)) out << r << '\n';
}

// A row of section 1..6 with only its name and formula.
inline SpeciesRow named_row(int section, const char* name, const char* formula) {
  SpeciesRow row;
  row.name = name;
  row.formula = formula;
  row.kind = section <= 4 ? SpeciesKind::mineral : section == 5 ? SpeciesKind::gas : SpeciesKind::aqueous;
  row.ntran = section <= 4 ? section - 1 : 0;
  return row;
}

// The small database: two minerals without and one with a phase transition,
// a gas and three aqueous species. CORUNDUM carries Maier-Kelly values (b and
// c as stored, times 10^3 and 10^-5); the others only their names (their
// numbers zero).
inline std::vector<SpeciesRow> small_database_rows() {
  SpeciesRow corundum = named_row(1, "CORUNDUM", "Al2O3");
  corundum.refs = "fixture";
  corundum.Gf = -378199;
  corundum.Hf = -400500;
  corundum.S = 12.18;
  corundum.V = 25.575;
  corundum.a[0] = 27.49;
  corundum.b[0] = 2.82;
  corundum.c[0] = -8.38;
  corundum.Tmax = 2300;
  return {named_row(1, "QUARTZ", "SiO2"), corundum,
          named_row(2, "PYRRHOTITE", "FeS"), named_row(5, "CO2,g", "CO2"),
          named_row(6, "NA+", "Na(+)"),      named_row(6, "CL-", "Cl(-)"),
          named_row(6, "SIO2,aq", "SiO2(0)")};
}

inline Database small_database(const char* path = "fixture.dat") { return database_of(small_database_rows(), path); }
inline void write_small_database(const std::string& path) { write_database(small_database_rows(), path); }

// Header record 1 or 2 with these six values (1X,I4 each).
inline std::string header_record(const std::array<int, 6>& values) {
  Line line;
  for (int v : values) line.x(1).i(v, 4);
  std::string record = line.str();
  record.resize(database_record_length, ' ');
  return record;
}

// A reaction file: the 13 header lines, then `body` (from "nreac iwet" on).
inline std::string reaction_file(const std::string& body) {
  std::string text;
  for (int k = 1; k <= 13; ++k) text += " header line " + std::to_string(k) + "\n";
  return text + body;
}

// A species line: coefficient in columns 2-10, name in 13-32, formula in 35-64.
inline std::string species_line(const char* coefficient, const char* name, const char* formula = "") {
  return Line().x(1).a(coefficient, 9).x(2).a(name, 20).x(2).a(formula, 30).str() + "\n";
}

// Terminal text without the notes of reactions that do not balance (the
// fixture reactions mostly do not; the reader only warns about them).
inline std::string without_balance_notes(std::string text) {
  for (std::size_t at = text.find("\n reaction "); at != std::string::npos; at = text.find("\n reaction ", at)) {
    const std::size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at, end - at);
    if (line.find("does not balance") == std::string::npos && line.find("cannot be checked") == std::string::npos) {
      ++at;
      continue;
    }
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  return text;
}

}  // namespace tavirkon::test
