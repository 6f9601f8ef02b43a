// The database builder: the bundled species table round trip through the
// database file and the program's reader, the dump back to the table, the
// refusal of rows that cannot be written exactly, and the tool's file
// handling.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/database_builder.h"
#include "support/scratch_directory.h"

namespace tavirkon {
namespace {

// The path rests on the TAVIRKON_SOURCE_DIR macro, so the tests read the table from the source
// tree and do not depend on the directory they are started in.
const std::string bundled_table = std::string(TAVIRKON_SOURCE_DIR) + "/data/species.csv";

using test::file_lines;
using test::read_file;

// Parses table text without reference keys, so citation keys are not looked up here. A refusal is
// recorded with EXPECT, which lets the function still return its rows; callers that depend on the
// result check the row count themselves.
std::vector<SpeciesRow> read_table(const std::string& text) {
  std::istringstream in(text);
  std::ostringstream out;
  std::vector<SpeciesRow> rows;
  EXPECT_TRUE(read_species_table(in, "t.csv", rows, out)) << out.str();
  return rows;
}

// The database built from rows, as the program holds it after opening.
Database database_from(const std::vector<SpeciesRow>& rows) {
  Database db;
  std::ostringstream messages;
  EXPECT_TRUE(build_database_records(rows, db.file.records, messages)) << messages.str();
  for (const std::string& r : db.file.records) EXPECT_EQ(r.size(), 90u);
  db.file.path = "built.dat";
  read_database_header(db);
  return db;
}

// Maps the kind of a row to the one scope in which its species must be found. The aqueous case
// leaves the switch and shares the final return, so each path through the function returns a
// value.
SpeciesScope scope_of(SpeciesKind kind) {
  switch (kind) {
    case SpeciesKind::mineral: return SpeciesScope::minerals;
    case SpeciesKind::gas: return SpeciesScope::gases;
    case SpeciesKind::aqueous: break;
  }
  return SpeciesScope::aqueous;
}

TEST(BundledDatabase, EverySpeciesReadsBackAfterScalingInItsOwnScopeOnly) {
  const std::vector<SpeciesRow> rows = read_table(read_file(bundled_table));
  ASSERT_EQ(rows.size(), 1112u);
  const Database db = database_from(rows);
  ASSERT_EQ(db.ntotal(), 1112);
  for (const SpeciesRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Name20 name(row.name);
    int r = 0;
    Formula30 formula;
    for (SpeciesScope scope : {SpeciesScope::minerals, SpeciesScope::gases, SpeciesScope::aqueous})
      EXPECT_EQ(find_species(db, name, scope, r, formula), scope == scope_of(row.kind));
    ASSERT_TRUE(find_species(db, name, scope_of(row.kind), r, formula));
    EXPECT_EQ(formula, Formula30(row.formula));
    int whole = 0;
    ASSERT_TRUE(find_species(db, name, SpeciesScope::whole_database, whole, formula));
    EXPECT_EQ(whole, r);
    EXPECT_EQ(section_of_record(db, r), row.kind == SpeciesKind::mineral ? row.ntran + 1
                                        : row.kind == SpeciesKind::gas   ? 5
                                                                         : 6);
    if (row.kind == SpeciesKind::mineral) {
      MineralRecord m;
      read_mineral(db, r, m);
      EXPECT_EQ(m.name, name);
      EXPECT_EQ(m.ntran, row.ntran);
      EXPECT_EQ(m.Gf, row.Gf);
      EXPECT_EQ(m.Hf, row.Hf);
      EXPECT_EQ(m.S, row.S);
      EXPECT_EQ(m.V, row.V);
      for (int k = 0; k <= row.ntran; ++k) {
        EXPECT_EQ(m.a[k], row.a[k]);
        EXPECT_EQ(m.b[k], row.b[k] * 0.001);
        EXPECT_EQ(m.c[k], row.c[k] * 100000.0);
      }
      for (int k = 0; k < row.ntran; ++k) {
        EXPECT_EQ(m.Ttr[k], row.Ttr[k]);
        EXPECT_EQ(m.Htr[k], row.Htr[k]);
        EXPECT_EQ(m.Vtr[k], row.Vtr[k]);
        EXPECT_EQ(m.dPdTtr[k], row.dPdTtr[k]);
      }
      EXPECT_EQ(m.Tmax, row.Tmax);
    } else if (row.kind == SpeciesKind::gas) {
      GasRecord g;
      read_gas(db, r, g);
      EXPECT_EQ(g.name, name);
      EXPECT_EQ(g.Gf, row.Gf);
      EXPECT_EQ(g.Hf, row.Hf);
      EXPECT_EQ(g.S, row.S);
      EXPECT_EQ(g.V, row.V);
      EXPECT_EQ(g.a, row.a[0]);
      EXPECT_EQ(g.b, row.b[0] * 0.001);
      EXPECT_EQ(g.c, row.c[0] * 100000.0);
      EXPECT_EQ(g.Tmax, row.Tmax);
    } else {
      AqueousRecord q;
      read_aqueous(db, r, q);
      EXPECT_EQ(q.name, name);
      EXPECT_EQ(q.Gf, row.Gf);
      EXPECT_EQ(q.Hf, row.Hf);
      EXPECT_EQ(q.S, row.S);
      EXPECT_EQ(q.a1, row.a1 * 0.1);
      EXPECT_EQ(q.a2, row.a2 * 100.0);
      EXPECT_EQ(q.a3, row.a3);
      EXPECT_EQ(q.a4, row.a4 * 10000.0);
      EXPECT_EQ(q.c1, row.c1);
      EXPECT_EQ(q.c2, row.c2 * 10000.0);
      EXPECT_EQ(q.omega, row.omega * 100000.0);
      EXPECT_EQ(q.charge, row.charge);
    }
  }
}

TEST(BundledDatabase, DumpReproducesTheTableByteForByte) {
  Database db;
  std::ostringstream messages;
  ASSERT_TRUE(load_database(std::string(TAVIRKON_SOURCE_DIR) + "/data/kovadata.dat", db, messages)) << messages.str();
  std::string dumped;
  for (const std::string& line : species_table_lines(database_rows(db))) dumped += line + "\n";
  EXPECT_EQ(dumped, read_file(bundled_table));
  EXPECT_EQ(messages.str(), "");
}

// The whole bundled table passes every rule, with its citation keys checked
// against the references beside it, and holds the species the program
// treats specially.
TEST(BundledDatabase, TablePassesEveryRule) {
  std::ifstream references(std::string(TAVIRKON_SOURCE_DIR) + "/data/references.md");
  ASSERT_TRUE(references);
  const ReferenceKeys keys = reference_keys(references);
  std::istringstream in(read_file(bundled_table));
  std::ostringstream messages;
  std::vector<SpeciesRow> rows;
  EXPECT_TRUE(read_species_table(in, "species.csv", rows, messages, &keys)) << messages.str();
  // An accepted table may still produce messages, but each line of them has to be a warning.
  for (const std::string& line : test::lines_of(messages.str())) EXPECT_NE(line.find("warning: "), std::string::npos) << line;
  // The names must occur exactly once; zero and two both fail.
  for (const char* name : {"QUARTZ", "COESITE", "H2O,g"})
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [&](const SpeciesRow& r) { return r.name == name; }), 1) << name;
}

