#pragma once
// Units of an H2O request and the standard-state reference offsets.
//
// Internal units of the H2O code: T in K, P in MPa, ρ in g cm⁻³ (kg m⁻³ inside
// the critical-region equation), energies in J g⁻¹ (= kJ kg⁻¹), S and heat
// capacities in J g⁻¹ K⁻¹. Each factor multiplies an internal value to give the
// request's value, except f_rho, which turns a request density into g cm⁻³.
// Only the codes t_unit 2 (°C), d_unit 2 (g cm⁻³), p_unit 2 (bar) and
// e_unit 5 (cal mol⁻¹) are defined; the validity gate refuses any other.
#include <array>

#include "water/shared/property_vector.h"

namespace tavirkon {

// The fixed conversions between the models' units and the system's.
inline constexpr double kelvin_at_zero_celsius = 273.15;  // T in K = t in °C + 273.15
inline constexpr double bar_per_mpa = 10.0;
inline constexpr double mpa_per_bar = 0.1;
inline constexpr double kpa_per_mpa = 1000.0;
inline constexpr double kg_m3_per_g_cm3 = 1000.0;  // kg m⁻³ per g cm⁻³
inline constexpr double kg_per_g = 1e-3;
inline constexpr double j_per_kj = 1000.0;
inline constexpr double joules_per_calorie = 4.184;  // thermochemical calorie
// J g⁻¹ to cal mol⁻¹: the system's factor for the energies of the
// Haar–Gallagher–Kell equation.
inline constexpr double cal_mol_per_j_g = 4.305816;

struct UnitFactors {
  double f_T = 1.0;              // per kelvin -> per degree of the request's scale
  double f_rho = 1.0;            // request density -> g cm⁻³
  double f_P = bar_per_mpa;      // MPa -> bar
  double f_E = cal_mol_per_j_g;  // J g⁻¹ -> cal mol⁻¹
};

// Offsets in the request's energy unit (S0 per kelvin), set when ref_state = 1.
struct ReferenceOffsets {
  double U0 = 0.0;
  double S0 = 0.0;
  double H0 = 0.0;
  double A0 = 0.0;
  double G0 = 0.0;
};

// Internal offsets (J g⁻¹, S0 in J g⁻¹ K⁻¹) from the equation's own zero to the
// standard-state convention, in the order U0, S0, H0, A0, G0.
inline constexpr std::array<double, 5> internal_reference_offsets = {-15766.0, 3.5144, -15971.0, -12870.0,
                                                                      -13073.0};

void set_unit_factors(UnitFactors& factors, ReferenceOffsets& offsets, int t_unit, int d_unit, int p_unit,
                      int e_unit, int ref_state);
void set_reference_offsets(const UnitFactors& factors, ReferenceOffsets& offsets);

double temperature_to_kelvin(int t_unit, double t);
double temperature_from_kelvin(int t_unit, double T);

// row 1: props[2k − 2] = slot k; row 2: props[2k − 1] = slot k (k = 1…23).
void copy_out_phase(int row, const PhaseGroup& group, std::array<double, 46>& props);

}  // namespace tavirkon
