// Points per second and peak resident memory of a reaction over a T,P grid
// written as text, the results held in memory or streamed:
//   stream_timing memory|stream POINTS [THREADS] [csv|json|table]
// computes QUARTZ = SiO2,aq at POINTS points (isobars 1 ... of 1000
// temperatures 0.5 ... 999.5 degC, the last isobar cut short), writes the
// text to /dev/null, and prints the points, the seconds, the points per
// second and the peak resident set in MB. Each mode runs in a process of its
// own, so the peak is that of the one path.
#include <sys/resource.h>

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

StatePoint point(std::size_t i) {
  StatePoint s;
  s.T = 0.5 + static_cast<double>(i % temperatures);
  s.P = 1.0 + static_cast<double>(i / temperatures);
  return s;
}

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
  if (streamed) {
#ifdef STREAMING
    const PointGrid grid = PointGrid::generated(count, [](std::size_t first, std::span<StatePoint> chunk) {
      for (std::size_t k = 0; k < chunk.size(); ++k) chunk[k] = point(first + k);
    });
    write_reactions(out, {&quartz, 1}, grid, compute, output);
#else
    std::fprintf(stderr, "built without the streamed path\n");
    return 2;
#endif
  } else {
    std::vector<StatePoint> points(count);
    for (std::size_t i = 0; i < count; ++i) points[i] = point(i);
    const std::vector<ReactionTable> tables{{quartz.equation(), compute_reaction(quartz, points, compute)}};
    write_reactions(out, tables, output);
  }
  out.flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!out) {
    std::fprintf(stderr, "cannot write /dev/null\n");
    return 1;
  }
  std::printf("%s %zu points  %.3f s  %.0f points/s  peak RSS %.1f MB\n", argv[1], count, seconds,
              static_cast<double>(count) / seconds, peak_rss_mb());
  return 0;
}
