#pragma once
// Powers δⁿ of the Gaussian terms of the residual function, δ = ρ/ρ_j − 1.
#include <ostream>

#include "water/real_power.h"

namespace tavirkon::hgk {

// δ⁰ enters the term formulas only as the factor 1. Taking it as 1 keeps a
// density with δ between −1e-07 and −1e-10 (which the power function would
// count as a zero base) from stopping the run; every other δⁿ goes through
// the power function.
inline double delta_power(double delta, int n, std::ostream& terminal) {
  if (n == 0) return 1.0;
  return real_power(delta, static_cast<double>(n), terminal);
}

// δ with its magnitude floored at δ_min (positive, whatever the sign before).
inline double floored_delta(double rho, double rho_j, double delta_min) {
  double delta = rho / rho_j - 1.0;
  if (delta < delta_min && delta > -delta_min) delta = delta_min;
  return delta;
}

}  // namespace tavirkon::hgk
