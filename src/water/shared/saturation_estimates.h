#pragma once
// Approximations of the liquid–vapour saturation curve that start the
// saturation solvers. T in K, P in MPa.

namespace tavirkon {

double psat_estimate(double T);
// T·dPsat/dT of the high-temperature form, MPa.
double tdpsat_estimate(double T);
// Saturation temperature, or 0 above 22.05 MPa.
double tsat_estimate(double P);

// Densities of the saturated liquid and vapour, g cm⁻³, from the auxiliary
// equations of Wagner and Pruss (1993) for T below their critical temperature
// 647.096 K. They only bound the solved densities from outside (see
// far_outside_dome); nothing is computed from them.
double saturated_liquid_density_estimate(double T);
double saturated_vapour_density_estimate(double T);

}  // namespace tavirkon
