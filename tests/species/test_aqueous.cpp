// Aqueous species: the revised HKF equations with the real H2O properties.
#include <gtest/gtest.h>

#include <cmath>

#include "species/aqueous.h"
#include "species/species_constants.h"
#include "species_checks.h"
#include "support/species_fixtures.h"

namespace tavirkon {
namespace {

constexpr std::array<test::AqueousRow, 8> all_rows{test::h_row,  test::oh_row, test::sio2_row, test::na_row,
                                                   test::cl_row, test::ca_row, test::hco3_row, test::co2_aq_row};

SolventProperties solvent(const test::H2OAtPoint& w) {
  return {w.rho, w.props.beta, w.props.alpha, w.props.daldT, w.props.Z, w.props.Q, w.props.Y, w.props.X};
}

// One species at (T, P) with H2O from the H2O equations there.
SpeciesProperties at(const AqueousRecord& s, double T, double P) {
  const test::H2OAtPoint w = test::h2o_at(T - kelvin_offset, P);
  EXPECT_TRUE(w.ok);
  std::array<AqueousRecord, max_species_per_kind> aqueous{};
  aqueous[0] = s;
  ReactionWork work;
  aqueous_properties(aqueous, 1, P, T, solvent(w), fixed_born_reference, shock_g_function_option, work);
  return work.aqueous[0];
}

TEST(Aqueous, ReferenceStateWithReferenceBornFunctions) {
  // At Tr, Pr with g = 0 and the fixed reference Born functions as the H2O
  // values, every species has its record's Gf, Hf and S.
  SolventProperties h2o;
  h2o.rho = 0.997;
  h2o.Z = fixed_born_reference.Z_PrTr;
  h2o.Y = fixed_born_reference.Y_PrTr;
  h2o.Q = 5.9e-12;
  h2o.X = -3.1e-7;
  for (const test::AqueousRow& row : all_rows) {
    SCOPED_TRACE(row.name);
    const AqueousRecord s = test::aqueous_record(row);
    SpeciesProperties r;
    aqueous_species_properties(s, Pr, Tr, BornCoefficient{s.omega, 0, 0, 0}, h2o, fixed_born_reference, r);
    EXPECT_DOUBLE_EQ(r.G, s.Gf);
    EXPECT_DOUBLE_EQ(r.H, s.Hf);
    EXPECT_NEAR(r.S, s.S, 1e-12);
  }
}

TEST(Aqueous, ReferenceStateWithComputedBornFunctions) {
  // The dielectric equation's own Z and Y at 25 degC differ a little from
  // the fixed reference numbers, so charged species move slightly away from
  // their record values.
  const AqueousRecord na = test::aqueous_record(test::na_row);
  const SpeciesProperties r = at(na, Tr, Pr);
  EXPECT_NEAR(r.G, na.Gf, 20.0);
  EXPECT_NEAR(r.H, na.Hf, 50.0);
  EXPECT_NEAR(r.S, na.S, 0.5);
}

struct ConsistencyCase {
  double t, P;
};
void PrintTo(const ConsistencyCase& c, std::ostream* os) { *os << c.t << " degC, " << c.P << " bar"; }

class AqueousConsistency : public ::testing::TestWithParam<ConsistencyCase> {};

// S = -(dG/dT)_P, Cp = (dH/dT)_P, V = CM3BAR (dG/dP)_T and
// H - G - T S = Hf - Gf - Tr S, for ions and neutral species.
TEST_P(AqueousConsistency, DerivativesAgreeWithTheProperties) {
  const double T = GetParam().t + kelvin_offset, P = GetParam().P;
  for (const test::AqueousRow& row : all_rows) {
    SCOPED_TRACE(row.name);
    const AqueousRecord s = test::aqueous_record(row);
    const SpeciesProperties r = at(s, T, P);
    const test::Slopes d = test::slopes([&](double t, double p) { return at(s, t, p); }, T, P, 1e-4);
    EXPECT_NEAR(r.S, -d.dGdT, 2e-5 * std::fabs(r.S) + 2e-5);
    EXPECT_NEAR(r.Cp, d.dHdT, 2e-5 * std::fabs(r.Cp) + 2e-4);
    EXPECT_NEAR(r.V, CM3BAR * d.dGdP, 2e-5 * std::fabs(r.V) + 2e-5);
    EXPECT_NEAR(r.H - r.G - T * r.S, s.Hf - s.Gf - Tr * s.S, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(StatePoints, AqueousConsistency,
                         ::testing::Values(ConsistencyCase{25, 1}, ConsistencyCase{100, 500},
                                           ConsistencyCase{300, 500}, ConsistencyCase{300, 2000},
                                           ConsistencyCase{500, 3000}, ConsistencyCase{700, 4500}));

TEST(Aqueous, ChargedSpeciesJumpAt355DegreesBelow1000Bar) {
  // The pressure correction of g stops at 355 degC, so G of an ion jumps
  // there; a neutral species does not notice.
  const double P = 500, T = 355.0 + kelvin_offset, eps = 1e-7;
  const AqueousRecord na = test::aqueous_record(test::na_row);
  const AqueousRecord sio2 = test::aqueous_record(test::sio2_row);
  EXPECT_GT(std::fabs(at(na, T, P).G - at(na, T + eps, P).G), 1.0);
  EXPECT_NEAR(at(sio2, T, P).G, at(sio2, T + eps, P).G, 1e-4);
}

}  // namespace
}  // namespace tavirkon
