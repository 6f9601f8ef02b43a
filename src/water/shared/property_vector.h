#pragma once
// The H2O property set of one phase and the internal two-phase property vector.
//
// Indexing: the property set has slots k = 1…23; here slot k is index k − 1 of
// a PhaseGroup. Two coexisting phases side by side, densities or property
// groups, are always in the order of `coexisting`: the liquid, then the
// vapour; a one-phase state takes the first place. The code-array request
// has its own interleaved 46-element set (group 1 the one phase or the
// vapour, group 2 the liquid): slot k of group 1 is props[2k − 2] and of
// group 2 props[2k − 1], i.e. props[interleaved_index(g, s)] with 0-based g
// and s.
//
// Units for the system's request: energies cal mol⁻¹, S and Cv, Cp
// cal mol⁻¹ K⁻¹, β bar⁻¹, α K⁻¹, (∂α/∂T)_P K⁻², Y K⁻¹, Q bar⁻¹, X K⁻².
// Slots 8 and 12–18 are never computed and stay 0.
#include <array>

namespace tavirkon {

inline constexpr int property_slot_count = 23;

namespace slot {
inline constexpr int helmholtz_energy = 0;
inline constexpr int gibbs_energy = 1;
inline constexpr int entropy = 2;
inline constexpr int internal_energy = 3;
inline constexpr int enthalpy = 4;
inline constexpr int heat_capacity_v = 5;
inline constexpr int heat_capacity_p = 6;
inline constexpr int expansivity = 8;       // α = −(1/ρ)(∂ρ/∂T)_P, K⁻¹, never converted
inline constexpr int compressibility = 9;   // β = (1/ρ)(∂ρ/∂P)_T
inline constexpr int dielectric_constant = 10;
inline constexpr int born_z = 18;           // Z = −1/ε
inline constexpr int born_y = 19;           // Y = (1/ε²)(∂ε/∂T)_P
inline constexpr int born_q = 20;           // Q = (1/ε²)(∂ε/∂P)_T
inline constexpr int dalpha_dt = 21;        // (∂α/∂T)_P
inline constexpr int born_x = 22;           // X = (1/ε²)(∂²ε/∂T²)_P − 2εY²
}  // namespace slot

using PhaseGroup = std::array<double, property_slot_count>;

namespace coexisting {
inline constexpr int liquid = 0;  // or the one phase
inline constexpr int vapour = 1;
}  // namespace coexisting

struct WaterPropertyVector {
  std::array<PhaseGroup, 2> group{};  // in the order of `coexisting`
};

constexpr int interleaved_index(int group_index, int slot_index) { return 2 * slot_index + group_index; }

}  // namespace tavirkon
