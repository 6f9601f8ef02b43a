// The native side of the browser test's H2O timing: prints the seconds per
// (T, P) request of the loop the WebAssembly module runs.
//   tavirkon-h2o-timing T P REPEATS ROUNDS
#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "common/float_chars.h"
#include "h2o_timing.h"

namespace {

template <class Number>
bool read(const char* text, Number& x) {
  const char* end = text + std::strlen(text);
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<Number>)
    r = tavirkon::float_from_chars(text, end, x);
  else
    r = std::from_chars(text, end, x);
  return r.ec == std::errc{} && r.ptr == end && end != text;
}

}  // namespace

int main(int argc, char** argv) {
  double T = 0, P = 0;
  int repeats = 0, rounds = 0;
  if (argc != 5 || !read(argv[1], T) || !read(argv[2], P) || !read(argv[3], repeats) || !read(argv[4], rounds)) {
    std::fprintf(stderr, "usage: %s T P REPEATS ROUNDS (numbers, whole numbers for the counts)\n", argv[0]);
    return 2;
  }
  try {
    std::printf("%.6e\n", tavirkon::web::seconds_per_h2o_request(T, P, repeats, rounds));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 2;
  }
  return 0;
}
