// Reactions and species under the Deep Earth Water model: the spreadsheet's
// numerics reproduce the published DEW spreadsheet, the sound numerics the
// exact model; omega across 6 kbar; the model's edges; minerals above 5 kbar.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/compute.h"
#include "api/core_types.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "support/fixture_database.h"
#include "support/scratch_directory.h"
#include "support/species_fixtures.h"

namespace tavirkon::api {
namespace {

// Species rows as the database holds them. From the DEW data set
// (data/dew/dew_species.csv, refs DEW17): HCl,aq, CO2,aq, HCO3-, CO3-2,
// acetic-acid,aq, acetate,aq, CH4,aq. From the default table
// (data/species.csv): Cl- and H+ (SH88, HKF81), O2,g (WEP+82), QUARTZ,
// SiO2,aq.
constexpr test::AqueousRow dew_aqueous[] = {
    {"HCl,aq", -30410, -42054, 3.2, 4.3376, -0.1533, 4.9666, -2.7727, 27.1804, 4.9097, -0.2, 0},
    {"CO2,aq", -92250, -98900, 28.1, 7.79, 3.14, 2.21, -2.91, 37, 6.5, -0.2, 0},
    {"HCO3-", -140282, -164898, 23.53, 7.65, 0.92, 0.6, -2.82, 11, -3.8, 1.2733, -1},
    {"CO3-2", -126191, -161385, -12.95, 5.8, 5, -2, -10.8, 18, -20, 4.6, -2},
    {"acetic-acid,aq", -94760, -116100, 42.7, 11.5, 5.5, 1.67, -2.87, 44.9, -2.63, -0.076, 0},
    {"acetate,aq", -88270, -116180, 20.6, 10.018, 2.809, 6.72, -2.8941, 26.3, -3.86, 1.3182, -1},
    {"CH4,aq", -8234, -21010, 20.99, 8.32, 3.64, 1.79, -2.93, 40.9, 6.45, -0.4, 0},
    {"Cl-", -31379, -39933, 13.56, 4.032, 4.801, 5.563, -2.847, -4.4, -5.714, 1.456, -1},
    {"H+", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {"Na+", -62591, -57433, 13.96, 1.839, -2.285, 3.256, -2.726, 18.18, -2.981, 0.3306, 1},
    {"SiO2,aq", -199190, -209775, 18, 1.9, 1.7, 20, -2.7, 29.1, -51.2, 0.1291, 0},
};
constexpr test::GasRow o2_row{"O2,g", 0, 0, 49.029, 0, 7.16, 1, -0.4, 3000};

// The fixture database in a scratch directory, open for the test.
class DewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<SpeciesRow> rows{test::species_row(test::quartz_row), test::species_row(o2_row)};
    for (const test::AqueousRow& a : dew_aqueous) rows.push_back(test::species_row(a));
    const char* formulas[] = {"SiO2", "O2",   "HCl",      "CO2", "HCO3-", "CO3-2", "CH3COOH", "CH3COO-", "CH4",
                              "Cl-",  "H+", "Na+", "SiO2"};
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].formula = formulas[k];
    test::write_database(rows, "dew_fixture.dat");
    db_ = std::make_unique<Database>("dew_fixture.dat");
  }
  const Database& db() const { return *db_; }
  static ComputeOptions options(DewNumerics n) { return {dew_water_model(n), 1, {}}; }

  test::ScratchDirectory dir_;
  std::unique_ptr<Database> db_;
};

enum class Q { G, dG, logK, dV, H, S, Cp, V };

double value_of(const ReactionPoint& p, Q q) {
  switch (q) {
    case Q::G: case Q::dG: return p.dG;
    case Q::logK: return p.logK;
    case Q::dV: case Q::V: return p.dV;
    case Q::H: return p.dH;
    case Q::S: return p.dS;
    case Q::Cp: return p.dCp;
  }
  return NAN;
}

// A species is the reaction of one mole of it; H2O in a reaction takes G from
// the model and V = M/rho.
ReactionPoint at(const Database& db, const std::string& item, double t, double P, const ComputeOptions& o) {
  const Reaction r = item.find('=') == std::string::npos ? Reaction(db, {{item, 1.0}}, BalanceCheck::skip)
                                                         : Reaction::parse(db, item, BalanceCheck::skip);
  return compute_reaction(r, temperature_pressure_grid({t}, {P}), o).front();
}