// Searches the text of the references directly, without reference_keys, so a mistake in that
// parser cannot hide a key that is absent.
TEST(BundledDatabase, EveryCitationKeyIsInTheReferences) {
  const std::string references = read_file(std::string(TAVIRKON_SOURCE_DIR) + "/data/references.md");
  for (const SpeciesRow& row : read_table(read_file(bundled_table))) {
    // Needed on its own because an empty cell gives the loop below no key to look at, and the row
    // would pass unnoticed.
    EXPECT_FALSE(row.refs.empty()) << row.name;
    std::istringstream keys(row.refs);
    // Keys are separated by semicolons. The search includes the bars and one blank on either side,
    // so a key that is merely part of a longer one does not match.
    for (std::string key; std::getline(keys, key, ';');)
      EXPECT_NE(references.find("| " + key + " |"), std::string::npos) << row.name << ": " << key;
  }
}

// ------------------------------------------------------------ small tables

using Cells = std::map<std::string, std::string>;

// Writes the cells as one table row, in the order of species_table_columns. Columns missing from
// the map become empty cells, so test rows list just what they need; a key that is not a column
// name is silently dropped.
std::string table_line(const Cells& cells) {
  std::string line;
  for (std::size_t i = 0; i < species_table_columns.size(); ++i) {
    const auto it = cells.find(std::string(species_table_columns[i]));
    std::string cell = it == cells.end() ? "" : it->second;
    // A cell with a comma, a quote or a line break is put in quotes and its own quotes are
    // doubled: a, "quoted" note becomes "a, ""quoted"" note". Other cells stay bare, which keeps
    // the line equal to what the dump writes.
    if (cell.find_first_of(",\"\n") != std::string::npos) {
      std::string quoted = "\"";
      for (char ch : cell) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      cell = quoted + "\"";
    }
    // The comma goes before each cell but the first, so trailing empty cells still count and a row
    // without notes ends in a comma.
    line += (i ? "," : "") + cell;
  }
  return line;
}

std::string header_line() {
  std::string line;
  for (std::string_view c : species_table_columns) line += (line.empty() ? "" : ",") + std::string(c);
  return line;
}

// Takes the base row by value, so the shared constants below stay as they are. A change adds or
// replaces a cell, and changing it to an empty string has the same effect in table_line as leaving
// it out.
Cells with(Cells cells, const Cells& changes) {
  for (const auto& [k, v] : changes) cells[k] = v;
  return cells;
}

// The rows from here to calcium are valid as they stand. The tests change a cell or two of them,
// so that a refusal can be put down to that change. This one is a mineral without transitions,
// hence with one set of coefficients.
const Cells calcite{{"name", "CALCITE"}, {"formula", "CaCO3"}, {"kind", "mineral"}, {"ntran", "0"},
                    {"Gf", "-269880"},   {"Hf", "-288552"},    {"S", "22.15"},      {"V", "36.934"},
                    {"a_1", "24.98"},    {"b_x1e3_1", "5.24"}, {"c_x1em5_1", "-6.2"}, {"Tmax", "1200"},
                    {"refs", "HDNB78"}};
// Two transitions and therefore three phases, with temperatures that rise as the rules demand:
// 450, then 620, then Tmax at 1000. Cases that break the order start from this row.
const Cells acanthite{{"name", "ACANTHITE"}, {"formula", "Ag2S"}, {"kind", "mineral"}, {"ntran", "2"},
                      {"Gf", "-9446"},       {"Hf", "-7550"},     {"S", "34.3"},       {"V", "34.2"},
                      {"a_1", "15.63"},      {"b_x1e3_1", "8.6"}, {"c_x1em5_1", "0"},  {"a_2", "1.819"},
                      {"b_x1e3_2", "53"},    {"c_x1em5_2", "0"},  {"a_3", "21.6"},     {"b_x1e3_3", "0"},
                      {"c_x1em5_3", "0"},    {"Ttr_1", "450"},    {"Htr_1", "950"},    {"Vtr_1", "0"},
                      {"dPdTtr_1", "0"},     {"Ttr_2", "620"},    {"Htr_2", "600"},    {"Vtr_2", "0"},
                      {"dPdTtr_2", "0"},     {"Tmax", "1000"},      {"refs", "HDNB78"}};
const Cells quartz{{"name", "QUARTZ"},   {"formula", "SiO2"},    {"kind", "mineral"},   {"ntran", "1"},
                   {"Gf", "-204646"},    {"Hf", "-217650"},      {"S", "9.88"},         {"V", "22.688"},
                   {"a_1", "11.22"},     {"b_x1e3_1", "8.2"},    {"c_x1em5_1", "-2.7"}, {"a_2", "14.41"},
                   {"b_x1e3_2", "1.94"}, {"c_x1em5_2", "0"},     {"Ttr_1", "848"},      {"Htr_1", "290"},
                   {"Vtr_1", "0.372"},   {"dPdTtr_1", "38.5"},   {"Tmax", "2000"},      {"refs", "HDNB78"}};
