#include "common/field_format.h"

#include <cmath>
#include <cstdio>
#include <charconv>
#include <cstdlib>

#include "common/float_chars.h"

namespace tavirkon {
namespace {

std::string asterisks(int w) { return std::string(w > 0 ? w : 0, '*'); }

std::string right_justify(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return asterisks(w);
  return std::string(w - s.size(), ' ') + s;
}

// Drops the zero before the point of "0.xxx" / "-0.xxx" when that is the only
// way to fit the field.
std::string fit_with_optional_zero(std::string s, int w) {
  if (static_cast<int>(s.size()) > w) {
    std::size_t zero = (s[0] == '-') ? 1 : 0;
    if (s.size() > zero + 1 && s[zero] == '0' && s[zero + 1] == '.') s.erase(zero, 1);
  }
  return right_justify(s, w);
}

}  // namespace

std::string format_x(int n) { return std::string(n > 0 ? n : 0, ' '); }

std::string format_a(std::string_view text, int w) {
  if (w <= 0) return {};
  std::string s(text.substr(0, static_cast<std::size_t>(w)));
  s.resize(static_cast<std::size_t>(w), ' ');
  return s;
}

std::string format_i(long long value, int w) { return right_justify(std::to_string(value), w); }

std::string format_f(double value, int w, int d) {
  if (!std::isfinite(value)) return asterisks(w);
  char buf[512];
  // "%#.0f" keeps the point of Fw.0: 12.4 -> "12."
  int n = d == 0 ? std::snprintf(buf, sizeof buf, "%#.0f", value) : std::snprintf(buf, sizeof buf, "%.*f", d, value);
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return asterisks(w);
  return fit_with_optional_zero(buf, w);
}

std::string format_e(double value, int w, int d) {
  if (!std::isfinite(value) || d < 1) return asterisks(w);
  std::string mantissa;
  int exponent = 0;
  const bool negative = std::signbit(value) && value != 0.0;
  if (value == 0.0) {
    mantissa = "0." + std::string(d, '0');
  } else {
    // d significant digits, then shift the point left by one: 1.2345e+03 -> 0.12345E+04
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') digits += *p;
    exponent = std::atoi(p + 1) + 1;
    mantissa = "0." + digits;
  }
  if (std::abs(exponent) > 999) return asterisks(w);
  char ebuf[16];
  // Two exponent digits after the E; three digits take the E's place.
  if (std::abs(exponent) > 99)
    std::snprintf(ebuf, sizeof ebuf, "%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  else
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return fit_with_optional_zero((negative ? "-" : "") + mantissa + ebuf, w);
}

std::string format_free(double value) {
  if (value == 0.0) return "0";  // also -0.0, which reads back as zero
  char buf[64];
  const auto result = float_to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace tavirkon
