#pragma once
// The H2O property interface as the dialogue's code arrays: an adapter over
// the typed entry of water_model.h, which every part of the program calls.
//
// Request, 0-based here (element k of each list is index k − 1):
//   specs[0..9]  t_unit (2 = °C), d_unit (2 = g cm⁻³), p_unit (2 = bar),
//                e_unit (5 = cal mol⁻¹), ref_state (1 = standard-state
//                convention), isat (0 one phase, 1 saturation curve; in/out),
//                iopt (isat 0: 1 T and ρ given, 2 T and P given; isat 1: 1 T
//                given, 2 P given), use_critical_region_eos, dielectric_option
//                (4 = Johnson–Norton), in_critical_region (out).
//   state[0..3]  T, P, ρ of phase group 1, ρ of phase group 2 (request units).
//   props[0..45] slot k (1…23) of group 1 at props[2k − 2], of group 2 at
//                props[2k − 1] (see property_vector.h for the slots).
// On the saturation curve group 1 and state[2] are the vapour, group 2 and
// state[3] the liquid. A one-phase point writes group 1 only. A request with a
// code out of range or a state beyond the validity limits comes back with
// out_of_range set and nothing else written.
#include <array>

#include "water/shared/property_vector.h"

namespace tavirkon {

struct WaterWorkspace;

namespace request_code {
inline constexpr int t_unit = 0;
inline constexpr int d_unit = 1;
inline constexpr int p_unit = 2;
inline constexpr int e_unit = 3;
inline constexpr int ref_state = 4;
inline constexpr int isat = 5;
inline constexpr int iopt = 6;
inline constexpr int use_critical_region_eos = 7;
inline constexpr int dielectric_option = 8;
inline constexpr int in_critical_region = 9;
}  // namespace request_code

namespace state_index {
inline constexpr int T = 0;
inline constexpr int P = 1;
inline constexpr int rho_1 = 2;  // group 1 (the vapour on the saturation curve)
inline constexpr int rho_2 = 3;  // group 2 (the liquid on the saturation curve)
}  // namespace state_index

// Uses one default workspace for the whole process.
void water_properties(std::array<int, 10>& specs, std::array<double, 4>& state, std::array<double, 46>& props,
                      bool& out_of_range);

void water_properties(WaterWorkspace& ws, std::array<int, 10>& specs, std::array<double, 4>& state,
                      std::array<double, 46>& props, bool& out_of_range);

}  // namespace tavirkon