const Cells co2_gas{{"name", "CO2,g"}, {"formula", "CO2"}, {"kind", "gas"},       {"ntran", "0"},
                    {"Gf", "-94254"},  {"Hf", "-94051"},   {"S", "51.085"},       {"V", "0"},
                    {"a_1", "10.57"},  {"b_x1e3_1", "2.1"}, {"c_x1em5_1", "-2.06"}, {"Tmax", "2500"},
                    {"refs", "HDNB78"}};
const Cells calcium{{"name", "Ca+2"},           {"formula", "Ca+2"},          {"kind", "aqueous"},
                    {"ntran", "0"},             {"Gf", "-132120"},            {"Hf", "-129800"},
                    {"S", "-13.5"},             {"hkf_a1_x10", "-0.1947"},    {"hkf_a2_x1em2", "-7.252"},
                    {"hkf_a3", "5.2966"},       {"hkf_a4_x1em4", "-2.4792"},  {"hkf_c1", "9"},
                    {"hkf_c2_x1em4", "-2.522"}, {"hkf_omega_x1em5", "1.2366"}, {"charge", "2"},
                    {"refs", "SH88"}};

// Each bad row must be refused with a message that names its line, its column and the reason, and
// the refusal must leave no rows behind.
TEST(SpeciesTable, RefusesBadRowsWithLineAndColumn) {
  struct Case {
    const char* what;
    Cells row;
    const char* column;
    const char* reason;
  };
  // One character more than the 30 that a formula may have.
  const std::string long_formula(31, 'O');
  const Case cases[] = {
      {"malformed number", with(calcite, {{"Gf", "-2698x0"}}), "Gf", "is not a number"},
      {"two points", with(calcite, {{"V", "36.9.34"}}), "V", "is not a number"},
      {"missing number", with(calcite, {{"S", ""}}), "S", "missing number"},
      {"missing transition value", with(acanthite, {{"Vtr_2", ""}}), "Vtr_2", "missing number"},
      {"name of 21 characters", with(calcite, {{"name", "CALCITE-OF-ICELAND-XX"}}), "name", "more than 20"},
      {"blank after the name", with(calcite, {{"name", "CALCITE "}}), "name", "blanks"},
      {"formula of 31 characters", with(calcite, {{"formula", long_formula}}), "formula", "more than 30"},
      {"duplicate name", co2_gas, "name", "already on line 2"},
      {"transitions out of order", with(acanthite, {{"Ttr_2", "440"}}), "Ttr_2", "out of order"},
      {"Tmax below the last transition", with(acanthite, {{"Tmax", "600"}}), "Tmax", "out of order"},
      {"transition below 25 C", with(acanthite, {{"Ttr_1", "290"}}), "Ttr_1", "not above 298.15"},
      {"too wide for F12.1", with(calcite, {{"Gf", "-12345678901"}}), "Gf", "too wide for F12.1"},
      {"too many decimals for F8.3", with(calcite, {{"S", "22.1504"}}), "S", "more decimals than F8.3"},
      {"decimals in an F10.0 field", with(calcium, {{"Gf", "-132120.5"}}), "Gf", "more decimals than F10.0"},
      {"too many decimals for F8.4", with(calcium, {{"hkf_a3", "5.29661"}}), "hkf_a3", "F8.4"},
      {"phase beyond ntran", with(calcite, {{"a_2", "1"}}), "a_2", "does not have"},
      {"volume of an aqueous species", with(calcium, {{"V", "1"}}), "V", "does not have"},
      {"unknown kind", with(calcite, {{"kind", "solid"}}), "kind", "not mineral, gas or aqueous"},
      {"four transitions", with(calcite, {{"ntran", "4"}}), "ntran", "from 0 to 3"},
      {"transition of a gas", with(co2_gas, {{"name", "CO,g"}, {"ntran", "1"}}), "ntran", "from 0 to 0"},
      {"Gf mistyped", with(calcite, {{"Gf", "-259880"}}), "Gf", "disagree"},
      {"charge unlike the formula", with(calcium, {{"charge", "1"}}), "charge", "charge of the formula"},
      {"c not in the table scaling", with(calcite, {{"c_x1em5_1", "-6200"}}), "a_1", "heat capacity"},
      {"line break in a note", with(calcite, {{"notes", "first\nsecond"}}), "notes", "line break"},
      {"QUARTZ volume", with(quartz, {{"V", "22.6"}}), "V", "QUARTZ must have V"},
      {"COESITE without transition",
       with(quartz, {{"name", "COESITE"}, {"ntran", "0"}, {"V", "20.641"}, {"Gf", "-203541"}, {"Hf", "-216614"},
                     {"S", "9.65"}, {"a_2", ""}, {"b_x1e3_2", ""}, {"c_x1em5_2", ""}, {"Ttr_1", ""}, {"Htr_1", ""},
                     {"Vtr_1", ""}, {"dPdTtr_1", ""}}),
       "ntran", "needs its transition"},
  };
  for (const Case& c : cases) {
    const std::string table = header_line() + "\n" + table_line(co2_gas) + "\n" + table_line(c.row) + "\n";
    std::istringstream in(table);
    std::ostringstream messages;
    std::vector<SpeciesRow> rows;
    EXPECT_FALSE(read_species_table(in, "t.csv", rows, messages)) << c.what;
    EXPECT_TRUE(rows.empty()) << c.what;
    int column = 0;
    while (species_table_columns[column] != c.column) ++column;
    // Messages count columns from 1 while the array counts from 0: Gf, at index 4, is reported as
    // column 5.
    const std::string where = "t.csv, line 3, column " + std::to_string(column + 1) + " (" + c.column + "): ";
    bool found = false;
    std::istringstream lines(messages.str());
    // Place and reason must stand in the same message line, so the reason of some other complaint
    // cannot satisfy the case.
    for (std::string line; std::getline(lines, line);)
      found = found || (line.starts_with(where) && line.find(c.reason) != std::string::npos);
    EXPECT_TRUE(found) << c.what << ": expected \"" << where << "..." << c.reason << "\" in\n" << messages.str();
  }
}

