#pragma once
// Approximations of the liquid–vapour saturation curve that start the
// saturation solvers. T in K, P in MPa.
#include <ostream>

namespace tavirkon {

double psat_estimate(double T, std::ostream& terminal);
// T·dPsat/dT of the high-temperature form, MPa.
double tdpsat_estimate(double T, std::ostream& terminal);
// Saturation temperature, or 0 above 22.05 MPa.
double tsat_estimate(double P, std::ostream& terminal);

}  // namespace tavirkon
