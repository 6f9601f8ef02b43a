#pragma once
// The time of one H2O request, the same loop in the WebAssembly module and
// in the native program it is compared with: a (T, P) request of the
// Haar-Gallagher-Kell equation repeated on one workspace.
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "water/water_model.h"
#include "water/water_workspace.h"

namespace tavirkon::web {

inline constexpr int max_h2o_timing_rounds = 64;

// Seconds per request, the median of `rounds` rounds (1 to 64) of `repeats`
// requests (the median stands against a round that the machine interrupted).
// Throws std::invalid_argument for other counts, and for a state the
// equations do not reach, whose time would not be that of a request.
inline double seconds_per_h2o_request(double T, double P, int repeats, int rounds) {
  if (repeats < 1) throw std::invalid_argument("the repeats of an H2O timing must be at least 1");
  if (rounds < 1 || rounds > max_h2o_timing_rounds)
    throw std::invalid_argument("the rounds of an H2O timing must be from 1 to 64");
  auto ws = std::make_unique<WaterWorkspace>();
  WaterModelRequest request;
  request.kind = WaterRequestKind::temperature_pressure;
  request.T = T;
  request.P = P;
  if (!std::isfinite(T) || !std::isfinite(P) || water_model_properties(*ws, request).out_of_range)
    throw std::invalid_argument("an H2O timing needs a state within the limits of the H2O equations");
  double sink = 0;
  double times[max_h2o_timing_rounds];
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < repeats; ++k) {
      request.T = T + 1e-9 * (k & 1);  // no request is the one before it
      sink += water_model_properties(*ws, request).liquid.rho;
    }
    times[r] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
  }
  for (int i = 1; i < rounds; ++i)
    for (int j = i; j > 0 && times[j] < times[j - 1]; --j) std::swap(times[j], times[j - 1]);
  volatile double keep = sink;  // the requests are not optimised away
  (void)keep;
  return times[rounds / 2];
}

}  // namespace tavirkon::web
