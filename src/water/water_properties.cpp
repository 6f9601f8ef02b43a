#include "water/water_properties.h"

#include <utility>

#include "water/critical_region.h"
#include "water/critical_region_test.h"
#include "water/hgk_driver.h"
#include "water/water_limits.h"
#include "water/water_units.h"
#include "water/water_workspace.h"

namespace tavirkon {

void water_properties(std::array<int, 10>& specs, std::array<double, 4>& state, std::array<double, 46>& props,
                      bool& out_of_range) {
  static WaterWorkspace default_workspace;
  water_properties(default_workspace, specs, state, props, out_of_range);
}

void water_properties(WaterWorkspace& ws, std::array<int, 10>& specs, std::array<double, 4>& state,
                      std::array<double, 46>& props, bool& out_of_range) {
  using namespace request_code;
  // Nothing carries over from the previous state point: every request forms
  // its own temperature functions and saturation values.
  ws.saturation_memo.valid = false;
  ws.hgk_temperature.temperature = -1.0;
  ws.hgk_residual_temperature.temperature = -1.0;
  ws.hgk_ideal_gas_part.temperature = -1.0;
  ws.hgk_point.T = -1.0;
  critical_forget_kept_powers(ws.critical.work);
  set_unit_factors(ws.unit_factors, ws.reference_offsets, specs[t_unit], specs[d_unit], specs[p_unit],
                   specs[e_unit], specs[ref_state]);
  if (!water_state_valid(ws, specs, state[0], state[1], state[2])) {
    out_of_range = true;
    return;
  }
  out_of_range = false;
  // Kept for a saturation request that finds no two phases: it comes back
  // out of range, with the request as it came.
  const std::array<double, 4> state_in = state;
  const int in_region_in = specs[in_critical_region];

  // From here on the state is in K, MPa and (for a one-phase T–ρ request) kg m⁻³.
  const bool in_region =
      critical_region_test(ws, specs[isat], specs[iopt], specs[t_unit], state[0], state[1], state[2]);
  specs[in_critical_region] = in_region ? 1 : 0;
  const bool use_critical_equation =
      critical_region_equation_in_use && in_region && specs[use_critical_region_eos] == 1;

  double rho_w[2] = {0.0, 0.0};
  if (use_critical_equation) {
    rho_w[0] = state[2];
    critical_region_state(ws, specs[isat], specs[iopt], specs[ref_state], state[0], state[1], rho_w,
                          specs[dielectric_option]);
    rho_w[0] = rho_w[0] / 1000.0;
    if (specs[isat] == 1) rho_w[1] = rho_w[1] / 1000.0;
  } else {
    rho_w[0] = state[2] / 1000.0;
    if (!hgk_driver(ws, specs[isat], specs[iopt], specs[ref_state], state[0], state[1], rho_w,
                    specs[dielectric_option])) {
      state = state_in;
      specs[in_critical_region] = in_region_in;
      out_of_range = true;
      return;
    }
  }

  copy_out_phase(1, ws.properties.group[0], props);
  if (specs[isat] == 1) {
    std::swap(rho_w[0], rho_w[1]);  // vapour first, as group 1
    copy_out_phase(2, ws.properties.group[1], props);
  }
  state[0] = temperature_from_kelvin(specs[t_unit], state[0]);
  state[1] = state[1] * ws.unit_factors.f_P;
  state[2] = rho_w[0] / ws.unit_factors.f_rho;
  if (specs[isat] == 1) state[3] = rho_w[1] / ws.unit_factors.f_rho;
}

}  // namespace tavirkon
