// Sweep of H2O requests over the whole range of water_properties, printed bit
// for bit (%a), so that a change meant to leave the results alone can be
// checked against the output of the build before it:
//
//   water_sweep > after.txt && cmp before.txt after.txt
//
// About 34,000 requests: one-phase (T, P) and (T, ρ) grids over the validity
// range, the saturation curve by T and by P, points within 1e-9 … 1e-3 of it,
// the critical region with its equation on and off, every dielectric option
// and reference switch, codes out of range, and one workspace shared by a
// sequence whose order would show any state carried from one request to the
// next. Every request but those of that sequence gets a fresh workspace.
//
//   water_sweep --repeat CASE N   runs one benchmark case N times and prints
//                                 nothing (for instruction counts under
//                                 callgrind); CASE as in bench_water.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/stop_run.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace {

using namespace tavirkon;

struct Request {
  int isat = 0, iopt = 2, crit = 1, diel = 4, ref = 1;
  double T = 0.0, P = 0.0, rho = 0.0;
  std::array<int, 10> specs() const { return {2, 2, 2, 5, ref, isat, iopt, crit, diel, 0}; }
};

struct Result {
  std::array<int, 10> specs{};
  std::array<double, 4> state{};
  std::array<double, 46> props{};
  bool out_of_range = false;
  bool stopped = false;
};

Result run(WaterWorkspace& ws, const std::array<int, 10>& specs, double T, double P, double rho) {
  Result r;
  r.specs = specs;
  r.state = {T, P, rho, -7.0};
  r.props.fill(-3.0);  // slots a request leaves alone stay visible
  try {
    water_properties(ws, r.specs, r.state, r.props, r.out_of_range);
  } catch (const RunStopped&) {
    r.stopped = true;
  }
  return r;
}

Result run(WaterWorkspace& ws, const Request& q) { return run(ws, q.specs(), q.T, q.P, q.rho); }

Result run_fresh(const Request& q) {
  WaterWorkspace ws;
  return run(ws, q);
}

void print(const char* tag, const std::array<int, 10>& in_specs, double T, double P, double rho, const Result& r) {
  std::printf("%s", tag);
  for (int c : in_specs) std::printf(" %d", c);
  std::printf(" | %a %a %a |", T, P, rho);
  if (r.stopped) {
    std::printf(" STOP\n");
    return;
  }
  std::printf(" oor=%d", r.out_of_range ? 1 : 0);
  for (int c : r.specs) std::printf(" %d", c);
  for (double v : r.state) std::printf(" %a", v);
  for (double v : r.props) std::printf(" %a", v);
  std::printf("\n");
}

void sweep(const char* tag, const Request& q) { print(tag, q.specs(), q.T, q.P, q.rho, run_fresh(q)); }

std::vector<double> linear(double from, double to, double step) {
  std::vector<double> v;
  const int n = static_cast<int>(std::lround((to - from) / step));
  for (int i = 0; i <= n; ++i) v.push_back(from + step * i);
  return v;
}

std::vector<double> logarithmic(double from, double to, int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(from * std::pow(to / from, static_cast<double>(i) / (count - 1)));
  return v;
}

std::vector<double> join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Temperatures over the whole range, °C: dense below the critical point.
std::vector<double> sweep_temperatures() {
  return join(join(join(linear(-20.0, -1.0, 1.0), linear(0.0, 400.0, 5.0)), linear(425.0, 2250.0, 25.0)),
              {0.01, 99.632, 373.917, 373.946, 2250.0000001, -20.0000001});
}

std::vector<double> sweep_pressures() {
  return join(logarithmic(0.001, 30000.0, 38),
              {0.0009999999, 0.006117316771935632, 1.0, 1.01325, 220.46, 220.4600001, 2074.1, 5000.0, 5000.01,
               30000.0000001});
}

std::vector<double> sweep_densities() {
  return join(logarithmic(1e-7, 1.38, 30),
              {0.0, -1e-9, -1e-3, 8.58745555396174e-08, 1e-8, 0.322, 0.5, 0.9997782110309366, 1.0875563157060262,
               1.3807466642368695});
}

void one_phase_grids() {
  for (double t : sweep_temperatures()) {
    for (double p : sweep_pressures()) sweep("tp", {0, 2, 1, 4, 1, t, p, 0.0});
    for (double d : sweep_densities()) sweep("td", {0, 1, 1, 4, 1, t, 0.0, d});
  }
}

