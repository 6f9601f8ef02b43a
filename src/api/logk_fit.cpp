#include "api/logk_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "api/api_error.h"

namespace tavirkon::api {
namespace {

// Lawson's iterations: the largest misfit settles to within 1% of its
// least value in about 20; a weight floor keeps every point in the fit.
constexpr int lawson_iterations = 20;
constexpr long double lawson_floor = 1e-12L;

// The terms of the expression at T (K).
std::array<long double, 6> basis_functions(long double T) {
  return {1.0L, T, 1.0L / T, std::log10(T), 1.0L / (T * T), T * T};
}

// The least-squares solution x of a x = b, a of n rows and m columns
// (row-major); a and b are overwritten.
//
// The terms over T from 273 to 600 K differ by ten orders of magnitude and
// nearly depend on one another: each column is scaled to unit length and
// the problem solved by Householder reflections in long double, never
// through the normal equations.
std::vector<long double> least_squares(std::vector<long double>& a, std::vector<long double>& b, std::size_t n,
                                       std::size_t m) {
  std::vector<long double> scale(m);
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
    long double d = 0;
    for (std::size_t i = j; i < n; ++i) d += v[i] * b[i];
    for (std::size_t i = j; i < n; ++i) b[i] -= 2 * d / vv * v[i];
  }
  std::vector<long double> x(m);
  for (std::size_t j = m; j-- > 0;) {
    long double s = b[j];
    for (std::size_t k = j + 1; k < m; ++k) s -= a[j * m + k] * x[k];
    x[j] = s / a[j * m + j];
  }
  for (std::size_t j = 0; j < m; ++j) x[j] /= scale[j];
  return x;
}

}  // namespace

LogKFit fit_logk(std::span<const double> T_kelvin, std::span<const double> logK, int terms,
                 std::optional<FitAnchor> anchor) {
  if (terms != 5 && terms != 6) throw Error("the log K fit has 5 or 6 terms, not " + std::to_string(terms));
  std::vector<double> distinct(T_kelvin.begin(), T_kelvin.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (distinct.size() < static_cast<std::size_t>(terms))
    throw Error("a fit of " + std::to_string(terms) + " terms needs as many temperatures, not " +
                std::to_string(distinct.size()));
  const std::size_t n = T_kelvin.size(), m = static_cast<std::size_t>(terms);

  // Through an anchor (T0, y0) the constant follows from the other terms,
  // A1 = y0 - sum A_j f_j(T0), and the rest fit y - y0 on f_j - f_j(T0).
  const std::size_t first = anchor ? 1 : 0, unknowns = m - first;
  std::array<long double, 6> at_anchor{};
  if (anchor) at_anchor = basis_functions(anchor->T_kelvin);
  std::vector<long double> a(n * unknowns), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto f = basis_functions(T_kelvin[i]);
    for (std::size_t j = first; j < m; ++j) a[i * unknowns + j - first] = f[j] - at_anchor[j];
    b[i] = static_cast<long double>(logK[i]) - (anchor ? anchor->logK : 0.0L);
  }
  // The least-squares fit, then Lawson's reweighting toward the fit of the
  // smallest largest misfit: each point's weight grows with its misfit, and
  // the best of the iterations is kept.
  std::vector<long double> weight(n, 1.0L), wa(a.size()), wb(n);
  LogKFit best;
  best.max_misfit = INFINITY;
  for (int iteration = 0; iteration < lawson_iterations; ++iteration) {
    for (std::size_t i = 0; i < n; ++i) {
      const long double w = std::sqrt(weight[i]);
      for (std::size_t j = 0; j < unknowns; ++j) wa[i * unknowns + j] = a[i * unknowns + j] * w;
      wb[i] = b[i] * w;
    }
    const std::vector<long double> x = least_squares(wa, wb, n, unknowns);
    LogKFit fit;
    fit.terms = terms;
    for (std::size_t j = first; j < m; ++j) fit.A[j] = static_cast<double>(x[j - first]);
    if (anchor) {
      // From the coefficients as written, so that the expression they make
      // gives y0 at T0 to the last digit.
      long double rest = 0;
      for (std::size_t j = 1; j < m; ++j) rest += fit.A[j] * at_anchor[j];
      fit.A[0] = static_cast<double>(anchor->logK - rest);
    }
    long double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double misfit = std::abs(logK[i] - evaluate(fit, T_kelvin[i]));
      fit.max_misfit = std::max(fit.max_misfit, misfit);
      weight[i] *= misfit;
      total += weight[i];
    }
    if (fit.max_misfit < best.max_misfit) best = fit;
    if (!(total > 0)) break;  // an exact fit
    for (std::size_t i = 0; i < n; ++i) weight[i] = weight[i] / total * static_cast<long double>(n) + lawson_floor;
  }
  LogKFit& fit = best;
  fit.T_min = distinct.front();
  fit.T_max = distinct.back();
  fit.points = static_cast<int>(n);
  return fit;
}

double evaluate(const LogKFit& fit, double T_kelvin) {
  const auto f = basis_functions(T_kelvin);
  long double s = 0;
  for (std::size_t j = 0; j < 6; ++j) s += fit.A[j] * f[j];
  return static_cast<double>(s);
}

}  // namespace tavirkon::api
