#pragma once
// Building a thermodynamic database from a species table, and the reverse.
//
// The species table is a CSV file with one cited row per species, its values
// already in the scaling the database file holds (b x 10^3, c x 10^-5,
// a1 x 10, a2 x 10^-2, a4 x 10^-4, c2 x 10^-4, omega x 10^-5), so that every
// value is written into its fixed field as it stands. A row that cannot be
// written exactly is refused with its line and column: a database must never
// hold a value other than the one in the table.
//
// Record layout of the file written here, beyond what the program reads:
// records 3 .. first species record - 1 describe the file and carry the
// citation keys and notes too long for the two free records r+1 and r+2 of
// their block (tagged with the species number and name, so that a dump puts
// them back together).
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace tavirkon {

enum class SpeciesKind { mineral, gas, aqueous };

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

// Reads and checks a species table. Every refused row is reported on
// `messages` as "<table>, line L, column C (name): why"; false when any was.
bool read_species_table(std::istream& in, std::string_view table_name, std::vector<SpeciesRow>& rows,
                        std::ostream& messages);

// The records of the database for checked rows (90 characters each, without
// line ends), species ordered by section and, within a section, as in the
// table. False, with a message, when the header's four-digit fields cannot
// hold the counts or record numbers.
bool build_database_records(const std::vector<SpeciesRow>& rows, std::vector<std::string>& records,
                            std::ostream& messages);

// Writes lines to `path` through a uniquely named temporary file in its
// directory, renamed over `path` only when every write and the close have
// succeeded; on failure the temporary file is removed and the reason given.
bool write_file_atomically(const std::vector<std::string>& lines, const std::string& path, std::ostream& messages);

// Writes all of `text` to a file descriptor; false (errno set) on failure.
bool write_all(int fd, std::string_view text);

// Reads a database file (one record per line) and its header records.
// False, with a message, when the file cannot be opened or is not a database
// file (a directory, no header records); a header that cannot be read stops
// the run (RunStopped).
bool load_database(const std::string& path, Database& db, std::ostream& messages);

// Every species of a database as a table row, in file order; values as the
// file holds them.
std::vector<SpeciesRow> database_rows(const Database& db, std::ostream& messages);

// The species table text of rows: the header line and one line per row.
std::vector<std::string> species_table_lines(const std::vector<SpeciesRow>& rows);

// tavirkon-mkdb: "[--force] TABLE.csv DATABASE" builds, "--dump [--force]
// DATABASE [TABLE.csv]" writes the table back out (to `out` without a file
// name). An existing output is replaced only with --force, the input never.
// Returns the process exit status: 0 on success, 1 when an input or output
// is refused or cannot be written, 2 for a wrong command line.
int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavirkon
