#include "run/database_selection.h"

#include "common/field_format.h"
#include "common/open_file.h"

namespace tavirkon {

bool select_database(Console& console, FileName20& database_file_name, Database& db) {
  const bool use_default = console.ask_yes_no(
      {Line().a(" would you like to use the default thermodynamic").a(" database? (y/n)").str()},
      "the answer to using the default thermodynamic database");
  if (use_default) {
    database_file_name = default_database_name;
  } else {
    database_file_name.assign(
        console.ask_file_name({" specify filename for thermodynamic database: "}, "the name of the thermodynamic database"));
  }
  for (int attempts = 0;;) {
    if (open_file(db.file, database_file_name, status_old, access_direct, form_formatted, database_record_length,
                  console.out())) {
      read_database_header(db);
      return true;
    }
    if (++attempts >= max_database_attempts) {
      console.prompt({" I am tired of looking for this file;", " please do the legwork yourself!"});
      console.line(" Bye for now ...");
      console.empty_line();
      return false;
    }
    database_file_name.assign(console.ask_file_name({Line().a(" Cannot find ").a(database_file_name.view()).str(),
                                                     " enter correct filename: "},
                                                    "the corrected name of the thermodynamic database"));
  }
}

bool select_database(RunContext& ctx) { return select_database(ctx.console, ctx.files.database_file_name, ctx.db); }

}  // namespace tavirkon
