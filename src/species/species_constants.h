#pragma once
// Constants shared by the species equations and the reaction sums.
// Temperatures in K, pressures in bar, energies in cal.

namespace tavirkon {

inline constexpr double Tr = 298.15;  // reference temperature, K
inline constexpr double Pr = 1.0;     // reference pressure, bar
inline constexpr double kelvin_offset = 273.15;  // T(K) = t(degC) + 273.15
inline constexpr double gas_constant = 1.9872;   // R, cal mol-1 K-1
inline constexpr double ln10 = 2.302585;         // ln 10 as the log K formulas take it

// cm3 bar -> cal (mineral volume integrals, dlogK/dP). Its counterpart for
// aqueous volumes, CM3BAR, is not its exact reciprocal: each keeps the
// conversion that the tables users compare with were made with.
inline constexpr double CALBAR = 0.023901488;
// cal bar-1 -> cm3 (volumes of aqueous species).
inline constexpr double CM3BAR = 41.84004;

inline constexpr double h2o_molar_mass = 18.0152;  // g mol-1; V of H2O = 18.0152 / density

// Boiling temperature of H2O at 1 bar, the single-precision 99.632401 degC
// held as a double.
inline constexpr double one_bar_boiling_temperature = 99.63240051269531;

}  // namespace tavirkon
