#pragma once
// The thermodynamic database: a read-only file of fixed 90-character records
// addressed by record number, with two header records and six sections of
// species blocks (minerals with 0, 1, 2, 3 phase transitions, gases, aqueous
// species). Section s (1-based) is index s - 1 of the header arrays.
#include <array>

#include "common/open_file.h"

namespace tavirkon {

inline constexpr int database_record_length = 90;
// Records per species block, by section.
inline constexpr std::array<int, 6> records_per_species{6, 7, 8, 9, 6, 6};

struct Database {
  FileStream file;
  std::array<int, 6> section_counts{};
  std::array<int, 6> section_first_record{};

  int nmin() const { return section_counts[0] + section_counts[1] + section_counts[2] + section_counts[3]; }
  int ntotal() const { return nmin() + section_counts[4] + section_counts[5]; }
};

}  // namespace tavirkon

#include "common/fixed_text.h"
#include "database/reaction_record.h"
#include "database/species_records.h"

namespace tavirkon {

// Reads header records 1 and 2 (section counts and first records). False when
// they cannot be read as laid out.
bool read_database_header(Database& db);

// Record number of species k + 1 (1-based file order) when r is the first
// record of species k.
int next_species_record(const Database& db, int r, int k);

// Linear name search from record r0 over species indices k0..k1; the name is
// compared with its blanks. On success `record` is the block's first record.
// `formula` holds the formula of the last record read.
bool find_species(const Database& db, const Name20& name, int r0, int k0, int k1, int& record, Formula30& formula);

// The four search scopes.
enum class SpeciesScope { minerals, gases, aqueous, whole_database };
bool find_species(const Database& db, const Name20& name, SpeciesScope scope, int& record, Formula30& formula);

void read_mineral(const Database& db, int r, MineralRecord& mineral);
void read_gas(const Database& db, int r, GasRecord& gas);
void read_aqueous(const Database& db, int r, AqueousRecord& aqueous);

// Fills the species records of one reaction from its record numbers:
// minerals, then gases, then aqueous species.
void read_reaction_species(const Database& db, const ReactionRecord& reaction, SpeciesRecords& species);

}  // namespace tavirkon
