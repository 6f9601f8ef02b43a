// Units of H2O requests, the H2O code's real power and the reference-state
// adjustment.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "common/stop_run.h"
#include "water/shared/exact_power.h"
#include "water/shared/real_power.h"
#include "water/shared/reference_state.h"
#include "water/shared/water_units.h"

namespace tavirkon {
namespace {

struct PowerCase {
  double base, exponent, expected;
};

// Powers by exact products stand in for the power function only where they
// are the same double: checked against std::pow over many bases, each power
// of one base in turn as the callers take them.
TEST(ExactPowers, AreThePowerFunctionsDoublesWhereTheyAnswer) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> magnitude(-40.0, 40.0), sign(-1.0, 1.0);
  long answered = 0, declined = 0;
  for (int i = 0; i < 200000; ++i) {
    const double base = (sign(random) < 0.0 ? -1.0 : 1.0) * std::exp2(magnitude(random));
    const ExactPowers::Kind kinds[] = {ExactPowers::Kind::integral, ExactPowers::Kind::reciprocal,
                                       ExactPowers::Kind::half};
    for (ExactPowers::Kind kind : kinds) {
      ExactPowers powers(base, kind);
      for (int n = 1; n <= 12; ++n, powers.next()) {
        const double exponent = kind == ExactPowers::Kind::integral     ? n
                                : kind == ExactPowers::Kind::reciprocal ? -n
                                                                        : n - 0.5;
        double value;
        if (!powers.rounded(value)) {
          ++declined;
          continue;
        }
        ++answered;
        ASSERT_EQ(value, std::pow(base, exponent)) << std::hexfloat << base << " ** " << exponent;
      }
    }
  }
  // About one power in eight lies too near a rounding boundary, and half the
  // bases are negative, which the half-integral powers leave alone.
  EXPECT_GT(answered, 2 * declined);
  // Zero, tiny, huge and non-finite bases, powers of two and negative bases of
  // half-integral powers are left to the power function.
  double unused;
  for (double base : {0.0, -0.0, 1e-30, 1e30, std::numeric_limits<double>::infinity(), std::nan(""), 4.0})
    EXPECT_FALSE(ExactPowers(base).rounded(unused)) << base;
  EXPECT_FALSE(ExactPowers(-2.0, ExactPowers::Kind::half).rounded(unused));
}

TEST(RealPower, DefinedCases) {
  const PowerCase cases[] = {
      {2.0, 0.5, std::sqrt(2.0)}, {-2.0, 3.0, -8.0}, {-2.0, 2.0, 4.0},   {-2.0, 0.0, 1.0},
      {-2.0, -3.0, -0.125},       {0.0, 2.0, 0.0},   {-5e-08, 3.0, 0.0}, {5e-08, 0.0, 1.0},
      {1e-07, 2.0, 1e-14},        {-1e-07, 1.0, 0.0}};
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " ** " << c.exponent);
    EXPECT_DOUBLE_EQ(real_power(c.base, c.exponent), c.expected);
  }
  EXPECT_TRUE(std::isnan(real_power(std::nan(""), 2.0)));
}

struct StopCase {
  double base, exponent;
  const char* message;
};

TEST(RealPower, UndefinedCasesStopWithTheirMessage) {
  const StopCase cases[] = {
      {-2.0, 0.5,
       "\n neg base ** real exp is complex\n base,exp: -0.2000000000000E+01 0.5000000000000E+00\n\n"},
      {0.0, 0.0,
       "\n zero base ** (exp <= 0) is undefined\n base,exp:  0.0000000000000E+00 0.0000000000000E+00\n"},
      {0.0, -1.0,
       "\n zero base ** (exp <= 0) is undefined\n base,exp:  0.0000000000000E+00-0.1000000000000E+01\n"},
  };
  for (const StopCase& c : cases) {
    try {
      real_power(c.base, c.exponent);
      ADD_FAILURE() << c.base << " ** " << c.exponent << " did not stop";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.message, c.message);
      EXPECT_EQ(stop.kind(), ErrorKind::stopped);
      EXPECT_FALSE(stop.message_in_tab);
    }
  }
}

TEST(UnitFactors, SystemCodesAndOffsets) {
  UnitFactors f;
  ReferenceOffsets o;
  set_unit_factors(f, o, 2, 2, 2, 5, 1);
  EXPECT_EQ(f.f_T, 1.0);
  EXPECT_EQ(f.f_rho, 1.0);
  EXPECT_EQ(f.f_P, 10.0);
  EXPECT_EQ(f.f_E, 4.305816);
  EXPECT_DOUBLE_EQ(o.G0, -13073.0 * 4.305816);
  EXPECT_NEAR(o.G0, -5.63e4, 0.01e4);
  EXPECT_DOUBLE_EQ(o.U0, -15766.0 * 4.305816);
  EXPECT_DOUBLE_EQ(o.S0, 3.5144 * 4.305816);
  EXPECT_DOUBLE_EQ(o.H0, -15971.0 * 4.305816);
  EXPECT_DOUBLE_EQ(o.A0, -12870.0 * 4.305816);

  // Without the standard-state switch the offsets are left alone.
  ReferenceOffsets untouched;
  set_unit_factors(f, untouched, 2, 2, 2, 5, 0);
  EXPECT_EQ(untouched.G0, 0.0);

  EXPECT_DOUBLE_EQ(temperature_to_kelvin(2, 25.0), 298.15);
  EXPECT_DOUBLE_EQ(temperature_from_kelvin(2, 298.15), 25.0);
}

TEST(UnitFactors, CopyOutPhaseInterleavesTheGroups) {
  PhaseGroup g1{}, g2{};
  for (int k = 0; k < property_slot_count; ++k) {
    g1[k] = k + 1;
    g2[k] = -(k + 1);
  }
  std::array<double, 46> props{};
  copy_out_phase(1, g1, props);
  for (int k = 0; k < property_slot_count; ++k) {
    EXPECT_EQ(props[2 * k], k + 1);
    EXPECT_EQ(props[2 * k + 1], 0.0);
  }
  copy_out_phase(2, g2, props);
  for (int k = 0; k < property_slot_count; ++k) EXPECT_EQ(props[2 * k + 1], -(k + 1));
}

TEST(ReferenceStateAdjust, ShiftsToTheStandardStateConvention) {
  UnitFactors f;
  ReferenceOffsets o;
  set_unit_factors(f, o, 2, 2, 2, 5, 1);
  const double T = 350.0;
  const double S = 10.0, H = -2000.0, U = -2100.0;
  PhaseGroup g{};
  g[slot::entropy] = S;
  g[slot::enthalpy] = H;
  g[slot::internal_energy] = U;
  g[slot::gibbs_energy] = H - T * S;
  g[slot::helmholtz_energy] = U - T * S;
  reference_state_adjust(o, T, g);
  EXPECT_DOUBLE_EQ(g[slot::entropy], S + o.S0);
  EXPECT_DOUBLE_EQ(g[slot::enthalpy], H + o.H0);
  EXPECT_DOUBLE_EQ(g[slot::internal_energy], U + o.U0);
  EXPECT_NEAR(g[slot::gibbs_energy], H - T * S + o.G0 - o.S0 * (T - 273.16), 1e-9);
  EXPECT_NEAR(g[slot::helmholtz_energy], U - T * S + o.A0 - o.S0 * (T - 273.16), 1e-9);
  // The other slots are not touched.
  EXPECT_EQ(g[slot::heat_capacity_p], 0.0);
}

}  // namespace
}  // namespace tavirkon
