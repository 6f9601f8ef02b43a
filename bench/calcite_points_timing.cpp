// Time of the C++ interface for CALCITE + H+ = Ca+2 + HCO3- over 100,000
// one-phase points (250 isobars 500-5000 bar x 400 temperatures 0-1000 degC),
// the reference of bench/python_timing.py:
//   calcite_points_timing THREADS [REPEATS]
// prints the best wall time of REPEATS runs in seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "api/compute.h"

using namespace tavirkon::api;

namespace {

// numpy.linspace's values: first + i * step, the last one exactly.
std::vector<double> linspace(double first, double last, int n) {
  std::vector<double> v(static_cast<std::size_t>(n));
  const double step = (last - first) / (n - 1);
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = first + i * step;
  v.back() = last;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  const Database db;
  const Reaction calcite = Reaction::parse(db, "CALCITE + H+ = Ca+2 + HCO3-");
  std::vector<StatePoint> points;
  for (double P : linspace(500, 5000, 250))
    for (double T : linspace(0, 1000, 400)) {
      StatePoint s;
      s.T = T;
      s.P = P;
      points.push_back(s);
    }
  ComputeOptions options;
  options.threads = threads;
  double best = 1e300;
  double checksum = 0;
  for (int k = 0; k < repeats; ++k) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<ReactionPoint> out = compute_reaction(calcite, points, options);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    checksum += out[points.size() / 2].logK;
  }
  std::printf("%.6f %zu %.6f\n", best, points.size(), checksum / repeats);
  return 0;
}
