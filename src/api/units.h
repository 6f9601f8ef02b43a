#pragma once
// Units of the typed interface. The equations work in degC, bar, cal and
// cm3; results are converted on the way out and inputs on the way in.
// Volumes are always cm3 mol-1; per-bar quantities follow the pressure unit.
#include <string>
#include <string_view>

namespace tavirkon::api {

enum class TemperatureUnit { celsius, kelvin };
enum class PressureUnit { bar, megapascal };
enum class EnergyUnit { calorie, joule };

// The units of a computation's output and input; the default is the
// equations' own (degC, bar, cal).
struct Units {
  TemperatureUnit temperature = TemperatureUnit::celsius;
  PressureUnit pressure = PressureUnit::bar;
  EnergyUnit energy = EnergyUnit::calorie;
};

inline constexpr double joules_per_calorie = 4.184;   // thermochemical calorie
inline constexpr double bar_per_megapascal = 10.0;
inline constexpr double kelvin_offset = 273.15;

// degC <-> the chosen unit.
double temperature_out(double t_celsius, TemperatureUnit unit);
double temperature_in(double value, TemperatureUnit unit);
// bar <-> the chosen unit.
double pressure_out(double P_bar, PressureUnit unit);
double pressure_in(double value, PressureUnit unit);
// cal (per mol, or per mol and K) -> the chosen unit.
double energy_out(double cal, EnergyUnit unit);
// A value per bar -> per the chosen pressure unit.
double per_pressure_out(double per_bar, PressureUnit unit);

std::string_view unit_name(TemperatureUnit unit);  // "degC", "K"
std::string_view unit_name(PressureUnit unit);     // "bar", "MPa"
std::string_view unit_name(EnergyUnit unit);       // "cal", "J"

// A units text as the command line and the Python package take it: items
// separated by commas, in any order, each a unit of temperature, pressure or
// energy ("K,MPa,J"); what is not named keeps its default. Throws Error for
// an unknown item and for two units of one quantity ("C,K").
Units parse_units(std::string_view text);

// Parses "C", "degC", "K"; "bar", "MPa"; "cal", "J" (case-insensitive).
// Throws Error for anything else.
TemperatureUnit parse_temperature_unit(std::string_view text);
PressureUnit parse_pressure_unit(std::string_view text);
EnergyUnit parse_energy_unit(std::string_view text);

}  // namespace tavirkon::api
