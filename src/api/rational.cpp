/*
 * Keeps fractions in one canonical form: lowest terms with a positive denominator. The arithmetic
 * forms its products in 128 bits and passes them to one reducing step, which also checks that the
 * result fits 64 bits. Equality can therefore compare numerators and denominators directly.
 */
#include "api/rational.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "api/api_error.h"
#include "common/float_chars.h"

namespace tavirkon::api {
namespace {

// Signs are dropped first, so the result is never negative. With a = 0 it returns b, which turns
// any zero into 0/1.
wide_int gcd(wide_int a, wide_int b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const wide_int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

}  // namespace

Rational::Rational(std::int64_t num, std::int64_t den) { *this = reduced(num, den); }

// 6/-8 becomes -6/8, then -3/4 after division by 2. The range check comes last, so large
// intermediate values are accepted if they reduce far enough.
Rational Rational::reduced(wide_int num, wide_int den) {
  if (den == 0) throw Error("a stoichiometric coefficient divided by zero");
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const wide_int g = gcd(num, den);
  if (g > 1) {
    num /= g;
    den /= g;
  }
  constexpr wide_int limit = std::numeric_limits<std::int64_t>::max();
  if (num > limit || -num > limit || den > limit)
    throw Error("a stoichiometric coefficient too large for an exact fraction");
  Rational r;
  r.num_ = static_cast<std::int64_t>(num);
  r.den_ = static_cast<std::int64_t>(den);
  return r;
}

Rational Rational::from_decimal(double v) {
  if (!std::isfinite(v)) throw Error("a count that is not a number");
  // The shortest decimal of v, then exactly that decimal as a fraction.
  char text[64];
  const auto [end, ec] = float_to_chars(text, text + sizeof text, v);
  if (ec != std::errc()) throw Error("a count too long for an exact fraction");
  const auto too_long = [] { return Error("a count too long for an exact fraction"); };
  wide_int num = 0, den = 1;
  bool negative = false, after_point = false;
  const char* p = text;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '-') negative = true;
    else if (*p == '.') after_point = true;
    else {
      num = num * 10 + (*p - '0');
      if (after_point) den *= 10;
      if (den > 1'000'000'000'000 || num > 1'000'000'000'000'000) throw too_long();
    }
  }
  if (p != end) {  // an exponent: e-07, e+22
    const int exponent = std::atoi(p + 1);
    // A positive exponent scales the numerator, a negative one the denominator, so no rounding
    // enters.
    for (int k = 0; k < std::abs(exponent); ++k) {
      (exponent > 0 ? num : den) *= 10;
      if (den > 1'000'000'000'000 || num > 1'000'000'000'000'000) throw too_long();
    }
  }
  return reduced(negative ? -num : num, den);
}

std::string Rational::text() const {
  return den_ == 1 ? std::to_string(num_) : std::to_string(num_) + "/" + std::to_string(den_);
}

// 1/4 + 1/4 is formed as 8/16 and reduced to 1/2. Each factor fits 64 bits, so the sum of two
// products still fits 128.
Rational operator+(Rational a, Rational b) {
  return Rational::reduced(static_cast<wide_int>(a.num_) * b.den_ + static_cast<wide_int>(b.num_) * a.den_,
                           static_cast<wide_int>(a.den_) * b.den_);
}
Rational operator-(Rational a, Rational b) { return a + (-b); }
Rational operator*(Rational a, Rational b) {
  return Rational::reduced(static_cast<wide_int>(a.num_) * b.num_, static_cast<wide_int>(a.den_) * b.den_);
}
Rational operator/(Rational a, Rational b) {
  if (b.num_ == 0) throw Error("a stoichiometric coefficient divided by zero");
  // A negative b makes the denominator negative here; reduced moves the sign to the numerator.
  return Rational::reduced(static_cast<wide_int>(a.num_) * b.den_, static_cast<wide_int>(a.den_) * b.num_);
}

}  // namespace tavirkon::api
