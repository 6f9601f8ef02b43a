// Validity limits of IAPWS-95 requests, with the melting curves of the
// high-pressure ices from the IAPWS release on the melting and sublimation
// pressures of ordinary water substance (R14-08).
#include "water/iapws95/iapws95_limits.h"

#include <cmath>
#include <limits>

namespace tavirkon::iapws95 {
namespace {

constexpr double tolerance = 1e-9;  // admits boundary values carried through a °C conversion

// Ice V: p/p* = 1 − a(1 − θ^8), θ = T/T*.
constexpr double ice5_T = 256.164, ice5_p = 350.100, ice5_a = -1.18721;
// Ice VI: p/p* = 1 − a(1 − θ^4.6).
constexpr double ice6_T = 273.31, ice6_p = 632.400, ice6_a = -1.07476;
// Ice VII: ln(p/p*) = Σ a_i(1 − θ^e_i).
constexpr double ice7_T = 355.0, ice7_p = 2216.000, ice7_top = 715.0;
constexpr double ice7_a[3] = {1.73683, -0.0544606, 0.806106e-7};
constexpr double ice7_e[3] = {-1.0, 5.0, 22.0};

}  // namespace

double melting_pressure(double T) {
  if (T <= ice6_T) return ice5_p * (1.0 + ice5_a * (1.0 - std::pow(T / ice5_T, 8.0)));
  if (T <= ice7_T) return ice6_p * (1.0 + ice6_a * (1.0 - std::pow(T / ice6_T, 4.6)));
  if (T <= ice7_top) {
    const double theta = T / ice7_T;
    double s = 0.0;
    for (int i = 0; i < 3; ++i) s += ice7_a[i] * (1.0 - std::pow(theta, ice7_e[i]));
    return ice7_p * std::exp(s);
  }
  return std::numeric_limits<double>::infinity();
}

bool temperature_in_range(double T) {
  return T >= lowest_temperature - tolerance && T <= highest_temperature + tolerance;
}

bool state_in_range(double T, double P) {
  return temperature_in_range(T) && P > 0.0 && P <= highest_pressure * (1.0 + tolerance) &&
         P <= melting_pressure(T) * (1.0 + tolerance);
}

}  // namespace tavirkon::iapws95
