#pragma once
// The thermodynamic database: a read-only file of fixed 90-character records
// addressed by record number, with two header records and six sections of
// species blocks (minerals with 0, 1, 2, 3 phase transitions, gases, aqueous
// species). Section s (1-based) is index s - 1 of the header arrays; record
// numbers stay 1-based as in the file (record r is file.records[r - 1]).
//
// The file holds some coefficients scaled to keep them readable in their
// fixed fields; the readers multiply them back into cal, K, bar and cm3.
#include <array>
#include <string_view>

#include "common/open_file.h"

namespace tavirkon {

inline constexpr int database_record_length = 90;
// Records per species block, by section.
inline constexpr std::array<int, 6> records_per_species{6, 7, 8, 9, 6, 6};
// The first record a species block may occupy (records 1 and 2 are the header).
inline constexpr int first_species_record = 3;

// The kind of species a section holds: sections 1-4 minerals, 5 gases,
// 6 aqueous species.
enum class SpeciesKind { mineral, gas, aqueous };

// "mineral", "gas" or "aqueous", as the species table writes the kind.
std::string_view kind_text(SpeciesKind kind);

struct Database {
  FileStream file;
  std::array<int, 6> section_counts{};
  std::array<int, 6> section_first_record{};

  int nmin() const { return section_counts[0] + section_counts[1] + section_counts[2] + section_counts[3]; }
  int ntotal() const { return nmin() + section_counts[4] + section_counts[5]; }
};

// A numeric field of a record: columns first..last (1-based, inclusive) and
// the decimals of its Fw.d layout, implied when the field has no point.
struct RecordField {
  int first;
  int last;
  int decimals;
  constexpr int width() const { return last - first + 1; }
};

// Header records 1 and 2: six 1X,I4 fields, so no count or record number
// above 9999.
inline constexpr int max_header_value = 9999;
// Header records 1 and 2: six 1X,I4 fields.
constexpr RecordField header_field(int section_index) {
  return {2 + 5 * section_index, 5 + 5 * section_index, 0};
}

// Block record r: 1 blank, name A20, formula A30.
inline constexpr int name_first_column = 2;
inline constexpr int formula_first_column = 22;

// Minerals and gases. Record r+3: Gf, Hf, S, V.
inline constexpr RecordField field_Gf{7, 18, 1};
inline constexpr RecordField field_Hf{21, 32, 1};
inline constexpr RecordField field_S{35, 42, 3};
inline constexpr RecordField field_V{45, 52, 3};
// One record per transition k: the coefficients of phase k and transition k;
// the coefficients of the last phase have a record of their own.
inline constexpr RecordField field_a{7, 18, 6};
inline constexpr RecordField field_b{21, 32, 6};
inline constexpr RecordField field_c{35, 46, 6};
inline constexpr RecordField field_Ttr{49, 55, 2};
inline constexpr RecordField field_Htr{58, 65, 1};
inline constexpr RecordField field_Vtr{68, 77, 3};
inline constexpr RecordField field_dPdTtr{80, 89, 3};
// Last record of the block: the upper temperature limit of the Cp equation.
inline constexpr RecordField field_Tmax{9, 15, 2};

// Aqueous species. Record r+3: Gf, Hf, S.
inline constexpr RecordField field_aq_Gf{7, 16, 0};
inline constexpr RecordField field_aq_Hf{19, 28, 0};
inline constexpr RecordField field_aq_S{33, 40, 3};
// Record r+4: a1..a4; record r+5: c1, c2, omega, charge.
inline constexpr RecordField field_a1{7, 14, 4};
inline constexpr RecordField field_a2{19, 26, 4};
inline constexpr RecordField field_a3{31, 38, 4};
inline constexpr RecordField field_a4{43, 50, 4};
inline constexpr RecordField field_c1{7, 14, 4};
inline constexpr RecordField field_c2{19, 26, 4};
inline constexpr RecordField field_omega{31, 38, 4};
inline constexpr RecordField field_charge{50, 52, 0};

// File value times factor = value in cal, K, bar, cm3. Fields not listed are
// used as read.
inline constexpr double scale_b = 0.001;      // b of every phase, minerals and gases
inline constexpr double scale_c = 100000.0;   // c of every phase, minerals and gases
inline constexpr double scale_a1 = 0.1;
inline constexpr double scale_a2 = 100.0;
inline constexpr double scale_a4 = 10000.0;
inline constexpr double scale_c2 = 10000.0;
inline constexpr double scale_omega = 100000.0;

}  // namespace tavirkon

#include "common/fixed_text.h"
#include "database/reaction_record.h"
#include "database/species_records.h"

namespace tavirkon {

// Reads header records 1 and 2 (section counts and first records). Returns
// true. Records that cannot be read as laid out, or a header that disagrees
// with the block lengths or with the length of the file, stop the run with a
// message that names the file and the record.
bool read_database_header(Database& db);

// Checks every species block the header places as the typed interface and
// the table writer read them: a name starting in column 2 of its first
// record, every numeric field a number, and only blank records after the
// last block (a line added or lost moves every block after it). A fault
// stops the run with a message that names the file and the record.
void check_species_blocks(const Database& db);

// Record number of species k + 1 (1-based file order) when r is the first
// record of species k.
int next_species_record(const Database& db, int r, int k);

// Section (1..6) of the block that starts at record r, from the header.
int section_of_record(const Database& db, int r);

// Linear name search from record r0 over species indices k0..k1; the name is
// compared with its blanks. On success `record` is the block's first record.
// `formula` holds the formula of the last record read.
bool find_species(const Database& db, const Name20& name, int r0, int k0, int k1, int& record, Formula30& formula);

// The four search scopes.
enum class SpeciesScope { minerals, gases, aqueous, whole_database };
bool find_species(const Database& db, const Name20& name, SpeciesScope scope, int& record, Formula30& formula);

// One block starting at record r, with the scale factors applied. A field
// that is not a number stops the run with a message that names the file, the
// record, the species and the columns.
void read_mineral(const Database& db, int r, MineralRecord& mineral);
void read_gas(const Database& db, int r, GasRecord& gas);
void read_aqueous(const Database& db, int r, AqueousRecord& aqueous);

// The same blocks as the file holds them, before the scale factors.
void read_mineral_as_stored(const Database& db, int r, MineralRecord& mineral);
void read_gas_as_stored(const Database& db, int r, GasRecord& gas);
void read_aqueous_as_stored(const Database& db, int r, AqueousRecord& aqueous);

// Fills the species records of one reaction from its record numbers:
// minerals, then gases, then aqueous species.
void read_reaction_species(const Database& db, const ReactionRecord& reaction, SpeciesRecords& species);

}  // namespace tavirkon