// Faults in the text itself, before the values of a row matter: too few cells, a quote left open
// and a header with the wrong name.
TEST(SpeciesTable, RefusesMalformedTableText) {
  struct Case {
    const char* what;
    std::string table;
    const char* message;
  };
  // Calcite has no notes, so this line ends in a comma. Cutting at the last comma removes the
  // empty notes cell and leaves 42 of the 43 cells.
  const std::string good = table_line(calcite);
  // The open quote follows a complete row and so begins cell 44. The renamed header differs from
  // the right one just in case, GF for Gf, which must be enough to refuse it.
  const Case cases[] = {
      {"short row", header_line() + "\n" + good.substr(0, good.rfind(',')) + "\n",
       "line 2, column 43 (notes): the row has 42 cells"},
      {"unclosed quote", header_line() + "\n" + good + ",\"open\n", "line 2, column 44: quoted cell without"},
      {"renamed column", "name,formula,kind,ntran,GF" + header_line().substr(header_line().find(",Hf")) + "\n",
       "line 1, column 5 (Gf): the header must name"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.table);
    std::ostringstream messages;
    std::vector<SpeciesRow> rows;
    EXPECT_FALSE(read_species_table(in, "t.csv", rows, messages)) << c.what;
    EXPECT_NE(messages.str().find(c.message), std::string::npos) << c.what << '\n' << messages.str();
  }
}

TEST(SpeciesTable, LongTextsSurviveDatabaseAndDump) {
  const std::string word(150, 'x');
  const std::string note = "starts  with a double blank, then " + word + " and ends, " + std::string(200, 'y') + ".";
  const std::string refs = "KEY1;KEY2;" + std::string(90, 'k');
  const std::vector<std::string> lines{header_line(), table_line(with(calcite, {{"refs", refs}, {"notes", note}})),
                                       table_line(with(co2_gas, {{"notes", "a, \"quoted\" note"}}))};
  std::string table;
  for (const std::string& line : lines) table += line + "\n";
  const std::vector<SpeciesRow> rows = read_table(table);
  ASSERT_EQ(rows.size(), 2u);
  std::ostringstream messages;
  const std::vector<SpeciesRow> back = database_rows(database_from(rows));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].refs, refs);
  EXPECT_EQ(back[0].notes, note);
  EXPECT_EQ(back[1].notes, "a, \"quoted\" note");
}

// Runs of blanks of any length, at the start of a continuation piece or
// across the end of the block's own record, come back as written.
TEST(SpeciesTable, BlankRunsInLongNotesSurviveDatabaseAndDump) {
  for (const std::size_t before : {1u, 60u, 82u, 83u, 140u}) {
    for (const std::size_t blanks : {1u, 53u, 54u, 55u, 101u, 250u}) {
      const std::string note = std::string(before, 'n') + std::string(blanks, ' ') + "end";
      const std::vector<SpeciesRow> rows =
          read_table(header_line() + "\n" + table_line(with(calcite, {{"notes", note}})) + "\n");
      ASSERT_EQ(rows.size(), 1u);
      std::ostringstream messages;
      const std::vector<SpeciesRow> back = database_rows(database_from(rows));
      ASSERT_EQ(back.size(), 1u);
      EXPECT_EQ(back[0].notes, note) << before << " characters, then " << blanks << " blanks";
    }
  }
}

// --------------------------------------------------------- table rules

// The cells of one line of a species table (quoted cells unquoted).
Cells cells_of(const std::string& line) {
  // Starts with one empty cell, and each comma outside quotes opens the next one, so a line with n
  // such commas gives n + 1 cells.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    // Inside quotes a doubled quote stands for one quote, and the extra step of i skips its second
    // half. This has to be tested before the single quote, which would otherwise end the quoted
    // part too early.
    if (quoted && ch == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
    else if (ch == '"') quoted = !quoted;
    else if (ch == ',' && !quoted) cells.emplace_back();
    else cells.back() += ch;
  }
  Cells named;
  // Empty cells are left out, so the result has the same form as the rows written by hand above.
  for (std::size_t i = 0; i < cells.size() && i < species_table_columns.size(); ++i)
    if (!cells[i].empty()) named[std::string(species_table_columns[i])] = cells[i];
  return named;
}

// Rows of the bundled table by name, as cells to change.
const std::map<std::string, Cells>& bundled_cells() {
  // The table is read at the first call and then shared by all later ones. Callers change copies,
  // made by with().
  static const std::map<std::string, Cells> rows = [] {
    std::map<std::string, Cells> by_name;
    const std::vector<std::string> lines = file_lines(bundled_table);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      Cells c = cells_of(lines[i]);
      by_name[c["name"]] = c;
    }
    return by_name;
  }();
  return rows;
}

Cells bundled(const std::string& name, const Cells& changes = {}) {
  const auto it = bundled_cells().find(name);
  // A name that is not in the table fails the running test and yields an empty row, instead of
  // reading through the end iterator.
  EXPECT_NE(it, bundled_cells().end()) << name;
  return it == bundled_cells().end() ? Cells{} : with(it->second, changes);
}

