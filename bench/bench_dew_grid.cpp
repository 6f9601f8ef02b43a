// A reaction over a DEW grid: CO2,aq + H2O = HCO3- + H+ with the DEW species
// on 100,000 T-P points (300-1000 degC x 5-60 kbar), on one thread, in the
// sound and the spreadsheet numerics. Counter points_per_s.
#include <benchmark/benchmark.h>

#include <vector>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"

namespace {

using namespace tavirkon::api;

// 1,000 temperatures on 100 isobars.
std::vector<StatePoint> dew_grid() {
  std::vector<double> T, P;
  for (int i = 0; i < 1000; ++i) T.push_back(300.0 + 700.0 * i / 999.0);
  for (int j = 0; j < 100; ++j) P.push_back(5000.0 + 55000.0 * j / 99.0);
  return temperature_pressure_grid(T, P);
}

void BM_DewReactionGrid(benchmark::State& state) {
  static const Database db("dew");
  const Reaction r = Reaction::parse(db, "CO2,aq + H2O = HCO3- + H+");
  const std::vector<StatePoint> points = dew_grid();
  ComputeOptions options;
  options.water = dew_water_model(state.range(0) == 0 ? DewNumerics::sound : DewNumerics::spreadsheet);
  options.threads = 1;
  for (auto _ : state) benchmark::DoNotOptimize(compute_reaction(r, points, options));
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(points.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(state.range(0) == 0 ? "sound" : "spreadsheet");
}
BENCHMARK(BM_DewReactionGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
