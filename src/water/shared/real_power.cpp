#include "water/shared/real_power.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/field_format.h"
#include "common/stop_run.h"

namespace tavirkon {
namespace {

constexpr double zero_threshold = 1e-07;

[[noreturn]] void undefined_power(const char* what, double base, double exponent, bool trailing_empty_line) {
  std::string text = '\n' + std::string(what) + '\n' + Line().a(" base,exp: ").e(base, 20, 13).e(exponent, 20, 13).str() + '\n';
  if (trailing_empty_line) text += '\n';
  stop_run(text);
}

}  // namespace

double real_power(double base, double exponent) {
  if (base > 0.0) return std::pow(base, exponent);
  if (base < -zero_threshold) {
    // Truncation toward zero to a 32-bit integer; an exponent beyond that range
    // is not integral in this sense.
    const bool fits = std::fabs(exponent) < 2147483648.0;
    const auto n = fits ? static_cast<std::int32_t>(exponent) : 0;
    if (!fits || static_cast<double>(n) != exponent)
      undefined_power(" neg base ** real exp is complex", base, exponent, true);
    if (std::fmod(exponent, 2.0) == 0.0) return std::pow(-base, exponent);
    return -std::pow(-base, exponent);
  }
  if (base <= 0.0) {  // zero, or a negative base at most 1e-07 in magnitude
    if (exponent > 0.0) return 0.0;
    undefined_power(" zero base ** (exp <= 0) is undefined", base, exponent, false);
  }
  return std::pow(base, exponent);  // NaN stays NaN
}

double integral_power(double base, int n) {
  const double exponent = n;
  if (base > 0.0) return std::pow(base, exponent);
  if (base < -zero_threshold && n != std::numeric_limits<int>::min()) {
    const double magnitude = std::pow(-base, exponent);
    return n % 2 == 0 ? magnitude : -magnitude;
  }
  return real_power(base, exponent);  // zero, a tiny negative base, NaN
}

}  // namespace tavirkon
