// log K of QUARTZ = SiO2,aq at 300 degC and 1000 bar from the bundled
// database, found as the installed library finds it. Prints the log K alone;
// exit status 1 when the database or the reaction is refused.
#include <iostream>

#include "api/api_error.h"
#include "api/compute.h"

int main() {
  using namespace tavirkon::api;
  try {
    const Database db;
    const Reaction quartz = Reaction::parse(db, "QUARTZ = SiO2,aq");
    const ReactionPoint r = compute_reaction(quartz, StatePoint{StateKind::temperature_pressure, 300.0, 1000.0});
    if (r.rejection != Rejection::none) {
      std::cerr << rejection_text(r.rejection) << '\n';
      return 1;
    }
    std::cout.precision(10);
    std::cout << r.logK << '\n';
  } catch (const Error& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