void saturation_curve() {
  for (int crit = 1; crit >= 0; --crit) {
    for (double t : join(linear(0.01, 373.81, 0.3), {0.0099999, 369.85, 372.15, 373.9, 373.917, 373.91700001}))
      sweep("sat_t", {1, 1, crit, 4, 1, t, 0.0, 0.0});
    for (double p : join(logarithmic(0.006117316771935632, 220.46, 1000),
                         {0.0061, 209.9456911359407, 215.8140578752641, 219.38, 219.385, 219.39, 219.40, 219.41, 219.42, 219.45, 220.4600001}))
      sweep("sat_p", {1, 2, crit, 4, 1, 0.0, p, 0.0});
  }
}

// (T, P) and (T, ρ) requests just off the saturation curve, on both sides.
void near_saturation() {
  constexpr std::array<double, 7> offsets = {1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3};
  for (int crit = 1; crit >= 0; --crit) {
    for (double t : linear(0.01, 373.76, 5.0)) {
      const Result s = run_fresh({1, 1, crit, 4, 1, t, 0.0, 0.0});
      if (s.out_of_range || s.stopped) continue;
      const double p_s = s.state[1], rho_v = s.state[2], rho_l = s.state[3];
      for (double e : offsets) {
        for (double sign : {-1.0, 1.0}) {
          sweep("near_tp", {0, 2, crit, 4, 1, t, p_s * (1.0 + sign * e), 0.0});
          sweep("near_tl", {0, 1, crit, 4, 1, t, 0.0, rho_l * (1.0 + sign * e)});
          sweep("near_tv", {0, 1, crit, 4, 1, t, 0.0, rho_v * (1.0 + sign * e)});
        }
      }
    }
  }
}

void critical_region() {
  for (int crit = 1; crit >= 0; --crit) {
    for (double T : linear(640.0, 700.0, 1.0)) {
      const double t = T - 273.15;
      for (double p : linear(200.0, 320.0, 4.0)) sweep("crit_tp", {0, 2, crit, 4, 1, t, p, 0.0});
      for (double d : linear(0.18, 0.46, 0.01)) sweep("crit_td", {0, 1, crit, 4, 1, t, 0.0, d});
    }
    // The critical point and its neighbourhood on the saturation curve.
    for (double t : {373.917, 373.9169999, 373.91699999999, 373.9}) sweep("crit_sat", {1, 1, crit, 4, 1, t, 0.0, 0.0});
    sweep("crit_sat", {1, 2, crit, 4, 1, 0.0, 220.46, 0.0});
    sweep("crit_tp", {0, 2, crit, 4, 1, 373.917, 220.46, 0.0});
    sweep("crit_td", {0, 1, crit, 4, 1, 373.917, 0.0, 0.322778});
  }
}

void dielectric_and_reference() {
  const std::array<Request, 10> states = {{{0, 2, 1, 4, 1, 25.0, 1.0, 0.0},
                                           {0, 2, 1, 4, 1, 300.0, 1000.0, 0.0},
                                           {0, 2, 1, 4, 1, 300.0, 1.0, 0.0},
                                           {0, 2, 1, 4, 1, 380.0, 230.0, 0.0},
                                           {0, 2, 1, 4, 1, 1000.0, 5000.0, 0.0},
                                           {0, 2, 1, 4, 1, 1000.01, 5000.01, 0.0},
                                           {1, 1, 1, 4, 1, 200.0, 0.0, 0.0},
                                           {1, 1, 1, 4, 1, 372.0, 0.0, 0.0},
                                           {0, 1, 1, 4, 1, 300.0, 0.0, 0.75},
                                           {0, 1, 1, 4, 1, 376.0, 0.0, 0.3}}};
  for (Request q : states) {
    for (int diel = 1; diel <= 5; ++diel) {
      for (int ref = 0; ref <= 1; ++ref) {
        for (int crit = 0; crit <= 1; ++crit) {
          q.diel = diel;
          q.ref = ref;
          q.crit = crit;
          sweep("diel", q);
        }
      }
    }
  }
}

