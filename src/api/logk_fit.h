#pragma once
// The analytic expression of log K over temperature that speciation codes
// read: log K = A1 + A2 T + A3 / T + A4 log10 T + A5 / T^2 (+ A6 T^2), T in
// K, fitted by least squares to log K at a list of temperatures, with the
// largest misfit at those temperatures. A fit may be held to one point
// exactly (the reference temperature, whose log K a code takes from the fit).
#include <array>
#include <optional>
#include <span>

namespace tavirkon::api {

// The coefficients of a fit; evaluate() gives log K at any T in K, also
// beyond the range fitted, where the fit promises nothing.
struct LogKFit {
  int terms = 0;                        // 5 or 6; 0 when there is no fit
  std::array<double, 6> A{};            // A6 is 0 for five terms
  double T_min = 0, T_max = 0;          // K, the range of the points fitted
  int points = 0;                       // the temperatures fitted
  double max_misfit = 0;                // largest |log K - fit| at those points
};

// A point the fit passes through exactly.
struct FitAnchor {
  double T_kelvin = 0;
  double logK = 0;
};

// Throws Error for terms other than 5 or 6, or fewer distinct temperatures
// than terms. With an anchor, the least-squares problem is solved among the
// expressions through it.
LogKFit fit_logk(std::span<const double> T_kelvin, std::span<const double> logK, int terms,
                 std::optional<FitAnchor> anchor = std::nullopt);
double evaluate(const LogKFit& fit, double T_kelvin);

}  // namespace tavirkon::api
