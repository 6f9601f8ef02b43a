#pragma once
// Where IAPWS-95 answers: 273.16–1273 K, pressures up to 1000 MPa, and only on
// the fluid side of the melting curves (IAPWS R14-08). T in K, P in MPa.
namespace tavirkon::iapws95 {

inline constexpr double lowest_temperature = 273.16;               // K, the triple point
inline constexpr double highest_temperature = 1273.0;              // K
inline constexpr double highest_pressure = 1000.0;                 // MPa
inline constexpr double triple_point_pressure = 6.11654771007e-4;  // MPa, saturation pressure at 273.16 K

// Melting pressure of the ice that borders the liquid at T ≥ 273.16 K (ice V
// to 273.31 K, ice VI to 355 K, ice VII to 715 K); +∞ above 715 K.
double melting_pressure(double T);

bool temperature_in_range(double T);
// T in range, 0 < P ≤ 1000 MPa and P at or below the melting pressure.
bool state_in_range(double T, double P);

}  // namespace tavirkon::iapws95
