// Reaction sums, log K and its derivatives, the validity flags, and physics
// checks of whole reactions with the bundled and a fixture database.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/field_format.h"
#include "species/reaction_properties.h"
#include "species/species_constants.h"
#include "support/param_text.h"
#include "support/reaction_by_names.h"
#include "support/species_fixtures.h"
#include "water/water_workspace.h"

namespace tavirkon {
namespace {

// One reaction of fixture records, evaluated with real H2O at (t, P).
struct Evaluation {
  // The counters nm, ng and na inside the record double as the next free slot of each kind, so a
  // species must be added through the methods below to keep record and coefficient at the same
  // index.
  ReactionRecord reaction;
  std::unique_ptr<SpeciesRecords> species = std::make_unique<SpeciesRecords>();
  std::unique_ptr<WaterWorkspace> water = std::make_unique<WaterWorkspace>();
  std::unique_ptr<ReactionWork> work = std::make_unique<ReactionWork>();

  void mineral(const test::MineralRow& row, double coef) {
    species->minerals[reaction.nm] = test::mineral_record(row);
    reaction.coefm[reaction.nm++] = coef;
    if (row.ntran > 0) reaction.has_phase_transitions = true;
  }
  void gas(const test::GasRow& row, double coef) {
    species->gases[reaction.ng] = test::gas_record(row);
    reaction.coefg[reaction.ng++] = coef;
  }
  void aqueous(const test::AqueousRow& row, double coef) {
    species->aqueous[reaction.na] = test::aqueous_record(row);
    reaction.coefa[reaction.na++] = coef;
  }
  void h2o(double coef) {
    reaction.nw = 1;
    reaction.coefw = coef;
  }
  const ReactionProperties& at(double t, double P) {
    const test::H2OAtPoint w = test::h2o_at(t, P);
    EXPECT_TRUE(w.ok);
    return at(t, P, w.rho, w.props);
  }
  const ReactionProperties& at(double t, double P, double rho, const H2OProperties& h2o) {
    reaction_properties(reaction, *species, t, P, rho, h2o, fixed_born_reference, shock_g_function_option, *water,
                        *work);
    return work->reaction;
  }
  const ValidityFlags& flags(double t, double P, double rho) {
    at(t, P, rho, H2OProperties{});
    return reaction_limits(reaction, *species, t, P, rho, *work);
  }
};

TEST(ReactionSums, WaterAlone) {
  Evaluation e;
  e.h2o(-2.5);
  // Invented but realistic numbers. With no other species the sums must be the plain products,
  // hence the exact comparisons of dG and dV.
  H2OProperties h2o;
  h2o.G = -56000;
  h2o.H = -68000;
  h2o.S = 16.7;
  h2o.V = 18.07;
  const ReactionProperties& r = e.at(25, 1, 0.997, h2o);
  const double T = 298.15;
  EXPECT_EQ(r.dG, -2.5 * h2o.G);
  EXPECT_EQ(r.dV, -2.5 * h2o.V);
  // log K = -dG/(R T ln10). Here dG = -2.5 * -56000 = 140000 cal, so log K is about -102.6; the
  // two minus signs have been cancelled in the expected value.
  EXPECT_DOUBLE_EQ(r.logK, 2.5 * h2o.G / (T * 1.9872 * 2.302585));
  EXPECT_DOUBLE_EQ(r.dlogK_dT, -2.5 * h2o.H / (T * T * 1.9872 * 2.302585));
}

TEST(ReactionSums, EveryKindEntersWithItsOwnCoefficient) {
  // CALCITE + 2 H+ = Ca+2 + CO2,g + H2O: each kind's coefficients go with its
  // own results.
  Evaluation e;
  e.mineral(test::calcite_row, -1);
  // The order of these two calls matters: H+ takes aqueous slot 0 and Ca+2 slot 1, and the
  // expected sums below index them that way.
  e.aqueous(test::h_row, -2);
  e.aqueous(test::ca_row, 1);
  e.gas(test::co2_gas_row, 1);
  e.h2o(1);
  const test::H2OAtPoint w = test::h2o_at(150, 500);
  const ReactionProperties r = e.at(150, 500, w.rho, w.props);
  const ReactionWork& k = *e.work;
  EXPECT_NEAR(r.dG, -k.minerals[0].G + k.gases[0].G + (-2 * k.aqueous[0].G + k.aqueous[1].G) + w.props.G, 1e-6);
  EXPECT_NEAR(r.dV, -k.minerals[0].V + k.gases[0].V + (-2 * k.aqueous[0].V + k.aqueous[1].V) + w.props.V, 1e-9);
  EXPECT_NEAR(r.dCp, -k.minerals[0].Cp + k.gases[0].Cp + (-2 * k.aqueous[0].Cp + k.aqueous[1].Cp) + w.props.Cp, 1e-9);
  EXPECT_NEAR(r.dS, -k.minerals[0].S + k.gases[0].S + (-2 * k.aqueous[0].S + k.aqueous[1].S) + w.props.S, 1e-9);
  EXPECT_NEAR(r.dH, -k.minerals[0].H + k.gases[0].H + (-2 * k.aqueous[0].H + k.aqueous[1].H) + w.props.H, 1e-6);
  // A gas does not feel the pressure.
  Evaluation deep = std::move(e);
  const test::H2OAtPoint w2 = test::h2o_at(150, 3000);
  deep.at(150, 3000, w2.rho, w2.props);
  EXPECT_EQ(deep.work->gases[0].G, k.gases[0].G);
}

TEST(ReactionSums, LogKDerivatives) {
  const double t = 300, P = 1500, T = t + kelvin_offset;
  const double hT = 1e-2, hP = 0.1;
  // Returns a plain number, so two evaluations of the same object can be subtracted although the
  // second overwrites the results of the first.
  auto log_k = [](Evaluation& e, double tt, double PP) { return e.at(tt, PP).logK; };

  // d logK/dT = dH/(R T^2 ln10). On the apparent-formation convention
  // G - H + T S of each species is Gf - Hf + Tr S, so the slope of log K
  // carries that constant as well when the reaction does not balance it.
  Evaluation aq;
  aq.aqueous(test::na_row, 1);
  aq.aqueous(test::cl_row, 1);
  aq.aqueous(test::sio2_row, -1);
  // Must be a copy: the finite differences below evaluate aq again and would change a reference
  // under the test.
  const ReactionProperties r = aq.at(t, P);
  double offset = 0;
  for (int i = 0; i < aq.reaction.na; ++i) {
    const AqueousRecord& s = aq.species->aqueous[i];
    // From log K = -dG/(R T ln10), the slope is (dG + T dS)/(R T^2 ln10). With G + T S = H + (Gf -
    // Hf + Tr S) for each species, that is dH plus this sum, over the same divisor. So the offset
    // is taken off the slope before comparing.
    offset += aq.reaction.coefa[i] * (s.Gf - s.Hf + Tr * s.S);
  }
  const double fd_T = (log_k(aq, t + hT, P) - log_k(aq, t - hT, P)) / (2 * hT);
  EXPECT_NEAR(r.dlogK_dT, fd_T - offset / (T * T * gas_constant * ln10), 1e-5 * std::fabs(fd_T));

  // d logK/dP uses CALBAR for the whole dV, while the aqueous volumes come
  // from CM3BAR: for aqueous species alone the two differ by the factor
  // CALBAR * CM3BAR (a species without Born term keeps H2O out of it), for
  // minerals alone not at all.
  Evaluation plain;
  test::AqueousRow no_born = test::sio2_row;
  no_born.omega = 0;
  plain.aqueous(no_born, 1);
  const ReactionProperties rp = plain.at(t, P);
  const double fd_P = (log_k(plain, t, P + hP) - log_k(plain, t, P - hP)) / (2 * hP);
  EXPECT_NEAR(rp.dlogK_dP / fd_P, CALBAR * CM3BAR, 1e-8);

  Evaluation min;
  min.mineral(test::calcite_row, 1);
  // At 573.15 K pyrrhotite lies between its transitions at 411 and 598 K, so the small pressure
  // step does not change its phase.
  min.mineral(test::pyrrhotite_row, -2);
  const ReactionProperties rm = min.at(t, P);
  const double fm_P = (log_k(min, t, P + hP) - log_k(min, t, P - hP)) / (2 * hP);
  EXPECT_NEAR(rm.dlogK_dP, fm_P, 1e-6 * std::fabs(fm_P));
}

// --- Validity flags --------------------------------------------------------

struct FlagCase {
  const char* what;
  // A function rather than a finished Evaluation: that struct holds unique_ptr members and cannot
  // be copied, while the values given to ::testing::Values must be.
  void (*build)(Evaluation&);
  double t, P, rho;
  ValidityFlags expected;
};
// googletest finds this by argument-dependent lookup and prints the point in place of the raw
// bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << format_free(c.t) << " degC, " << format_free(c.P) << " bar, " << format_free(c.rho) << " g/cm3";
}

void quartz_reaction(Evaluation& e) {
  e.mineral(test::quartz_row, -1);
  e.aqueous(test::sio2_row, 1);
}
void calcite_only(Evaluation& e) { e.mineral(test::calcite_row, 1); }
void quartz_then_calcite(Evaluation& e) {  // the first of two minerals has the transition
  e.mineral(test::quartz_row, -1);
  e.mineral(test::calcite_row, 1);
}
void steam_only(Evaluation& e) { e.gas(test::steam_row, 1); }
void water_only(Evaluation& e) { e.h2o(1); }
void neutral_only(Evaluation& e) { e.aqueous(test::sio2_row, 1); }
void with_ion(Evaluation& e) {
  e.aqueous(test::sio2_row, 1);
  e.aqueous(test::na_row, 1);
}
void pyrrhotite_only(Evaluation& e) { e.mineral(test::pyrrhotite_row, 1); }

// The arguments follow the member order that the braces fill, so flags(0, 0, 1, 0, 0) expects
// near_transition alone.
ValidityFlags flags(bool out, bool dg, bool near, bool T, bool P) { return {out, dg, near, T, P}; }
const ValidityFlags none{};

class ReactionLimits : public ::testing::TestWithParam<FlagCase> {};

// All five flags are compared in every case, so a flag set by mistake fails too. For quartz at
// 1000 bar the line is 848 + 999/38.5 = 873.95 K: 25 K below it, 848.95 K, is flagged, and 26 K
// below is not.
TEST_P(ReactionLimits, Flags) {
  const FlagCase& c = GetParam();
  Evaluation e;
  c.build(e);
  const ValidityFlags& f = e.flags(c.t, c.P, c.rho);
  EXPECT_EQ(f.aqueous_out_of_range, c.expected.aqueous_out_of_range);
  EXPECT_EQ(f.dG_only, c.expected.dG_only);
  EXPECT_EQ(f.near_transition, c.expected.near_transition);
  EXPECT_EQ(f.beyond_T_limit, c.expected.beyond_T_limit);
  EXPECT_EQ(f.beyond_P_limit, c.expected.beyond_P_limit);
}

// Quartz's line: TtrP = 848 + (P - 1)/38.5 K; pyrrhotite: 411 and 598 K.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReactionLimits,
    ::testing::Values(
        FlagCase{"pressure limit itself", calcite_only, 500, 10000.00001, 1.0, none},
        FlagCase{"just above the pressure limit", calcite_only, 500, 10000.0001, 1.0, flags(0, 0, 0, 0, 1)},
        FlagCase{"mineral beyond Tmax", calcite_only, 1200 - 273.15 + 0.01, 1000, 1.0, flags(0, 0, 0, 1, 0)},
        FlagCase{"steam beyond Tmax", steam_only, 2750 - 273.15 + 0.01, 1, 0.0, flags(0, 0, 0, 1, 0)},
        FlagCase{"H2O alone far out", water_only, 2000, 20000, 0.1, none},
        FlagCase{"neutral at 0.3 g/cm3", neutral_only, 500, 300, 0.3, none},
        FlagCase{"ion at 0.3 g/cm3", with_ion, 500, 300, 0.3, flags(1, 1, 0, 0, 0)},
        FlagCase{"neutral below 0.05 g/cm3", neutral_only, 500, 100, 0.04, flags(1, 0, 0, 0, 0)},
        FlagCase{"ion at 380 degC, 400 bar", with_ion, 380, 400, 0.5, flags(1, 1, 0, 0, 0)},
        FlagCase{"ion at 380 degC, 800 bar", with_ion, 380, 800, 0.5, flags(0, 1, 0, 0, 0)},
        FlagCase{"ion at 380 degC, 1000 bar", with_ion, 380, 1000, 0.6, none},
        FlagCase{"aqueous above 5000.00001 bar", neutral_only, 500, 5000.0001, 1.0, flags(1, 0, 0, 0, 0)},
        FlagCase{"aqueous above 1000.00001 degC", neutral_only, 1000.0001, 4000, 0.6, flags(1, 0, 0, 0, 0)},
        FlagCase{"25 K below the shifted line", quartz_reaction, 848 + 999 / 38.5 - 25 - 273.15, 1000, 0.6,
                 flags(0, 0, 1, 0, 0)},
        FlagCase{"first of two minerals 25 K below the shifted line", quartz_then_calcite,
                 848 + 999 / 38.5 - 25 - 273.15, 1000, 0.6, flags(0, 0, 1, 0, 0)},
        FlagCase{"26 K below the shifted line", quartz_reaction, 848 + 999 / 38.5 - 26 - 273.15, 1000, 0.6, none},
        FlagCase{"25 K above the shifted line", quartz_reaction, 848 + 999 / 38.5 + 24.99 - 273.15, 1000, 0.6,
                 flags(0, 0, 1, 0, 0)},
        FlagCase{"26 K above the shifted line", quartz_reaction, 848 + 999 / 38.5 + 26 - 273.15, 1000, 0.6, none},
        FlagCase{"phase 2, near the upper transition", pyrrhotite_only, 598 - 20 - 273.15, 1, 0.0,
                 flags(0, 0, 1, 0, 0)},
        FlagCase{"phase 2, between the transitions", pyrrhotite_only, 500 - 273.15, 1, 0.0, none},
        FlagCase{"phase 3, above the last transition", pyrrhotite_only, 598 + 20 - 273.15, 1, 0.0,
                 flags(0, 0, 1, 0, 0)}),
    [](const auto& info) { return test::case_name(info.param.what); });

