// Thermodynamic properties from the reduced Helmholtz energy of IAPWS-95.
// With R1 = δφʳ_δ, R2 = δ²φʳ_δδ and Rt = δτφʳ_δτ the pressure is
// ρRT(1 + R1), (∂p/∂ρ)_T = RT·M with M = 1 + 2R1 + R2, and
// (∂p/∂T)_ρ = ρR·N with N = 1 + R1 − Rt.
#include "water/iapws95/iapws95_properties.h"

#include <cmath>

#include "water/iapws95/iapws95_coefficients.h"
#include "water/shared/reference_state.h"
#include "water/shared/water_units.h"

namespace tavirkon::iapws95 {

PhaseState phase_state(double T, double rho) {
  return phase_state(temperature_terms(critical_temperature / T), T, rho);
}

PhaseState phase_state(const TemperatureTerms& tt, double T, double rho) {
  const double delta = rho / critical_density;
  const double tau = tt.tau;
  const ReducedHelmholtz i = ideal_gas_part(delta, tt);
  const ReducedHelmholtz r = residual_part(delta, tt);
  const double R = gas_constant;

  const double R1 = delta * r.d;
  const double R2 = delta * delta * r.dd;
  const double R3 = delta * delta * delta * r.ddd;
  const double Rt = delta * tau * r.dt;
  const double Rdt = delta * delta * tau * r.ddt;
  const double Rtt = delta * tau * tau * r.dtt;
  const double tau_phi_t = tau * (i.t + r.t);
  const double tau2_phi_tt = tau * tau * (i.tt + r.tt);
  const double M = 1.0 + 2.0 * R1 + R2;
  const double N = 1.0 + R1 - Rt;

  PhaseState s;
  s.T = T;
  s.rho = rho;
  s.P = rho * R * T * (1.0 + R1) / kpa_per_mpa;
  s.u = R * T * tau_phi_t;
  s.s = R * (tau_phi_t - i.phi - r.phi);
  s.h = R * T * (1.0 + tau_phi_t + R1);
  s.g = R * T * (1.0 + i.phi + r.phi + R1);
  s.a = R * T * (i.phi + r.phi);
  s.cv = -R * tau2_phi_tt;
  s.cp = s.cv + R * N * N / M;
  s.w = std::sqrt(j_per_kj * R * T * (M - N * N / tau2_phi_tt));
  s.alpha = N / (T * M);
  s.beta = kpa_per_mpa / (rho * R * T * M);
  // (∂α/∂T)_P = (∂α/∂T)_ρ − ρα (∂α/∂ρ)_T, written without dividing by N,
  // which vanishes at the density maximum.
  const double a = s.alpha;
  s.dalpha_dT = Rtt / (T * T * M) - 2.0 * a / T + 2.0 * a * (2.0 * Rt + Rdt) / (T * M) +
                a * a * (1.0 + (2.0 * R1 + 4.0 * R2 + R3) / M);
  return s;
}

double pressure(const TemperatureTerms& tt, double T, double rho) {
  const double delta = rho / critical_density;
  const ResidualInDensity r = residual_in_density(delta, tt);
  return rho * gas_constant * T * (1.0 + delta * r.d) / kpa_per_mpa;
}

void thermodynamic_property_set(const PhaseState& st, int ref_state, PhaseGroup& group) {
  UnitFactors units;  // the system's units: cal mol⁻¹ per J g⁻¹, bar per MPa
  // Energies per mole with the equation's own molar mass (the system's factor
  // carries that of the Haar–Gallagher–Kell equation); the offsets of the
  // standard-state convention stay in the system's calories per mole.
  const double fE = molar_mass / joules_per_calorie;
  const double u = st.u, s = st.s, h = st.h;  // already zero for the liquid at the triple point
  group[slot::helmholtz_energy] = (u - st.T * s) * fE;
  group[slot::gibbs_energy] = (h - st.T * s) * fE;
  group[slot::entropy] = s * fE * units.f_T;
  group[slot::internal_energy] = u * fE;
  group[slot::enthalpy] = h * fE;
  group[slot::heat_capacity_v] = st.cv * fE * units.f_T;
  group[slot::heat_capacity_p] = st.cp * fE * units.f_T;
  group[slot::expansivity] = st.alpha;
  group[slot::compressibility] = st.beta / units.f_P;
  group[slot::dalpha_dt] = st.dalpha_dT;
  if (ref_state == 1) {
    ReferenceOffsets offsets;
    set_reference_offsets(units, offsets);
    reference_state_adjust(offsets, st.T, group);
  }
}

}  // namespace tavirkon::iapws95
