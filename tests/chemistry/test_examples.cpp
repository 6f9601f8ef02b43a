// The example reaction files read against the bundled database: every
// species is found in its own sections and the counts come out as written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "chemistry/reaction_file.h"
#include "database/database_builder.h"

namespace tavirkon {
namespace {

TEST(ExampleReactions, ReadAgainstTheBundledDatabase) {
  Database db;
  std::ostringstream messages;
  ASSERT_TRUE(load_database(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat", db, messages)) << messages.str();
  struct Case {
    const char* file;
    int nm, na, ng, nw;
    bool wet, transitions;
  };
  const Case cases[] = {
      {"water.rxn", 0, 2, 0, 1, true, false},   {"quartz.rxn", 1, 1, 0, 0, true, true},
      {"calcite.rxn", 1, 3, 0, 0, true, false}, {"co2.rxn", 0, 1, 1, 0, true, false},
      {"iron.rxn", 2, 0, 1, 0, false, true},    {"steam.rxn", 0, 0, 1, 1, true, false},
      {"gold.rxn", 1, 4, 0, 0, true, false},    {"acetic.rxn", 0, 3, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(TAVIRKON_SOURCE_DIR) + "/examples/" + c.file);
    ASSERT_TRUE(in);
    Reactions reactions;
    std::ostringstream terminal;
    ASSERT_NO_THROW(read_reaction_file(in, FileName20(c.file), db, FileName20("kovadata.dat"), reactions, terminal))
        << terminal.str();
    ASSERT_EQ(reactions.nreac, 1);
    const ReactionRecord& r = reactions.reaction[0];
    EXPECT_EQ(r.nm, c.nm);
    EXPECT_EQ(r.na, c.na);
    EXPECT_EQ(r.ng, c.ng);
    EXPECT_EQ(r.nw, c.nw);
    EXPECT_EQ(reactions.wet, c.wet);
    EXPECT_EQ(r.has_phase_transitions, c.transitions);
  }
}

}  // namespace
}  // namespace tavirkon
