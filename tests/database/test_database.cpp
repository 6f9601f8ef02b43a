// Reading the thermodynamic database: header, name search by scope, the
// mineral, gas and aqueous blocks with their implied decimals and scale
// factors, and the refusal of records that cannot be read as laid out.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/stop_run.h"
#include "database/database.h"

namespace tavirkon {
namespace {

// A 90-character record with texts right-justified in the given columns.
struct Put {
  int first, last;
  std::string text;
};
// Starts from a blank record of full length and overwrites each field with a text of the same
// width, so later columns do not shift. Columns count from 1 with both ends included: {2, 5, "2"}
// becomes three blanks and the 2.
std::string record(std::initializer_list<Put> fields) {
  std::string r(database_record_length, ' ');
  for (const Put& f : fields) {
    const int width = f.last - f.first + 1;
    // The text must not be longer than its columns: the difference is unsigned and would wrap to a
    // huge count of blanks.
    const std::string text = std::string(width - f.text.size(), ' ') + f.text;
    r.replace(static_cast<std::size_t>(f.first - 1), static_cast<std::size_t>(width), text);
  }
  return r;
}
// Leaves column 1 blank, puts the name in columns 2-21 and the formula from column 22. The first
// resize pads a short name, and cuts one beyond 20 characters, so the formula does not move.
std::string name_record(const std::string& name, const std::string& formula) {
  std::string r = " " + name;
  r.resize(21, ' ');
  r += formula;
  r.resize(database_record_length, ' ');
  return r;
}

// Two minerals without transitions, none with one or two, one with three,
// one gas and two aqueous species; one description record before them.
// Fields are written the ways a file may hold them: with and without a
// point, with an exponent, with a blank inside.
std::vector<std::string> fixture_records() {
  // Record numbers count from 1, so record n is element n - 1 of this vector. The tests use the
  // positions noted beside each species, so inserting or removing a record means changing the
  // first-record line and those tests too.
  std::vector<std::string> r;
  r.push_back(record({{2, 5, "2"}, {7, 10, "0"}, {12, 15, "0"}, {17, 20, "1"}, {22, 25, "1"}, {27, 30, "2"}}));
  // The first record of each section. Blocks in sections 1, 5 and 6 take six records and the
  // section 4 block takes nine: 4 + 2 * 6 = 16, 16 + 9 = 25, 25 + 6 = 31. The empty sections 2 and
  // 3 repeat the 16 of the next one.
  r.push_back(record({{2, 5, "4"}, {7, 10, "16"}, {12, 15, "16"}, {17, 20, "16"}, {22, 25, "25"}, {27, 30, "31"}}));
  r.push_back(" fixture database");
  // 4: CALCITE
  r.push_back(name_record("CALCITE", "CaCO3"));
  r.push_back(" refs");
  r.push_back(" note");
  r.push_back(record({{7, 18, "-269880.0"}, {21, 32, "-2885520"}, {35, 42, "22150"}, {45, 52, "36.934"}}));
  r.push_back(record({{7, 18, "0.2498E+02"}, {21, 32, "5.24"}, {35, 46, "-6.2"}}));
  r.push_back(record({{9, 15, "1200."}}));
  // 10: HALITE
  r.push_back(name_record("HALITE", "NaCl"));
  r.push_back("");
  r.push_back("");
  r.push_back(record({{7, 18, "-91807.0"}, {21, 32, "-98260.0"}, {35, 42, "17.240"}, {45, 52, "27.015"}}));
  r.push_back(record({{7, 18, "10.98"}, {21, 32, "3.9"}, {35, 46, "0"}}));
  r.push_back(record({{9, 15, "107380"}}));
  // 16: IRON, three transitions
  r.push_back(name_record("IRON", "Fe"));
  r.push_back("");
  r.push_back("");
  r.push_back(record({{7, 18, "0.0"}, {21, 32, ""}, {35, 42, "6.52"}, {45, 52, "7.092"}}));
  // Columns 7-46 hold the coefficients of one phase and columns 49-89 the Ttr, Htr, Vtr and dPdTtr
  // of one transition. Three such records and a fourth with coefficients alone give four phases.
  r.push_back(record({{7, 18, "3.04"}, {21, 32, "7.58"}, {35, 46, "0.6"}, {49, 55, "1033."},
                      {58, 65, "326.0"}, {68, 77, "0.1"}, {80, 89, "2.5"}}));
  // 118300 has two implied decimals and reads as 1183.0; in the next record 1650 has one and reads
  // as 165.0.
  r.push_back(record({{7, 18, "11.13"}, {21, 32, "0"}, {35, 46, "0"}, {49, 55, "118300"},
                      {58, 65, "215.0"}, {68, 77, "-0.2"}, {80, 89, "0"}}));
  r.push_back(record({{7, 18, "5.8"}, {21, 32, "1.98"}, {35, 46, "0"}, {49, 55, "1673."},
                      {58, 65, "1650"}, {68, 77, "0"}, {80, 89, "0"}}));
  r.push_back(record({{7, 18, "6.74"}, {21, 32, "1.6"}, {35, 46, "-0.3"}}));
  r.push_back(record({{9, 15, "1812."}}));
  // 25: CO2,g
  r.push_back(name_record("CO2,g", "CO2"));
  r.push_back("");
  r.push_back("");
  r.push_back(record({{7, 18, "-94254.0"}, {21, 32, "-94051.0"}, {35, 42, "51.085"}, {45, 52, "0"}}));
  r.push_back(record({{7, 18, "10.57"}, {21, 32, "2.1"}, {35, 46, "-2.06"}}));
  r.push_back(record({{9, 15, "2500."}}));
  // 31: Ca+2
  r.push_back(name_record("Ca+2", "Ca+2"));
  r.push_back("");
  r.push_back("");
  r.push_back(record({{7, 16, "-132120."}, {19, 28, "-129800"}, {33, 40, "-13.5"}}));
  r.push_back(record({{7, 14, "-0.1947"}, {19, 26, "-7.252"}, {31, 38, "5.2966"}, {43, 50, "-2.4792"}}));
  r.push_back(record({{7, 14, "9.0"}, {19, 26, "-2.522"}, {31, 38, "1 2366"}, {50, 52, "2."}}));
  // 37: SiO2,aq
  r.push_back(name_record("SiO2,aq", "SiO2"));
  r.push_back("");
  r.push_back("");
  r.push_back(record({{7, 16, "-199190."}, {19, 28, "-209775."}, {33, 40, "18."}}));
  r.push_back(record({{7, 14, "1.9"}, {19, 26, "1.7"}, {31, 38, "20."}, {43, 50, "-2.7"}}));
  r.push_back(record({{7, 14, "29.1"}, {19, 26, "-51.2"}, {31, 38, "0.1291"}, {50, 52, "0."}}));
  // The short records written above are padded here, so that the reader meets full-length records
  // throughout.
  for (std::string& rec : r) rec.resize(database_record_length, ' ');
  return r;
}

Database database_of(std::vector<std::string> records) {
  Database db;
  db.file.path = "fixture.dat";
  db.file.records = std::move(records);
  return db;
}

Database fixture_database() {
  Database db = database_of(fixture_records());
  std::ostringstream terminal;
  read_database_header(db);
  return db;
}

TEST(DatabaseHeader, ReadsCountsAndFirstRecords) {
  const Database db = fixture_database();
  EXPECT_EQ(db.section_counts, (std::array<int, 6>{2, 0, 0, 1, 1, 2}));
  EXPECT_EQ(db.section_first_record, (std::array<int, 6>{4, 16, 16, 16, 25, 31}));
  // nmin covers the four mineral sections, 2 + 0 + 0 + 1; ntotal adds the gas and the two aqueous
  // species.
  EXPECT_EQ(db.nmin(), 3);
  EXPECT_EQ(db.ntotal(), 6);
}

TEST(FindSpecies, EachSpeciesOnlyInItsOwnScope) {
  const Database db = fixture_database();
  struct Case {
    const char* name;
    SpeciesScope scope;
    int record;
    const char* formula;
  };
  const Case cases[] = {{"CALCITE", SpeciesScope::minerals, 4, "CaCO3"},
                        {"HALITE", SpeciesScope::minerals, 10, "NaCl"},
                        {"IRON", SpeciesScope::minerals, 16, "Fe"},
                        {"CO2,g", SpeciesScope::gases, 25, "CO2"},
                        {"Ca+2", SpeciesScope::aqueous, 31, "Ca+2"},
                        {"SiO2,aq", SpeciesScope::aqueous, 37, "SiO2"}};
  const SpeciesScope kinds[] = {SpeciesScope::minerals, SpeciesScope::gases, SpeciesScope::aqueous};
  for (const Case& c : cases) {
    for (SpeciesScope scope : kinds) {
      int r = -1;
      Formula30 formula;
      EXPECT_EQ(find_species(db, Name20(c.name), scope, r, formula), scope == c.scope) << c.name;
      if (scope == c.scope) {
        EXPECT_EQ(r, c.record) << c.name;
        EXPECT_EQ(formula, Formula30(c.formula)) << c.name;
      }
    }
    int r = -1;
    Formula30 formula;
    ASSERT_TRUE(find_species(db, Name20(c.name), SpeciesScope::whole_database, r, formula)) << c.name;
    EXPECT_EQ(r, c.record) << c.name;
  }
}

TEST(FindSpecies, NameMustMatchWithCaseAndBlanks) {
  const Database db = fixture_database();
  for (const char* name : {"calcite", " CALCITE", "CALCITE ,", "Co2,g", "IRON1", ""}) {
    int r = -1;
    Formula30 formula;
    EXPECT_FALSE(find_species(db, Name20(name), SpeciesScope::whole_database, r, formula)) << '"' << name << '"';
    EXPECT_EQ(r, -1);
  }
  // After a failed search the formula is that of the last record read.
  int r = -1;
  Formula30 formula;
  EXPECT_FALSE(find_species(db, Name20("NONE"), SpeciesScope::minerals, r, formula));
  // The last mineral is IRON, hence Fe. Callers must go by the return value, since the formula is
  // written even when nothing is found.
  EXPECT_EQ(formula, Formula30("Fe"));
}

TEST(SectionOfRecord, EmptySectionsClaimNoBlock) {
  const Database db = fixture_database();
  EXPECT_EQ(section_of_record(db, 4), 1);
  EXPECT_EQ(section_of_record(db, 10), 1);
  // Sections 2, 3 and 4 all start at record 16, but the first two have a count of zero, so the
  // block belongs to 4. The section matters because the section 4 mineral is read with three
  // transitions and those of section 1 with none.
  EXPECT_EQ(section_of_record(db, 16), 4);
  EXPECT_EQ(section_of_record(db, 25), 5);
  EXPECT_EQ(section_of_record(db, 37), 6);
}

TEST(ReadMineral, ImpliedDecimalsExponentAndScaleFactors) {
  const Database db = fixture_database();
  MineralRecord m;
  read_mineral(db, 4, m);
  EXPECT_EQ(m.name, Name20("CALCITE"));
  EXPECT_EQ(m.formula, Formula30("CaCO3"));
  EXPECT_EQ(m.ntran, 0);
  EXPECT_EQ(m.Gf, -269880.0);
  EXPECT_EQ(m.Hf, -288552.0);  // "-2885520" in an F12.1 field
  EXPECT_EQ(m.S, 22.15);       // "22150" in an F8.3 field
  EXPECT_EQ(m.V, 36.934);
  EXPECT_EQ(m.a[0], 24.98);
  // b is stored times 0.001 and c times 100000. The expected values repeat the multiplication
  // instead of giving the product, since the comparison is exact and 5.24 * 0.001 need not be the
  // double nearest to 0.00524.
  EXPECT_EQ(m.b[0], 5.24 * 0.001);
  EXPECT_EQ(m.c[0], -6.2 * 100000.0);
  EXPECT_EQ(m.Tmax, 1200.0);

  read_mineral(db, 10, m);
  EXPECT_EQ(m.Tmax, 1073.8);  // "107380" in an F7.2 field
}

TEST(ReadMineral, SectionFourReadsThreeTransitionsAndFourPhases) {
  const Database db = fixture_database();
  MineralRecord m;
  read_mineral(db, 16, m);
  EXPECT_EQ(m.ntran, 3);
  EXPECT_EQ(m.Hf, 0.0);  // an all-blank field
  EXPECT_EQ(m.a, (std::array<double, 4>{3.04, 11.13, 5.8, 6.74}));
  EXPECT_EQ(m.b, (std::array<double, 4>{7.58 * 0.001, 0.0, 1.98 * 0.001, 1.6 * 0.001}));
  EXPECT_EQ(m.c, (std::array<double, 4>{0.6 * 100000.0, 0.0, 0.0, -0.3 * 100000.0}));
  EXPECT_EQ(m.Ttr, (std::array<double, 3>{1033.0, 1183.0, 1673.0}));
  EXPECT_EQ(m.Htr, (std::array<double, 3>{326.0, 215.0, 165.0}));
  EXPECT_EQ(m.Vtr, (std::array<double, 3>{0.1, -0.2, 0.0}));
  EXPECT_EQ(m.dPdTtr, (std::array<double, 3>{2.5, 0.0, 0.0}));
  EXPECT_EQ(m.Tmax, 1812.0);
}

TEST(ReadGasAndAqueous, ScaleFactors) {
  const Database db = fixture_database();
  GasRecord g;
  read_gas(db, 25, g);
  EXPECT_EQ(g.name, Name20("CO2,g"));
  EXPECT_EQ(g.Gf, -94254.0);
  EXPECT_EQ(g.S, 51.085);
  EXPECT_EQ(g.a, 10.57);
  EXPECT_EQ(g.b, 2.1 * 0.001);
  EXPECT_EQ(g.c, -2.06 * 100000.0);
  EXPECT_EQ(g.Tmax, 2500.0);

  AqueousRecord q;
  read_aqueous(db, 31, q);
  EXPECT_EQ(q.formula, Formula30("Ca+2"));
  EXPECT_EQ(q.Gf, -132120.0);
  EXPECT_EQ(q.Hf, -129800.0);  // F10.0: no implied decimals
  EXPECT_EQ(q.S, -13.5);
  // The factors differ by coefficient: a1 takes 0.1, a2 takes 100, a4 and c2 take 10000 and omega
  // 100000, while a3 and c1 are stored as read.
  EXPECT_EQ(q.a1, -0.1947 * 0.1);
  EXPECT_EQ(q.a2, -7.252 * 100.0);
  EXPECT_EQ(q.a3, 5.2966);
  EXPECT_EQ(q.a4, -2.4792 * 10000.0);
  EXPECT_EQ(q.c1, 9.0);
  EXPECT_EQ(q.c2, -2.522 * 10000.0);
  EXPECT_EQ(q.omega, 1.2366 * 100000.0);  // "1 2366": the blank is ignored, four implied decimals
  EXPECT_EQ(q.charge, 2.0);
}

TEST(ReadReactionSpecies, FillsSlotsInReactionOrderAndClearsLeftovers) {
  const Database db = fixture_database();
  // The same object serves both reactions, so slot 0 still holds IRON when HALITE is read into it.
  SpeciesRecords species;
  ReactionRecord first;
  first.nm = 1;
  first.recm[0] = 16;  // IRON
  read_reaction_species(db, first, species);
  // Without three transitions in the slot at this point, the zero checks at the end would prove
  // nothing.
  ASSERT_EQ(species.minerals[0].ntran, 3);

  ReactionRecord second;
  second.nm = 2, second.ng = 1, second.na = 2;
  // The records are given out of file order, 10 before 4 and 37 before 31, so filling the slots in
  // file order would fail.
  second.recm = {10, 4};
  second.recg[0] = 25;
  second.reca = {37, 31};
  read_reaction_species(db, second, species);
  EXPECT_EQ(species.minerals[0].name, Name20("HALITE"));
  EXPECT_EQ(species.minerals[1].name, Name20("CALCITE"));
  EXPECT_EQ(species.gases[0].name, Name20("CO2,g"));
  EXPECT_EQ(species.aqueous[0].name, Name20("SiO2,aq"));
  EXPECT_EQ(species.aqueous[1].name, Name20("Ca+2"));
  // Nothing of IRON's transitions is left in the slot HALITE now holds.
  EXPECT_EQ(species.minerals[0].Ttr[0], 0.0);
  EXPECT_EQ(species.minerals[0].a[1], 0.0);
}

// A database that cannot be read as laid out stops the run with a message
// that names the file and the record.
TEST(DatabaseFaults, StopWithFileAndRecord) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> spoil;
    std::function<void(Database&)> read;
    std::vector<std::string> expected;
  };
  const auto header = [](Database& db) { read_database_header(db); };
  const auto header_then = [](std::function<void(const Database&)> f) {
    return [f](Database& db) {
      read_database_header(db);
      f(db);
    };
  };
  const Case cases[] = {
      {"count not a number", [](auto& r) { r[0].replace(1, 4, "  x2"); }, header,
       {"record 1:", "columns 2-5", "\"  x2\""}},
      {"negative count", [](auto& r) { r[0].replace(26, 4, "  -2"); }, header, {"record 1:", "section 6"}},
      {"count with an exponent beyond any int", [](auto& r) { r[0].replace(1, 4, "5e 9"); }, header,
       {"record 1:", "columns 2-5", "from 0 to 9999", "\"5e 9\""}},
      {"first record with an overflowing exponent", [](auto& r) { r[1].replace(6, 4, "1E99"); }, header,
       {"record 2:", "columns 7-10", "from 0 to 9999"}},
      {"first record inside the header", [](auto& r) { r[1].replace(1, 4, "   2"); }, header,
       {"record 2:", "section 1 starts at record 2"}},
      {"gap between sections", [](auto& r) { r[1].replace(21, 4, "  26"); }, header,
       {"record 2:", "section 5 starts at record 26", "end before record 25"}},
      {"truncated file", [](auto& r) { r.pop_back(); }, header, {"record 42:", "ends after record 41", "42"}},
      {"malformed mineral field", [](auto& r) { r[6].replace(34, 8, "22.1.5  "); },
       header_then([](const Database& db) {
         MineralRecord m;
         read_mineral(db, 4, m);
       }),
       {"record 7:", "\"CALCITE\"", "S in columns 35-42"}},
      {"malformed transition field", [](auto& r) { r[20].replace(48, 7, " 11x3. "); },
       header_then([](const Database& db) {
         MineralRecord m;
         read_mineral(db, 16, m);
       }),
       {"record 21:", "\"IRON\"", "Ttr in columns 49-55"}},
      {"malformed charge", [](auto& r) { r[35].replace(49, 3, "+-2"); },
       header_then([](const Database& db) {
         AqueousRecord q;
         read_aqueous(db, 31, q);
       }),
       {"record 36:", "\"Ca+2\"", "charge in columns 50-52"}},
      // A line added moves every block after it: the gas block's first record
      // is then the Tmax record of the mineral before it.
      {"line added inside a block", [](auto& r) { r.insert(r.begin() + 20, std::string(90, ' ')); },
       header_then(check_species_blocks), {"record 25:", "no species name in columns 2-21", "species block 4"}},
      {"line added after the last block", [](auto& r) { r.push_back(" stray"); }, header_then(check_species_blocks),
       {"record 43:", "after the last species block, which ends at record 42"}},
      {"field of a block no reaction has read yet", [](auto& r) { r[39].replace(32, 8, "  1.2.3 "); },
       header_then(check_species_blocks), {"record 40:", "\"SiO2,aq\"", "S in columns 33-40"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records = fixture_records();
    c.spoil(records);
    Database db = database_of(records);
    std::string text;
    try {
      c.read(db);
      ADD_FAILURE() << c.what << ": read without a stop";
    } catch (const RunStopped& stop) {
      text = stop.message;
    }
    EXPECT_NE(text.find("fixture.dat"), std::string::npos) << c.what << '\n' << text;
    for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << c.what << '\n' << text;
  }
  // Blank records after the last block (an editor's empty last line) are no fault.
  std::vector<std::string> records = fixture_records();
  records.push_back(std::string(database_record_length, ' '));
  Database db = database_of(records);
  read_database_header(db);
  EXPECT_NO_THROW(check_species_blocks(db));
}

}  // namespace
}  // namespace tavirkon