// The published check values: the value the spreadsheet-faithful evaluation
// gives, the exact model's, the published one and the digits to which the
// spreadsheet's numerics reproduce it.
struct Checked {
  Q q;
  const char* item;
  double t, P;
  double sheet, sound, published;
  int digits;
};
constexpr Checked checked[] = {
    {Q::G, "HCl,aq", 100, 5000, -28784.999596135916, -28784.999529227473, -28784.99, 6},
    {Q::G, "HCl,aq", 1000, 5000, -58496.82349712628, -58496.81964932673, -58496.85, 6},
    {Q::G, "HCl,aq", 100, 10000, -26520.96502823876, -26520.965049949915, -26520.94, 6},
    {Q::G, "HCl,aq", 1000, 10000, -55276.90042032084, -55276.90128207707, -55276.92, 6},
    {Q::G, "HCl,aq", 100, 20000, -21928.936316087525, -21928.936295958993, -21928.89, 5},
    {Q::G, "HCl,aq", 1000, 20000, -50337.1967985909, -50337.19684223953, -50337.19, 6},
    {Q::G, "HCl,aq", 100, 50000, -8014.457604823563, -8014.457595755992, -8014.34, 4},
    {Q::G, "HCl,aq", 1000, 50000, -36746.935062048826, -36746.93513010912, -36746.87, 5},
    {Q::G, "Cl-", 100, 5000, -30054.59137557251, -30054.591862665973, -30054.59, 7},
    {Q::G, "Cl-", 1000, 5000, -22839.349265500015, -22839.37617371358, -22839.35, 7},
    {Q::G, "Cl-", 100, 10000, -27910.676213509563, -27910.676055452393, -27910.68, 6},
    {Q::G, "Cl-", 1000, 10000, -28094.069527072563, -28094.501040312964, -28094.07, 7},
    {Q::G, "Cl-", 100, 20000, -23568.450779111055, -23568.450925646746, -23568.45, 7},
    {Q::G, "Cl-", 1000, 20000, -27959.665783344575, -27959.66546558255, -27959.67, 6},
    {Q::G, "Cl-", 100, 50000, -10443.071425195238, -10443.071491207178, -10443.07, 6},
    {Q::G, "Cl-", 1000, 50000, -18744.929249018533, -18744.928753539614, -18744.93, 7},
    {Q::dG, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 5000, 38267.404507442785, 38289.89641486548, 38267.404507442814, 15},
    {Q::logK, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 5000, -9.584556511104411, -9.583807147178801, -9.58455651110442, 15},
    {Q::dV, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 5000, -45.26925983499274, -56.417967971982875, -45.26925983499276, 15},
    {Q::dG, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 50000, 14893.170655988564, 14972.761405284793, 14893.170655988564, 16},
    {Q::logK, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 50000, -3.7301833667366022, -3.7476219892112614, -3.7301833667366027, 15},
    {Q::dV, "1 H2O + 1 CO2,aq = 1 HCO3- + 1 H+", 600, 50000, -14.640599169742707, -15.07037674732615, -14.640599169742725, 14},
    {Q::dG, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 5000, 41407.05995898576, 41407.067267292776, 41407.05995898576, 16},
    {Q::logK, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 5000, -10.370923015131565, -10.36402248050814, -10.370923015131565, 16},
    {Q::dV, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 5000, -47.951808467997324, -70.07346801954495, -47.95180846799733, 15},
    {Q::dG, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 50000, 21347.59952502651, 21347.59938998877, 21347.599525026497, 15},
    {Q::logK, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 50000, -5.346776889042668, -5.343218309920909, -5.346776889042665, 15},
    {Q::dV, "1 HCO3- = 1 CO3-2 + 1 H+", 600, 50000, -9.469432706749938, -10.439867418340594, -9.469432706749927, 14},
    {Q::dG, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 5000, 28109.598104640187, 28109.60156231509, 28109.598104640143, 14},
    {Q::logK, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 5000, -7.040405143911893, -7.035720270391601, -7.040405143911882, 14},
    {Q::dV, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 5000, -27.042087540311922, -37.5082018513434, -27.042087540311922, 16},
    {Q::dG, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 50000, 16112.928184675096, 16112.928128081592, 16112.928184675075, 14},
    {Q::logK, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 50000, -4.03568710063283, -4.033001136454739, -4.035687100632826, 14},
    {Q::dV, "1 acetic-acid,aq = 1 acetate,aq + 1 H+", 600, 50000, -6.836267057722701, -7.2429704198833065, -6.836267057722694, 14},
    {Q::dG, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 5000, 186960.2270558105, 187005.2043592804, 186960.22705581048, 15},
    {Q::logK, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 5000, -46.826558649850625, -46.80665088982327, -46.826558649850625, 16},
    {Q::dV, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 5000, -18.155093764919478, -69.67308017183547, -18.1550937649195, 14},
    {Q::dG, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 50000, 133640.96316383523, 133800.14476888452, 133640.9631638353, 15},
    {Q::logK, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 50000, -33.47207316851281, -33.48963835879572, -33.47207316851283, 15},
    {Q::dV, "2 H2O + 2 CO2,aq = 1 acetic-acid,aq + 2 O2,g", 600, 50000, 5.513800665649981, -43.510713435433985, 5.513800665649967, 14},
    {Q::dG, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 5000, -141552.60059404263, -141597.57513200556, -141552.60059404257, 15},
    {Q::logK, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 5000, 35.4536430455721, 35.441303832998884, 35.45364304557209, 15},
    {Q::dV, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 5000, -37.37077435045512, 5.776232620232747, -37.37077435045512, 16},
    {Q::dG, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 50000, -134279.54670605884, -134438.72835364862, -134279.54670605875, 15},
    {Q::logK, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 50000, 33.63201451092377, 33.64947326295486, 33.632014510923746, 15},
    {Q::dV, "2 O2,g + 2 CH4,aq = 1 acetic-acid,aq + 2 H2O", 600, 50000, -45.08570662275886, 3.633094436046843, -45.08570662275889, 15},
};

