// Databases for speciation codes through the interface: exact fractions, the
// electron, the basis and its refusals, formation reactions, the log K fit,
// the export with its rejected points, PHREEQC names and the two writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/atomic_weights.h"
#include "api/basis.h"
#include "api/compute.h"
#include "api/eq36_writer.h"
#include "api/logk_fit.h"
#include "api/logk_table_writer.h"
#include "api/phreeqc_writer.h"
#include "api/rational.h"
#include "api/speciation_export.h"
#include "api/writers.h"
#include "chemistry/chemical_formula.h"
#include "support/bundled_basis.h"

namespace tavirkon::api {
namespace {

using test::bundled_database;
using test::default_basis;

// The message of the Error that f throws ("" when it throws none).
template <class F>
std::string refusal(F f) {
  try {
    // The result of f is dropped, so a lambda may return whatever type it likes. An exception
    // other than Error passes through and fails the calling test instead of being taken for a
    // refusal.
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Rational, DecimalCountsAreExactAndArithmeticReduces) {
  // The count comes from the decimal digits, not from the binary value of the double: 2.3333 gives
  // 23333/10000, and 0.92 gives 92/100, reduced to 23/25.
  EXPECT_EQ(Rational::from_decimal(2.3333), Rational(23333, 10000));
  EXPECT_EQ(Rational::from_decimal(0.92), Rational(23, 25));
  EXPECT_EQ(Rational::from_decimal(-4), Rational(-4));
  EXPECT_EQ(Rational(1, 3) + Rational(1, 6), Rational(1, 2));
  // The sign moves to the numerator and the common factor goes: 2/-4 becomes -1/2. Without one
  // normal form, equal fractions would not compare equal.
  EXPECT_EQ(Rational(2, -4), Rational(-1, 2));
  // (3/4) / (-3/8) is 24/-12, that is -2, and a whole number is written without a denominator.
  EXPECT_EQ((Rational(3, 4) / Rational(-3, 8)).text(), "-2");
  EXPECT_EQ((Rational(1, 4) - Rational(1, 3)).text(), "-1/12");
  EXPECT_NE(refusal([] { return Rational(1, 0); }), "");
  // With a denominator of 1 there is nothing to cancel, so the product cannot fit in 64 bits. It
  // has to be refused, since signed overflow is undefined and could give a wrong coefficient.
  EXPECT_NE(refusal([] { return Rational(INT64_MAX) * Rational(3); }), "");
}

TEST(Electron, TakesPartInReactionsWithZeroProperties) {
  const Database& db = bundled_database();
  const std::vector<StatePoint> points = saturation_or_one_atmosphere({25, 150, 300});
  for (const ReactionPoint& p : compute_reaction(Reaction(db, {{"e-", 1}}, BalanceCheck::skip), points)) {
    EXPECT_EQ(p.logK, 0);
    EXPECT_EQ(p.dH, 0);
    EXPECT_EQ(p.dCp, 0);
  }
  // Refused when the electrons do not balance the charge.
  EXPECT_NE(refusal([&] { return Reaction::parse(db, "Fe+2 = Fe+3 + 2 e-"); }).find("charge: -1"), std::string::npos);
  // At 25 C and 1 bar, where H2,g has zero apparent G, an electron is half a
  // mole of H2,g less a proton.
  StatePoint reference;
  reference.T = 25;
  reference.P = 1;
  const double with_electron = compute_reaction(Reaction::parse(db, "Fe+2 = Fe+3 + e-"), {&reference, 1})[0].logK;
  const double with_hydrogen =
      compute_reaction(Reaction::parse(db, "Fe+2 + H+ = Fe+3 + 0.5 H2,g"), {&reference, 1})[0].logK;
  EXPECT_NEAR(with_electron, with_hydrogen, 1e-12);
  EXPECT_NEAR(with_electron, -13.0, 0.1);  // the Fe+3/Fe+2 couple, E0 = 0.77 V
}

// Formation reactions from the default basis: identities, the secondary
// species that leave no electrons, fractions kept exact.
struct FormationCase {
  const char* species;
  // Consumed species stand on the left. The formed species comes first on the right with a
  // coefficient of one, followed by what is released with it. The text is compared whole, so the
  // order of terms matters too.
  const char* equation;
};

// FeCl+2 starts from Fe+3 because the charges already agree, -1 + 3 = +2, whereas Fe+2 would leave
// an electron over. Fe+3 itself, though in the basis, is still formed from the primary Fe+2, and
// HS- likewise from SO4-2, with -2 + 9 - 8 = -1 as the check on its charge.
TEST(Basis, FormsSpeciesFromTheBasisSpeciesThatLeaveFewestElectrons) {
  const FormationCase cases[] = {
      {"CO3-2", "HCO3- = CO3-2 + H+"},
      {"FeCl+2", "Cl- + Fe+3 = FeCl+2"},
      {"FeCl+", "Cl- + Fe+2 = FeCl+"},
      {"H2S,aq", "HS- + H+ = H2S,aq"},
      {"Fe+3", "Fe+2 = Fe+3 + e-"},
      {"HS-", "SO4-2 + 9 H+ + 8 e- = HS- + 4 H2O"},
      {"O2,g", "2 H2O = O2,g + 4 H+ + 4 e-"},
      {"CALCITE", "HCO3- + Ca+2 = CALCITE + H+"},
      {"CO2,g", "HCO3- + H+ = CO2,g + H2O"},
      {"GRAPHITE", "HCO3- + 5 H+ + 4 e- = GRAPHITE + 3 H2O"},
      {"QUARTZ", "SiO2,aq = QUARTZ"},
      {"GYPSUM", "Ca+2 + SO4-2 + 2 H2O = GYPSUM"},
      {"BETA-UO2.3333", "UO2+ + 0.3333 H2O + 0.3334 e- = BETA-UO2.3333 + 0.6666 H+"},
  };
  for (const FormationCase& c : cases) EXPECT_EQ(default_basis().formation(c.species).equation(), c.equation) << c.species;
  // A primary species and H2O are formed from themselves alone. Secondary species are not
  // identities, as the Fe+3 case above shows.
  EXPECT_TRUE(default_basis().formation("Na+").identity());
  EXPECT_TRUE(default_basis().formation("H2O").identity());
  // Negative because the electrons are consumed: 0.3334 is 3334/10000, which reduces to 1667/5000.
  // An exact fraction here shows that no floating-point step came between the formula and the
  // coefficient.
  EXPECT_EQ(default_basis().formation("BETA-UO2.3333").electrons(), Rational(-1667, 5000));
}

TEST(Basis, ReadsEntriesAndCarriesEveryElementOfTheBundledDatabase) {
  const Basis& b = default_basis();
  ASSERT_NE(b.find("Fe+3"), nullptr);
  EXPECT_TRUE(b.find("Fe+3")->secondary);
  EXPECT_EQ(b.find("Fe+3")->element, "Fe");
  EXPECT_EQ(b.find("Fe+3")->valence, 3);
  EXPECT_EQ(b.find("Fe+3")->alkalinity, -2);
  EXPECT_EQ(b.find("HS-")->valence, -2);
  EXPECT_EQ(b.find("H2,aq")->element, "H");
  EXPECT_EQ(b.find("HCO3-")->alkalinity, 1);
  EXPECT_EQ(b.species()[0].name, "H2O");
  // Every element of every species but argon, which the database holds as a
  // gas only.
  std::set<std::string> carried;
  for (const BasisSpecies& s : b.species()) carried.insert(s.element);
  for (const std::string& name : bundled_database().names()) {
    ChemicalFormula f;
    std::string error;
    ASSERT_TRUE(parse_chemical_formula(bundled_database().find(name)->formula, f, error)) << name;
    for (const auto& [element, count] : f.elements)
      if (element != "Ar") {
        EXPECT_EQ(carried.count(element), 1u) << name << ": " << element;
      }
  }
}

struct BasisRefusal {
  // The whole text of a basis file, with one entry to a line.
  const char* text;
  const char* message;
};

TEST(Basis, RefusesFaultyFilesWithTheLineAndTheReason) {
  const BasisRefusal cases[] = {
      {"primary Na+\nprimary Naa+\n", "b.dat:2: unknown species Naa+; close names: Na+"},
      {"primary Fe+2\n# Fe+3 is Fe too\nprimary Fe+3\n",
       "b.dat:3: duplicate element Fe: Fe+2 on line 1 carries it already"},
      {"secondary Fe+3\n", "b.dat:1: the basis cannot express Fe+3: no primary species carries Fe"},
      {"primary QUARTZ\n", "b.dat:1: QUARTZ is a mineral; basis species are aqueous"},
      {"primary CaCl+\n", "b.dat:1: CaCl+ carries 2 elements besides H and O"},
      {"primary OH-\n", "b.dat:1: OH- carries no element besides H and O"},
      {"primary H+\n", "b.dat:1: H+ is always in the basis"},
      {"master Na+\n", "b.dat:1: \"master\" is not a kind of basis entry"},
      {"primary Na+ one\n", "b.dat:1: the alkalinity \"one\" is not a number"},
      {"primary Na+\nprimary HCO3- nan\n", "b.dat:2: the alkalinity \"nan\" is not a number"},
      {"primary HCO3- 1e999\n", "b.dat:1: the alkalinity \"1e999\" is not a number"},
      {"primary HCO3- 0x10\n", "b.dat:1: the alkalinity \"0x10\" is not a number"},
      {"primary Na+\nprimary Na+\n", "b.dat:2: Na+ is listed twice (line 1)"},
      {"primary Fe+2\nsecondary FeOH+\n", "b.dat:2: FeOH+ and Fe+2 both hold Fe in valence +2"},
      {"primary Fe+2\nsecondary Fe+3 -2 Fe+2 = Fe+3 + 2 e-\n",
       "b.dat:2: the defining reaction of Fe+3 from the primary species is Fe+2 = Fe+3 + e-, not Fe+2 = Fe+3 + 2 e-"},
  };
  for (const BasisRefusal& c : cases) {
    const std::string message = refusal([&] { return Basis::parse(bundled_database(), c.text, "b.dat"); });
    EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n" << message;
  }
  // A defining reaction written as any multiple of the solved one is taken.
  EXPECT_EQ(refusal([] {
              return Basis::parse(bundled_database(), "primary Fe+2\nsecondary Fe+3 -2 2 Fe+2 = 2 Fe+3 + 2 e-", "b");
            }),
            "");
  // A species with an element the basis lacks is refused by name.
  const Basis small = Basis::parse(bundled_database(), "primary Na+\nprimary Cl-\n", "small");
  EXPECT_EQ(small.formation("HALITE").equation(), "Na+ + Cl- = HALITE");
  EXPECT_EQ(refusal([&] { return small.formation("CALCITE"); }), "CALCITE contains C, which no species of the basis carries");
}

TEST(LogKFit, RecoversTheAnalyticExpressionAndReportsItsMisfit) {
  const std::array<double, 6> A{-120.5, -0.03, 5400.0, 45.0, -310000.0, 2.0e-5};
  std::vector<double> T, logK;
  for (double t : speciation_temperatures()) {
    T.push_back(t + 273.15);
    LogKFit exact;
    exact.A = A;
    logK.push_back(evaluate(exact, T.back()));
  }
  const LogKFit six = fit_logk(T, logK, 6);
  EXPECT_LT(six.max_misfit, 1e-9);
  for (std::size_t j = 0; j < 6; ++j) EXPECT_NEAR(six.A[j], A[j], 1e-5 * std::abs(A[j])) << j;
  const LogKFit five = fit_logk(T, logK, 5);  // without the T^2 term it cannot follow exactly
  EXPECT_GT(five.max_misfit, 1e-6);
  EXPECT_EQ(five.A[5], 0);
  EXPECT_DOUBLE_EQ(five.T_min, 273.16);
  EXPECT_DOUBLE_EQ(five.T_max, 573.15);
  double worst = 0;
  for (std::size_t i = 0; i < T.size(); ++i) worst = std::max(worst, std::abs(evaluate(five, T[i]) - logK[i]));
  EXPECT_EQ(five.max_misfit, worst);
  EXPECT_NE(refusal([&] { return fit_logk(std::span(T).first(4), std::span(logK).first(4), 5); }), "");
  EXPECT_NE(refusal([&] { return fit_logk(T, logK, 4); }), "");
  // Held through 25 C: exact there, and no worse elsewhere than it must be.
  const LogKFit held = fit_logk(T, logK, 5, FitAnchor{298.15, logK[1]});
  EXPECT_NEAR(evaluate(held, 298.15), logK[1], 1e-12);
  EXPECT_LT(held.max_misfit, 3 * five.max_misfit);
  EXPECT_EQ(held.points, 8);
}

TEST(SpeciationExport, EveryBundledSpeciesButArgonFittedOnTheSaturationGrid) {
  ExportRequest request;
  request.points = speciation_points();
  const SpeciationExport data = export_reactions(default_basis(), request);
  ASSERT_EQ(data.left_out.size(), 1u);
  EXPECT_EQ(data.left_out[0].species, "Ar,g");
  EXPECT_EQ(data.reactions.size() + 1, bundled_database().size() + 2);  // with H2O and e-
  for (const ExportedReaction& r : data.reactions) {
    ASSERT_EQ(r.points.size(), 8u) << r.species;
    EXPECT_TRUE(r.rejected.empty()) << r.species;
    if (r.formation.identity()) continue;
    EXPECT_EQ(r.fit.terms, 6);
    EXPECT_EQ(r.fit.points, 61) << r.species;  // 0.01 C and every 5 C to 300 C
    EXPECT_LT(r.fit.max_misfit, 0.1) << r.species;
    EXPECT_EQ(r.logK25, r.points[1].logK) << r.species;  // the grid's 25 C point is at 1.01322 bar
    EXPECT_NEAR(evaluate(r.fit, 298.15), r.logK25, 1e-9) << r.species;
  }
}

TEST(SpeciationExport, RejectedPointsLeftOutOfTheFitAndNamed) {
  ExportRequest request;
  request.species = {"QUARTZ", "CaCl+"};
  request.points = temperature_pressure_grid({25, 100, 200, 300, 400, 1000}, {500});
  const SpeciationExport data = export_reactions(default_basis(), request);
  const auto find = [&](const std::string& name) {
    return *std::find_if(data.reactions.begin(), data.reactions.end(),
                         [&](const ExportedReaction& r) { return r.species == name; });
  };
  EXPECT_TRUE(find("QUARTZ").rejected.empty());
  const ExportedReaction ion = find("CaCl+");
  ASSERT_EQ(ion.rejected.size(), 1u);
  EXPECT_EQ(ion.rejected[0].T, 1000);
  EXPECT_EQ(ion.rejected[0].reason, Rejection::aqueous_ion_density);
  EXPECT_EQ(ion.fit.T_max, 733.15);  // on the isobar every 5 C to where the ion's equations stop
  EXPECT_TRUE(std::isnan(ion.points[5].logK));
  // Too few points left for a fit: the species is left out with the reason
  // (and so are the secondary species of the basis), the mineral stays.
  request.points = temperature_pressure_grid({900, 950, 1000}, {500});
  const SpeciationExport few = export_reactions(default_basis(), request);
  ASSERT_FALSE(few.left_out.empty());
  EXPECT_EQ(few.left_out.back().species, "CaCl+");
  EXPECT_TRUE(std::any_of(few.left_out.begin(), few.left_out.end(), [](const LeftOut& l) { return l.species == "Fe+3"; }));
  EXPECT_EQ(few.reactions.back().species, "QUARTZ");
  // The master species of a left-out secondary species is not written.
  std::ostringstream phreeqc;
  write_phreeqc(phreeqc, few, bundled_database(), default_basis(), AtomicWeights::bundled());
  EXPECT_EQ(phreeqc.str().find("Fe(+3)"), std::string::npos);
  EXPECT_NE(phreeqc.str().find("\nFe        Fe+2 "), std::string::npos);
  EXPECT_EQ(few.left_out.back().reason,
            "log K at 0 of 21 temperatures fitted, too few for a fit of 6 terms (900 C below 0.35 g/cm3 (density limit "
            "of the HKF equations for ions); 950 C below 0.35 g/cm3 (density limit of the HKF equations for ions); "
            "1000 C below 0.35 g/cm3 (density limit of the HKF equations for ions))");
  // A named species the basis cannot express, or that is not there, is refused.
  const Basis small = Basis::parse(bundled_database(), "primary Na+\n", "small");
  EXPECT_NE(refusal([&] { return export_reactions(small, request); }).find("QUARTZ contains Si"), std::string::npos);
  request.species = {"quartz"};
  EXPECT_NE(refusal([&] { return export_reactions(default_basis(), request); }).find("close names: QUARTZ"),
            std::string::npos);
}

// Equal numbers, NaN matching NaN: the same computation gives the same bits.
bool same_number(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
bool same_state(const PointState& a, const PointState& b) {
  return same_number(a.T, b.T) && same_number(a.P, b.P) && same_number(a.rho, b.rho);
}
bool same_flags(const ValidityFlags& a, const ValidityFlags& b) {
  return a.aqueous_out_of_range == b.aqueous_out_of_range && a.dG_only == b.dG_only &&
         a.near_transition == b.near_transition && a.beyond_T_limit == b.beyond_T_limit &&
         a.beyond_P_limit == b.beyond_P_limit && a.mineral_volume_constant == b.mineral_volume_constant &&
         a.h2o_extrapolated == b.h2o_extrapolated;
}

struct SharedStatesCase {
  const char* reaction;
  std::vector<StatePoint> points;
  WaterModel water;
};

TEST(WaterStates, ReactionsSpeciesAndH2OOnSharedStatesAsOnThePoints) {
  std::vector<StatePoint> mixed = saturation_by_pressure({1, 100, 220.5});
  for (const StatePoint& p : temperature_density_grid({300, 700}, {0.2, 1.0})) mixed.push_back(p);
  for (const StatePoint& p : saturation_by_temperature({100, 300}, Phase::vapour)) mixed.push_back(p);
  const WaterModel iapws{WaterEquation::iapws95, DielectricEquation::iapws97};
  const SharedStatesCase cases[] = {
      // Rejected points near the critical point and beyond the ions' density limit.
      {"QUARTZ = SiO2,aq", saturation_or_one_atmosphere({0.01, 25, 150, 300, 370, 373.9}), {}},
      {"CALCITE + H+ = Ca+2 + HCO3-", temperature_pressure_grid({25, 300, 600, 1000}, {500}), iapws},
      // No H2O needed on an isobar, steam as a gas, states H2O completes.
      {"CALCITE + QUARTZ = WOLLASTONITE + CO2,g", temperature_pressure_grid({25, 500, 900}, {2000}), {}},
      {"H2O = H2O,g", mixed, iapws},
      {"Fe+2 + 0.25 O2,aq + H+ = Fe+3 + 0.5 H2O", mixed, {}},
  };
  for (const SharedStatesCase& c : cases) {
    const Reaction reaction = Reaction::parse(bundled_database(), c.reaction);
    ComputeOptions options;
    options.water = c.water;
    options.threads = 1;
    const WaterStates states(c.points, c.water);
    const std::vector<ReactionPoint> alone = compute_reaction(reaction, c.points, options);
    const std::vector<ReactionPoint> shared = compute_reaction(reaction, states);
    ASSERT_EQ(shared.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      const ReactionPoint &a = alone[i], &b = shared[i];
      EXPECT_TRUE(same_state(a.state, b.state) && a.rejection == b.rejection && same_flags(a.flags, b.flags) &&
                  same_number(a.logK, b.logK) && same_number(a.dG, b.dG) && same_number(a.dH, b.dH) &&
                  same_number(a.dS, b.dS) && same_number(a.dV, b.dV) && same_number(a.dCp, b.dCp))
          << c.reaction << " at point " << i;
    }
    const std::vector<WaterPoint> water = compute_water(c.points, options);
    for (std::size_t i = 0; i < water.size(); ++i) {
      const WaterPoint w = states.water(i);
      bool same = same_state(w.state, water[i].state) && w.rejection == water[i].rejection &&
                  w.in_critical_region == water[i].in_critical_region && w.extrapolated == water[i].extrapolated;
      for (std::size_t k = 0; k < water_slot_count; ++k) same = same && same_number(w.props[k], water[i].props[k]);
      EXPECT_TRUE(same) << c.reaction << ": H2O at point " << i;
    }
    for (const char* name : {"Ca+2", "H2O", "QUARTZ"}) {
      const std::vector<SpeciesPoint> own = compute_species(bundled_database(), name, c.points, options);
      const std::vector<SpeciesPoint> on_states = compute_species(bundled_database(), name, states);
      for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE(own[i].rejection == on_states[i].rejection && same_number(own[i].G, on_states[i].G) &&
                    same_number(own[i].V, on_states[i].V) && same_number(own[i].Cp, on_states[i].Cp))
            << name << " at point " << i;
    }
  }
  EXPECT_THROW(compute_species(bundled_database(), "Unobtainium", WaterStates(mixed, {})), UnknownSpecies);
}

TEST(SpeciationExport, FittedToPhreeqcsLogKTheFileIsTheOneTheWriterFits) {
  ExportRequest request;
  request.species = {"CALCITE", "QUARTZ", "HS-", "Al(OH)4-", "CO2,g", "FeCl+2"};
  request.points = speciation_points();
  const SpeciationExport logK = export_reactions(default_basis(), request);
  request.fit_of = FitOf::phreeqc;
  const SpeciationExport phreeqc = export_reactions(default_basis(), request);
  ASSERT_EQ(logK.reactions.size(), phreeqc.reactions.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < logK.reactions.size(); ++i) {
    const ExportedReaction& r = phreeqc.reactions[i];
    const LogKFit written = phreeqc_fit(logK, logK.reactions[i]);
    EXPECT_EQ(r.fit.A, written.A) << r.species;
    EXPECT_EQ(r.fit.max_misfit, written.max_misfit) << r.species;
    EXPECT_EQ(r.fit_logK, logK.reactions[i].fit_logK) << r.species;  // log K itself is kept
    if (r.fit.A != logK.reactions[i].fit.A) ++differ;  // the reactions with H2O
  }
  EXPECT_GE(differ, 2u);
  std::ostringstream a, b;
  write_phreeqc(a, logK, bundled_database(), default_basis(), AtomicWeights::bundled());
  write_phreeqc(b, phreeqc, bundled_database(), default_basis(), AtomicWeights::bundled());
  EXPECT_EQ(a.str(), b.str());
  std::ostringstream table;
  EXPECT_NE(refusal([&] { write_logk_table(table, phreeqc, TableFormat::csv); }).find("PHREEQC"), std::string::npos);
}

TEST(SpeciationExport, CancelledExportsThrowInsteadOfLeavingSpeciesOut) {
  const std::atomic<bool> cancel{true};
  ExportRequest request;
  request.species = {"QUARTZ"};
  request.points = speciation_points();
  request.compute.cancel = &cancel;
  EXPECT_THROW(export_reactions(default_basis(), request), Cancelled);
  Eq36Request eq36;
  eq36.species = {"QUARTZ"};
  eq36.points = eq36_classic_points();
  eq36.compute.cancel = &cancel;
  EXPECT_THROW(eq36_database(default_basis(), eq36, AtomicWeights::bundled()), Cancelled);
}

TEST(PhreeqcNames, FormulasForAqueousSpeciesAndPhaseNamesWithoutCommasBothWays) {
  const PhreeqcNames names(bundled_database());
  const std::pair<const char*, const char*> cases[] = {
      {"SiO2,aq", "SiO2"}, {"Ca+2", "Ca+2"}, {"HCO3-", "HCO3-"}, {"H2O", "H2O"}, {"e-", "e-"},
      {"CO2,g", "CO2(g)"}, {"2,3-dimethylphenol,g", "2_3-dimethylphenol(g)"}, {"GYPSUM", "GYPSUM"},
      {"CoCl2(oct),aq", "CoCl2"}, {"CoCl2(tet),aq", "CoCl2:0H2O"},
  };
  for (const auto& [name, phreeqc] : cases) EXPECT_EQ(names.phreeqc(name), phreeqc) << name;
  // Every name of the database reads back, and no two species share one.
  std::set<std::string> aqueous, phases;
  for (const std::string& name : bundled_database().names()) {
    const SpeciesEntry& s = *bundled_database().find(name);
    const std::string& p = names.phreeqc(name);
    EXPECT_EQ(p.find_first_of(", "), std::string::npos) << name;
    EXPECT_EQ(names.tavirkon(p, s.kind), name);
    EXPECT_TRUE((s.kind == SpeciesKind::aqueous ? aqueous : phases).insert(p).second) << name << " as " << p;
    if (s.kind != SpeciesKind::aqueous) {
      EXPECT_EQ(phase_name_from_phreeqc(p), name);
    }
  }
  EXPECT_NE(refusal([&] { return names.tavirkon("Unobtainium+", SpeciesKind::aqueous); }), "");
}

TEST(Writers, PhreeqcDatabaseAndLogKTableSayWhatTheyHold) {
  ExportRequest request;
  request.species = {"CaCl+", "FeCl+2", "CALCITE", "CO2,g"};
  request.points = temperature_pressure_grid({25, 100, 200, 300, 400, 1000}, {500});
  request.compute.water = {WaterEquation::hgk, DielectricEquation::iapws97};
  const SpeciationExport data = export_reactions(default_basis(), request);
  std::ostringstream phreeqc;
  write_phreeqc(phreeqc, data, bundled_database(), default_basis(), AtomicWeights::bundled());
  const std::string p = phreeqc.str();
  for (const char* piece : {
           "# H2O: equation of state hgk, dielectric constant iapws97 (--water hgk --dielectric iapws97)\n",
           "# log K at T = 25, 100, 200, 300, 400, 1000 C, P = 500 bar\n",
           "\nSOLUTION_MASTER_SPECIES\n", "\nFe(+3)    Fe+3          -2    55.845\n",
           "\nFe        Fe+2          0     55.845  55.845\n", "\nE         e-            0     0  0\n",
           "\nSOLUTION_SPECIES\nH2O = H2O\n    log_k     0\n", "\nCl- + Fe+3 = FeCl+2\n    log_k     ",
           "\nSO4-2 + 9 H+ + 8 e- = HS- + 4 H2O\n", "\nPHASES\n", "\nCALCITE\n    CaCO3 + H+ = HCO3- + Ca+2\n",
           "\nCO2(g)\n    CO2 + H2O = HCO3- + H+\n", "left out of the fit: 1000 C outside 238 to 1200 K or above 10000 bar (range of the IAPWS R8-97 dielectric constant)",
           "# CaCl+ (aqueous): log K fit 25-460 C, 88 points, largest misfit ", "; refs ", "\nEND\n"})
    EXPECT_NE(p.find(piece), std::string::npos) << piece;
  // The phase's dissolution constants are those of the formation negated.
  const ExportedReaction& calcite = data.reactions[data.reactions.size() - 2];
  ASSERT_EQ(calcite.species, "CALCITE");
  EXPECT_NE(p.find("CALCITE\n    CaCO3 + H+ = HCO3- + Ca+2\n    log_k     " + shortest_text(-calcite.logK25) + "\n"),
            std::string::npos);

  std::ostringstream csv;
  write_logk_table(csv, data, TableFormat::csv, {TemperatureUnit::kelvin, PressureUnit::bar, EnergyUnit::joule});
  std::vector<std::string> rows;
  std::istringstream lines(csv.str());
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), data.reactions.size() + 1);  // a plain table: no comment lines
  EXPECT_EQ(rows[0],
            "species,kind,direction,reaction,logK_298.15K,logK_373.15K,logK_473.15K,logK_573.15K,logK_673.15K,"
            "logK_1273.15K,logK_ref,dH_ref_J/mol,A1,A2,A3,A4,A5,A6,fit_T_min_K,fit_T_max_K,fit_points,fit_max_misfit,"
            "left_out_of_fit,left_out,water,dielectric,pressure,basis");
  EXPECT_NE(csv.str().find("\nFeCl+2,aqueous,formation,Cl- + Fe+3 = FeCl+2,"), std::string::npos);
  EXPECT_NE(csv.str().find(",hgk,iapws97,500 bar,"), std::string::npos);
  // log K and dH at 25 degC: dH in J as the units ask.
  const ExportedReaction& fecl = *std::find_if(data.reactions.begin(), data.reactions.end(),
                                               [](const ExportedReaction& x) { return x.species == "FeCl+2"; });
  EXPECT_NE(csv.str().find("," + shortest_text(fecl.logK25) + "," + shortest_text(fecl.dH25 * 4.184) + ","),
            std::string::npos);
  // Phases dissolve, as in the PHREEQC file: the reaction and its values reversed.
  EXPECT_NE(csv.str().find("\n\"CO2,g\",gas,dissolution,\"CO2,g + H2O = HCO3- + H+\","), std::string::npos) << csv.str();
  EXPECT_NE(csv.str().find("\nCALCITE,mineral,dissolution,CALCITE + H+ = HCO3- + Ca+2," +
                           shortest_text(-calcite.points[0].logK) + ","),
            std::string::npos);

  std::ostringstream json;
  write_logk_table(json, data, TableFormat::json);
  for (const char* piece : {"{\"water_model\": \"hgk\", \"dielectric\": \"iapws97\",",
                            "\"T\": [25, 100, 200, 300, 400, 1000]", "{\"species\": \"CO2,g\", \"kind\": \"gas\"",
                            "\"direction\": \"dissolution\", \"reaction\": \"CO2,g + H2O = HCO3- + H+\"", ", null], \"logK_ref\": ",
                            "\"left_out_of_fit\": [{\"T\": 1000, \"reason\": \"outside 238 to 1200 K or above 10000 bar (range of the IAPWS R8-97"})
    EXPECT_NE(json.str().find(piece), std::string::npos) << piece << "\n" << json.str().substr(0, 2000);
}

TEST(AtomicWeights, StandardValuesAndRefusals) {
  const AtomicWeights w = AtomicWeights::bundled();
  EXPECT_EQ(w.of("Fe"), 55.845);
  EXPECT_EQ(w.of("H"), 1.008);
  EXPECT_EQ(w.of("U"), 238.03);
  EXPECT_NE(refusal([&] { return w.of("Og"); }), "");
  EXPECT_EQ(refusal([] { return AtomicWeights::parse("symbol,weight\nNa,x\n", "aw.csv"); }),
            "aw.csv:2: not \"symbol,weight\": Na,x");
  for (const char* weight : {"inf", "1e999", "0x10", "nan"})
    EXPECT_EQ(refusal([&] { return AtomicWeights::parse("symbol,weight\nNa," + std::string(weight) + "\n", "aw.csv"); }),
              "aw.csv:2: not \"symbol,weight\": Na," + std::string(weight));
}

}  // namespace
}  // namespace tavirkon::api