// --- Whole reactions ---------------------------------------------------------

enum class Source { fixture, bundled };
void PrintTo(Source s, std::ostream* os) { *os << (s == Source::fixture ? "fixture" : "bundled"); }

class ReactionPhysics : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    db_ = GetParam() == Source::fixture ? test::fixture_database() : test::bundled_database();
    // Skipping in SetUp keeps the test body from running, so a checkout without the bundled file
    // reports a skip, not failures.
    if (GetParam() == Source::bundled && !db_.file.is_open()) GTEST_SKIP() << "no bundled database";
  }

  double log_k(const std::vector<test::ReactionTerm>& terms, double t, double P) {
    const test::ReactionAt r = test::reaction_at(db_, terms, t, P);
    EXPECT_TRUE(r.ok) << r.error;
    return r.r.logK;
  }

  // On the saturation curve with the liquid; below the 1-bar boiling
  // temperature at 1 bar, as the saturation tables take it.
  double log_k_saturated(const std::vector<test::ReactionTerm>& terms, double t) {
    ReactionRecord reaction;
    auto species = std::make_unique<SpeciesRecords>();
    std::string error;
    EXPECT_TRUE(test::load_reaction(db_, terms, reaction, *species, error)) << error;
    double P = 1.0;
    const test::H2OAtPoint w = t <= one_bar_boiling_temperature ? test::h2o_at(t, 1.0) : test::saturated_liquid(t, P);
    EXPECT_TRUE(w.ok);
    auto water = std::make_unique<WaterWorkspace>();
    auto work = std::make_unique<ReactionWork>();
    reaction_properties(reaction, *species, t, P, w.rho, w.props, fixed_born_reference, shock_g_function_option,
                        *water, *work);
    return work->reaction.logK;
  }

  Database db_;
};