// The rules of the table's own check script, row by row: each case is a
// row of the bundled table, perhaps changed, alone in a table; accepted
// rows may carry a warning, refused ones name the column at fault.
TEST(SpeciesRules, SameVerdictAsTheTablesCheckOnGoodAndBadRows) {
  struct Case {
    const char* what;
    Cells row;
    bool accepted;
    const char* column;   // of the refusal or warning; empty for a clean row
    const char* message;
  };
  // Where a rule has a limit, the changed value passes it clearly: omega of 1.5 against 1, -10.5
  // against 10 in size, S of -160 against 150. The calcium Gf is off by 10000 where 1000 is
  // allowed, the gas by 1000 where 300 is. The second QUARTZ transition, at 1000, lies between 848
  // and Tmax of 2000, so the temperature order is kept and the number of transitions is what
  // remains at fault.
  const Case cases[] = {
      // accepted
      {"neutral carbon species with |omega| above 1", bundled("octene,aq"), true, "", ""},
      {"cation with a negative conventional omega", bundled("glycinium,aq"), true, "", ""},
      {"organic anion with a lower-case name", bundled("acetate,aq"), true, "", ""},
      {"inorganic species with a qualifier", bundled("CoCl2(oct),aq"), true, "", ""},
      {"organic gas named by its name", bundled("H2O,g", {{"name", "carbonic,g"}, {"formula", "CO2"},
                                                          {"Gf", "-94254"}, {"Hf", "-94051"}, {"S", "51.085"}}),
       true, "", ""},
      {"known Gf-Hf-S mismatch", bundled("KOH,aq"), true, "Gf", "warning: Gf, Hf and S disagree"},
      {"no element entropy for an aqueous species", bundled("La+3"), true, "Gf",
       "warning: no element entropy for La; Gf, Hf and S of 1 aqueous species not cross-checked (lines 2)"},
      {"element entropy added with the large table", bundled("AuCl2-"), true, "", ""},
      // refused: names
      {"mineral in lower case", with(calcite, {{"name", "Calcite"}}), false, "name", "upper case"},
      {"gas without ,g", with(co2_gas, {{"name", "CO2"}}), false, "name", "end in \",g\""},
      {"inorganic gas by another name", bundled("H2O,g", {{"name", "steam,g"}}), false, "name", "named by its formula"},
      {"ion with ,aq", with(calcium, {{"name", "Ca+2,aq"}}), false, "name", "ends the names of neutral species"},
      {"neutral species by its bare formula", bundled("KOH,aq", {{"name", "KOH"}}), false, "name",
       "ends the names of neutral species"},
      {"compilation name without ,aq", bundled("acetic-acid,aq", {{"name", "acetic-acid"}}), false, "name",
       "ends in \",aq\""},
      {"inorganic species by a free name", bundled("KOH,aq", {{"name", "potash,aq"}}), false, "name",
       "inorganic species are named by their formula"},
      {"charged formula for a mineral", with(calcite, {{"formula", "CaCO3+"}}), false, "formula", "charged formula"},
      // refused: citations and formulas
      {"no citation key", with(calcite, {{"refs", ""}}), false, "refs", "no citation key"},
      {"unreadable formula", with(calcite, {{"formula", "CaCO3x"}}), false, "formula", "cannot be read"},
      {"hydrate multiple that is not whole", with(calcite, {{"formula", "CaCO3*0.5H2O"}}), false, "formula",
       "cannot be read"},
      // refused: aqueous ranges and consistency
      {"anion with a negative absolute omega", bundled("acetate,aq", {{"hkf_omega_x1em5", "-0.5"}}), false,
       "hkf_omega_x1em5", "absolute Born coefficient"},
      {"cation with a negative absolute omega", bundled("glycinium,aq", {{"hkf_omega_x1em5", "-0.6"}}), false,
       "hkf_omega_x1em5", "absolute Born coefficient"},
      {"neutral inorganic |omega| above 1", bundled("KOH,aq", {{"hkf_omega_x1em5", "1.5"}}), false,
       "hkf_omega_x1em5", "above 1 for a neutral species"},
      {"neutral carbon |omega| above 10", bundled("octene,aq", {{"hkf_omega_x1em5", "-10.5"}}), false,
       "hkf_omega_x1em5", "above 10 for a neutral species"},
      {"aqueous |S| out of range", with(calcium, {{"S", "-160"}}), false, "S", "|S| above 150"},
      {"aqueous Gf mistyped", with(calcium, {{"Gf", "-122120"}}), false, "Gf", "more than 1000"},
      // refused: minerals and gases
      {"mineral without element entropy", with(calcite, {{"formula", "LaCO3"}}), false, "Gf",
       "no element entropy for La"},
      {"gas Gf mistyped", with(co2_gas, {{"Gf", "-95254"}}), false, "Gf", "more than 300"},
      {"negative transition enthalpy", with(acanthite, {{"Htr_1", "-950"}}), false, "Htr_1", "below 0"},
      {"QUARTZ with two transitions",
       with(quartz, {{"ntran", "2"}, {"a_3", "14.41"}, {"b_x1e3_3", "1.94"}, {"c_x1em5_3", "0"}, {"Ttr_2", "1000"},
                     {"Htr_2", "0"}, {"Vtr_2", "0"}, {"dPdTtr_2", "0"}}),
       false, "ntran", "one (alpha-beta) transition"},
  };
  // With keys passed, an unknown citation refuses the row. This set must therefore cover the refs
  // of the rows above, or an accepted case would fail for its citation; add the key here when a
  // new case brings one.
  const ReferenceKeys keys{"HDNB78", "SH88", "SSWS97", "Sho95", "SH90", "LBT+11", "Kit14", "GKL02",
                           "WEP+82", "Kel60", "TAZ24", "CODATA89"};
  for (const Case& c : cases) {
    std::istringstream in(header_line() + "\n" + table_line(c.row) + "\n");
    std::ostringstream messages;
    std::vector<SpeciesRow> rows;
    EXPECT_EQ(read_species_table(in, "t.csv", rows, messages, &keys), c.accepted) << c.what << '\n' << messages.str();
    // An empty column marks a row that must pass without any message. Accepted rows with a warning
    // do name a column and go on to the check below, together with the refused ones.
    if (*c.column == '\0') {
      EXPECT_EQ(messages.str(), "") << c.what;
      continue;
    }
    int column = 0;
    while (species_table_columns[column] != c.column) ++column;
    const std::string expected = "t.csv, line 2, column " + std::to_string(column + 1) + " (" + c.column + "): ";
    const std::string text = messages.str();
    // The message is searched from the place onward, so text ahead of it does not count. The test
    // for npos comes first because the second search starts at this position.
    const std::size_t at = text.find(expected);
    EXPECT_TRUE(at != std::string::npos && text.find(c.message, at) != std::string::npos)
        << c.what << ": expected \"" << expected << "..." << c.message << "\" in\n" << text;
  }
}

