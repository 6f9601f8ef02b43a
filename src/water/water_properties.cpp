// The code-array request over the typed one: the codes become the request's
// fields, and the result is written back into the caller's arrays.
#include "water/water_properties.h"

#include "water/hgk/hgk_limits.h"
#include "water/shared/water_units.h"
#include "water/water_model.h"

namespace tavirkon {
namespace {

WaterModelRequest request_of(const std::array<int, 10>& specs, const std::array<double, 4>& state) {
  using namespace request_code;
  WaterModelRequest q = dialogue_water_request(specs[use_critical_region_eos], specs[dielectric_option],
                                               water_request_kind(specs[isat], specs[iopt]));
  q.standard_state = specs[ref_state] == 1;
  q.T = state[state_index::T];
  q.P = state[state_index::P];
  q.rho = state[state_index::rho_1];
  return q;
}

// Group 1 and state(3) are the one phase or the saturated vapour, group 2
// and state(4) the saturated liquid. A refused request keeps its state and
// properties; only its phase mode may have moved onto the saturation curve.
void write_back(const WaterModelResult& r, std::array<int, 10>& specs, std::array<double, 4>& state,
                std::array<double, 46>& props, bool& out_of_range) {
  using namespace request_code;
  out_of_range = r.out_of_range;
  if (r.saturated) specs[isat] = 1;
  if (r.out_of_range) return;
  specs[in_critical_region] = r.in_critical_region ? 1 : 0;
  const WaterPhase& first = r.saturated ? r.vapour : r.liquid;
  copy_out_phase(1, first.props, props);
  if (r.saturated) copy_out_phase(2, r.liquid.props, props);
  state[state_index::T] = r.T;
  state[state_index::P] = r.P;
  state[state_index::rho_1] = first.rho;
  if (r.saturated) state[state_index::rho_2] = r.liquid.rho;
}

template <class Solve>
void adapt(std::array<int, 10>& specs, std::array<double, 4>& state, std::array<double, 46>& props,
           bool& out_of_range, Solve solve) {
  if (!hgk::spec_codes_valid(specs)) {
    out_of_range = true;
    return;
  }
  write_back(solve(request_of(specs, state)), specs, state, props, out_of_range);
}

}  // namespace

void water_properties(std::array<int, 10>& specs, std::array<double, 4>& state, std::array<double, 46>& props,
                      bool& out_of_range) {
  adapt(specs, state, props, out_of_range, [](const WaterModelRequest& q) { return water_model_properties(q); });
}

void water_properties(WaterWorkspace& ws, std::array<int, 10>& specs, std::array<double, 4>& state,
                      std::array<double, 46>& props, bool& out_of_range) {
  adapt(specs, state, props, out_of_range,
        [&ws](const WaterModelRequest& q) { return water_model_properties(ws, q); });
}

}  // namespace tavirkon
