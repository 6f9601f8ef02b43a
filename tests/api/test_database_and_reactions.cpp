// The bundled database through the typed interface, close names of a
// mistyped species, and reactions built from equations with their balance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "support/bundled_basis.h"
#include "support/scratch_directory.h"

namespace tavirkon::api {
namespace {

using test::bundled_database;

TEST(ApiDatabase, BundledSpeciesByKindAndName) {
  const Database& db = bundled_database();
  EXPECT_EQ(db.size(), 1112u);
  EXPECT_EQ(db.names(SpeciesKind::mineral).size(), 109u);
  EXPECT_EQ(db.names(SpeciesKind::gas).size(), 29u);
  EXPECT_EQ(db.names(SpeciesKind::aqueous).size(), 974u);
  const SpeciesEntry* q = db.find("QUARTZ");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->kind, SpeciesKind::mineral);
  EXPECT_EQ(q->formula, "SiO2");
  EXPECT_TRUE(q->phase_transitions);
  EXPECT_FALSE(db.contains("quartz"));
  EXPECT_FALSE(db.contains("QUARTZ "));
}

TEST(ApiDatabase, AMissingNameComesWithCloseNames) {
  try {
    bundled_database().species("quartz");
    ADD_FAILURE();
  } catch (const UnknownSpecies& e) {
    EXPECT_EQ(e.name(), "quartz");
    ASSERT_FALSE(e.suggestions().empty());
    EXPECT_EQ(e.suggestions().front(), "QUARTZ");
    EXPECT_NE(std::string(e.what()).find("quartz is not in the database; close names: QUARTZ"), std::string::npos);
  }
  EXPECT_EQ(bundled_database().close_names("Ca+3").front(), "Ca+2");
}

TEST(ApiDatabase, ParametersAndCitationsAsTheTableHoldsThem) {
  const SpeciesParameters q = bundled_database().parameters("QUARTZ");
  EXPECT_EQ(q.Gf, -204646);
  EXPECT_EQ(q.ntran, 1);
  const std::vector<std::string> refs = bundled_database().citations("QUARTZ");
  ASSERT_FALSE(refs.empty());
  EXPECT_EQ(refs.front().rfind("HDNB78: Helgeson H.C., Delany J.M.", 0), 0u) << refs.front();
  EXPECT_THROW(Database("/nonexistent/db.dat"), Error);
}

// A database file with a line added, or one that is not a regular file, is
// refused when it is opened, as an Error naming the file and the fault
// (never as the core's stop, which no caller of the interface catches).
TEST(ApiDatabase, AMalformedFileIsRefusedWhenOpened) {
  test::ScratchDirectory dir;
  std::string text = test::read_file(Database::bundled_path());
  text.insert(text.find("\n QUARTZ ") + 1, " a stray line\n");
  test::write_file("stray.dat", text);
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"stray.dat", "error in thermodynamic database stray.dat, record "},
      {"/dev/zero", "cannot open database /dev/zero: not a regular file"},
      {".", "cannot open database .: is a directory"},
  };
  for (const auto& c : cases) {
    try {
      Database d(c.path);
      ADD_FAILURE() << c.path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(ApiReaction, EquationsAndTheirBalance) {
  struct Case {
    const char* equation;
    const char* canonical;  // "" when refused
    const char* message;    // the refusal
  } cases[] = {
      // The balance is judged relative to the coefficients, whatever their size.
      {"1e-8 QUARTZ = 1e-8 SiO2,aq", "1e-08 QUARTZ = 1e-08 SiO2,aq", ""},
      {"1e-8 QUARTZ = 1e-8 CALCITE", "",
       "the reaction 1e-08 QUARTZ = 1e-08 CALCITE does not balance (products minus reactants): C: +1e-08, Ca: +1e-08"},
      {"1e300 QUARTZ = 1e300 SiO2,aq", "1e+300 QUARTZ = 1e+300 SiO2,aq", ""},
      {"1e308 QUARTZ = 1e308 SiO2,aq", "", "the coefficient 1e+308 of QUARTZ is too large: its amount of O overflows"},
      {"CALCITE + H+ = Ca+2 + HCO3-", "CALCITE + H+ = Ca+2 + HCO3-", ""},
      {"2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O", "2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O", ""},
      {"QUARTZ = SiO2,aq", "QUARTZ = SiO2,aq", ""},
      {"CALCITE = Ca+2 + HCO3-", "",
       "the reaction CALCITE = Ca+2 + HCO3- does not balance (products minus reactants): H: +1, charge: +1"},
      {"QUARTZ = SiO2aq", "", "SiO2aq is not in the database; close names: SiO2,aq"},
      // A coefficient glued to its name: the blank is what is missing.
      {"2QUARTZ = 2 SiO2,aq", "", "2QUARTZ is not in the database; did you mean 2 QUARTZ (a coefficient, a blank"},
      {"QUARTZ + 0.5O2,g = SiO2,aq + 0.5 O2,g", "", "0.5O2,g is not in the database; did you mean 0.5 O2,g ("},
      {"H+ + OH- = 1e0H2O", "", "1e0H2O is not in the database; did you mean 1e0 H2O ("},
      {"QUARTZ SiO2,aq", "", "cannot read the reaction \"QUARTZ SiO2,aq\": no \" = \" between the two sides"},
  };
  for (const Case& c : cases) {
    try {
      const Reaction r = Reaction::parse(bundled_database(), c.equation);
      EXPECT_EQ(r.equation(), c.canonical);
      EXPECT_TRUE(r.imbalance().empty());
    } catch (const Error& e) {
      EXPECT_EQ(*c.canonical, '\0') << c.equation << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
    }
  }
  // Unbalanced on request, with the imbalance kept.
  const Reaction r = Reaction::parse(bundled_database(), "CALCITE = Ca+2 + HCO3-", BalanceCheck::skip);
  EXPECT_EQ(r.imbalance(), "H: +1, charge: +1");
  EXPECT_TRUE(r.needs_h2o());
  EXPECT_FALSE(Reaction::parse(bundled_database(), "QUARTZ = COESITE").needs_h2o());
}

TEST(ApiReaction, AnyNumberOfSpeciesOfOneKind) {
  std::vector<Term> terms;
  for (int k = 0; k < 12; ++k) terms.push_back({"QUARTZ", -1});
  for (int k = 0; k < 12; ++k) terms.push_back({"SiO2,aq", 1});
  const Reaction r(bundled_database(), terms);
  EXPECT_EQ(r.mineral_count(), 12u);
  EXPECT_EQ(r.aqueous_count(), 12u);
  // H2O listed twice counts with both coefficients.
  const Reaction twice(bundled_database(), {{"H2O", -0.25}, {"H+", 1}, {"H2O", -0.75}, {"OH-", 1}});
  const Reaction once = Reaction::parse(bundled_database(), "H2O = H+ + OH-");
  const auto points = temperature_pressure_grid({25, 300}, {1000});
  const auto a = compute_reaction(twice, points), b = compute_reaction(once, points);
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_DOUBLE_EQ(a[k].logK, b[k].logK) << points[k].T;
    EXPECT_DOUBLE_EQ(a[k].dV, b[k].dV) << points[k].T;
  }
}

}  // namespace
}  // namespace tavirkon::api
