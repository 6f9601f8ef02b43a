#pragma once
// Integral and half-integral powers by exact products, where the power
// function's result is wanted to the last bit but not its cost.
//
// The powers x, x², x³, … of one base are formed one after the other in
// double-double arithmetic (Dekker's exact product, no fused multiply-add
// needed), each within 2^-98 of the exact value, and one is taken only when
// its rounding is beyond doubt: when the exact value lies more than 1/16 ulp
// away from the nearest rounding boundary. The C library's pow (glibc: at most
// 0.54 ulp after rounding, so within 0.04 ulp of the exact value before it)
// then rounds to the same double. Otherwise, and for bases that are zero,
// tiny, huge or not finite, and for results that are powers of two (where the
// spacing of doubles changes), the power is not certain and the caller asks
// the power function itself.
#include <bit>
#include <cmath>
#include <cstdint>

namespace tavirkon {

namespace exact_power_detail {

struct DoubleDouble {
  double hi = 0.0, lo = 0.0;
};

inline constexpr double splitter = 134217729.0;  // 2^27 + 1: halves of a double's 53 bits

// a = hi + lo with each half 26 bits or fewer.
inline DoubleDouble split(double a) {
  const double t = splitter * a;
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// a·b = p + e exactly (Dekker), for |a·b| far from overflow and underflow.
inline DoubleDouble exact_product(double a, DoubleDouble as, double b, DoubleDouble bs) {
  const double p = a * b;
  const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// s + e = a + b with s the rounded sum, for |a| ≥ |b|.
inline DoubleDouble fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

inline DoubleDouble times(DoubleDouble x, DoubleDouble y, DoubleDouble y_split) {
  const DoubleDouble p = exact_product(x.hi, split(x.hi), y.hi, y_split);
  return fast_two_sum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

// Bases whose first twelve powers stay far from overflow, underflow and
// subnormals, so that the exact products hold.
inline bool ordinary(double x) {
  const double m = std::fabs(x);
  return m >= 0x1p-70 && m <= 0x1p70;
}

// The double nearest to v when no rounding boundary lies within 1/16 ulp.
inline bool certain_rounding(DoubleDouble v, double& result) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v.hi);
  const std::uint64_t exponent_bits = bits & 0x7ff0000000000000ULL;
  if ((bits & 0x000fffffffffffffULL) == 0) return false;  // a power of two: uneven spacing around it
  if (exponent_bits <= (52ULL << 52) || exponent_bits == 0x7ff0000000000000ULL) return false;
  const double ulp = std::bit_cast<double>(exponent_bits - (52ULL << 52));
  if (!(std::fabs(v.lo) <= (0.5 - 0.0625) * ulp)) return false;
  result = v.hi;
  return true;
}

}  // namespace exact_power_detail

// The powers base^1, base^2, … (or, with `reciprocal`, base^-1, base^-2, …)
// in turn, up to the twelfth; or, with `half`, base^(1/2), base^(3/2), …
class ExactPowers {
 public:
  enum class Kind { integral, reciprocal, half };

  explicit ExactPowers(double base, Kind kind = Kind::integral) {
    using namespace exact_power_detail;
    usable_ = exact_power_detail::ordinary(base) && (kind != Kind::half || base > 0.0);
    if (!usable_) return;
    DoubleDouble first{base, 0.0};
    if (kind == Kind::reciprocal) {
      const double r = 1.0 / base;
      const DoubleDouble p = exact_product(r, split(r), base, split(base));
      first = fast_two_sum(r, r * ((1.0 - p.hi) - p.lo));  // r·(1 + (1 − r·base))
    }
    step_ = kind == Kind::half ? DoubleDouble{base, 0.0} : first;
    if (kind == Kind::half) {
      const double q = std::sqrt(base);
      const DoubleDouble qq = exact_product(q, split(q), q, split(q));
      first = fast_two_sum(q, ((base - qq.hi) - qq.lo) / (2.0 * q));  // q + (base − q²)/(2q)
    }
    step_split_ = split(step_.hi);
    value_ = first;
  }

  // The current power, when its rounding is certain.
  bool rounded(double& result) const {
    return usable_ && count_ <= 12 && exact_power_detail::certain_rounding(value_, result);
  }
  // On to the next power.
  void next() {
    if (!usable_) return;
    value_ = exact_power_detail::times(value_, step_, step_split_);
    ++count_;
  }

 private:
  bool usable_ = false;
  int count_ = 1;
  exact_power_detail::DoubleDouble value_, step_, step_split_;
};

}  // namespace tavirkon
