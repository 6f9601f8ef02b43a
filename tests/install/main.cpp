// log K of QUARTZ = SiO2,aq at 300 degC and 1000 bar from the bundled
// database, found as the installed library finds it. Prints the log K alone;
// exit status 1 when the database or the reaction is refused.
#include <iostream>
#include <vector>

#include "common/error.h"
#include "common/open_file.h"
#include "species/reaction_at_point.h"

int main() {
  using namespace tavirkon;
  Database db;
  if (!open_file(db.file, FileName20("kovadata.dat"), status_old, access_direct, form_formatted,
                 database_record_length, std::cerr))
    return 1;
  try {
    read_database_header(db);
  } catch (const Error& e) {  // a header that cannot be read
    std::cerr << e.what() << '\n';
    return 1;
  }
  const std::vector<ReactionTerm> quartz{{"QUARTZ", -1}, {"SiO2,aq", 1}};
  const ReactionAtPoint r = reaction_at_point(db, quartz, 300.0, 1000.0);
  if (!r.ok) {
    std::cerr << r.error << '\n';
    return 1;
  }
  std::cout.precision(10);
  std::cout << r.logK << '\n';
  return 0;
}
