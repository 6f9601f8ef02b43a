// The EQ3/6 export: names as LLNL's databases write them, the
// Debye-Hueckel parameters against LLNL's grids, the ion sizes and the
// layout of a species block.
#include <gtest/gtest.h>

#include <sstream>

#include "api/api_error.h"
#include "api/eq36_names.h"
#include "api/eq36_writer.h"

namespace tavirkon::api {
namespace {

TEST(Eq36Names, ByTheRulesAndTheTable) {
  struct Case {
    const char* ours;
    SpeciesKind kind;
    int charge;
    const char* formula;
    const char* eq36;
  };
  constexpr Case cases[] = {
      {"Ca+2", SpeciesKind::aqueous, 2, "Ca+2", "Ca++"},
      {"SO4-2", SpeciesKind::aqueous, -2, "SO4-2", "SO4--"},
      {"Al+3", SpeciesKind::aqueous, 3, "Al+3", "Al+++"},
      {"Hf+4", SpeciesKind::aqueous, 4, "Hf+4", "Hf++++"},
      {"X+7", SpeciesKind::aqueous, 7, "X+7", "X(7+)"},
      {"HCO3-", SpeciesKind::aqueous, -1, "HCO3-", "HCO3-"},
      {"SiO2,aq", SpeciesKind::aqueous, 0, "SiO2", "SiO2(aq)"},
      {"NaCl,aq", SpeciesKind::aqueous, 0, "NaCl", "NaCl(aq)"},
      {"acetic-acid,aq", SpeciesKind::aqueous, 0, "C2H4O2", "Acetic_acid(aq)"},
      {"acetate,aq", SpeciesKind::aqueous, -1, "C2H3O2-", "Acetate"},
      {"AMP-2,aq", SpeciesKind::aqueous, -2, "C10H12N5O7P-2", "AMP--"},
      {"CO2,g", SpeciesKind::gas, 0, "CO2", "CO2(g)"},
      {"carbon-monoxide,g", SpeciesKind::gas, 0, "CO", "CO(g)"},
      {"QUARTZ", SpeciesKind::mineral, 0, "SiO2", "Quartz"},
      {"CALCITE", SpeciesKind::mineral, 0, "CaCO3", "Calcite"},
      {"K-FELDSPAR", SpeciesKind::mineral, 0, "KAlSi3O8", "K-Feldspar"},
      {"LOW-ALBITE", SpeciesKind::mineral, 0, "NaAlSi3O8", "Albite_low"},
      {"PDO", SpeciesKind::mineral, 0, "PdO", "PdO"},
      {"H2O", SpeciesKind::aqueous, 0, "H2O", "H2O"},
  };
  for (const Case& c : cases) EXPECT_EQ(eq36_name(c.ours, c.kind, c.charge, c.formula), c.eq36) << c.ours;
}

TEST(Eq36Names, EveryNameOfTheBundledDatabaseIsUniqueAndFitsItsField) {
  const Database db;
  const Eq36Names names(db);  // throws on a clash or an overlong name
  EXPECT_EQ(names.eq36("K-FELDSPAR"), "K-Feldspar");
  EXPECT_EQ(names.tavirkon("SO4--"), "SO4-2");
  EXPECT_EQ(names.tavirkon("Nothing(aq)"), "");
  EXPECT_THROW(names.eq36("NOTHING"), Error);
}

// A_gamma and B_gamma from HGK and Johnson-Norton are those of LLNL's
// data0.com at 0.01-250 C to its four decimals (1.2180 at 300 C, ours
// 1.2175); Helgeson and Kirkham's 0.5092 and 0.3283 at 25 C, from an older
// dielectric constant (78.47), agree to two and three decimals.
TEST(Eq36DebyeHuckel, AgammaAndBgammaAlongTheSaturationCurveAsLlnlListsThem) {
  constexpr double A[] = {0.4939, 0.5114, 0.5465, 0.5995, 0.6855, 0.7994, 0.9593, 1.2180};
  constexpr double B[] = {0.3253, 0.3288, 0.3346, 0.3421, 0.3525, 0.3639, 0.3766, 0.3925};
  const Database db;
  Eq36Request request;
  request.points = eq36_classic_points();
  request.species = {"QUARTZ"};
  const Eq36Database data = eq36_database(Basis::bundled(db), request, AtomicWeights::bundled());
  ASSERT_EQ(data.debye_huckel.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(data.debye_huckel[i].A, A[i], i == 7 ? 6e-4 : 5e-5) << request.points[i].T;
    EXPECT_NEAR(data.debye_huckel[i].B, B[i], 5e-5) << request.points[i].T;
  }
  EXPECT_NEAR(data.debye_huckel[1].A, 0.5092, 0.003);
  EXPECT_NEAR(data.debye_huckel[1].B, 0.3283, 0.0006);
  EXPECT_NEAR(data.eh_logK[1], -83.1049, 1e-3);
}

// The T and P derivatives as EQ3/6 defines them, against data0.1kb at 25 C
// and 1000 bar (A_H 0.6378, A_V 2.3016, B_H 11.1866, B_V -6.9829): a wrong
// factor or unit would be off by far more than the models' differences.
TEST(Eq36DebyeHuckel, DerivativesOnTheKilobarIsobarAsLlnlListsThem) {
  const Database db;
  Eq36Request request;
  request.points = temperature_pressure_grid({25, 50}, {1000});
  request.extended = true;
  request.species = {"QUARTZ"};
  const Eq36Database data = eq36_database(Basis::bundled(db), request, AtomicWeights::bundled());
  const DebyeHuckel& d = data.debye_huckel[0];
  EXPECT_NEAR(d.A, 0.4876, 0.002);
  EXPECT_NEAR(d.A_H, 0.6378, 0.02);
  EXPECT_NEAR(d.A_V, 2.3016, 0.1);
  EXPECT_NEAR(d.B_H, 11.1866, 0.3);
  EXPECT_NEAR(d.B_V, -6.9829, 0.5);
}

TEST(Eq36Bdot, HelgesonsTableInterpolatedAndZeroBeyond300C) {
  EXPECT_DOUBLE_EQ(helgeson_bdot(25), 0.0410);
  EXPECT_NEAR(helgeson_bdot(0.01), 0.0394, 1e-6);
  EXPECT_NEAR(helgeson_bdot(262.5), 0.5 * (0.0340 + 0.0079), 1e-12);
  EXPECT_EQ(helgeson_bdot(600), 0.0);
}

TEST(Eq36IonSizes, TableThenTheDefaultOfTheCharge) {
  const IonSizes sizes = IonSizes::bundled();
  EXPECT_EQ(sizes.of("Ca++", 2).size, 6.0);
  EXPECT_EQ(sizes.of("CO2(aq)", 0).flag, -1);
  EXPECT_EQ(sizes.of("NaCl(aq)", 0).size, 3.0);
  EXPECT_EQ(sizes.of("CaCl+", 1).size, 4.0);
  EXPECT_EQ(sizes.of("FeOH++", 2).size, 4.5);
  EXPECT_EQ(sizes.of("X(7+)", 7).size, 6.0);
  EXPECT_EQ(sizes.of("AsO4---", -3).size, 4.0);
  EXPECT_THROW(IonSizes::parse("name,size,flag\nCa++,six,0\n", "t.csv"), Error);
  EXPECT_THROW(IonSizes::parse("name,size,flag\nCa++,6,2\n", "t.csv"), Error);
}

// A species block of the classic layout: LLNL's data0.com has these very
// log K for quartz.
TEST(Eq36Layout, QuartzBlockOfTheClassicLayout) {
  const Database db;
  Eq36Request request;
  request.points = eq36_classic_points();
  request.species = {"QUARTZ"};
  const Eq36Database data = eq36_database(Basis::bundled(db), request, AtomicWeights::bundled());
  std::ostringstream out;
  write_eq36(out, data, IonSizes::bundled());
  const std::string text = out.str();
  const std::string block =
      "Quartz\n"
      "     sp.type =  solid\n"
      "*    database name = QUARTZ; refs HDNB78\n"
      "     V0PrTr  =    22.688 cm**3/mol\n"
      "****\n"
      "     2 element(s):\n"
      "      2.0000 O              1.0000 Si\n"
      "****\n"
      "     2 species in aqueous dissociation reaction:\n"
      "    -1.0000  Quartz                        1.0000  SiO2(aq)\n"
      "* Log K\n"
      "        -4.6319   -3.9993   -3.4734   -3.0782\n"
      "        -2.7191   -2.4378   -2.2057   -2.0168\n"
      "+--------------------------------------------------------------------\n";
  EXPECT_NE(text.find(block), std::string::npos) << text.substr(text.find("\nQuartz\n"), 900);
  // The strict basis ends with O2(g); H2O and H+ lead it, as EQPT requires.
  const std::size_t basis = text.find("basis species\n"), aux = text.find("auxiliary basis species\n");
  EXPECT_LT(text.find("\nH2O\n", basis), text.find("\nH+\n", basis));
  EXPECT_LT(text.find("\nO2(g)\n", basis), aux);
  EXPECT_GT(text.find("\nO2(g)\n", basis), text.find("\nZr++++\n", basis));
  EXPECT_NE(text.find("\nO         15.99900\nH          1.00800\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("stop.\n"));
}

TEST(Eq36Request, RefusesTooFewUnorderedOrOtherClassicTemperatures) {
  const Database db;
  const Basis basis = Basis::bundled(db);
  Eq36Request request;
  request.extended = true;
  request.points = temperature_pressure_grid({25}, {1000});
  EXPECT_THROW(eq36_database(basis, request, AtomicWeights::bundled()), Error);
  request.points = temperature_pressure_grid({100, 25}, {1000});
  EXPECT_THROW(eq36_database(basis, request, AtomicWeights::bundled()), Error);
  request.extended = false;
  request.points = temperature_pressure_grid({25, 100}, {1000});
  EXPECT_THROW(eq36_database(basis, request, AtomicWeights::bundled()), Error);
}

}  // namespace
}  // namespace tavirkon::api
