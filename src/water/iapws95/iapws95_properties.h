#pragma once
// Properties of one phase of IAPWS-95 at (T, ρ), and the H2O property set of
// the system built from them.
#include "water/iapws95/iapws95_helmholtz.h"
#include "water/shared/property_vector.h"

namespace tavirkon::iapws95 {

// The release's units: K, kg m⁻³, MPa, kJ kg⁻¹, kJ kg⁻¹ K⁻¹, m s⁻¹; α in K⁻¹,
// β = (1/ρ)(∂ρ/∂P)_T in MPa⁻¹, (∂α/∂T)_P in K⁻². Energies and entropy on the
// formulation's own zero, which is that of the Haar–Gallagher–Kell results:
// u and s of the saturated liquid at the triple point are zero (to 4e-10
// kJ kg⁻¹ and 7e-13 kJ kg⁻¹ K⁻¹, the rounding of its ideal-gas constants).
struct PhaseState {
  double T = 0, rho = 0, P = 0;
  double u = 0, s = 0, h = 0, g = 0, a = 0;
  double cv = 0, cp = 0, w = 0;
  double alpha = 0, beta = 0, dalpha_dT = 0;
};

PhaseState phase_state(double T, double rho);
PhaseState phase_state(const TemperatureTerms& tt, double T, double rho);

// Pressure alone, MPa.
double pressure(const TemperatureTerms& tt, double T, double rho);

// Slots 1–7, 9, 10 and 22 of the H2O property set in the system's units
// (cal mol⁻¹, cal mol⁻¹ K⁻¹, bar⁻¹, K⁻¹, K⁻²); with ref_state 1 the energies
// and entropy are moved to the standard-state convention exactly as the
// Haar–Gallagher–Kell results are. The dielectric slots are left as they are.
void thermodynamic_property_set(const PhaseState& state, int ref_state, PhaseGroup& group);

}  // namespace tavirkon::iapws95