TEST(SpeciesRules, CitationKeysComeFromTheReferences) {
  // The sample holds what must not become a key: the heading row, the divider and a line that does
  // not begin with a bar. The blanks around PPB+08 must be stripped.
  std::istringstream references("# References\n\n| key | reference |\n|---|---|\n| HDNB78 | Helgeson et al. |\n"
                                "|  PPB+08  | Someone |\nnot a table line | X |\n");
  const ReferenceKeys keys = reference_keys(references);
  EXPECT_EQ(keys, (ReferenceKeys{"HDNB78", "PPB+08"}));
  // The unknown key stands between two known ones, so the check has to split the cell and go on
  // past the first key. The whole text is compared, hence there must be exactly one complaint.
  std::istringstream in(header_line() + "\n" + table_line(with(calcite, {{"refs", "HDNB78;XY99;PPB+08"}})) + "\n");
  std::ostringstream messages;
  std::vector<SpeciesRow> rows;
  EXPECT_FALSE(read_species_table(in, "t.csv", rows, messages, &keys));
  EXPECT_EQ(messages.str(), "t.csv, line 2, column 42 (refs): citation key XY99 is not in the references\n");
}

// Rows go minerals (by transitions, then name), gases, aqueous species: the
// order of the database's sections, so that a dump gives the table back.
TEST(SpeciesRules, RowsInTheOrderOfTheSections) {
  struct Case {
    std::vector<Cells> rows;
    const char* message;  // empty when accepted
  };
  // The first case shows that transitions go before names: CALCITE with none precedes ACANTHITE
  // with two, although A sorts before C. The third has two minerals without transitions, where the
  // name decides.
  const Case cases[] = {
      {{calcite, acanthite, co2_gas, calcium}, ""},
      {{acanthite, calcite}, "line 3, column 1 (name): out of order: \"CALCITE\" must come before \"ACANTHITE\" (line 2)"},
      {{with(calcite, {{"name", "DOLOMITE-X"}}), calcite}, "line 3, column 1 (name): out of order"},
      {{co2_gas, calcite}, "line 3, column 1 (name): out of order"},
      {{calcium, co2_gas}, "line 3, column 1 (name): out of order"},
  };
  for (const Case& c : cases) {
    std::string table = header_line() + "\n";
    for (const Cells& row : c.rows) table += table_line(row) + "\n";
    std::istringstream in(table);
    std::ostringstream messages;
    std::vector<SpeciesRow> rows;
    EXPECT_EQ(read_species_table(in, "t.csv", rows, messages), *c.message == '\0') << messages.str();
    // An empty message is found in any text, so for the accepted table this line asks nothing and
    // the verdict above is the whole check.
    EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
  }
}

// ------------------------------------------------------------ overlays

std::string table_text(const std::vector<Cells>& rows) {
  std::string text = header_line() + "\n";
  for (const Cells& row : rows) text += table_line(row) + "\n";
  return text;
}

struct Overlaid {
  bool ok = false;
  std::vector<SpeciesRow> rows;
  std::string messages;
};

Overlaid overlay(const std::string& table, const std::string& over) {
  std::istringstream in(table), overlay_in(over);
  std::ostringstream messages;
  Overlaid r;
  r.ok = read_species_table(in, "t.csv", overlay_in, "dir/over.csv", r.rows, messages);
  r.messages = messages.str();
  return r;
}

std::vector<std::string> names_of(const std::vector<SpeciesRow>& rows) {
  std::vector<std::string> names;
  for (const SpeciesRow& row : rows) names.push_back(row.name);
  return names;
}

const Cells sodium = bundled("Na+");
const std::string small_table = table_text({calcite, quartz, co2_gas, calcium, sodium});

TEST(SpeciesTableOverlay, ReplacesRowsOfItsNamesInPlaceAndAddsNewOnesToTheirSections) {
  const Overlaid r = overlay(small_table, table_text({with(calcium, {{"hkf_a1_x10", "-0.245"}}), bundled("HCl,aq"),
                                                      acanthite, with(calcite, {{"Gf", "-269881"}})}));
  ASSERT_TRUE(r.ok) << r.messages;
  EXPECT_EQ(names_of(r.rows), (std::vector<std::string>{"CALCITE", "QUARTZ", "ACANTHITE", "CO2,g", "Ca+2", "Na+",
                                                        "HCl,aq"}));
  EXPECT_EQ(r.rows[0].Gf, -269881);
  EXPECT_EQ(r.rows[4].a1, -0.245);
  EXPECT_EQ(r.rows[5].a1, 1.839);  // the table's own row
  // An empty overlay gives the table back.
  const Overlaid same = overlay(small_table, header_line() + "\n");
  ASSERT_TRUE(same.ok) << same.messages;
  EXPECT_EQ(species_table_lines(same.rows), test::lines_of(small_table));
}

TEST(SpeciesTableOverlay, RefusesAnOverlayThatIsNotATableOfTheSameColumnsOrBreaksARule) {
  struct Case {
    const char* what;
    std::string overlay;
    const char* message;
  } cases[] = {
      {"an unknown column", header_line() + ",logK\n" + table_line(calcium) + ",1\n",
       "dir/over.csv, line 1: more columns than the table has"},
      {"a column renamed", "nom" + header_line().substr(4) + "\n",
       "dir/over.csv, line 1, column 1 (name): the header must name this column \"name\""},
      {"no header", "", "dir/over.csv, line 1: no header line"},
      {"a bad number on its line", table_text({sodium, with(calcium, {{"S", "x"}})}), "dir/over.csv, line 3, column 7 (S)"},
      {"a name twice", table_text({calcium, calcium}), "dir/over.csv, line 3, column 1 (name): duplicate name \"Ca+2\", already on line 2"},
      {"a replaced row that breaks a rule", table_text({with(calcium, {{"charge", "1"}})}),
       "dir/over.csv, line 2, column 41 (charge): charge differs"},
      {"a replaced row of another kind", table_text({with(co2_gas, {{"name", "CALCITE"}})}),
       "t.csv, line 3, column 1 (name): out of order: \"QUARTZ\" must come before \"CALCITE\" (over.csv line 2)"},
  };
  for (const Case& c : cases) {
    const Overlaid r = overlay(small_table, c.overlay);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.rows.empty()) << c.what;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << ":\n" << r.messages;
  }
}

