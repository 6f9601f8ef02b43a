// Points per second and peak resident memory of a reaction over a T,P grid
// written as text, the results held in memory or streamed:
//   stream_timing memory|stream POINTS [THREADS] [csv|json|table]
// computes QUARTZ = SiO2,aq at POINTS points (POINTS / 1000 isobars from 1 to
// 5000 bar, 1000 temperatures 0.5 ... 999.5 degC on each), writes the
// text to /dev/null, and prints the points, the seconds, the points per
// second and the peak resident set in MB. Each mode runs in a process of its
// own, so the peak is that of the one path.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "api/compute.h"
#include "api/writers.h"

using namespace tavirkon::api;

namespace {

constexpr std::size_t temperatures = 1000;

double peak_rss_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: stream_timing memory|stream POINTS [THREADS] [csv|json|table]\n");
    return 2;
  }
  const bool streamed = std::strcmp(argv[1], "stream") == 0;
  const auto count = static_cast<std::size_t>(std::strtod(argv[2], nullptr));
  const unsigned threads = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 0;
  const Format format = parse_format(argc > 4 ? argv[4] : "csv");
  const Database db;
  const Reaction quartz = Reaction::parse(db, "QUARTZ = SiO2,aq");
  ComputeOptions compute;
  compute.threads = threads;
  OutputOptions output;
  output.format = format;
  output.threads = threads;
  std::ofstream out("/dev/null");
  const auto start = std::chrono::steady_clock::now();
  // The points of both: isobars from 1 to 5000 bar, each with T = 0.5 ... 999.5 degC.
  const std::size_t isobars = std::max<std::size_t>(1, count / temperatures);
  const ValueList T = ValueList::range(0.5, 999.5, 1);
  const ValueList P =
      isobars > 1 ? ValueList::range(1, 5000, 4999.0 / static_cast<double>(isobars - 1)) : ValueList({1.0});
  if (streamed) {
    write_reactions(out, {&quartz, 1}, PointGrid::temperature_pressure(T, P), compute, output);
  } else {
    const std::vector<StatePoint> points = temperature_pressure_grid(T.all(), P.all());
    std::vector<ReactionTable> tables;
    tables.push_back({quartz.equation(), compute_reaction(quartz, points, compute)});
    write_reactions(out, tables, output);
  }
  out.flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!out) {
    std::fprintf(stderr, "cannot write /dev/null\n");
    return 1;
  }
  std::printf("%s %zu points  %.3f s  %.0f points/s  peak RSS %.1f MB\n", argv[1], isobars * temperatures, seconds,
              static_cast<double>(isobars * temperatures) / seconds, peak_rss_mb());
  return 0;
}
