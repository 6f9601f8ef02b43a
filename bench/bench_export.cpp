// The whole bundled database exported on one core: every species formed from
// the default basis, log K at the eight speciation temperatures and at
// 25 degC, the five-term fits, and the PHREEQC database written to memory.
#include <benchmark/benchmark.h>

#include <sstream>

#include "api/atomic_weights.h"
#include "api/basis.h"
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
