// The typed interface over many points: CALCITE + H+ = Ca+2 + HCO3- on
// 100,000 one-phase T-P points (0-1000 degC x 500-5000 bar), on one thread
// and on eight, and the same with its CSV written. Counter points_per_s.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <vector>

#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/writers.h"

namespace {

using namespace tavirkon::api;

// 1,000 temperatures on 100 isobars.
std::vector<StatePoint> grid_points() {
  std::vector<double> T, P;
  for (int i = 0; i < 1000; ++i) T.push_back(1000.0 * i / 999.0);
  for (int j = 0; j < 100; ++j) P.push_back(500.0 + 4500.0 * j / 99.0);
  return temperature_pressure_grid(T, P);
}

const Database& database() {
  static const Database db;
  return db;
}

// Discards what is written, as a fast disk would take it.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void BM_CalciteGrid(benchmark::State& state) {
  const Reaction r = Reaction::parse(database(), "CALCITE + H+ = Ca+2 + HCO3-");
  const std::vector<StatePoint> points = grid_points();
  ComputeOptions options;
  options.threads = static_cast<unsigned>(state.range(0));
  const bool csv = state.range(1) != 0;
  NullBuffer null;
  std::ostream sink(&null);
  for (auto _ : state) {
    std::vector<ReactionTable> tables{{r.equation(), compute_reaction(r, points, options)}};
    if (csv) write_reactions(sink, tables, {Format::csv, {}, {}, options.threads});
    benchmark::DoNotOptimize(tables.front().points.data());
  }
  state.counters["points_per_s"] =
      benchmark::Counter(static_cast<double>(points.size()) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_CalciteGrid)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->ArgNames({"threads", "csv"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
