// The Haar–Gallagher–Kell Helmholtz function at solved states, and the
// thermodynamic consistency of its derivatives.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "water/hgk/hgk_density.h"
#include "water/hgk/hgk_equation.h"
#include "water/hgk/hgk_gaussian.h"

namespace tavirkon {
namespace {

using namespace hgk;

constexpr double R = hgk_gas_constant;

// Solves ρ at (T, P) and evaluates the combined state there.
double solve_state(WaterWorkspace& ws, double T, double P, double rho_start) {
  ws.rt = R * T;
  hgk_temperature_functions(ws, T);
  double rho = 0.0, dpdrho = 0.0;
  hgk_density(ws, rho, P, rho_start, T, dpdrho);
  hgk_ideal_gas(ws, T);
  hgk_combine(ws, rho, T);
  return rho;
}

void evaluate_at(WaterWorkspace& ws, double T, double rho) {
  ws.rt = R * T;
  hgk_temperature_functions(ws, T);
  hgk_residual(ws, T, rho);
  hgk_base(ws, rho, T);
  hgk_ideal_gas(ws, T);
  hgk_combine(ws, rho, T);
}

double pressure_at(WaterWorkspace& ws, double T, double rho) {
  evaluate_at(ws, T, rho);
  return hgk_pressure(ws, rho, R * T);
}

TEST(HgkEquation, TriplePointLiquidIsTheZeroOfUAndS) {
  WaterWorkspace ws;
  const double T = 273.16, rho = 0.9997782110309366;
  evaluate_at(ws, T, rho);
  EXPECT_NEAR(ws.hgk_state.u_rt * R * T, 0.0, 1e-4);
  EXPECT_NEAR(ws.hgk_state.s_r * R, 0.0, 1e-5);
}

TEST(HgkEquation, LiquidAt25CAnd1Bar) {
  WaterWorkspace ws;
  const double T = 298.15;
  const double rho = solve_state(ws, T, 0.1, 1.0);
  const HgkState& s = ws.hgk_state;
  EXPECT_NEAR(rho, 0.997, 0.0005);
  EXPECT_NEAR(s.dp_drho, 2.22e3, 0.005e3);
  EXPECT_NEAR(s.cp_r, 9.06, 0.005);
  EXPECT_NEAR(s.cv_r, 8.97, 0.005);
  const double alpha = rho * s.alpha_over_rho;
  EXPECT_NEAR(alpha, 2.59e-4, 0.005e-4);
  EXPECT_NEAR(hgk_dalpha_dt(ws, rho, T, alpha), 9.56e-6, 0.005e-6);
}

TEST(HgkEquation, NearCriticalGrowthOfCp) {
  WaterWorkspace ws;
  const double rho = solve_state(ws, 673.15, 30.0, 0.5);
  EXPECT_NEAR(rho, 0.358, 0.0005);
  EXPECT_NEAR(ws.hgk_state.cp_r, 54.3, 0.05);
}

TEST(HgkEquation, DiluteVapourIsNearlyIdeal) {
  WaterWorkspace ws;
  const double T = 373.15;
  const double rho = solve_state(ws, T, 0.1, 0.1 / T / 0.4);
  EXPECT_NEAR(rho, 5.90e-4, 0.005e-4);
  EXPECT_NEAR(0.1 / (rho * R * T), 0.985, 0.0005);
}

// States spread over the valid range: liquid, compressed liquid, vapour,
// near-critical and supercritical fluid, dense hot fluid.
struct StatePoint {
  double T, rho;
};
constexpr StatePoint consistency_points[] = {
    {298.15, 0.997}, {573.15, 0.75}, {573.15, 0.0004}, {650.0, 0.3}, {873.15, 0.6}, {1773.15, 1.0}, {640.0, 0.319},
};

TEST(HgkEquation, DerivativesAgreeWithFiniteDifferences) {
  for (const StatePoint& pt : consistency_points) {
    SCOPED_TRACE(testing::Message() << "T=" << pt.T << " rho=" << pt.rho);
    WaterWorkspace ws;
    const double T = pt.T, rho = pt.rho;
    evaluate_at(ws, T, rho);
    const HgkState s = ws.hgk_state;
    const double p = hgk_pressure(ws, rho, R * T);

    const double hr = rho * 1e-6, ht = 1e-3;
    const double dpdrho_fd = (pressure_at(ws, T, rho + hr) - pressure_at(ws, T, rho - hr)) / (2 * hr);
    const double dpdt_fd = (pressure_at(ws, T + ht, rho) - pressure_at(ws, T - ht, rho)) / (2 * ht);
    EXPECT_NEAR(s.dp_drho, dpdrho_fd, 1e-6 * std::fabs(dpdrho_fd) + 1e-9);
    EXPECT_NEAR(s.dp_dt, dpdt_fd, 1e-6 * std::fabs(dpdt_fd) + 1e-9);

    // S = −(∂A/∂T)_ρ and Cv = T(∂S/∂T)_ρ, in J g⁻¹ K⁻¹.
    auto helmholtz = [&](double t) { evaluate_at(ws, t, rho); return ws.hgk_state.a_rt * R * t; };
    auto entropy = [&](double t) { evaluate_at(ws, t, rho); return ws.hgk_state.s_r * R; };
    const double s_fd = -(helmholtz(T + ht) - helmholtz(T - ht)) / (2 * ht);
    const double cv_fd = T * (entropy(T + ht) - entropy(T - ht)) / (2 * ht);
    EXPECT_NEAR(s.s_r * R, s_fd, 1e-6 * std::fabs(s_fd) + 1e-7);
    EXPECT_NEAR(s.cv_r * R, cv_fd, 1e-5 * std::fabs(cv_fd));

    // G = A + P/ρ, H = U + P/ρ, A = U − TS.
    EXPECT_NEAR(s.g_rt - s.a_rt, p / (rho * R * T), 1e-12 * std::fabs(s.g_rt) + 1e-12);
    EXPECT_NEAR(s.h_rt - s.u_rt, p / (rho * R * T), 1e-12 * std::fabs(s.h_rt) + 1e-12);
    EXPECT_NEAR(s.a_rt, s.u_rt - s.s_r, 1e-10 * std::fabs(s.u_rt) + 1e-10);
  }
}

// Density on an isobar, converged far below the solver's own tolerance so
// that finite differences along the isobar are not swamped by it.
double isobar_density(WaterWorkspace& ws, double T, double P, double rho) {
  for (int i = 0; i < 50; ++i) {
    const double p = pressure_at(ws, T, rho);
    const double step = (P - p) / ws.hgk_state.dp_drho;
    rho += step;
    if (std::fabs(step) < 1e-15 * rho) break;
  }
  evaluate_at(ws, T, rho);
  return rho;
}

TEST(HgkEquation, ExpansivityAndItsDerivativeAgreeWithIsobarDifferences) {
  for (const StatePoint& pt : consistency_points) {
    SCOPED_TRACE(testing::Message() << "T=" << pt.T << " rho=" << pt.rho);
    WaterWorkspace ws;
    const double P = pressure_at(ws, pt.T, pt.rho);
    auto alpha_at = [&](double T) {
      const double rho = isobar_density(ws, T, P, pt.rho);
      return rho * ws.hgk_state.alpha_over_rho;
    };
    const double alpha = alpha_at(pt.T);
    const double dadt = hgk_dalpha_dt(ws, pt.rho, pt.T, alpha);
    // The base record's y is rewritten with the same value.
    EXPECT_DOUBLE_EQ(ws.hgk_base_part.y, pt.rho * ws.hgk_temperature.b * 0.25);

    const double h = 1e-4;  // near-critical α varies fast: keep the O(h²) error small
    const double rho_up = isobar_density(ws, pt.T + h, P, pt.rho);
    const double rho_dn = isobar_density(ws, pt.T - h, P, pt.rho);
    EXPECT_NEAR(alpha, -(rho_up - rho_dn) / (2 * h) / pt.rho, 1e-5 * std::fabs(alpha));
    const double dadt_fd = (alpha_at(pt.T + h) - alpha_at(pt.T - h)) / (2 * h);
    EXPECT_NEAR(dadt, dadt_fd, 1e-5 * std::fabs(dadt_fd) + 1e-12);
  }
}

TEST(HgkEquation, CpIsTTimesTheEntropySlopeAlongTheIsobar) {
  for (const StatePoint& pt : consistency_points) {
    SCOPED_TRACE(testing::Message() << "T=" << pt.T << " rho=" << pt.rho);
    WaterWorkspace ws;
    const double P = pressure_at(ws, pt.T, pt.rho);
    auto entropy = [&](double t) {
      isobar_density(ws, t, P, pt.rho);
      return ws.hgk_state.s_r * R;
    };
    evaluate_at(ws, pt.T, pt.rho);
    const double cp = ws.hgk_state.cp_r * R;
    const double h = 1e-3;
    EXPECT_NEAR(cp, pt.T * (entropy(pt.T + h) - entropy(pt.T - h)) / (2 * h), 1e-5 * cp);
  }
}

TEST(HgkGaussianTerms, DeltaIsFlooredPositiveOnEitherSideOfTheCentre) {
  const double rho_j = 0.319;
  EXPECT_EQ(hgk::floored_delta(rho_j * (1 + 5e-11), rho_j, 1e-10), 1e-10);
  EXPECT_EQ(hgk::floored_delta(rho_j * (1 - 5e-11), rho_j, 1e-10), 1e-10);
  EXPECT_EQ(hgk::floored_delta(rho_j, rho_j, 1e-10), 1e-10);
  EXPECT_NEAR(hgk::floored_delta(rho_j * (1 - 1e-8), rho_j, 1e-10), -1e-8, 1e-15);
}

TEST(HgkGaussianTerms, DensityJustBelowTheCentreNeitherStopsNorBreaks) {
  // δ between −1e-07 and −1e-10: the power function counts δ as zero there.
  WaterWorkspace ws;
  const double T = 640.0;
  const double inside = 0.319 * (1 - 1e-8), outside = 0.319 * (1 - 1e-6);
  evaluate_at(ws, T, inside);
  const HgkState in = ws.hgk_state;
  const double alpha_in = in.alpha_over_rho * inside;
  const double dadt_in = hgk_dalpha_dt(ws, inside, T, alpha_in);
  evaluate_at(ws, T, outside);
  const HgkState out = ws.hgk_state;
  const double dadt_out = hgk_dalpha_dt(ws, outside, T, out.alpha_over_rho * outside);
  EXPECT_NEAR(in.dp_drho, out.dp_drho, 1e-4 * std::fabs(out.dp_drho));
  EXPECT_NEAR(in.cv_r, out.cv_r, 1e-5 * std::fabs(out.cv_r));
  EXPECT_NEAR(in.g_rt, out.g_rt, 1e-5 * std::fabs(out.g_rt));
  EXPECT_NEAR(dadt_in, dadt_out, 1e-3 * std::fabs(dadt_out));
}

}  // namespace
}  // namespace tavirkon
