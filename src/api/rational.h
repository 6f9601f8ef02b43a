#pragma once
// Exact rational numbers for stoichiometry: formation reactions solved from
// element counts keep coefficients such as 1/4 O2 or 2/3 exact, so a balance
// that should cancel cancels to zero and not to 1e-16.
#include <cstdint>
#include <string>

namespace tavirkon::api {

// Products of two 64-bit numbers before they are reduced.
__extension__ typedef __int128 wide_int;

// A value type: numerator and denominator reduced, denominator positive.
// Every operation is exact or throws Error (a zero denominator, a result
// beyond 64 bits); none rounds.
class Rational {
 public:
  constexpr Rational() = default;
  constexpr Rational(std::int64_t n) : num_(n) {}  // NOLINT: integers are rationals
  Rational(std::int64_t num, std::int64_t den);    // throws Error for a zero denominator

  // The exact value of a decimal count as a formula writes it (2.3333 is
  // 23333/10000): the shortest decimal text of v read as a fraction.
  static Rational from_decimal(double v);

  std::int64_t num() const { return num_; }
  std::int64_t den() const { return den_; }
  double value() const { return static_cast<double>(num_) / static_cast<double>(den_); }
  bool is_zero() const { return num_ == 0; }
  // "3", "-1/4".
  std::string text() const;

  friend Rational operator+(Rational a, Rational b);
  friend Rational operator-(Rational a, Rational b);
  friend Rational operator*(Rational a, Rational b);
  friend Rational operator/(Rational a, Rational b);  // throws Error for b = 0
  friend Rational operator-(Rational a) { return {-a.num_, a.den_}; }
  friend bool operator==(Rational a, Rational b) { return a.num_ == b.num_ && a.den_ == b.den_; }

 private:
  // Reduced, den_ > 0; throws Error when a result leaves 64 bits.
  static Rational reduced(wide_int num, wide_int den);
  std::int64_t num_ = 0;
  std::int64_t den_ = 1;
};

}  // namespace tavirkon::api
