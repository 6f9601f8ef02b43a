#include "database/database.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/fixed_field.h"
#include "common/stop_run.h"

namespace tavirkon {
namespace {

std::string file_label(const Database& db) { return db.file.path.empty() ? std::string("(unnamed)") : db.file.path; }

// A database record that cannot be used as laid out is a fault of the file:
// name the file and the record, then stop.
[[noreturn]] void reject_record(const Database& db, int r, const std::string& what) {
  stop_run("\n error in thermodynamic database " + file_label(db) + ", record " + std::to_string(r) + ":\n " + what + "\n\n");
}

std::string columns_text(const RecordField& f) {
  return "columns " + std::to_string(f.first) + "-" + std::to_string(f.last);
}

// Reads one numeric field of a block record.
double block_field(const Database& db, int r, const std::string& record, const RecordField& f, std::string_view what,
                   std::string_view species) {
  const std::string_view text = field_columns(record, f.first, f.last);
  double value = 0.0;
  if (!read_fixed_field(text, f.decimals, value)) {
    reject_record(db, r,
                  std::string(species) + ": " + std::string(what) + " in " + columns_text(f) + " is not a number: \"" +
                      std::string(text) + "\"");
  }
  return value;
}

// A header field: a whole number of at most four digits. An exponent can
// make the field far larger than an int holds, so the range is checked on
// the real value before it is converted.
int header_value(const Database& db, int r, int section_index, std::string_view what) {
  const RecordField f = header_field(section_index);
  const std::string record = db.file.record(r);
  const std::string_view text = field_columns(record, f.first, f.last);
  double value = 0.0;
  if (!read_fixed_field(text, 0, value) || !(value >= 0.0 && value <= max_header_value) ||
      value != std::floor(value)) {
    reject_record(db, r,
                  std::string(what) + " of section " + std::to_string(section_index + 1) + " in " + columns_text(f) +
                      " is not a whole number from 0 to " + std::to_string(max_header_value) + ": \"" +
                      std::string(text) + "\"");
  }
  return static_cast<int>(value);
}

// Blocks must follow each other without gaps from the first species record
// on, and the last block must lie inside the file.
void check_header(const Database& db) {
  if (db.section_first_record[0] < first_species_record) {
    reject_record(db, 2,
                  "section 1 starts at record " + std::to_string(db.section_first_record[0]) +
                      ", inside the header records 1 and 2");
  }
  for (int s = 0; s + 1 < 6; ++s) {
    const int end = db.section_first_record[s] + db.section_counts[s] * records_per_species[s];
    if (db.section_first_record[s + 1] != end) {
      reject_record(db, 2,
                    "section " + std::to_string(s + 2) + " starts at record " +
                        std::to_string(db.section_first_record[s + 1]) + ", but the " +
                        std::to_string(db.section_counts[s]) + " blocks of section " + std::to_string(s + 1) +
                        " (record 1) end before record " + std::to_string(end));
    }
  }
  const int last = db.section_first_record[5] + db.section_counts[5] * records_per_species[5] - 1;
  const int records = static_cast<int>(db.file.records.size());
  if (last > records) {
    reject_record(db, records + 1,
                  "the file ends after record " + std::to_string(records) + ", but its header places blocks up to record " +
                      std::to_string(last));
  }
}

std::string species_label(std::string_view record) {
  Name20 name(field_columns(record, name_first_column, name_first_column + 19));
  return "species \"" + name.trimmed() + "\"";
}

void read_name_record(const std::string& record, Name20& name, Formula30& formula) {
  name.assign(field_columns(record, name_first_column, name_first_column + 19));
  formula.assign(field_columns(record, formula_first_column, formula_first_column + 29));
}

// Maier-Kelly coefficients a, b, c of one phase from record r.
void read_phase_coefficients(const Database& db, int r, std::string_view species, double& a, double& b, double& c) {
  const std::string record = db.file.record(r);
  a = block_field(db, r, record, field_a, "a", species);
  b = block_field(db, r, record, field_b, "b", species);
  c = block_field(db, r, record, field_c, "c", species);
}

// Gf, Hf, S, V of minerals and gases from record r.
void read_formation_values(const Database& db, int r, std::string_view species, double& Gf, double& Hf, double& S,
                           double& V) {
  const std::string record = db.file.record(r);
  Gf = block_field(db, r, record, field_Gf, "Gf", species);
  Hf = block_field(db, r, record, field_Hf, "Hf", species);
  S = block_field(db, r, record, field_S, "S", species);
  V = block_field(db, r, record, field_V, "V", species);
}

double read_Tmax(const Database& db, int r, std::string_view species) {
  return block_field(db, r, db.file.record(r), field_Tmax, "Tmax", species);
}

}  // namespace

std::string_view kind_text(SpeciesKind kind) {
  switch (kind) {
    case SpeciesKind::mineral: return "mineral";
    case SpeciesKind::gas: return "gas";
    case SpeciesKind::aqueous: break;
  }
  return "aqueous";
}

bool read_database_header(Database& db) {
  for (int s = 0; s < 6; ++s) db.section_counts[s] = header_value(db, 1, s, "the species count");
  for (int s = 0; s < 6; ++s) db.section_first_record[s] = header_value(db, 2, s, "the first record");
  check_header(db);
  return true;
}

void check_species_blocks(const Database& db) {
  int r = db.section_first_record[0];
  for (int k = 1; k <= db.ntotal(); ++k) {
    const std::string head = db.file.record(r);
    const int section = section_of_record(db, r);
    const std::string_view name = field_columns(head, name_first_column, name_first_column + 19);
    if (name.empty() || name.front() == ' ') {
      reject_record(db, r,
                    "no species name in columns 2-21, where the header places species block " + std::to_string(k) +
                        " (section " + std::to_string(section) + ")");
    }
    if (section <= 4) {
      MineralRecord m;
      read_mineral_as_stored(db, r, m);
    } else if (section == 5) {
      GasRecord g;
      read_gas_as_stored(db, r, g);
    } else {
      AqueousRecord q;
      read_aqueous_as_stored(db, r, q);
    }
    r = next_species_record(db, r, k);
  }
  const int records = static_cast<int>(db.file.records.size());
  for (int q = r; q <= records; ++q) {
    if (db.file.record(q).find_first_not_of(' ') == std::string::npos) continue;
    reject_record(db, q,
                  "a record after the last species block, which ends at record " + std::to_string(r - 1) +
                      " by the header");
  }
}

// The block length follows from the species number k, so r has to be the first record of that same
// species. With counts that begin 3, 2, species 3 is still in section 1 and moves on by 6, while
// species 4 moves on by 7. The steps repeat records_per_species and have to change with it; the
// last return serves both gases and aqueous species.
int next_species_record(const Database& db, int r, int k) {
  const auto& n = db.section_counts;
  if (k <= n[0]) return r + 6;
  if (k <= n[0] + n[1]) return r + 7;
  if (k <= n[0] + n[1] + n[2]) return r + 8;
  if (k <= db.nmin()) return r + 9;
  return r + 6;
}

// Example: sections 1 to 3 start at records 20, 38 and 38, and section 4 further on. Section 2 is
// then empty, and record 38 gives 3. A record before section 2 gives 1, without a test against the
// start of section 1.
int section_of_record(const Database& db, int r) {
  // From the last section down, so that an empty section (sharing its first
  // record with the next one) never claims a block.
  for (int s = 5; s >= 1; --s)
    if (r >= db.section_first_record[s]) return s + 1;
  return 1;
}

// Reads just the first record of each block. r0 has to be the first record of species k0, or the
// steps land inside blocks. The first match wins when a name occurs twice; without a match
// `record` keeps its old value, while `formula` may have been overwritten. An empty range, k0 >
// k1, reads nothing and returns false.
bool find_species(const Database& db, const Name20& name, int r0, int k0, int k1, int& record, Formula30& formula) {
  int r = r0;
  Name20 candidate;
  for (int k = k0; k <= k1; ++k) {
    read_name_record(db.file.record(r), candidate, formula);
    if (candidate == name) {
      record = r;
      return true;
    }
    r = next_species_record(db, r, k);
  }
  return false;
}

// Species are numbered through all sections: minerals, then gases, then aqueous species. Each
// scope pairs a section's first record with the matching number, because the block length is
// chosen from that number. With 10 minerals and 4 gases the aqueous search starts at species 15.
bool find_species(const Database& db, const Name20& name, SpeciesScope scope, int& record, Formula30& formula) {
  const int nmin = db.nmin();
  const int ngas = db.section_counts[4];
  switch (scope) {
    case SpeciesScope::minerals:
      return find_species(db, name, db.section_first_record[0], 1, nmin, record, formula);
    case SpeciesScope::gases:
      return find_species(db, name, db.section_first_record[4], nmin + 1, nmin + ngas, record, formula);
    case SpeciesScope::aqueous:
      return find_species(db, name, db.section_first_record[5], nmin + ngas + 1, db.ntotal(), record, formula);
    case SpeciesScope::whole_database:
      break;
  }
  return find_species(db, name, db.section_first_record[0], 1, db.ntotal(), record, formula);
}

void read_mineral_as_stored(const Database& db, int r, MineralRecord& mineral) {
  mineral = MineralRecord{};  // phases and transitions beyond ntran stay zero
  const std::string head = db.file.record(r);
  read_name_record(head, mineral.name, mineral.formula);
  const std::string species = species_label(head);
  mineral.ntran = std::clamp(section_of_record(db, r) - 1, 0, 3);
  const int ntran = mineral.ntran;
  read_formation_values(db, r + 3, species, mineral.Gf, mineral.Hf, mineral.S, mineral.V);
  for (int k = 0; k < ntran; ++k) {
    const int rk = r + 4 + k;
    const std::string record = db.file.record(rk);
    read_phase_coefficients(db, rk, species, mineral.a[k], mineral.b[k], mineral.c[k]);
    mineral.Ttr[k] = block_field(db, rk, record, field_Ttr, "Ttr", species);
    mineral.Htr[k] = block_field(db, rk, record, field_Htr, "Htr", species);
    mineral.Vtr[k] = block_field(db, rk, record, field_Vtr, "Vtr", species);
    mineral.dPdTtr[k] = block_field(db, rk, record, field_dPdTtr, "dPdTtr", species);
  }
  read_phase_coefficients(db, r + 4 + ntran, species, mineral.a[ntran], mineral.b[ntran], mineral.c[ntran]);
  mineral.Tmax = read_Tmax(db, r + 5 + ntran, species);
}

void read_gas_as_stored(const Database& db, int r, GasRecord& gas) {
  gas = GasRecord{};
  const std::string head = db.file.record(r);
  read_name_record(head, gas.name, gas.formula);
  const std::string species = species_label(head);
  read_formation_values(db, r + 3, species, gas.Gf, gas.Hf, gas.S, gas.V);
  read_phase_coefficients(db, r + 4, species, gas.a, gas.b, gas.c);
  gas.Tmax = read_Tmax(db, r + 5, species);
}

void read_aqueous_as_stored(const Database& db, int r, AqueousRecord& aqueous) {
  aqueous = AqueousRecord{};
  const std::string head = db.file.record(r);
  read_name_record(head, aqueous.name, aqueous.formula);
  const std::string species = species_label(head);
  const std::string r3 = db.file.record(r + 3);
  aqueous.Gf = block_field(db, r + 3, r3, field_aq_Gf, "Gf", species);
  aqueous.Hf = block_field(db, r + 3, r3, field_aq_Hf, "Hf", species);
  aqueous.S = block_field(db, r + 3, r3, field_aq_S, "S", species);
  const std::string r4 = db.file.record(r + 4);
  aqueous.a1 = block_field(db, r + 4, r4, field_a1, "a1", species);
  aqueous.a2 = block_field(db, r + 4, r4, field_a2, "a2", species);
  aqueous.a3 = block_field(db, r + 4, r4, field_a3, "a3", species);
  aqueous.a4 = block_field(db, r + 4, r4, field_a4, "a4", species);
  const std::string r5 = db.file.record(r + 5);
  aqueous.c1 = block_field(db, r + 5, r5, field_c1, "c1", species);
  aqueous.c2 = block_field(db, r + 5, r5, field_c2, "c2", species);
  aqueous.omega = block_field(db, r + 5, r5, field_omega, "omega", species);
  aqueous.charge = block_field(db, r + 5, r5, field_charge, "charge", species);
}

void read_mineral(const Database& db, int r, MineralRecord& mineral) {
  read_mineral_as_stored(db, r, mineral);
  for (int k = 0; k <= mineral.ntran; ++k) {
    mineral.b[k] *= scale_b;
    mineral.c[k] *= scale_c;
  }
}

void read_gas(const Database& db, int r, GasRecord& gas) {
  read_gas_as_stored(db, r, gas);
  gas.b *= scale_b;
  gas.c *= scale_c;
}

void read_aqueous(const Database& db, int r, AqueousRecord& aqueous) {
  read_aqueous_as_stored(db, r, aqueous);
  aqueous.a1 *= scale_a1;
  aqueous.a2 *= scale_a2;
  aqueous.a4 *= scale_a4;
  aqueous.c2 *= scale_c2;
  aqueous.omega *= scale_omega;
}

void read_reaction_species(const Database& db, const ReactionRecord& reaction, SpeciesRecords& species) {
  const auto slots = [](int n) { return std::clamp(n, 0, max_species_per_kind); };
  for (int j = 0; j < slots(reaction.nm); ++j) read_mineral(db, reaction.recm[j], species.minerals[j]);
  for (int j = 0; j < slots(reaction.ng); ++j) read_gas(db, reaction.recg[j], species.gases[j]);
  for (int j = 0; j < slots(reaction.na); ++j) read_aqueous(db, reaction.reca[j], species.aqueous[j]);
}

}  // namespace tavirkon