// A known Gf-Hf-S exception holds for its published values only.
TEST(SpeciesRules, KnownGfHfSExceptionsHoldForThePublishedValuesOnly) {
  const Cells complex = bundled("Ca(HCO3)+");
  struct Case {
    Cells row;
    bool accepted;
  } cases[] = {
      {complex, true},
      {with(complex, {{"Hf", "-294351"}}), false},
      {with(complex, {{"S", "26.1"}}), false},
  };
  for (const Case& c : cases) {
    std::istringstream in(table_text({c.row}));
    std::ostringstream messages;
    std::vector<SpeciesRow> rows;
    EXPECT_EQ(read_species_table(in, "t.csv", rows, messages), c.accepted) << messages.str();
    EXPECT_NE(messages.str().find(c.accepted ? "warning: Gf, Hf and S disagree" : "(more than 1000; a mistyped digit?)"),
              std::string::npos)
        << messages.str();
  }
}

// ------------------------------------------------------------------ tool

class MkdbTool : public ::testing::Test {
 protected:
  std::string path(const std::string& file) const { return (dir.path() / file).string(); }
  std::vector<std::string> directory_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // The order of a directory iterator is unspecified; sorting lets the tests compare the
    // complete listing, which also reveals files left behind.
    std::sort(names.begin(), names.end());
    return names;
  }
  void write(const std::string& file, const std::string& text) const { test::write_file(path(file), text); }
  // Both streams are emptied first, so after a call they hold the output of that call alone, while
  // the return value is the exit status.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return run_mkdb(args, out, err);
  }
  test::ScratchDirectory dir;
  std::ostringstream out, err;
};

TEST_F(MkdbTool, RefusalLeavesTheOldDatabaseAndNoTemporaryFile) {
  write("bad.csv", header_line() + "\n" + table_line(with(calcite, {{"S", "x"}})) + "\n");
  write("kovadata.dat", "old database\n");
  // With --force the existing output is no reason to stop, so the status of 1 comes from the bad
  // cell. The old file must then survive, and the listing must show no temporary file.
  EXPECT_EQ(run({"--force", path("bad.csv"), path("kovadata.dat")}), 1);
  EXPECT_NE(err.str().find("bad.csv, line 2, column 7 (S)"), std::string::npos) << err.str();
  EXPECT_EQ(read_file(path("kovadata.dat")), "old database\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"bad.csv", "kovadata.dat"}));
}

TEST_F(MkdbTool, BuildsAndDumpsThroughFiles) {
  const std::string table = header_line() + "\n" + table_line(calcite) + "\n" + table_line(calcium) + "\n";
  write("small.csv", table);
  write("small.dat", "replaced\n");
  // A file with a likely temporary name is already there. The tool has to write under some other
  // name and leave this one alone.
  write("small.dat.tmp", "someone else's file\n");
  // The option stands between the two paths here and before them in other tests; both places must
  // work.
  ASSERT_EQ(run({path("small.csv"), "--force", path("small.dat")}), 0) << err.str();
  EXPECT_EQ(read_file(path("small.dat.tmp")), "someone else's file\n");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"small.csv", "small.dat", "small.dat.tmp"}));
  const std::vector<std::string> records = file_lines(path("small.dat"));
  ASSERT_FALSE(records.empty());
  for (const std::string& r : records) EXPECT_EQ(r.size(), 90u);
  // The header record starts with six counts, each five characters wide, in the order of the
  // sections: one mineral without transitions, no other minerals or gases, and one aqueous
  // species.
  EXPECT_EQ(records[0].substr(0, 30), "    1    0    0    0    0    1");

  ASSERT_EQ(run({"--dump", path("small.dat")}), 0) << err.str();
  // Without a second path the dump goes to the output stream, with one it goes to that file, and
  // both must equal the table that was built.
  EXPECT_EQ(out.str(), table);
  ASSERT_EQ(run({"--dump", path("small.dat"), path("back.csv")}), 0) << err.str();
  EXPECT_EQ(read_file(path("back.csv")), table);
}