// The spreadsheet adds V = 24.465 cm3/mol for O2,g to reaction volumes
// (R T / P at 25 degC in litres); gases have no volume here.
double sheet_gas_volume(const Checked& c) {
  const std::string e = c.item;
  if (c.q != Q::dV || e.find("O2,g") == std::string::npos) return 0;
  return (e.find("O2,g") < e.find('=') ? -2.0 : 2.0) * 24.465;
}

TEST_F(DewFixture, SpreadsheetNumericsReproduceThePublishedValues) {
  for (const Checked& c : checked) {
    const ReactionPoint p = at(db(), c.item, c.t, c.P, options(DewNumerics::spreadsheet));
    ASSERT_EQ(p.rejection, Rejection::none) << c.item << " " << c.t << " " << c.P;
    const double v = value_of(p, c.q) + sheet_gas_volume(c);
    EXPECT_NEAR(v, c.sheet, 1e-11 * std::fabs(c.sheet)) << c.item << " " << c.t << " " << c.P;
    EXPECT_NEAR(v, c.published, std::pow(10.0, 1 - c.digits) * std::fabs(c.published))
        << c.item << " " << c.t << " " << c.P;
  }
}

TEST_F(DewFixture, SoundNumericsAreTheExactModel) {
  for (const Checked& c : checked) {
    const ReactionPoint p = at(db(), c.item, c.t, c.P, options(DewNumerics::sound));
    ASSERT_EQ(p.rejection, Rejection::none) << c.item << " " << c.t << " " << c.P;
    EXPECT_NEAR(value_of(p, c.q), c.sound, 1e-11 * std::fabs(c.sound)) << c.item << " " << c.t << " " << c.P;
  }
}

