// The species name index of a database and the close names of a mistyped
// one, over the bundled database of a thousand species.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/species_index.h"
#include "database/database_builder.h"
#include "support/fixture_database.h"

namespace tavirkon {
namespace {

const Database& bundled_database() {
  static const Database db = [] {
    Database d;
    std::ostringstream messages;
    EXPECT_TRUE(load_database(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat", d, messages)) << messages.str();
    return d;
  }();
  return db;
}

std::vector<std::string> names_of(const std::vector<IndexedSpecies>& species) {
  std::vector<std::string> names;
  for (const IndexedSpecies& s : species) names.push_back(s.name);
  return names;
}

// Every species of the file is in the index once, sorted by name, with the
// record and kind the dialogue's own scan finds it at.
TEST(SpeciesIndex, HoldsEverySpeciesWithItsKindAndRecord) {
  const Database& db = bundled_database();
  const SpeciesIndex index(db);
  ASSERT_EQ(index.size(), static_cast<std::size_t>(db.ntotal()));
  EXPECT_TRUE(std::is_sorted(index.species().begin(), index.species().end(),
                             [](const IndexedSpecies& a, const IndexedSpecies& b) { return a.name < b.name; }));
  for (const IndexedSpecies& s : index.species()) {
    int record = 0;
    Formula30 formula;
    ASSERT_TRUE(find_species(db, Name20(s.name), SpeciesScope::whole_database, record, formula)) << s.name;
    EXPECT_EQ(s.record, record) << s.name;
    const int section = section_of_record(db, record);
    EXPECT_EQ(s.kind, section <= 4 ? SpeciesKind::mineral : section == 5 ? SpeciesKind::gas : SpeciesKind::aqueous)
        << s.name;
    EXPECT_EQ(index.find(s.name), &s);
  }
  EXPECT_NE(index.find("Cl-                 "), nullptr);  // trailing blanks of a 20-character name
  for (const char* absent : {"cl-", " Cl-", "Cl", "", "NOSUCH"}) EXPECT_EQ(index.find(absent), nullptr) << absent;
}

// A name that occurs twice is found at its first record, as the scan finds it.
TEST(SpeciesIndex, TwiceNamedSpeciesAtItsFirstRecord) {
  const Database db = test::database_of(
      {test::named_row(1, "QUARTZ", "SiO2"), test::named_row(5, "X,g", "X"), test::named_row(6, "QUARTZ", "SiO2")});
  const SpeciesIndex index(db);
  ASSERT_NE(index.find("QUARTZ"), nullptr);
  EXPECT_EQ(index.find("QUARTZ")->record, test::record_of(db, "QUARTZ"));
  EXPECT_EQ(index.find("QUARTZ")->kind, SpeciesKind::mineral);
  EXPECT_EQ(index.find("X,g")->kind, SpeciesKind::gas);
}

TEST(CloseNames, DistanceCountsSwapsAsOneEditAndIgnoresCase) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  };
  const Case cases[] = {{"QUARTZ", "QUARTZ", 0}, {"quartz", "QUARTZ", 0}, {"QAURTZ", "QUARTZ", 1},
                        {"QUARZ", "QUARTZ", 1},  {"QUARTZZ", "QUARTZ", 1}, {"QUARTS", "QUARTZ", 1},
                        {"", "Cl-", 3},          {"CL-", "Cl-", 0},       {"HCl,aq", "HClO,aq", 1},
                        {"ab", "ba", 1},         {"abc", "ca", 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(name_distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
    EXPECT_EQ(name_distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
  }
}

TEST(CloseNames, CaseFirstThenDistanceThenName) {
  const SpeciesIndex index(bundled_database());
  struct Case {
    const char* typed;
    std::size_t max_count;
    std::vector<std::string> expected;  // the first names, in order
  };
  const Case cases[] = {
      {"quartz", 5, {"QUARTZ"}},
      {"QUARTS", 5, {"QUARTZ"}},
      {"cl-", 1, {"Cl-"}},
      {"SiO2", 1, {"SiO2,aq"}},                // the suffix left off
      {"acetic-acid", 1, {"acetic-acid,aq"}},
      {"CALCTIE", 1, {"CALCITE"}},             // two letters swapped
      {"co2,g", 1, {"CO2,g"}},
      {"NOTHING-LIKE-IT-XYZ", 5, {}},
  };
  for (const Case& c : cases) {
    const std::vector<IndexedSpecies> close = close_species_names(index, c.typed, c.max_count);
    const std::vector<std::string> names = names_of(close);
    ASSERT_GE(names.size(), c.expected.size()) << c.typed;
    EXPECT_LE(names.size(), c.max_count) << c.typed;
    EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), names.begin())) << c.typed << ": " << ::testing::PrintToString(names);
    if (c.expected.empty()) {
      EXPECT_TRUE(names.empty()) << c.typed << ": " << ::testing::PrintToString(names);
    }
  }
  // A short name allows one edit only; ties come in name order.
  const std::vector<std::string> fe = names_of(close_species_names(index, "Fe+4", 5));
  EXPECT_EQ(fe, (std::vector<std::string>{"Ce+4", "Fe+2", "Fe+3"}));
}

TEST(CloseNames, MessageLineNamesUpToFiveAndTheKindOfTheVeryName) {
  const Database& db = bundled_database();
  EXPECT_EQ(close_names_line(db, Name20("CO2,g"), 1),
            " close names in the database: CO2,g (a gas), O2,g, SO2,g, CH4,g, CO2,aq");
  EXPECT_EQ(close_names_line(db, Name20("sio2"), 3), "   close names in the database: SiO2,aq, SO2,aq, SO2,g");
  EXPECT_EQ(close_names_line(db, Name20("NOTHING-LIKE-IT-XYZ"), 1), "");
}

}  // namespace
}  // namespace tavirkon
