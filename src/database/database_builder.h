#pragma once
// tavirkon-mkdb: building a thermodynamic database from a species table, and
// the reverse. The table (species_table.h), its rules (species_rules.h) and
// the records written from it (database_writer.h) are parts of their own.
#include <ostream>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/database_writer.h"
#include "database/species_table.h"

namespace tavirkon {

// Reads a database file (one record per line), its header records, and
// checks every species block (check_species_blocks). False, with a message,
// when the file cannot be opened or is not a database file (a directory, a
// device or pipe, no header records); a header or a block that cannot be
// read stops the run (RunStopped).
bool load_database(const std::string& path, Database& db, std::ostream& messages);

// tavirkon-mkdb: "[--force] [--overlay OVERLAY.csv] TABLE.csv DATABASE"
// builds (the overlay's rows replacing the table's of the same name and
// adding new ones), "--dump [--force] DATABASE [TABLE.csv]" writes the table
// back out (to `out` without a file name). An existing output is replaced only with --force, the input never.
// The citation keys of the table are checked against references.md beside
// it when there is one. Returns the process exit status: 0 on success, 1
// when an input or output is refused or cannot be written, 2 for a wrong
// command line.
int run_mkdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tavirkon
