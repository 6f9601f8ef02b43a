#pragma once
// Finite-difference derivatives of a species' properties, for the
// thermodynamic-consistency tests.
#include <algorithm>
#include <cmath>

#include "species/reaction_work.h"

namespace tavirkon::test {

struct Slopes {
  double dGdT = 0, dHdT = 0, dSdT = 0, dGdP = 0;
};

// Central differences of f(T, P) -> SpeciesProperties; steps relative to T
// and to max(P, 100 bar).
template <class F>
Slopes slopes(F f, double T, double P, double rel_step = 1e-5) {
  const double hT = rel_step * T;
  const double hP = rel_step * std::max(P, 100.0);
  const SpeciesProperties tp = f(T + hT, P), tm = f(T - hT, P);
  const SpeciesProperties pp = f(T, P + hP), pm = f(T, P - hP);
  Slopes s;
  s.dGdT = (tp.G - tm.G) / (2 * hT);
  s.dHdT = (tp.H - tm.H) / (2 * hT);
  s.dSdT = (tp.S - tm.S) / (2 * hT);
  s.dGdP = (pp.G - pm.G) / (2 * hP);
  return s;
}

}  // namespace tavirkon::test
