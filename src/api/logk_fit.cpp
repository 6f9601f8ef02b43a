/*
 * Fits log K as a linear combination of up to six functions of temperature, then evaluates such a
 * fit. The fit builds one matrix row per point, scales the columns, reduces the matrix to
 * triangular form with reflections that also act on the log K values, and solves from the last
 * coefficient back. Fitting and evaluation share one list of functions, so a coefficient's index
 * means the same in both.
 */
#include "api/logk_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "api/api_error.h"

namespace tavirkon::api {
namespace {

// The terms of the expression at T (K).
std::array<long double, 6> basis_functions(long double T) {
  // The order is that of LogKFit::A, and a five-term fit uses the first five. T must be positive
  // for 1/T and the logarithm to be finite.
  return {1.0L, T, 1.0L / T, std::log10(T), 1.0L / (T * T), T * T};
}

}  // namespace

LogKFit fit_logk(std::span<const double> T_kelvin, std::span<const double> logK, int terms) {
  if (terms != 5 && terms != 6) throw Error("the log K fit has 5 or 6 terms, not " + std::to_string(terms));
  // Repeated temperatures give identical rows and cannot determine another coefficient: six points
  // with two at the same T count as five, too few for six terms. Empty input is refused here too,
  // so front() and back() below have an element.
  std::vector<double> distinct(T_kelvin.begin(), T_kelvin.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() < static_cast<std::size_t>(terms))
    throw Error("a fit of " + std::to_string(terms) + " terms needs as many temperatures, not " +
                std::to_string(distinct.size()));
  const std::size_t n = T_kelvin.size(), m = static_cast<std::size_t>(terms);

  // The terms over T from 273 to 600 K differ by ten orders of magnitude and
  // nearly depend on one another: each column is scaled to unit length and
  // the least-squares problem solved by Householder reflections in long
  // double, never through the normal equations.
  std::vector<long double> a(n * m), b(logK.begin(), logK.end());
  std::array<long double, 6> scale{};
  for (std::size_t i = 0; i < n; ++i) {
    const auto f = basis_functions(T_kelvin[i]);
    for (std::size_t j = 0; j < m; ++j) a[i * m + j] = f[j];
  }
  for (std::size_t j = 0; j < m; ++j) {
    long double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += a[i * m + j] * a[i * m + j];
    scale[j] = std::sqrt(s);
    for (std::size_t i = 0; i < n; ++i) a[i * m + j] /= scale[j];
  }
  std::vector<long double> v(n);
  for (std::size_t j = 0; j < m; ++j) {
    long double norm = 0;
    for (std::size_t i = j; i < n; ++i) norm += a[i * m + j] * a[i * m + j];
    norm = std::sqrt(norm);
    // Taking the sign opposite to the diagonal makes v[j] a sum of magnitudes, with no
    // cancellation. For a column (3, 4), norm is 5, alpha -5, v (8, 4) and vv 80; d is 40, so 2 *
    // d / vv is 1 and the column becomes (-5, 0).
    const long double alpha = a[j * m + j] > 0 ? -norm : norm;
    for (std::size_t i = j; i < n; ++i) v[i] = a[i * m + j];
    v[j] -= alpha;
    long double vv = 0;
    for (std::size_t i = j; i < n; ++i) vv += v[i] * v[i];
    if (vv == 0) continue;
    for (std::size_t k = j; k < m; ++k) {
      long double d = 0;
      for (std::size_t i = j; i < n; ++i) d += v[i] * a[i * m + k];
      for (std::size_t i = j; i < n; ++i) a[i * m + k] -= 2 * d / vv * v[i];
    }
    // The right-hand side needs the same reflections as the matrix, or the triangular system would
    // belong to another problem.
    long double d = 0;
    for (std::size_t i = j; i < n; ++i) d += v[i] * b[i];
    for (std::size_t i = j; i < n; ++i) b[i] -= 2 * d / vv * v[i];
  }
  std::array<long double, 6> x{};
  for (std::size_t j = m; j-- > 0;) {
    long double s = b[j];
    for (std::size_t k = j + 1; k < m; ++k) s -= a[j * m + k] * x[k];
    x[j] = s / a[j * m + j];
  }

  LogKFit fit;
  fit.terms = terms;
  // x belongs to the scaled columns; dividing by the scale returns to the plain functions: x = 50
  // with scale 200 gives 0.25.
  for (std::size_t j = 0; j < m; ++j) fit.A[j] = static_cast<double>(x[j] / scale[j]);
  fit.T_min = distinct.front();
  fit.T_max = distinct.back();
  for (std::size_t i = 0; i < n; ++i)
    fit.max_misfit = std::max(fit.max_misfit, std::abs(logK[i] - evaluate(fit, T_kelvin[i])));
  return fit;
}

double evaluate(const LogKFit& fit, double T_kelvin) {
  const auto f = basis_functions(T_kelvin);
  long double s = 0;
  for (std::size_t j = 0; j < 6; ++j) s += fit.A[j] * f[j];
  return static_cast<double>(s);
}

}  // namespace tavirkon::api
