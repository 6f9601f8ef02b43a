#pragma once
// A small thermodynamic database in the 90-character record layout, written
// by the tests themselves: two minerals without and one with a phase
// transition, a gas and three aqueous species. CORUNDUM carries Maier-Kelly
// values (b and c as stored, times 10^3 and 10^-5); the other blocks hold
// only their names, their numeric fields blank (read as zero).
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/field_format.h"
#include "common/fixed_text.h"
#include "database/database.h"

namespace tavirkon::fixture {

struct Species {
  int section;  // 1..6
  const char* name;
  const char* formula;
};

inline constexpr Species species[] = {
    {1, "QUARTZ", "SiO2"},  {1, "CORUNDUM", "Al2O3"}, {2, "PYRRHOTITE", "FeS"}, {5, "CO2,g", "CO2"},
    {6, "NA+", "Na(+)"},    {6, "CL-", "Cl(-)"},      {6, "SIO2,aq", "SiO2(0)"},
};

inline std::string record90(std::string text) {
  text.resize(database_record_length, ' ');
  return text;
}

inline std::string header_record(const std::array<int, 6>& values) {
  Line line;
  for (int v : values) line.x(1).i(v, 4);
  return record90(line.str());
}

// The block of one species: its name record, then numeric records.
inline std::vector<std::string> block(const Species& s) {
  std::vector<std::string> records{record90(" " + Name20(s.name).str() + Formula30(s.formula).str())};
  const int length = records_per_species[static_cast<std::size_t>(s.section - 1)];
  if (std::string(s.name) == "CORUNDUM") {
    records.push_back(record90(" ref:fixture"));
    records.push_back(record90(""));
    records.push_back(record90(Line().x(6).f(-378199, 12, 1).x(2).f(-400500, 12, 1).x(2).f(12.18, 8, 3).x(2)
                                   .f(25.575, 8, 3).str()));
    records.push_back(record90(Line().x(6).f(27.49, 12, 6).x(2).f(2.82, 12, 6).x(2).f(-8.38, 12, 6).str()));
    records.push_back(record90(Line().x(8).f(2300, 7, 2).str()));
  }
  while (static_cast<int>(records.size()) < length) records.push_back(record90(""));
  return records;
}

inline std::vector<std::string> database_records() {
  std::array<int, 6> counts{};
  for (const Species& s : species) ++counts[static_cast<std::size_t>(s.section - 1)];
  std::array<int, 6> first{};
  int r = first_species_record;
  for (std::size_t k = 0; k < 6; ++k) {
    first[k] = r;
    r += counts[k] * records_per_species[k];
  }
  std::vector<std::string> records{header_record(counts), header_record(first)};
  for (const Species& s : species)
    for (const std::string& rec : block(s)) records.push_back(rec);
  return records;
}

inline void write_database(const std::string& path) {
  std::ofstream out(path);
  for (const std::string& r : database_records()) out << r << '\n';
}

inline Database database(const char* path = "fixture.dat") {
  Database db;
  db.file.path = path;
  db.file.records = database_records();
  std::ostringstream terminal;
  read_database_header(db, terminal);
  return db;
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

}  // namespace tavirkon::fixture
