// Powers of the Gaussian terms' δ.
#include "water/hgk/hgk_gaussian.h"

#include <cmath>

namespace tavirkon::hgk {

double delta_power(double delta, int n) {
  if (n == 0) return 1.0;
  if (n == 1) return delta;
  if (delta < 0.0 && delta >= -power_zero_threshold) return std::pow(delta, n);
  return integral_power(delta, n);
}

}  // namespace tavirkon::hgk
