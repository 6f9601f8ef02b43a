// The derivative jet of the H2O models: each partial derivative of a composed
// function against a fourth-order difference of the derivative one order
// below, for every operation and elementary function the models use, and the
// lower-order jets against the third-order one (they must be the same numbers).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "support/param_text.h"
#include "water/shared/derivative_jet.h"

namespace tavirkon {
namespace {

template <int N>
using Function = Jet<N> (*)(const Jet<N>& x, const Jet<N>& y);

struct Case {
  const char* name;
  Function<3> third;
  Function<2> second;
  Function<1> first;
};

template <int N>
Jet<N> polynomial(const Jet<N>& x, const Jet<N>& y) {
  return 3.0 + (whole_power(x, 3) * whole_power(y, 2) + -0.5 * (x * y) - y * 2.0);
}
template <int N>
Jet<N> quotient(const Jet<N>& x, const Jet<N>& y) {
  return (x + y) / (x * y) - reciprocal(y + 1.0);
}
template <int N>
Jet<N> exponential(const Jet<N>& x, const Jet<N>& y) {
  return exp_of(x * y - y * y);
}
template <int N>
Jet<N> logarithm(const Jet<N>& x, const Jet<N>& y) {
  return log_of(x + y * y) * -x;
}
template <int N>
Jet<N> root(const Jet<N>& x, const Jet<N>& y) {
  return sqrt_of(x * y + 1.0);
}
template <int N>
Jet<N> powers(const Jet<N>& x, const Jet<N>& y) {
  return pow_of(x, 2.5) * pow_of(y, -1.2);
}
template <int N>
Jet<N> nested(const Jet<N>& x, const Jet<N>& y) {
  return sqrt_of(exp_of(x) + y) * log_of(y) + function_of_x<N>(std::sin(x.v), std::cos(x.v), -std::sin(x.v),
                                                                -std::cos(x.v)) *
                                                  function_of_y<N>(y.v * y.v, 2.0 * y.v, 2.0, 0.0);
}

#define JET_CASE(f) Case{#f, f<3>, f<2>, f<1>}
const Case cases[] = {JET_CASE(polynomial), JET_CASE(quotient), JET_CASE(exponential), JET_CASE(logarithm),
                      JET_CASE(root),       JET_CASE(powers),   JET_CASE(nested)};

class DerivativeJet : public ::testing::TestWithParam<Case> {};

// Fourth-order central difference with step h.
double difference(const std::function<double(double)>& f, double at, double h) {
  return (8.0 * (f(at + h) - f(at - h)) - (f(at + 2.0 * h) - f(at - 2.0 * h))) / (12.0 * h);
}

TEST_P(DerivativeJet, EachPartialIsTheDerivativeOfTheOneBelow) {
  const Case& c = GetParam();
  const double x0 = 0.7, y0 = 1.3, h = 1e-3;
  const auto at = [&](double x, double y) { return c.third(jet_x<3>(x), jet_y<3>(y)); };
  const Jet<3> f = at(x0, y0);
  using Field = double Jet<3>::*;
  // Each component, the one it is the derivative of, and in which variable.
  struct Step {
    const char* name;
    Field derivative, of;
    bool in_x;
  };
  const Step steps[] = {
      {"x", &Jet<3>::x, &Jet<3>::v, true},       {"y", &Jet<3>::y, &Jet<3>::v, false},
      {"xx", &Jet<3>::xx, &Jet<3>::x, true},     {"xy", &Jet<3>::xy, &Jet<3>::x, false},
      {"yx", &Jet<3>::xy, &Jet<3>::y, true},     {"yy", &Jet<3>::yy, &Jet<3>::y, false},
      {"xxx", &Jet<3>::xxx, &Jet<3>::xx, true},  {"xxy", &Jet<3>::xxy, &Jet<3>::xx, false},
      {"xyx", &Jet<3>::xxy, &Jet<3>::xy, true},  {"xyy", &Jet<3>::xyy, &Jet<3>::xy, false},
      {"yyx", &Jet<3>::xyy, &Jet<3>::yy, true},  {"yyy", &Jet<3>::yyy, &Jet<3>::yy, false},
  };
  for (const Step& s : steps) {
    const double numeric = s.in_x ? difference([&](double x) { return at(x, y0).*s.of; }, x0, h)
                                  : difference([&](double y) { return at(x0, y).*s.of; }, y0, h);
    EXPECT_NEAR(f.*s.derivative, numeric, 1e-8 * (std::fabs(numeric) + 1.0)) << c.name << ": " << s.name;
  }
}

// The models' second-order jets (the dielectric constant) must round as the
// third-order ones do: the same operations on the same components.
TEST_P(DerivativeJet, LowerOrdersAreTheSameNumbers) {
  const Case& c = GetParam();
  const double x0 = 0.7, y0 = 1.3;
  const Jet<3> f3 = c.third(jet_x<3>(x0), jet_y<3>(y0));
  const Jet<2> f2 = c.second(jet_x<2>(x0), jet_y<2>(y0));
  const Jet<1> f1 = c.first(jet_x<1>(x0), jet_y<1>(y0));
  for (const auto& [low, high] : {std::pair{f2.v, f3.v}, std::pair{f2.x, f3.x}, std::pair{f2.y, f3.y},
                                  std::pair{f2.xx, f3.xx}, std::pair{f2.xy, f3.xy}, std::pair{f2.yy, f3.yy},
                                  std::pair{f1.v, f3.v}, std::pair{f1.x, f3.x}, std::pair{f1.y, f3.y}})
    EXPECT_EQ(low, high) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Functions, DerivativeJet, ::testing::ValuesIn(cases),
                         [](const auto& info) { return test::case_name(info.param.name); });

}  // namespace
}  // namespace tavirkon
