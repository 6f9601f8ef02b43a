#pragma once
// Forward-mode derivatives for the H2O models: a value carried together with
// its partial derivatives in two variables x and y, up to the order the model
// needs (1, 2 or 3), and the bundle of Helmholtz-function derivatives that the
// property sets read.
//
// Every operation is the written-out Leibniz or chain rule, its terms summed in
// one fixed order (the higher derivative of the left factor first, and the
// mixed terms as the formulas below show), so that a model moved onto these
// jets keeps the roundings of the formulas it had by hand. Where a model needs a
// jet whose derivatives it knows in closed form (a monomial, an exponential of a
// quadratic), it may fill the fields directly: the jet is a plain aggregate.
#include <cmath>

namespace tavirkon {

template <int Order>
struct Jet;

template <>
struct Jet<1> {
  double v = 0, x = 0, y = 0;
};

template <>
struct Jet<2> {
  double v = 0, x = 0, y = 0;
  double xx = 0, xy = 0, yy = 0;
};

template <>
struct Jet<3> {
  double v = 0, x = 0, y = 0;
  double xx = 0, xy = 0, yy = 0;
  double xxx = 0, xxy = 0, xyy = 0, yyy = 0;
};

// The independent variables and constants.
template <int N>
constexpr Jet<N> jet_x(double x) {
  Jet<N> r;
  r.v = x;
  r.x = 1.0;
  return r;
}
template <int N>
constexpr Jet<N> jet_y(double y) {
  Jet<N> r;
  r.v = y;
  r.y = 1.0;
  return r;
}
template <int N>
constexpr Jet<N> jet_constant(double k) {
  Jet<N> r;
  r.v = k;
  return r;
}

// f(x) or f(y) of one variable alone, given f and its derivatives there.
template <int N>
constexpr Jet<N> function_of_x(double f, double f1, double f2 = 0.0, double f3 = 0.0) {
  Jet<N> r;
  r.v = f;
  r.x = f1;
  if constexpr (N >= 2) r.xx = f2;
  if constexpr (N >= 3) r.xxx = f3;
  return r;
}
template <int N>
constexpr Jet<N> function_of_y(double f, double f1, double f2 = 0.0, double f3 = 0.0) {
  Jet<N> r;
  r.v = f;
  r.y = f1;
  if constexpr (N >= 2) r.yy = f2;
  if constexpr (N >= 3) r.yyy = f3;
  return r;
}

// Applies op to every pair of components.
template <int N, class Op>
constexpr Jet<N> componentwise(const Jet<N>& a, const Jet<N>& b, Op op) {
  Jet<N> r;
  r.v = op(a.v, b.v);
  r.x = op(a.x, b.x);
  r.y = op(a.y, b.y);
  if constexpr (N >= 2) {
    r.xx = op(a.xx, b.xx);
    r.xy = op(a.xy, b.xy);
    r.yy = op(a.yy, b.yy);
  }
  if constexpr (N >= 3) {
    r.xxx = op(a.xxx, b.xxx);
    r.xxy = op(a.xxy, b.xxy);
    r.xyy = op(a.xyy, b.xyy);
    r.yyy = op(a.yyy, b.yyy);
  }
  return r;
}

template <int N>
constexpr Jet<N> operator+(const Jet<N>& a, const Jet<N>& b) {
  return componentwise(a, b, [](double p, double q) { return p + q; });
}
template <int N>
constexpr Jet<N> operator-(const Jet<N>& a, const Jet<N>& b) {
  return componentwise(a, b, [](double p, double q) { return p - q; });
}
template <int N>
constexpr Jet<N> operator-(const Jet<N>& a) {
  return componentwise(a, a, [](double p, double) { return -p; });
}
template <int N>
constexpr Jet<N> operator+(double k, Jet<N> a) {
  a.v = k + a.v;
  return a;
}
template <int N>
constexpr Jet<N> operator+(Jet<N> a, double k) {
  a.v = a.v + k;
  return a;
}
template <int N>
constexpr Jet<N> operator*(double k, const Jet<N>& a) {
  return componentwise(a, a, [k](double p, double) { return k * p; });
}
template <int N>
constexpr Jet<N> operator*(const Jet<N>& a, double k) {
  return componentwise(a, a, [k](double p, double) { return p * k; });
}

// The Leibniz rule.
template <int N>
constexpr Jet<N> operator*(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> r;
  r.v = a.v * b.v;
  r.x = a.x * b.v + a.v * b.x;
  r.y = a.y * b.v + a.v * b.y;
  if constexpr (N >= 2) {
    r.xx = a.xx * b.v + 2.0 * a.x * b.x + a.v * b.xx;
    r.xy = a.xy * b.v + a.x * b.y + a.y * b.x + a.v * b.xy;
    r.yy = a.yy * b.v + 2.0 * a.y * b.y + a.v * b.yy;
  }
  if constexpr (N >= 3) {
    r.xxx = a.xxx * b.v + 3.0 * a.xx * b.x + 3.0 * a.x * b.xx + a.v * b.xxx;
    r.xxy = a.xxy * b.v + a.xx * b.y + 2.0 * a.xy * b.x + 2.0 * a.x * b.xy + a.y * b.xx + a.v * b.xxy;
    r.xyy = a.xyy * b.v + a.yy * b.x + 2.0 * a.xy * b.y + 2.0 * a.y * b.xy + a.x * b.yy + a.v * b.xyy;
    r.yyy = a.yyy * b.v + 3.0 * a.yy * b.y + 3.0 * a.y * b.yy + a.v * b.yyy;
  }
  return r;
}

// f(u), given f and its first three derivatives f1, f2, f3 at u.v (the chain
// rule; f3 is read only by third-order jets).
template <int N>
constexpr Jet<N> compose(const Jet<N>& u, double f, double f1, double f2, double f3 = 0.0) {
  Jet<N> r;
  r.v = f;
  r.x = f1 * u.x;
  r.y = f1 * u.y;
  if constexpr (N >= 2) {
    r.xx = f2 * u.x * u.x + f1 * u.xx;
    r.xy = f2 * u.x * u.y + f1 * u.xy;
    r.yy = f2 * u.y * u.y + f1 * u.yy;
  } else {
    (void)f2;
  }
  if constexpr (N >= 3) {
    r.xxx = f3 * u.x * u.x * u.x + 3.0 * f2 * u.x * u.xx + f1 * u.xxx;
    r.xxy = f3 * u.x * u.x * u.y + f2 * (u.xx * u.y + 2.0 * u.x * u.xy) + f1 * u.xxy;
    r.xyy = f3 * u.x * u.y * u.y + f2 * (u.yy * u.x + 2.0 * u.xy * u.y) + f1 * u.xyy;
    r.yyy = f3 * u.y * u.y * u.y + 3.0 * f2 * u.y * u.yy + f1 * u.yyy;
  } else {
    (void)f3;
  }
  return r;
}

template <int N>
Jet<N> reciprocal(const Jet<N>& a) {
  const double q = 1.0 / a.v;
  double f3 = 0.0;
  if constexpr (N >= 3) f3 = -6.0 * q * q * q * q;
  return compose(a, q, -q * q, 2.0 * q * q * q, f3);
}
template <int N>
Jet<N> operator/(const Jet<N>& a, const Jet<N>& b) {
  return a * reciprocal(b);
}
template <int N>
Jet<N> sqrt_of(const Jet<N>& a) {
  const double s = std::sqrt(a.v);
  double f3 = 0.0;
  if constexpr (N >= 3) f3 = 0.375 / (s * a.v * a.v);
  return compose(a, s, 0.5 / s, -0.25 / (s * a.v), f3);
}
template <int N>
Jet<N> exp_of(const Jet<N>& a) {
  const double e = std::exp(a.v);
  return compose(a, e, e, e, e);
}
template <int N>
Jet<N> log_of(const Jet<N>& a) {
  const double q = 1.0 / a.v;
  return compose(a, std::log(a.v), q, -q * q, 2.0 * q * q * q);
}
// a^m for a real exponent (a > 0).
template <int N>
Jet<N> pow_of(const Jet<N>& a, double m) {
  const double f = std::pow(a.v, m);
  return compose(a, f, m * std::pow(a.v, m - 1.0), m * (m - 1.0) * std::pow(a.v, m - 2.0),
                 m * (m - 1.0) * (m - 2.0) * std::pow(a.v, m - 3.0));
}
// a^n for a whole exponent n ≥ 0, by products (a may be negative).
template <int N>
constexpr Jet<N> whole_power(const Jet<N>& a, int n) {
  Jet<N> r = jet_constant<N>(1.0);
  for (int i = 0; i < n; ++i) r = r * a;
  return r;
}

// ∂/∂x and ∂/∂y of a jet: one order less.
template <int N>
constexpr Jet<N - 1> partial_x(const Jet<N>& a) {
  static_assert(N >= 2);
  Jet<N - 1> r;
  r.v = a.x;
  r.x = a.xx;
  r.y = a.xy;
  if constexpr (N >= 3) {
    r.xx = a.xxx;
    r.xy = a.xxy;
    r.yy = a.xyy;
  }
  return r;
}
template <int N>
constexpr Jet<N - 1> partial_y(const Jet<N>& a) {
  static_assert(N >= 2);
  Jet<N - 1> r;
  r.v = a.y;
  r.x = a.xy;
  r.y = a.yy;
  if constexpr (N >= 3) {
    r.xx = a.xxy;
    r.xy = a.xyy;
    r.yy = a.yyy;
  }
  return r;
}

// A Helmholtz function (reduced, such as A/RT) with the partial derivatives
// the property sets use, in a density variable (d) and a temperature
// variable (t): the value, the first and second derivatives and the third
// derivatives with at least one in density, for (∂α/∂T)_P.
struct ReducedHelmholtz {
  double phi = 0, d = 0, dd = 0, t = 0, tt = 0, dt = 0;
  double ddd = 0, ddt = 0, dtt = 0;
};

constexpr ReducedHelmholtz operator+(const ReducedHelmholtz& a, const ReducedHelmholtz& b) {
  return {a.phi + b.phi, a.d + b.d,     a.dd + b.dd,   a.t + b.t,    a.tt + b.tt,
          a.dt + b.dt,   a.ddd + b.ddd, a.ddt + b.ddt, a.dtt + b.dtt};
}

// The bundle of a third-order jet in x = the density variable, y = the
// temperature variable.
constexpr ReducedHelmholtz reduced_helmholtz(const Jet<3>& j) {
  ReducedHelmholtz r;
  r.phi = j.v;
  r.d = j.x;
  r.dd = j.xx;
  r.ddd = j.xxx;
  r.t = j.y;
  r.tt = j.yy;
  r.dt = j.xy;
  r.ddt = j.xxy;
  r.dtt = j.xyy;
  return r;
}

}  // namespace tavirkon
