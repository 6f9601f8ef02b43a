// Opening the bundled database as the program does, building its species
// name index and looking up 20 species; and the close names of a mistyped
// name over the whole database.
#include <benchmark/benchmark.h>

#include <array>
#include <sstream>

#include "api/species_database.h"
#include "chemistry/species_index.h"
#include "common/open_file.h"
#include "database/database.h"

namespace {

using namespace tavirkon;

constexpr std::array<const char*, 20> twenty_species{
    "QUARTZ",  "CALCITE", "GYPSUM",      "HALITE",         "GOLD",       "CHALCOPYRITE", "H2O,g",
    "CO2,g",   "CH4,g",   "H2S,g",       "Ca+2",           "Cl-",        "AuCl2-",       "CuCl2-",
    "SiO2,aq", "HCO3-",   "Al(OH)4-",    "acetic-acid,aq", "acetate,aq", "La+3"};

bool open_bundled(Database& db) {
  std::ostringstream terminal;
  if (!open_file(db.file, FileName20("kovadata.dat"), status_old, access_direct, form_formatted,
                 database_record_length, terminal))
    return false;
  read_database_header(db);
  return true;
}

void BM_OpenIndexAndFindTwenty(benchmark::State& state) {
  for (auto _ : state) {
    Database db;
    if (!open_bundled(db)) {
      state.SkipWithError("the bundled database did not open");
      return;
    }
    const SpeciesIndex index(db);
    int found = 0;
    for (const char* name : twenty_species) found += index.find(name) != nullptr;
    if (found != 20) {
      state.SkipWithError("a species of the list is missing");
      return;
    }
    benchmark::DoNotOptimize(found);
  }
}

// The same through the typed interface: open the bundled database (its index
// with it) and find the twenty.
void BM_InterfaceOpenAndFindTwenty(benchmark::State& state) {
  for (auto _ : state) {
    const api::Database db;
    int found = 0;
    for (const char* name : twenty_species) found += db.find(name) != nullptr;
    if (found != 20) {
      state.SkipWithError("a species of the list is missing");
      return;
    }
    benchmark::DoNotOptimize(found);
  }
}

void BM_CloseNamesOfAMistypedName(benchmark::State& state) {
  Database db;
  if (!open_bundled(db)) {
    state.SkipWithError("the bundled database did not open");
    return;
  }
  const SpeciesIndex index(db);
  for (auto _ : state) benchmark::DoNotOptimize(close_species_names(index, "CALCTIE", 5));
}

}  // namespace

BENCHMARK(BM_OpenIndexAndFindTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterfaceOpenAndFindTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseNamesOfAMistypedName)->Unit(benchmark::kMicrosecond);
