// Cost of one H2O property request through water_properties, and the heap
// allocations it makes (a counting operator new replaces the global one).
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "water/water_model.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace {

// Measures single water property requests in two ways: run_request goes through the arrays of
// integer codes and run_model_request through a typed request. Both make one call before the loop,
// which checks the range and keeps first-use work in the workspace out of the figures. They then
// read this counter before and after the loop and divide the difference by the iterations. The
// counter is global to the process, so allocations made by anything else during the loop would be
// counted too.
std::atomic<long long> allocation_count{0};

}  // namespace

// Out of line, so that the compiler does not pair an inlined free() with new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  // Relaxed order is enough, because only the total matters and no other data is published through
  // it.
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null without having failed, so a zero size asks for one byte and null
  // then always means that memory ran out.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
// Memory comes from malloc above, so it must go back through free. The other delete forms end
// here, and the sized ones ignore the size.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace tavirkon;

// The benchmarks below fill this by position: isat, iopt, t (degC), p (bar), rho. With isat 1 the
// request is on the saturation curve, by temperature for iopt 1 and by pressure for 2. With isat
// 0, iopt 1 takes temperature and density, and 2 takes temperature and pressure. Values the
// request does not use are left at 0.
struct Request {
  int isat, iopt;
  double t, p, rho;
};

void run_request(benchmark::State& state, Request q) {
  WaterWorkspace ws;
  std::array<int, 10> specs{};
  std::array<double, 4> st{};
  std::array<double, 46> props{};
  bool out_of_range = false;
  // water_properties writes its answers into the same arrays that carry the request, so both are
  // filled again before each call. Without this the second call would start from the results of
  // the first. The refill is inside the timed loop, but it is only a few stores.
  auto prepare = [&] {
    specs = {2, 2, 2, 5, 1, q.isat, q.iopt, 1, 4, 0};
    st = {q.t, q.p, q.rho, 0.0};
  };
  prepare();
  water_properties(ws, specs, st, props, out_of_range);
  if (out_of_range) state.SkipWithError("request out of range");
  // Taken from the codes after the call, since prepare overwrites them; the counter shows which
  // path answered the request.
  const int in_region = specs[request_code::in_critical_region];
  const long long before = allocation_count.load();
  for (auto _ : state) {
    prepare();
    water_properties(ws, specs, st, props, out_of_range);
    // Together with the clobber below, this makes the compiler treat the results as read, so that
    // it cannot drop the call or its stores.
    benchmark::DoNotOptimize(props.data());
    benchmark::ClobberMemory();
  }
  const long long allocations = allocation_count.load() - before;
  // The division is done here and the counter has no flags, so it is reported as it is: 3,000
  // allocations in 1,000 iterations show as 3.
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["in_critical_region"] = in_region;
}

void BM_liquid_25C_1bar(benchmark::State& s) { run_request(s, {0, 2, 25.0, 1.0, 0.0}); }
void BM_compressed_liquid_300C_1000bar(benchmark::State& s) { run_request(s, {0, 2, 300.0, 1000.0, 0.0}); }
void BM_vapour_300C_1bar(benchmark::State& s) { run_request(s, {0, 2, 300.0, 1.0, 0.0}); }
void BM_supercritical_600C_2000bar(benchmark::State& s) { run_request(s, {0, 2, 600.0, 2000.0, 0.0}); }
void BM_saturation_200C(benchmark::State& s) { run_request(s, {1, 1, 200.0, 0.0, 0.0}); }
void BM_td_supercritical_600C_0_5(benchmark::State& s) { run_request(s, {0, 1, 600.0, 0.0, 0.5}); }
void BM_td_liquid_300C_0_75(benchmark::State& s) { run_request(s, {0, 1, 300.0, 0.0, 0.75}); }

