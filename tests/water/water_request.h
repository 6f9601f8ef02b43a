#pragma once
// Builds H2O property requests with the system's codes (°C, g cm⁻³, bar,
// cal mol⁻¹, standard-state convention, Johnson–Norton dielectric equation).
#include <array>

#include "water/shared/property_vector.h"
#include "water/water_properties.h"
#include "water/water_workspace.h"

namespace tavirkon::testing {

struct WaterRequest {
  std::array<int, 10> specs = {2, 2, 2, 5, 1, 0, 2, 1, 4, 0};
  std::array<double, 4> state{};
  std::array<double, 46> props{};
  bool out_of_range = false;

  double group1(int s) const { return props[interleaved_index(0, s)]; }
  double group2(int s) const { return props[interleaved_index(1, s)]; }
  int isat() const { return specs[request_code::isat]; }
  double T() const { return state[state_index::T]; }
  double P() const { return state[state_index::P]; }
  double rho1() const { return state[state_index::rho_1]; }
  double rho2() const { return state[state_index::rho_2]; }
};

// iopt and isat keep their defaults from specs here, so editing that list changes what this
// request asks for.
inline WaterRequest tp_request(double t, double p, int ref_state = 1) {
  WaterRequest r;
  r.specs[request_code::ref_state] = ref_state;
  r.state[state_index::T] = t;
  r.state[state_index::P] = p;
  return r;
}

inline WaterRequest td_request(double t, double rho) {
  WaterRequest r;
  r.specs[request_code::iopt] = 1;
  r.state[state_index::T] = t;
  r.state[state_index::rho_1] = rho;
  return r;
}

inline WaterRequest saturation_t_request(double t) {
  WaterRequest r;
  r.specs[request_code::isat] = 1;
  r.specs[request_code::iopt] = 1;
  r.state[state_index::T] = t;
  return r;
}

inline WaterRequest saturation_p_request(double p) {
  WaterRequest r;
  r.specs[request_code::isat] = 1;
  r.specs[request_code::iopt] = 2;
  r.state[state_index::P] = p;
  return r;
}

inline WaterRequest& run(WaterWorkspace& ws, WaterRequest& r) {
  water_properties(ws, r.specs, r.state, r.props, r.out_of_range);
  return r;
}

// Takes the request by value, so the caller's own object stays unsolved and a builder's temporary
// can be passed directly, which run's non-const reference would not accept.
inline WaterRequest solved(WaterWorkspace& ws, WaterRequest r) {
  run(ws, r);
  return r;
}

}  // namespace tavirkon::testing
