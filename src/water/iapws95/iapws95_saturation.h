#pragma once
// The liquid–vapour saturation curve of IAPWS-95: the auxiliary equations of
// Wagner and Pruß for a start, and the phase-equilibrium condition (equal
// pressure and equal Gibbs energy of the two phases) solved on the
// formulation itself. T in K, P in MPa, densities in kg m⁻³.
namespace tavirkon::iapws95 {

inline constexpr double critical_pressure = 22.064;  // MPa, of the auxiliary equations
inline constexpr double maxwell_tolerance = 1e-12;   // equal g/(RT) and p/(ρc RT) of the phases

// Auxiliary saturation curve (Wagner and Pruß 1993), for T up to Tc.
double auxiliary_saturation_pressure(double T);
double auxiliary_saturation_slope(double T);  // dps/dT, MPa K⁻¹
double auxiliary_liquid_density(double T);
double auxiliary_vapour_density(double T);
// The temperature at which the auxiliary curve reaches P.
double auxiliary_saturation_temperature(double P);

struct SaturationState {
  double T = 0, P = 0;
  double rho_liquid = 0, rho_vapour = 0;
  bool converged = false;
};

// Below the critical temperature; at and within a hair of Tc the critical
// point itself (both densities ρc).
SaturationState saturation_at_temperature(double T);
// Between the triple-point and the critical pressure.
SaturationState saturation_at_pressure(double P);

}  // namespace tavirkon::iapws95