// One typed request timed, with the allocations of each call.
void time_model_request(benchmark::State& state, const WaterModelRequest& request) {
  WaterWorkspace ws;
  if (water_model_properties(ws, request).out_of_range) state.SkipWithError("request out of range");
  const long long before = allocation_count.load();
  for (auto _ : state) {
    WaterModelResult r = water_model_properties(ws, request);
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  const long long allocations = allocation_count.load() - before;
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

// The same states through the typed request with IAPWS-95 and the IAPWS
// R8-97 dielectric constant.
void run_model_request(benchmark::State& state, Request q) {
  const WaterRequestKind kind =
      q.isat == 1
          ? (q.iopt == 1 ? WaterRequestKind::saturation_by_temperature : WaterRequestKind::saturation_by_pressure)
          : (q.iopt == 1 ? WaterRequestKind::temperature_density : WaterRequestKind::temperature_pressure);
  const WaterModelRequest request{WaterEquation::iapws95, DielectricEquation::iapws97, kind, q.t, q.p, q.rho};
  time_model_request(state, request);
}

void BM_iapws_liquid_25C_1bar(benchmark::State& s) { run_model_request(s, {0, 2, 25.0, 1.0, 0.0}); }
void BM_iapws_compressed_liquid_300C_1000bar(benchmark::State& s) { run_model_request(s, {0, 2, 300.0, 1000.0, 0.0}); }
void BM_iapws_vapour_300C_1bar(benchmark::State& s) { run_model_request(s, {0, 2, 300.0, 1.0, 0.0}); }
void BM_iapws_supercritical_600C_2000bar(benchmark::State& s) { run_model_request(s, {0, 2, 600.0, 2000.0, 0.0}); }
void BM_iapws_saturation_200C(benchmark::State& s) { run_model_request(s, {1, 1, 200.0, 0.0, 0.0}); }
void BM_iapws_td_supercritical_600C_0_5(benchmark::State& s) { run_model_request(s, {0, 1, 600.0, 0.0, 0.5}); }
void BM_iapws_td_liquid_300C_0_75(benchmark::State& s) { run_model_request(s, {0, 1, 300.0, 0.0, 0.75}); }
// The three near-critical states match those of run_request further down, but no
// in_critical_region counter is reported for them.
void BM_iapws_critical_380C_250bar(benchmark::State& s) { run_model_request(s, {0, 2, 380.0, 250.0, 0.0}); }
void BM_iapws_critical_380C_230bar(benchmark::State& s) { run_model_request(s, {0, 2, 380.0, 230.0, 0.0}); }
void BM_iapws_critical_saturation_372C(benchmark::State& s) { run_model_request(s, {1, 1, 372.0, 0.0, 0.0}); }

// Near the critical point. 250 bar at 380 C lies just above the upper pressure
// line of the critical region (245.7 bar there), so the Haar-Gallagher-Kell
// path answers it; 230 bar at the same temperature is inside the region.
void BM_critical_380C_250bar(benchmark::State& s) { run_request(s, {0, 2, 380.0, 250.0, 0.0}); }
void BM_critical_380C_230bar(benchmark::State& s) { run_request(s, {0, 2, 380.0, 230.0, 0.0}); }
// Saturation at 372 degC, about two degrees below the critical temperature of water.
void BM_critical_saturation_372C(benchmark::State& s) { run_request(s, {1, 1, 372.0, 0.0, 0.0}); }

// The Deep Earth Water model with its full property set (G, S, H, Cp, ρ and
// its derivatives, ε and the Born functions) beside Haar–Gallagher–Kell with
// Johnson–Norton at the same (T, P), through the typed request.
void run_typed_request(benchmark::State& state, WaterEquation equation, DielectricEquation dielectric, double t,
                       double P, DewNumerics numerics = DewNumerics::sound) {
  WaterModelRequest request{equation, dielectric, WaterRequestKind::temperature_pressure, t, P, 0.0};
  request.dew_numerics = numerics;
  time_model_request(state, request);
}

constexpr auto dew = WaterEquation::dew;
constexpr auto power_function = DielectricEquation::sverjensky2014;
void BM_dew_300C_2000bar(benchmark::State& s) { run_typed_request(s, dew, power_function, 300.0, 2000.0); }
void BM_dew_600C_5000bar(benchmark::State& s) { run_typed_request(s, dew, power_function, 600.0, 5000.0); }
void BM_dew_1000C_20000bar(benchmark::State& s) { run_typed_request(s, dew, power_function, 1000.0, 20000.0); }
void BM_dew_spreadsheet_600C_5000bar(benchmark::State& s) {
  run_typed_request(s, dew, power_function, 600.0, 5000.0, DewNumerics::spreadsheet);
}
constexpr auto hgk = WaterEquation::hgk;
constexpr auto jn = DielectricEquation::johnson_norton;
void BM_hgk_typed_300C_2000bar(benchmark::State& s) { run_typed_request(s, hgk, jn, 300.0, 2000.0); }
void BM_hgk_typed_600C_5000bar(benchmark::State& s) { run_typed_request(s, hgk, jn, 600.0, 5000.0); }
void BM_hgk_typed_1000C_20000bar(benchmark::State& s) { run_typed_request(s, hgk, jn, 1000.0, 20000.0); }

}  // namespace

BENCHMARK(BM_dew_300C_2000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_hgk_typed_300C_2000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_dew_600C_5000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_hgk_typed_600C_5000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_dew_1000C_20000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_hgk_typed_1000C_20000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_dew_spreadsheet_600C_5000bar)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_liquid_25C_1bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_compressed_liquid_300C_1000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_vapour_300C_1bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_supercritical_600C_2000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_saturation_200C)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_td_supercritical_600C_0_5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_td_liquid_300C_0_75)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_critical_380C_250bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_critical_380C_230bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_critical_saturation_372C)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_liquid_25C_1bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_compressed_liquid_300C_1000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_vapour_300C_1bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_supercritical_600C_2000bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_saturation_200C)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_td_supercritical_600C_0_5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_td_liquid_300C_0_75)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_critical_380C_250bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_critical_380C_230bar)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_iapws_critical_saturation_372C)->Repetitions(5)->ReportAggregatesOnly(true);