const std::vector<test::ReactionTerm> water_dissociation{{"H2O", -1}, {"H+", 1}, {"OH-", 1}};
const std::vector<test::ReactionTerm> quartz_solubility{{"QUARTZ", -1}, {"SiO2,aq", 1}};

TEST_P(ReactionPhysics, WaterDissociation) {
  EXPECT_NEAR(log_k(water_dissociation, 25, 1), -13.995, 0.005);
  // Along the saturation curve log Kw passes through a minimum near 250 degC.
  double best_t = 0, best = 0;
  for (double t = 150; t <= 350; t += 1) {
    const double k = log_k_saturated(water_dissociation, t);
    // Keeps the largest log K. The first point is taken unconditionally, because log K is negative
    // here and would never exceed the initial 0.
    if (best_t == 0 || k > best) {
      best = k;
      best_t = t;
    }
  }
  // The curve is flat around its extremum, so tiny changes in log K move best_t by degrees; hence
  // the wide tolerance here and the tight one on the value.
  EXPECT_NEAR(best_t, 250, 15);
  EXPECT_NEAR(best, -11.17, 0.05);
}

TEST_P(ReactionPhysics, QuartzSolubility) {
  EXPECT_NEAR(log_k(quartz_solubility, 25, 1), -4.00, 0.01);
  // Start of a chain in which each step must exceed the one before. The points at 25, 50 and 75
  // degC are taken at 1 bar, those from 100 degC on along the saturation curve.
  double previous = log_k_saturated(quartz_solubility, 25);
  for (double t = 50; t <= 350; t += 25) {
    SCOPED_TRACE(t);
    const double k = log_k_saturated(quartz_solubility, t);
    EXPECT_GT(k, previous);
    previous = k;
  }
}

// The lambda supplies the test name suffix, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ReactionPhysics, ::testing::Values(Source::fixture, Source::bundled),
                         [](const auto& info) { return info.param == Source::fixture ? "fixture" : "bundled"; });

}  // namespace
}  // namespace tavirkon
