#pragma once
// Doubles to text and back: std::to_chars / std::from_chars where the standard
// library has them for floating point, and a portable stand-in where it does
// not (the libc++ of some WebAssembly toolchains), built on snprintf and
// strtod in the C locale and giving the same characters:
//  - shortest: the fewest significant digits that read back as the same
//    double (the closest such digits to the exact value, ties to even), in
//    fixed or exponent notation, whichever is shorter (fixed on a tie); a
//    fixed integer beyond the digits is written exactly, as printf("%.0f");
//  - fixed with a precision: printf("%.*f");
//  - reading: the longest prefix that is a decimal number, "inf",
//    "infinity" or "nan" (no leading '+' or blanks, no hexadecimal), with
//    result_out_of_range and the value untouched when it overflows or
//    underflows to zero.
// Every caller that converts a double goes through float_to_chars,
// float_to_chars_fixed and float_from_chars; integers keep
// std::to_chars/std::from_chars.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <system_error>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L && !defined(TAVIRKON_FLOAT_CHARS_FALLBACK)
#define TAVIRKON_STD_FLOAT_CHARS 1
#else
#define TAVIRKON_STD_FLOAT_CHARS 0
#endif

namespace tavirkon {

namespace float_chars_fallback {

// The C locale for the duration of one conversion, so that the decimal point
// is '.' whatever the program's locale.
class CLocale {
 public:
  CLocale() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {
    if (c_ != static_cast<locale_t>(0)) previous_ = uselocale(c_);
  }
  ~CLocale() {
    if (c_ == static_cast<locale_t>(0)) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  locale_t c_;
  locale_t previous_ = static_cast<locale_t>(0);
};

inline std::to_chars_result copy_out(char* first, char* last, const char* text, std::size_t n) {
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

// `mantissa` x 10^`exponent` read back; mantissa has at most 18 digits.
inline double decimal_value(std::uint64_t mantissa, int exponent) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%llue%d", static_cast<unsigned long long>(mantissa), exponent);
  return std::strtod(buf, nullptr);
}

struct Digits {
  std::uint64_t mantissa = 0;  // `count` digits, the first nonzero
  int count = 0;
  int exponent = 0;  // of the first digit
};

inline std::uint64_t power_of_ten(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The p-digit decimals that can be the shortest form at p digits: the one
// nearest to v (printf rounds the exact value, ties to even) and its
// neighbours on the p-digit grid, one of which is the nearest on the other
// side of v. Returns whether one of them reads back as v.
inline bool round_trip_at(double v, int p, Digits& out) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
  std::uint64_t m = 0;
  const char* c = buf;
  for (; *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') m = m * 10 + static_cast<std::uint64_t>(*c - '0');
  const int e = std::atoi(c + 1);
  const std::uint64_t low = power_of_ten(p - 1);
  const auto scale = [p](int first_exponent) { return first_exponent - p + 1; };
  if (decimal_value(m, scale(e)) == v) {
    out = {m, p, e};
    return true;
  }
  // The grid is finer below a power of ten: the neighbour below 10^(p-1) x
  // 10^k is (10^p - 1) x 10^(k-1).
  const Digits down = m == low ? Digits{low * 10 - 1, p, e - 1} : Digits{m - 1, p, e};
  const Digits up = m == low * 10 - 1 ? Digits{low, p, e + 1} : Digits{m + 1, p, e};
  for (const Digits& d : {down, up}) {
    if (decimal_value(d.mantissa, scale(d.exponent)) == v) {
      out = d;
      return true;
    }
  }
  return false;
}

// The shortest digits of a finite, nonzero, positive v. Some p-digit decimal
// reads back as v for every p from the least such p up to 17, so the least
// is found by bisection.
inline Digits shortest_digits(double v) {
  Digits best;
  round_trip_at(v, 17, best);
  int lo = 1, hi = 17;  // hi always round-trips
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    Digits d;
    if (round_trip_at(v, mid, d)) {
      hi = mid;
      best = d;
    } else {
      lo = mid + 1;
    }
  }
  while (best.count > 1 && best.mantissa % 10 == 0) {
    best.mantissa /= 10;
    --best.count;
  }
  return best;
}

inline std::to_chars_result to_chars(char* first, char* last, double v) {
  if (std::isnan(v)) return copy_out(first, last, std::signbit(v) ? "-nan" : "nan", std::signbit(v) ? 4 : 3);
  if (std::isinf(v)) return copy_out(first, last, v < 0 ? "-inf" : "inf", v < 0 ? 4 : 3);
  if (v == 0) return copy_out(first, last, std::signbit(v) ? "-0" : "0", std::signbit(v) ? 2 : 1);
  const CLocale c_locale;
  const bool negative = v < 0;
  const Digits d = shortest_digits(std::fabs(v));
  const std::string digits = std::to_string(d.mantissa);
  const int n = static_cast<int>(digits.size());
  const int e = d.exponent;

  std::string sci(negative ? "-" : "");
  sci += digits[0];
  if (n > 1) sci += "." + digits.substr(1);
  char ebuf[16];
  std::snprintf(ebuf, sizeof ebuf, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  sci += ebuf;

  const std::size_t fixed_size = (negative ? 1u : 0u) + static_cast<std::size_t>(
      e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e);
  if (sci.size() < fixed_size) return copy_out(first, last, sci.data(), sci.size());

  std::string fixed(negative ? "-" : "");
  if (e >= n - 1) {
    char buf[320];  // the largest double has 309 integer digits
    const int k = std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    fixed.append(buf, static_cast<std::size_t>(k));
  } else if (e >= 0) {
    fixed += digits.substr(0, static_cast<std::size_t>(e) + 1) + "." + digits.substr(static_cast<std::size_t>(e) + 1);
  } else {
    fixed += "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;
  }
  return copy_out(first, last, fixed.data(), fixed.size());
}

inline std::to_chars_result to_chars_fixed(char* first, char* last, double v, int precision) {
  const CLocale c_locale;
  char small[128];
  const int n = std::snprintf(small, sizeof small, "%.*f", precision, v);
  if (n < 0) return {last, std::errc::value_too_large};
  if (static_cast<std::size_t>(n) < sizeof small) return copy_out(first, last, small, static_cast<std::size_t>(n));
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%.*f", precision, v);
  return copy_out(first, last, big.data(), static_cast<std::size_t>(n));
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline bool starts_with_word(const char* p, const char* last, const char* word) {
  for (; *word != '\0'; ++p, ++word) {
    if (p == last) return false;
    const char lower = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
    if (lower != *word) return false;
  }
  return true;
}

enum class NumberText { none, decimal, nonzero_decimal, infinity, nan };

// The kind and length of the longest prefix of [first, last) that is a
// number in the grammar of std::from_chars (general format).
inline NumberText number_prefix(const char* first, const char* last, std::size_t& length) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto done = [&](const char* end, NumberText kind) {
    length = static_cast<std::size_t>(end - first);
    return kind;
  };
  if (starts_with_word(p, last, "infinity")) return done(p + 8, NumberText::infinity);
  if (starts_with_word(p, last, "inf")) return done(p + 3, NumberText::infinity);
  if (starts_with_word(p, last, "nan")) {
    p += 3;
    // "nan(" n-char-sequence ")" when the parenthesis closes.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (is_digit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    return done(p, NumberText::nan);
  }
  bool nonzero = false;
  std::size_t digits = 0;
  for (; p != last && is_digit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && is_digit(*p); ++p, ++digits) nonzero = nonzero || *p != '0';
  }
  if (digits == 0) return done(first, NumberText::none);
  // An exponent counts only with at least one digit.
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && is_digit(*q)) {
      while (q != last && is_digit(*q)) ++q;
      p = q;
    }
  }
  return done(p, nonzero ? NumberText::nonzero_decimal : NumberText::decimal);
}

inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  std::size_t n = 0;
  const NumberText kind = number_prefix(first, last, n);
  if (kind == NumberText::none) return {first, std::errc::invalid_argument};
  const std::string text(first, n);  // strtod needs a terminated copy
  const CLocale c_locale;
  const double v = std::strtod(text.c_str(), nullptr);
  const bool overflow = std::isinf(v) && kind != NumberText::infinity;
  const bool underflow = v == 0 && kind == NumberText::nonzero_decimal;
  if (overflow || underflow) return {first + n, std::errc::result_out_of_range};
  value = v;
  return {first + n, std::errc()};
}

}  // namespace float_chars_fallback

// Shortest text of v that reads back as v.
inline std::to_chars_result float_to_chars(char* first, char* last, double v) {
#if TAVIRKON_STD_FLOAT_CHARS
  return std::to_chars(first, last, v);
#else
  return float_chars_fallback::to_chars(first, last, v);
#endif
}

// v in fixed notation with `precision` decimals.
inline std::to_chars_result float_to_chars_fixed(char* first, char* last, double v, int precision) {
#if TAVIRKON_STD_FLOAT_CHARS
  return std::to_chars(first, last, v, std::chars_format::fixed, precision);
#else
  return float_chars_fallback::to_chars_fixed(first, last, v, precision);
#endif
}

inline std::from_chars_result float_from_chars(const char* first, const char* last, double& value) {
#if TAVIRKON_STD_FLOAT_CHARS
  return std::from_chars(first, last, value, std::chars_format::general);
#else
  return float_chars_fallback::from_chars(first, last, value);
#endif
}

}  // namespace tavirkon
