// The bundled databases by name: "dew" opens dew.dat, the default species
// with the Deep Earth Water rows laid over them, and the carbonate complexes
// of the default database.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "database/species_table.h"
#include "support/bundled_basis.h"
#include "support/scratch_directory.h"

namespace tavirkon::api {
namespace {

using test::bundled_database;

const Database& dew() {
  static const Database db("dew");
  return db;
}

std::vector<SpeciesRow> dew_rows() {
  std::istringstream in(test::read_file(std::string(TAVIRKON_SOURCE_DIR) + "/data/dew_species.csv"));
  std::ostringstream messages;
  std::vector<SpeciesRow> rows;
  EXPECT_TRUE(read_species_table(in, "dew_species.csv", rows, messages)) << messages.str();
  return rows;
}

void expect_same_aqueous_values(const SpeciesParameters& p, const SpeciesRow& row) {
  SCOPED_TRACE(row.name);
  EXPECT_EQ(p.formula, row.formula);
  EXPECT_EQ(p.kind, SpeciesKind::aqueous);
  const double held[] = {p.Gf, p.Hf, p.S, p.a1, p.a2, p.a3, p.a4, p.c1, p.c2, p.omega, p.charge};
  const double table[] = {row.Gf, row.Hf, row.S, row.a1, row.a2, row.a3, row.a4, row.c1, row.c2, row.omega, row.charge};
  for (std::size_t k = 0; k < std::size(held); ++k) EXPECT_EQ(held[k], table[k]) << "value " << k;
  EXPECT_EQ(p.refs, row.refs);
  EXPECT_EQ(p.notes, row.notes);
}

TEST(BundledDatabases, DewNameOpensTheBundledFile) {
  const std::optional<std::string> path = Database::bundled_path("dew");
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(path->ends_with("/dew.dat")) << *path;
  EXPECT_EQ(dew().path(), *path);
  EXPECT_FALSE(Database::bundled_path("kovadata").has_value());
  EXPECT_FALSE(Database::bundled_path("./dew").has_value());
  // The name always means the bundled file; a file named dew is ./dew.
  const test::ScratchDirectory scratch;
  test::write_file("dew", test::read_file(Database::bundled_path()));
  EXPECT_EQ(Database("dew").size(), dew().size());
  EXPECT_EQ(Database("./dew").size(), bundled_database().size());
  EXPECT_NE(dew().size(), bundled_database().size());
}

TEST(BundledDatabases, DewHoldsEveryDewRowExactlyAndTheDefaultSpeciesElse) {
  const std::vector<SpeciesRow> rows = dew_rows();
  ASSERT_EQ(rows.size(), 209u);
  std::map<std::string, SpeciesParameters> held;
  for (SpeciesParameters& p : dew().rows()) held.emplace(p.name, std::move(p));
  std::set<std::string> dew_names;
  for (const SpeciesRow& row : rows) {
    ASSERT_TRUE(held.contains(row.name)) << row.name;
    expect_same_aqueous_values(held.at(row.name), row);
    dew_names.insert(row.name);
  }
  // Species the DEW rows leave alone are the default database's, in its
  // order; the new ones follow at the end of the aqueous species.
  const std::vector<std::string> defaults = bundled_database().names(), names = dew().names();
  ASSERT_EQ(names.size(), defaults.size() + 31);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(defaults.size())), defaults);
  for (std::size_t k = defaults.size(); k < names.size(); ++k) {
    EXPECT_FALSE(bundled_database().contains(names[k])) << names[k];
    EXPECT_TRUE(dew_names.contains(names[k])) << names[k];
    EXPECT_EQ(dew().species(names[k]).kind, SpeciesKind::aqueous) << names[k];
  }
  for (const SpeciesParameters& a : bundled_database().rows()) {
    if (dew_names.contains(a.name)) continue;
    const SpeciesParameters& b = held.at(a.name);
    EXPECT_TRUE(a.Gf == b.Gf && a.Hf == b.Hf && a.S == b.S && a.V == b.V && a.a == b.a && a.a1 == b.a1 &&
                a.c2 == b.c2 && a.omega == b.omega && a.refs == b.refs)
        << a.name;
  }
}

TEST(BundledDatabases, ReplacedAndNewDewRowsAsPublished) {
  // HCl,aq replaces the default row; CaO,aq is new.
  const SpeciesParameters hcl = dew().parameters("HCl,aq");
  EXPECT_EQ(hcl.Gf, -30410);
  EXPECT_EQ(hcl.S, 3.2);
  EXPECT_EQ(hcl.a1, 4.3376);
  EXPECT_EQ(hcl.omega, -0.2);
  EXPECT_EQ(hcl.refs, "RS87;DEW17");
  EXPECT_EQ(bundled_database().parameters("HCl,aq").Gf, -30411);
  const SpeciesParameters cao = dew().parameters("CaO,aq");
  EXPECT_EQ(cao.formula, "CaO");
  EXPECT_EQ(cao.Hf, -158303);
  EXPECT_EQ(cao.c2, -0.5902);
  EXPECT_EQ(cao.charge, 0);
  EXPECT_FALSE(bundled_database().contains("CaO,aq"));
  EXPECT_FALSE(bundled_database().contains("isobutane,aq"));
  EXPECT_TRUE(dew().contains("isobutane,aq"));
}

// log K = -dG / (R T ln 10) at 25 degC and 1 bar from the Gf of the species
// alone (cal/mol): Ca(HCO3)+ -273830, Ca+2 -132120, HCO3- -140282, so
// dG = -1428; Mg(HCO3)+ -250280, Mg+2 -108505: dG = -1493; NaHCO3,aq
// -203100, Na+ -62591: dG = -227.
TEST(BundledDatabases, CarbonateComplexesOfTheDefaultDatabaseAt25C) {
  struct Case {
    const char* equation;
    double dG;  // cal/mol
  } cases[] = {
      {"Ca+2 + HCO3- = Ca(HCO3)+", -1428},
      {"Mg+2 + HCO3- = Mg(HCO3)+", -1493},
      {"Na+ + HCO3- = NaHCO3,aq", -227},
  };
  const double RT_ln10 = 1.9872 * 298.15 * std::numbers::ln10;
  for (const Case& c : cases) {
    const Reaction r = Reaction::parse(bundled_database(), c.equation);
    const ReactionPoint p = compute_reaction(r, temperature_pressure_grid({25}, {1}).front());
    EXPECT_NEAR(p.logK, -c.dG / RT_ln10, 1e-7) << c.equation;
    EXPECT_NEAR(p.dG, c.dG, 1e-3) << c.equation;
  }
  EXPECT_NEAR(-1428 / -RT_ln10, 1.04673, 1e-5);  // the hand value, written out
  EXPECT_EQ(bundled_database().parameters("Mg(SiO2)(HCO3)+").refs, "HS19;DEW19");
}

}  // namespace
}  // namespace tavirkon::api