TEST_F(MkdbTool, BuildsWithAnOverlayNamingItsFileInRefusals) {
  write("small.csv", small_table);
  write("over.csv", table_text({with(calcium, {{"hkf_a1_x10", "-0.245"}}), bundled("HCl,aq")}));
  ASSERT_EQ(run({"--overlay", path("over.csv"), path("small.csv"), path("small.dat")}), 0) << err.str();
  EXPECT_NE(out.str().find("small.dat: 6 species"), std::string::npos) << out.str();
  EXPECT_EQ(run({"--dump", path("small.dat"), path("back.csv")}), 0) << err.str();
  const std::vector<std::string> back = file_lines(path("back.csv"));
  ASSERT_EQ(back.size(), 7u);
  EXPECT_EQ(back[4].substr(0, 5), "Ca+2,");
  EXPECT_NE(back[4].find(",-0.245,"), std::string::npos) << back[4];
  EXPECT_EQ(back[6].substr(0, 9), "\"HCl,aq\",");

  write("bad.csv", table_text({with(calcium, {{"S", "x"}})}));
  EXPECT_EQ(run({"--force", "--overlay", path("bad.csv"), path("small.csv"), path("small.dat")}), 1);
  EXPECT_NE(err.str().find("bad.csv, line 2, column 7 (S)"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("small.csv with " + path("bad.csv") + " refused"), std::string::npos) << err.str();
  // The overlay is an input: never the output, never with --dump, always named.
  EXPECT_EQ(run({"--force", "--overlay", path("over.csv"), path("small.csv"), path("over.csv")}), 1);
  EXPECT_NE(err.str().find("is the input file"), std::string::npos) << err.str();
  EXPECT_EQ(run({"--overlay", path("missing.csv"), path("small.csv"), path("other.dat")}), 1);
  EXPECT_NE(err.str().find("cannot open overlay table"), std::string::npos) << err.str();
  EXPECT_EQ(run({"--dump", "--overlay", path("over.csv"), path("small.dat")}), 2);
  EXPECT_EQ(run({path("small.csv"), path("other.dat"), "--overlay"}), 2);
  EXPECT_EQ(read_file(path("over.csv")), table_text({with(calcium, {{"hkf_a1_x10", "-0.245"}}), bundled("HCl,aq")}));
}

TEST_F(MkdbTool, UnreadableInputsAndWrongCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // The second count of the first record is a letter, so the reader must name record 1.
  write("broken.dat", "    1    x\n    3\n");
  write("empty.dat", "");
  std::filesystem::create_directory(path("folder"));
  // Status 1 stands for an input that cannot be used, status 2 for a command line that cannot be
  // understood; the latter also prints the usage.
  const Case cases[] = {
      {{path("missing.csv"), path("x.dat")}, 1, "cannot open species table"},
      {{"--dump", path("missing.dat")}, 1, "cannot open database file"},
      {{"--dump", path("broken.dat")}, 1, "record 1:"},
      {{"--dump", path("empty.dat")}, 1, "not a database file"},
      {{"--dump", path("folder")}, 1, "a directory, not a database file"},
      {{path("folder"), path("x.dat")}, 1, "a directory, not a species table"},
      {{}, 2, "usage:"},
      {{"only-one-argument"}, 2, "usage:"},
      {{"--dump"}, 2, "usage:"},
      {{"--dump", "a", "b", "c"}, 2, "usage:"},
      {{"--overwrite", "a", "b"}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  // None of the failed builds may have created the output they were given.
  EXPECT_FALSE(std::filesystem::exists(path("x.dat")));
}

// Nothing the tool reads or did not write is ever replaced: not an existing
// output without --force, and not the input even with it, under any name.
TEST_F(MkdbTool, NeverOverwritesItsInputOrAnExistingFile) {
  const std::string table = header_line() + "\n" + table_line(calcite) + "\n";
  write("t.csv", table);
  ASSERT_EQ(run({path("t.csv"), path("t.dat")}), 0) << err.str();
  const std::string database = read_file(path("t.dat"));
  write("other.dat", "kept\n");
  // The symbolic and the hard link give the input files second names, so comparing path strings
  // would not recognise them.
  std::filesystem::create_symlink(path("t.csv"), path("link.csv"));
  std::filesystem::create_hard_link(path("t.dat"), path("hard.dat"));
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The first case lacks --force and its output exists, yet the expected message is about the
  // input file: that check has to come before the one for existing files.
  const Case cases[] = {
      {{path("t.csv"), path("t.csv")}, "is the input file"},
      {{"--force", path("t.csv"), path("t.csv")}, "is the input file"},
      {{"--force", path("t.csv"), path("link.csv")}, "is the input file"},
      {{"--force", path("t.csv"), path(".") + "/t.csv"}, "is the input file"},
      {{"--dump", "--force", path("t.dat"), path("hard.dat")}, "is the input file"},
      {{"--dump", path("t.dat"), path("t.dat")}, "is the input file"},
      {{path("t.csv"), path("other.dat")}, "exists; not overwritten (--force replaces it)"},
      {{"--dump", path("t.dat"), path("other.dat")}, "exists; not overwritten"},
      {{"--force", path("t.csv"), dir.path().string()}, "is a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  EXPECT_EQ(read_file(path("t.csv")), table);
  EXPECT_EQ(read_file(path("t.dat")), database);
  EXPECT_EQ(read_file(path("other.dat")), "kept\n");
  // Nothing was added by the refused runs, temporary files included.
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"hard.dat", "link.csv", "other.dat", "t.csv", "t.dat"}));
  // The counterpart of the refusals: an existing file that is not the input is replaced once
  // --force is given.
  ASSERT_EQ(run({"--dump", "--force", path("t.dat"), path("other.dat")}), 0) << err.str();
  EXPECT_EQ(read_file(path("other.dat")), table);
}

// A write that fails (here: beyond the process's file size limit) is an
// error with its reason, and leaves neither the output nor a temporary file.
TEST_F(MkdbTool, FailedWriteIsAnErrorAndLeavesNoFile) {
  write("t.csv", header_line() + "\n" + table_line(calcite) + "\n");
  // Runs in the child process of EXPECT_EXIT, so the signal setting and the limit do not reach the
  // other tests.
  const auto build_with_small_file_limit = [this] {
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the tool can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // 512 bytes hold five records of 90 characters with their line ends, 455 bytes, but not a
    // sixth, which would make 546.
    const rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream quiet;
    // Leaves at once with the tool's status and without the exit handlers of the test program.
    // Errors go to the real error stream because that is what EXPECT_EXIT matches.
    std::_Exit(run_mkdb({path("t.csv"), path("t.dat")}, quiet, std::cerr));
  };
  // The expected text shows the temporary name: the output's name, a dot and six letters or
  // digits.
  EXPECT_EXIT(build_with_small_file_limit(), ::testing::ExitedWithCode(1), "cannot write .*t\\.dat\\.[A-Za-z0-9]{6}: File too large");
  EXPECT_EQ(directory_entries(), (std::vector<std::string>{"t.csv"}));
}

TEST(WriteAll, ReportsAFullDevice) {
  // On Linux this device opens normally and fails each write with ENOSPC, which gives a full disk
  // without filling one.
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  // Cleared first, so that the value checked below comes from write_all. It is read before close,
  // which may set errno itself.
  errno = 0;
  EXPECT_FALSE(write_all(fd, "text\n"));
  EXPECT_EQ(errno, ENOSPC);
  ::close(fd);
}

}  // namespace
}  // namespace tavirkon
