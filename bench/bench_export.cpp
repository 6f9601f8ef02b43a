// The whole bundled database exported on one core: every species formed from
// the default basis, log K at the eight speciation temperatures, the fits'
// points and 25 degC, the fits, and the PHREEQC database written to memory.
#include <benchmark/benchmark.h>

#include <sstream>

#include "api/atomic_weights.h"
#include "api/basis.h"
#include "api/eq36_writer.h"
#include "api/phreeqc_writer.h"
#include "api/speciation_export.h"

namespace {

using namespace tavirkon::api;

void BM_ExportBundledDatabase(benchmark::State& state) {
  const Database db;
  const Basis basis = Basis::bundled(db);
  const AtomicWeights weights = AtomicWeights::bundled();
  ExportRequest request;
  request.points = speciation_points();
  request.compute.threads = 1;
  request.fit_of = FitOf::phreeqc;  // as the command line asks for a PHREEQC file
  std::size_t reactions = 0;
  for (auto _ : state) {
    const SpeciationExport data = export_reactions(basis, request);
    std::ostringstream out;
    write_phreeqc(out, data, db, basis, weights);
    benchmark::DoNotOptimize(out.str().size());
    reactions = data.reactions.size();
  }
  state.counters["reactions"] = static_cast<double>(reactions);
}
BENCHMARK(BM_ExportBundledDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

using namespace tavirkon::api;

// The whole bundled database as an EQ3/6 data0 file on one core: the
// classic grid of 8 temperatures, and a 41-point isobar with the enthalpy
// and volume grids.
void export_eq36(benchmark::State& state, std::vector<StatePoint> points, bool extended) {
  const Database db;
  const Basis basis = Basis::bundled(db);
  const AtomicWeights weights = AtomicWeights::bundled();
  const IonSizes sizes = IonSizes::bundled();
  Eq36Request request;
  request.points = std::move(points);
  request.extended = extended;
  request.compute.threads = 1;
  std::size_t species = 0;
  for (auto _ : state) {
    const Eq36Database data = eq36_database(basis, request, weights);
    std::ostringstream out;
    write_eq36(out, data, sizes);
    benchmark::DoNotOptimize(out.str().size());
    species = data.species.size();
  }
  state.counters["species"] = static_cast<double>(species);
}

void BM_ExportEq36Classic(benchmark::State& state) { export_eq36(state, eq36_classic_points(), false); }
BENCHMARK(BM_ExportEq36Classic)->Unit(benchmark::kMillisecond);

void BM_ExportEq36Isobar41(benchmark::State& state) {
  std::vector<double> T;
  for (int i = 0; i <= 40; ++i) T.push_back(25.0 * i);
  export_eq36(state, temperature_pressure_grid(T, {2000}), true);
}
BENCHMARK(BM_ExportEq36Isobar41)->Unit(benchmark::kMillisecond);

}  // namespace
