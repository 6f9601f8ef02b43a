// The native side of the browser test's H2O timing: prints the seconds per
// (T, P) request of the loop the WebAssembly module runs.
//   tavirkon-h2o-timing T P REPEATS ROUNDS
#include <cstdio>
#include <cstdlib>

#include "h2o_timing.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s T P REPEATS ROUNDS\n", argv[0]);
    return 2;
  }
  std::printf("%.6e\n", tavirkon::web::seconds_per_h2o_request(std::atof(argv[1]), std::atof(argv[2]),
                                                               std::atoi(argv[3]), std::atoi(argv[4])));
  return 0;
}
