#pragma once
// The records of a database file written from species table rows, and the
// rows read back from a database's records.
//
// Record layout of the file written here, beyond what the program reads:
// records 3 .. first species record - 1 describe the file and carry the
// citation keys and notes too long for the two free records r+1 and r+2 of
// their block (tagged with the species number and name, so that a dump puts
// them back together).
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"  // write_all
#include "database/database.h"
#include "database/species_table.h"

namespace tavirkon {

// The records of the database for checked rows (90 characters each, without
// line ends), species ordered by section and, within a section, as in the
// table. False, with a message, when the header's four-digit fields cannot
// hold the counts or record numbers.
bool build_database_records(const std::vector<SpeciesRow>& rows, std::vector<std::string>& records,
                            std::ostream& messages);

// Every species of a database as a table row, in file order; values as the
// file holds them.
std::vector<SpeciesRow> database_rows(const Database& db);

// Writes lines to `path` through a uniquely named temporary file in its
// directory, renamed over `path` only when every write and the close have
// succeeded; on failure the temporary file is removed and the reason given.
bool write_file_atomically(const std::vector<std::string>& lines, const std::string& path, std::ostream& messages);

}  // namespace tavirkon
