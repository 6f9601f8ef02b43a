// The C++ example of docs/cpp-library.md, built against the installed package.
#include <iostream>

#include "api/api_error.h"
#include "api/compute.h"

int main() {
  using namespace tavirkon::api;
  try {
    const Database db;  // the bundled database; Database("file.dat") opens another
    const Reaction quartz = Reaction::parse(db, "QUARTZ = SiO2,aq");
    const StatePoint at{StateKind::temperature_pressure, 300.0, 1000.0};  // degC, bar
    const ReactionPoint r = compute_reaction(quartz, at);
    if (r.rejection != Rejection::none) {  // the state lies beyond the equations: no numbers
      std::cerr << rejection_text(r.rejection) << '\n';
      return 1;
    }
    std::cout << "log K = " << r.logK << ", dG = " << r.dG << " cal/mol\n";  // log K = -1.87552
    return 0;
  } catch (const Error& e) {  // a name not in the database, an unbalanced reaction, ...
    std::cerr << e.what() << '\n';
    return 1;
  }
}