void bad_codes() {
  const std::array<int, 10> good = {2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  const std::array<std::array<int, 3>, 18> changes = {{{0, 1, 0},  {0, 3, 0}, {1, 1, 0}, {1, 3, 0}, {2, 6, 0},
                                                       {2, 1, 0},  {3, 4, 0}, {3, 1, 0}, {4, -1, 0}, {4, 2, 0},
                                                       {5, -1, 0}, {5, 2, 0}, {6, 0, 0}, {6, 3, 0},  {7, -1, 0},
                                                       {7, 2, 0},  {8, 0, 0}, {8, 6, 0}}};
  for (const auto& change : changes) {
    std::array<int, 10> specs = good;
    specs[change[0]] = change[1];
    WaterWorkspace ws;
    print("bad", specs, 25.0, 1.0, 0.5, run(ws, specs, 25.0, 1.0, 0.5));
  }
}

// One workspace for a sequence that goes back and forth between the paths and
// repeats temperatures with other pressures, densities and switches, so that
// anything one request left behind would show in the next.
void shared_workspace_order() {
  std::vector<Request> sequence;
  for (double t : {25.0, 300.0, 370.0, 371.0, 380.0, 100.0, 0.01, 373.9, -10.0, 600.0}) {
    for (int crit = 1; crit >= 0; --crit) {
      sequence.push_back({1, 1, crit, 4, 1, t, 0.0, 0.0});
      sequence.push_back({0, 2, crit, 4, 0, t, 1.0, 0.0});
      sequence.push_back({0, 2, crit, 3, 1, t, 230.0, 0.0});
      sequence.push_back({0, 1, crit, 4, 1, t, 0.0, 0.75});
      sequence.push_back({0, 2, crit, 4, 1, t, 1000.0, 0.0});
      sequence.push_back({0, 1, crit, 4, 1, t, 0.0, 0.3});
      sequence.push_back({1, 2, crit, 4, 1, 0.0, 100.0, 0.0});
      sequence.push_back({0, 2, crit, 4, 1, t, 1.0, 0.0});
      sequence.push_back({0, 1, crit, 4, 1, t, 0.0, 0.001});
      sequence.push_back({0, 2, crit, 4, 1, t, 250.0, 0.0});
    }
  }
  WaterWorkspace ws;
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t i = 0; i < sequence.size(); ++i) {
      // Each pass walks the sequence in a different order.
      const Request& q = sequence[pass == 1 ? sequence.size() - 1 - i : (pass == 2 ? (i * 37) % sequence.size() : i)];
      const Result shared = run(ws, q);
      print("order", q.specs(), q.T, q.P, q.rho, shared);
      // The same request in a fresh workspace must agree to the bit.
      const Result fresh = run_fresh(q);
      if (shared.stopped != fresh.stopped || shared.out_of_range != fresh.out_of_range || shared.specs != fresh.specs ||
          std::memcmp(shared.state.data(), fresh.state.data(), sizeof shared.state) != 0 ||
          std::memcmp(shared.props.data(), fresh.props.data(), sizeof shared.props) != 0)
        std::printf("order-mismatch: the shared workspace answered differently\n");
    }
  }
}

// The cases of bench_water, for instruction counts.
int repeat(std::string_view name, long count) {
  struct Case {
    std::string_view name;
    Request q;
  };
  const std::array<Case, 10> cases = {{{"liquid_25C_1bar", {0, 2, 1, 4, 1, 25.0, 1.0, 0.0}},
                                       {"compressed_liquid_300C_1000bar", {0, 2, 1, 4, 1, 300.0, 1000.0, 0.0}},
                                       {"vapour_300C_1bar", {0, 2, 1, 4, 1, 300.0, 1.0, 0.0}},
                                       {"supercritical_600C_2000bar", {0, 2, 1, 4, 1, 600.0, 2000.0, 0.0}},
                                       {"saturation_200C", {1, 1, 1, 4, 1, 200.0, 0.0, 0.0}},
                                       {"td_supercritical_600C_0_5", {0, 1, 1, 4, 1, 600.0, 0.0, 0.5}},
                                       {"td_liquid_300C_0_75", {0, 1, 1, 4, 1, 300.0, 0.0, 0.75}},
                                       {"critical_380C_250bar", {0, 2, 1, 4, 1, 380.0, 250.0, 0.0}},
                                       {"critical_380C_230bar", {0, 2, 1, 4, 1, 380.0, 230.0, 0.0}},
                                       {"critical_saturation_372C", {1, 1, 1, 4, 1, 372.0, 0.0, 0.0}}}};
  for (const Case& c : cases) {
    if (c.name != name) continue;
    WaterWorkspace ws;
    double sink = 0.0;
    for (long i = 0; i < count; ++i) sink += run(ws, c.q).props[0];
    return sink == 12345.0 ? 3 : 0;
  }
  std::fprintf(stderr, "water_sweep: no case %.*s\n", static_cast<int>(name.size()), name.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--repeat") return repeat(argv[2], std::atol(argv[3]));
  if (argc != 1) {
    std::fprintf(stderr, "usage: water_sweep [--repeat CASE N]\n");
    return 2;
  }
  one_phase_grids();
  saturation_curve();
  near_saturation();
  critical_region();
  dielectric_and_reference();
  bad_codes();
  shared_workspace_order();
  return 0;
}
