#include "water/shared/water_units.h"

namespace tavirkon {

// Only the system's codes are defined (t_unit 2 °C, d_unit 2 g cm⁻³, p_unit 2
// bar, e_unit 5 cal mol⁻¹); the validity gate refuses any other code before a
// value is converted, so the factors are those of the defined codes.
void set_unit_factors(UnitFactors& factors, ReferenceOffsets& offsets, int /*t_unit*/, int /*d_unit*/,
                      int /*p_unit*/, int /*e_unit*/, int ref_state) {
  factors.f_T = 1.0;       // a kelvin and a degree Celsius are the same interval
  factors.f_rho = 1.0;     // g cm⁻³
  factors.f_P = bar_per_mpa;
  factors.f_E = cal_mol_per_j_g;
  if (ref_state == 1) set_reference_offsets(factors, offsets);
}

void set_reference_offsets(const UnitFactors& factors, ReferenceOffsets& offsets) {
  offsets.U0 = internal_reference_offsets[0] * factors.f_E;
  offsets.S0 = internal_reference_offsets[1] * factors.f_E;
  offsets.H0 = internal_reference_offsets[2] * factors.f_E;
  offsets.A0 = internal_reference_offsets[3] * factors.f_E;
  offsets.G0 = internal_reference_offsets[4] * factors.f_E;
}

double temperature_to_kelvin(int, double t) { return t + kelvin_at_zero_celsius; }
double temperature_from_kelvin(int, double T) { return T - kelvin_at_zero_celsius; }

void copy_out_phase(int row, const PhaseGroup& group, std::array<double, 46>& props) {
  const int column = row == 1 ? 0 : 1;
  for (int k = 0; k < property_slot_count; ++k) props[interleaved_index(column, k)] = group[k];
}

}  // namespace tavirkon
