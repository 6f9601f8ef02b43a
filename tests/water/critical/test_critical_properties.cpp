// Properties from the scaled critical-region equation of H2O: the results are
// derivatives of one potential, so they must agree with finite differences of
// the pressure and of each other; and the coexisting phases, the exact
// critical point and the property groups.
#include <gtest/gtest.h>

#include <cmath>

#include "water/critical/critical_constants.h"
#include "water/critical/critical_equation.h"
#include "water/critical/critical_region.h"
#include "water/critical/critical_solvers.h"
#include "water/critical/critical_thermo.h"
#include "water/shared/property_vector.h"
#include "water/shared/water_units.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

using namespace critical;

struct OnePhase {
  double P;                   // MPa
  double dpdrho;              // MPa m^3 kg^-1
  double dalpha_dt;           // K^-2
  CriticalPhaseThermo thermo;
};

// The state and its properties evaluated exactly at (T, rho).
OnePhase at(double T, double rho) {
  WaterWorkspace ws;
  OnePhase e;
  e.P = critical_pressure(ws, 0, T, rho);
  ws.critical.density.rho = rho;
  critical_thermo(ws, 0, T, ws.critical.work.r, ws.critical.work.theta);
  e.dpdrho = ws.critical.work.dpdrho;
  e.thermo = ws.critical.phase;
  e.dalpha_dt = critical_dalpha_dt(ws, rho, T, e.P, e.thermo.alpha_P);
  return e;
}

double density_at(double T, double P) {
  WaterWorkspace ws;
  critical_density(ws, 0, T, P);
  return ws.critical.density.rho;
}

void expect_relative(double value, double reference, double tol, const char* what, double T, double rho) {
  EXPECT_NEAR(value / reference, 1.0, tol) << what << " at " << T << " K, " << rho << " kg/m3: " << value
                                           << " vs " << reference;
}

// One-phase states on the vapour side and the liquid side of the coexistence
// curve below Tc, and above Tc.
struct ConsistencyCase { double T, rho; };
void PrintTo(const ConsistencyCase& c, std::ostream* os) { *os << c.T << " K, " << c.rho << " kg/m3"; }
class CriticalConsistency : public testing::TestWithParam<ConsistencyCase> {};

TEST_P(CriticalConsistency, PropertiesAreDerivativesOfOnePotential) {
  const double T = GetParam().T, rho = GetParam().rho;
  const OnePhase e = at(T, rho);
  const double hT = 1e-3, hr = 1e-3 * rho;
  const OnePhase rho_up = at(T, rho + hr), rho_dn = at(T, rho - hr);
  const OnePhase T_up = at(T + hT, rho), T_dn = at(T - hT, rho);
  const double tol = 1e-4;

  expect_relative(e.dpdrho, (rho_up.P - rho_dn.P) / (2 * hr), tol, "(dP/drho)_T", T, rho);
  // (dP/dT)_rho = alpha / beta
  expect_relative(e.thermo.alpha_P / e.thermo.beta_T, (T_up.P - T_dn.P) / (2 * hT), tol, "(dP/dT)_rho", T, rho);
  expect_relative(e.thermo.S, -(T_up.thermo.A - T_dn.thermo.A) / (2 * hT), tol, "S = -(dA/dT)_rho", T, rho);
  expect_relative(e.thermo.Cv, T * (T_up.thermo.S - T_dn.thermo.S) / (2 * hT), tol, "Cv = T (dS/dT)_rho", T,
                  rho);
  expect_relative(e.thermo.H - e.thermo.U, e.P * 1000.0 / rho, 1e-12, "H - U = P/rho", T, rho);
  expect_relative(e.thermo.G - e.thermo.A, e.P * 1000.0 / rho, 1e-12, "G - A = P/rho", T, rho);
  EXPECT_GT(e.thermo.Cp, e.thermo.Cv);

  // Along the isobar: alpha against the density, Cp against H, and
  // (d alpha/dT)_P against alpha.
  const double rho_hot = density_at(T + hT, e.P), rho_cold = density_at(T - hT, e.P);
  expect_relative(e.thermo.alpha_P, -(rho_hot - rho_cold) / (2 * hT) / rho, tol, "alpha", T, rho);
  const OnePhase hot = at(T + hT, rho_hot), cold = at(T - hT, rho_cold);
  expect_relative(e.thermo.Cp, (hot.thermo.H - cold.thermo.H) / (2 * hT), tol, "Cp = (dH/dT)_P", T, rho);
  expect_relative(e.dalpha_dt, (hot.thermo.alpha_P - cold.thermo.alpha_P) / (2 * hT), tol,
                  "(d alpha/dT)_P", T, rho);
}

INSTANTIATE_TEST_SUITE_P(BothSidesOfCoexistence, CriticalConsistency,
                         testing::Values(ConsistencyCase{644.0, 205.0}, ConsistencyCase{646.0, 235.0},
                                         ConsistencyCase{646.0, 410.0}, ConsistencyCase{650.0, 250.0},
                                         ConsistencyCase{650.0, 400.0}, ConsistencyCase{660.0, 300.0},
                                         ConsistencyCase{690.0, 210.0}));

// A coexisting phase is the limit of the one-phase states on its side of the
// curve: the values at theta = +-1 match those just outside the dome.
TEST(CriticalCoexistingPhases, MatchTheOnePhaseLimitOnTheirSide) {
  for (double T : {644.0, 646.0}) {
    WaterWorkspace ws;
    ws.unit_factors = UnitFactors{1.0, 1.0, 1.0, 1.0};  // kJ/kg, MPa: the equation's own units
    int isat = 1, iopt = 1;
    double T_sat = T, P = 0.0, rho[2] = {0.0, 0.0};
    critical_region_state(ws, isat, iopt, 0, T_sat, P, rho, 4);
    struct Side { int group; double rho; };
    for (const Side& side : {Side{coexisting::vapour, rho[coexisting::vapour] - 1e-3},
                             Side{coexisting::liquid, rho[coexisting::liquid] + 1e-3}}) {
      const PhaseGroup& g = ws.properties.group[side.group];
      const OnePhase e = at(T_sat, side.rho);
      expect_relative(g[slot::gibbs_energy], e.thermo.G, 1e-7, "G", T, side.rho);
      expect_relative(g[slot::entropy], e.thermo.S, 1e-6, "S", T, side.rho);
      expect_relative(g[slot::heat_capacity_p], e.thermo.Cp, 1e-3, "Cp", T, side.rho);
      expect_relative(g[slot::expansivity], e.thermo.alpha_P, 1e-3, "alpha", T, side.rho);
      expect_relative(g[slot::compressibility], e.thermo.beta_T, 1e-3, "beta", T, side.rho);
      expect_relative(g[slot::dalpha_dt], e.dalpha_dt, 1e-3, "(d alpha/dT)_P", T, side.rho);
    }
  }
}

}  // namespace
}  // namespace tavirkon
