// Diagrams: the Eh-pH diagram of iron over every Fe species of the bundled
// database at one T and P (exact fields), and a 200 x 200 T-log a diagram of
// K-feldspar, muscovite and kaolinite (a grid), each on one thread.
#include <benchmark/benchmark.h>

#include "api/basis.h"
#include "api/diagram.h"
#include "api/species_database.h"

namespace {

using namespace tavirkon::api;

const Basis& basis() {
  static const Database db;
  static const Basis b = Basis::bundled(db);
  return b;
}

void BM_IronEhPh(benchmark::State& state) {
  DiagramRequest r;
  r.elements = {"Fe"};
  r.x = parse_axis("pH:0:14");
  r.y = parse_axis("Eh:-1:1.2");
  r.T = static_cast<double>(state.range(0));
  r.psat = true;
  r.threads = 1;
  std::size_t fields = 0;
  for (auto _ : state) {
    const Diagram d = compute_diagram(basis(), r);
    fields = d.fields.size();
    benchmark::DoNotOptimize(d.fields.data());
  }
  state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_IronEhPh)->Arg(25)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_SilicatesTemperatureGrid(benchmark::State& state) {
  DiagramRequest r;
  r.minerals = {"K-FELDSPAR", "MUSCOVITE", "KAOLINITE"};
  r.x = parse_axis("T:25:300");
  r.y = parse_axis("log a K+/H+:0:8");
  r.activities = {{"SiO2,aq", 1e-3}};
  r.psat = true;
  r.resolution = 200;
  r.threads = 1;
  for (auto _ : state) {
    const Diagram d = compute_diagram(basis(), r);
    benchmark::DoNotOptimize(d.grid.winner.data());
  }
}
BENCHMARK(BM_SilicatesTemperatureGrid)->Unit(benchmark::kMillisecond);

}  // namespace
