#pragma once
// Powers δⁿ of the Gaussian terms of the residual function, δ = ρ/ρ_j − 1.
#include <cmath>

#include "water/shared/exact_power.h"
#include "water/shared/real_power.h"

namespace tavirkon::hgk {

// The power function counts a negative base of magnitude at most 1e-07 as
// zero: for a density with δ between −1e-07 and −1e-10 that would make δ⁰ a
// stop of the run and δ² a zero under the l/δ² of the pressure derivative
// (0·∞), although the terms are smooth there. In that window δⁿ is the plain
// integral power; everywhere else it goes through the power function, δ⁰ is
// the factor 1 it only ever stands for, and δ¹ is δ (which the power function
// returns exactly).
inline constexpr double power_zero_threshold = 1e-07;

// Out of line on purpose: with n a constant at the call, the compiler would
// turn pow(δ, 2) into δ·δ, which now and then rounds the other way.
double delta_power(double delta, int n);

// δ with its magnitude floored at δ_min (positive, whatever the sign before).
inline double floored_delta(double rho, double rho_j, double delta_min) {
  double delta = rho / rho_j - 1.0;
  if (delta < delta_min && delta > -delta_min) delta = delta_min;
  return delta;
}

// The powers δ⁰…δ⁴ that the Gaussian terms use, each formed once per δ
// (terms 37–39 share their centre density, so they share δ too): by exact
// products where they round beyond doubt, otherwise by delta_power.
class DeltaPowers {
 public:
  DeltaPowers() = default;  // a placeholder until reset
  explicit DeltaPowers(double delta) { reset(delta); }
  void reset(double delta) {
    delta_ = delta;
    exact_ = ExactPowers(delta);
    formed_ = 1;
  }
  double operator()(int n) {
    if (n == 0) return 1.0;
    if (n == 1) return delta_;
    while (formed_ < n) {
      ++formed_;
      exact_.next();
      if (!exact_.rounded(value_[formed_])) value_[formed_] = delta_power(delta_, formed_);
    }
    return value_[n];
  }

 private:
  double delta_ = 0.0;
  ExactPowers exact_{0.0};
  int formed_ = 1;  // δ² … δ^formed_ are in value_
  double value_[5] = {};
};

}  // namespace tavirkon::hgk