// S, H, Cp and V of ions and a neutral species from the exact model, where
// the spreadsheet gives none.
struct Reference {
  Q q;
  const char* item;
  double t, P, sound;
};
constexpr Reference references[] = {
    {Q::G, "Cl-", 600, 5000, -31034.559273607407},
    {Q::H, "Cl-", 600, 5000, -39187.93293456387},
    {Q::S, "Cl-", 600, 5000, -9.337884282146778},
    {Q::Cp, "Cl-", 600, 5000, -47.71061825187462},
    {Q::V, "Cl-", 600, 5000, -11.439655525474967},
    {Q::G, "Cl-", 800, 20000, -28516.93069144008},
    {Q::H, "Cl-", 800, 20000, -29165.47092504683},
    {Q::S, "Cl-", 800, 20000, -0.6043332559350967},
    {Q::Cp, "Cl-", 800, 20000, -23.532621085821766},
    {Q::V, "Cl-", 800, 20000, 11.214024021778288},
    {Q::G, "Cl-", 1200, 60000, -15026.946939579779},
    {Q::H, "Cl-", 1200, 60000, -18311.412449386593},
    {Q::S, "Cl-", 1200, 60000, -2.229552665924593},
    {Q::Cp, "Cl-", 1200, 60000, -28.35626739976993},
    {Q::V, "Cl-", 1200, 60000, 14.894555918620757},
    {Q::G, "CO3-2", 600, 5000, -109197.87758341433},
    {Q::H, "CO3-2", 600, 5000, -153364.87243452505},
    {Q::S, "CO3-2", 600, 5000, -50.583513544191405},
    {Q::Cp, "CO3-2", 600, 5000, -116.7082884523013},
    {Q::V, "CO3-2", 600, 5000, -65.27682550714945},
    {Q::G, "CO3-2", 800, 20000, -109159.96495398664},
    {Q::H, "CO3-2", 800, 20000, -128593.75391505635},
    {Q::S, "CO3-2", 800, 20000, -18.109107730577936},
    {Q::Cp, "CO3-2", 800, 20000, -40.943055362859866},
    {Q::V, "CO3-2", 800, 20000, 3.507322895543926},
    {Q::G, "CO3-2", 1200, 60000, -91697.85727358576},
    {Q::H, "CO3-2", 1200, 60000, -111342.53119997075},
    {Q::S, "CO3-2", 1200, 60000, -13.335148441356951},
    {Q::Cp, "CO3-2", 1200, 60000, -55.81839555202471},
    {Q::V, "CO3-2", 1200, 60000, 16.679383010894576},
    {Q::G, "HCl,aq", 600, 5000, -41228.09178091253},
    {Q::H, "HCl,aq", 600, 5000, -9493.008166285974},
    {Q::S, "HCl,aq", 600, 5000, 36.345511784488984},
    {Q::Cp, "HCl,aq", 600, 5000, 33.33020443271657},
    {Q::V, "HCl,aq", 600, 5000, 22.751848870913143},
    {Q::G, "HCl,aq", 800, 20000, -41680.94196542165},
    {Q::H, "HCl,aq", 800, 20000, 1946.9021641475629},
    {Q::S, "HCl,aq", 800, 20000, 40.65400375489839},
    {Q::Cp, "HCl,aq", 800, 20000, 29.701971367626914},
    {Q::V, "HCl,aq", 800, 20000, 19.23353597428614},
    {Q::G, "HCl,aq", 1200, 60000, -41754.112659867285},
    {Q::H, "HCl,aq", 1200, 60000, 31021.70710012094},
    {Q::S, "HCl,aq", 1200, 60000, 49.401500023750614},
    {Q::Cp, "HCl,aq", 1200, 60000, 30.12652293957491},
    {Q::V, "HCl,aq", 1200, 60000, 18.62927097682029},
};

// The reference H is G + T S; the program's H is the apparent enthalpy of
// formation, which differs from it by Hf - Gf - Tr S at every state.
double apparent_enthalpy_offset(const std::string& name) {
  for (const test::AqueousRow& a : dew_aqueous)
    if (name == a.name) return a.Hf - a.Gf - 298.15 * a.S;
  ADD_FAILURE() << name;
  return 0;
}

TEST_F(DewFixture, SpeciesPropertiesOfTheExactModel) {
  for (const Reference& c : references) {
    const ReactionPoint p = at(db(), c.item, c.t, c.P, options(DewNumerics::sound));
    ASSERT_EQ(p.rejection, Rejection::none) << c.item << " " << c.t << " " << c.P;
    const double expected = c.q == Q::H ? c.sound + apparent_enthalpy_offset(c.item) : c.sound;
    EXPECT_NEAR(value_of(p, c.q), expected, 1e-11 * std::fabs(expected)) << c.item << " " << c.t << " " << c.P;
  }
}

// The spreadsheet holds omega at omega_r above 6 kbar; the sound numerics
// take it from g at every pressure, so G and V of an ion are continuous there.
TEST_F(DewFixture, OmegaOfIonsAcross6Kbar) {
  for (const char* ion : {"CO3-2", "Cl-"}) {
    const auto below = [&](DewNumerics n) { return at(db(), ion, 800, 5999.99, options(n)); };
    const auto above = [&](DewNumerics n) { return at(db(), ion, 800, 6000.01, options(n)); };
    const ReactionPoint s0 = below(DewNumerics::sound), s1 = above(DewNumerics::sound);
    EXPECT_NEAR(s1.dG - s0.dG, s0.dV * 0.02 / 41.84, 1e-4) << ion;
    EXPECT_NEAR(s1.dV, s0.dV, 1e-3) << ion;
    const ReactionPoint h0 = below(DewNumerics::spreadsheet), h1 = above(DewNumerics::spreadsheet);
    EXPECT_GT(std::fabs(h1.dG - h0.dG), 20.0) << ion;
    EXPECT_GT(std::fabs(h1.dV - h0.dV), 1.0) << ion;
  }
}

