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
  // The order is that of LogKFit::A, and a five-term fit uses the first five. T must be positive
  // for 1/T and the logarithm to be finite.
  return {1.0L, T, 1.0L / T, std::log10(T), 1.0L / (T * T), T * T};
}

// The working arrays of one fit, kept for all its iterations: the weighted
// problem column by column (column m is the right-hand side) and the
// arrays of the solution.
struct LeastSquares {
  std::size_t n = 0, m = 0;
  std::vector<long double> a;  // (m + 1) columns of n rows
  std::vector<long double> scale, v, d, x;

  LeastSquares(std::size_t rows, std::size_t columns)
      : n(rows), m(columns), a((columns + 1) * rows), scale(columns), v(rows), d(columns + 1), x(columns) {}
  long double* column(std::size_t j) { return a.data() + j * n; }
};

// The least-squares solution x of the problem in `ls` (overwritten).
//
// The terms over T from 273 to 600 K differ by ten orders of magnitude and
// nearly depend on one another: each column is scaled to unit length and
// the problem solved by Householder reflections in long double, never
// through the normal equations. The products of a reflection with every
// column are summed in one pass over the rows.
const std::vector<long double>& least_squares(LeastSquares& ls) {
  const std::size_t n = ls.n, m = ls.m;
  for (std::size_t j = 0; j < m; ++j) {
    long double* c = ls.column(j);
    long double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += c[i] * c[i];
    ls.scale[j] = std::sqrt(s);
    for (std::size_t i = 0; i < n; ++i) c[i] /= ls.scale[j];
  }
  std::vector<long double>& v = ls.v;
  std::vector<long double>& d = ls.d;
  for (std::size_t j = 0; j < m; ++j) {
    const long double* cj = ls.column(j);
    long double norm = 0;
    for (std::size_t i = j; i < n; ++i) norm += cj[i] * cj[i];
    norm = std::sqrt(norm);
    const long double alpha = cj[j] > 0 ? -norm : norm;
    for (std::size_t i = j; i < n; ++i) v[i] = cj[i];
    v[j] -= alpha;
    long double vv = 0;
    for (std::size_t i = j; i < n; ++i) vv += v[i] * v[i];
    if (vv == 0) continue;
    // Columns j ... m - 1 and the right-hand side.
    for (std::size_t k = j; k <= m; ++k) d[k] = 0;
    for (std::size_t i = j; i < n; ++i)
      for (std::size_t k = j; k <= m; ++k) d[k] += v[i] * ls.a[k * n + i];
    for (std::size_t k = j; k <= m; ++k) {
      long double* ck = ls.column(k);
      const long double f = 2 * d[k] / vv;
      for (std::size_t i = j; i < n; ++i) ck[i] -= f * v[i];
    }
  }
  const long double* b = ls.column(m);
  std::vector<long double>& x = ls.x;
  for (std::size_t j = m; j-- > 0;) {
    long double s = b[j];
    for (std::size_t k = j + 1; k < m; ++k) s -= ls.a[k * n + j] * x[k];
    x[j] = s / ls.a[j * n + j];
  }
  for (std::size_t j = 0; j < m; ++j) x[j] /= ls.scale[j];
  return x;
}

// The expression of a fit at a point whose terms are f.
double evaluate_terms(const LogKFit& fit, const std::array<long double, 6>& f) {
  long double s = 0;
  for (std::size_t j = 0; j < 6; ++j) s += fit.A[j] * f[j];
  return static_cast<double>(s);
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
  std::vector<std::array<long double, 6>> terms_at(n);
  std::vector<long double> a(n * unknowns), b(n);
  for (std::size_t i = 0; i < n; ++i) {
    terms_at[i] = basis_functions(T_kelvin[i]);
    const auto& f = terms_at[i];
    for (std::size_t j = first; j < m; ++j) a[i * unknowns + j - first] = f[j] - at_anchor[j];
    b[i] = static_cast<long double>(logK[i]) - (anchor ? anchor->logK : 0.0L);
  }
  // The least-squares fit, then Lawson's reweighting toward the fit of the
  // smallest largest misfit: each point's weight grows with its misfit, and
  // the best of the iterations is kept.
  std::vector<long double> weight(n, 1.0L);
  LeastSquares ls(n, unknowns);
  LogKFit best;
  best.max_misfit = INFINITY;
  for (int iteration = 0; iteration < lawson_iterations; ++iteration) {
    for (std::size_t i = 0; i < n; ++i) {
      const long double w = std::sqrt(weight[i]);
      for (std::size_t j = 0; j < unknowns; ++j) ls.a[j * n + i] = a[i * unknowns + j] * w;
      ls.a[unknowns * n + i] = b[i] * w;
    }
    const std::vector<long double>& x = least_squares(ls);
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
      const double misfit = std::abs(logK[i] - evaluate_terms(fit, terms_at[i]));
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

double evaluate(const LogKFit& fit, double T_kelvin) { return evaluate_terms(fit, basis_functions(T_kelvin)); }

}  // namespace tavirkon::api