// Beyond the model's range a state is refused with the limit it crossed;
// above 1000 degC, where the Gibbs energy fit of H2O is extrapolated, the
// numbers come with the flag.
TEST_F(DewFixture, TheModelsEdges) {
  const struct {
    double t, P;
    Rejection rejection;
    bool extrapolated;
  } cases[] = {
      {50, 5000, Rejection::dew_temperature, false},  {1300, 5000, Rejection::dew_temperature, false},
      {600, 500, Rejection::dew_pressure, false},     {600, 70000, Rejection::dew_pressure, false},
      {900, 20000, Rejection::none, false},           {1100, 20000, Rejection::none, true},
  };
  for (const auto& c : cases) {
    const ReactionPoint p = at(db(), "HCO3- = CO3-2 + H+", c.t, c.P, options(DewNumerics::sound));
    EXPECT_EQ(p.rejection, c.rejection) << c.t << " " << c.P;
    EXPECT_EQ(p.flags.h2o_extrapolated, c.extrapolated) << c.t << " " << c.P;
    EXPECT_EQ(std::isnan(p.logK), c.rejection != Rejection::none) << c.t << " " << c.P;
    if (c.rejection != Rejection::none) {
      EXPECT_NE(std::string(rejection_text(p.rejection)).find("DEW"), std::string::npos);
    }
  }
  const Reaction r = Reaction::parse(db(), "HCO3- = CO3-2 + H+", BalanceCheck::skip);
  EXPECT_EQ(compute_reaction(r, saturation_by_temperature({300}), options(DewNumerics::sound)).front().rejection,
            Rejection::dew_request_kind);
}

// Minerals keep their volumes at every pressure: above 5 kbar under DEW the
// point says so; the other models never set the flag.
TEST_F(DewFixture, MineralVolumesAbove5Kbar) {
  const Reaction quartz = Reaction::parse(db(), "QUARTZ = SiO2,aq", BalanceCheck::skip);
  const Reaction aqueous = Reaction::parse(db(), "HCO3- = CO3-2 + H+", BalanceCheck::skip);
  const auto flag = [](const Reaction& r, double P, const ComputeOptions& o) {
    return compute_reaction(r, temperature_pressure_grid({600}, {P}), o).front().flags.mineral_volume_constant;
  };
  EXPECT_FALSE(flag(quartz, 4000, options(DewNumerics::sound)));
  EXPECT_TRUE(flag(quartz, 20000, options(DewNumerics::sound)));
  EXPECT_FALSE(flag(aqueous, 20000, options(DewNumerics::sound)));
  EXPECT_FALSE(flag(quartz, 8000, ComputeOptions{}));
}

// The power-function dielectric constant over the other equations of state
// takes the reference of the DEW model (it has no value at 25 degC and 1 bar)
// and gives numbers inside its range.
TEST_F(DewFixture, ThePowerFunctionOverTheOtherEquationsOfState) {
  for (const WaterEquation e : {WaterEquation::hgk, WaterEquation::iapws95}) {
    ComputeOptions o;
    o.water = {e, DielectricEquation::sverjensky2014};
    const BornReference ref = born_reference(o.water);
    EXPECT_EQ(ref.Z_PrTr, dew_born_reference.Z_PrTr);
    EXPECT_EQ(ref.Y_PrTr, dew_born_reference.Y_PrTr);
    const ReactionPoint p = at(db(), "HCO3- = CO3-2 + H+", 300, 2000, o);
    EXPECT_EQ(p.rejection, Rejection::none) << model_name(e);
    EXPECT_TRUE(std::isfinite(p.logK)) << model_name(e);
    EXPECT_EQ(at(db(), "HCO3- = CO3-2 + H+", 50, 2000, o).rejection, Rejection::sverjensky2014_dielectric);
  }
}

}  // namespace
}  // namespace tavirkon::api
