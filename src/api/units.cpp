#include "api/units.h"

#include <algorithm>
#include <cctype>

#include "api/api_error.h"

namespace tavirkon::api {

double temperature_out(double t, TemperatureUnit unit) { return unit == TemperatureUnit::kelvin ? t + kelvin_offset : t; }
double temperature_in(double v, TemperatureUnit unit) { return unit == TemperatureUnit::kelvin ? v - kelvin_offset : v; }
double pressure_out(double P, PressureUnit unit) { return unit == PressureUnit::megapascal ? P / bar_per_megapascal : P; }
double pressure_in(double v, PressureUnit unit) { return unit == PressureUnit::megapascal ? v * bar_per_megapascal : v; }
double energy_out(double cal, EnergyUnit unit) { return unit == EnergyUnit::joule ? cal * joules_per_calorie : cal; }
// Multiplies where pressure_out divides, because the pressure is in the denominator: 0.0001 per
// bar becomes 0.001 per MPa.
double per_pressure_out(double per_bar, PressureUnit unit) {
  return unit == PressureUnit::megapascal ? per_bar * bar_per_megapascal : per_bar;
}

std::string_view unit_name(TemperatureUnit unit) { return unit == TemperatureUnit::kelvin ? "K" : "degC"; }
std::string_view unit_name(PressureUnit unit) { return unit == PressureUnit::megapascal ? "MPa" : "bar"; }
std::string_view unit_name(EnergyUnit unit) { return unit == EnergyUnit::joule ? "J" : "cal"; }

namespace {

std::string lower(std::string_view text) {
  std::string s(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which plain char can give.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

Units parse_units(std::string_view text) {
  Units u;
  const auto trimmed = [](std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
  };
  if (trimmed(text).empty()) return u;
  // The item that set each quantity, so that a second one for it is refused
  // rather than silently taking its place.
  std::string temperature, pressure, energy;
  const auto once = [&text](std::string& seen, const std::string& item, std::string_view quantity) {
    if (!seen.empty())
      throw Error("\"" + seen + "\" and \"" + item + "\" in \"" + std::string(text) + "\" are both units of " +
                  std::string(quantity) + " (name one)");
    seen = item;
  };
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', begin), text.size());
    const std::string item = trimmed(text.substr(begin, comma - begin));
    const std::string s = lower(item);
    if (s == "c" || s == "degc" || s == "k") {
      once(temperature, item, "temperature");
      u.temperature = parse_temperature_unit(s);
    } else if (s == "bar" || s == "mpa") {
      once(pressure, item, "pressure");
      u.pressure = parse_pressure_unit(s);
    } else if (s == "cal" || s == "j") {
      once(energy, item, "energy");
      u.energy = parse_energy_unit(s);
    } else {
      throw Error("unknown unit \"" + item + "\" in \"" + std::string(text) +
                  "\" (C or K, bar or MPa, cal or J, separated by commas)");
    }
    if (comma == text.size()) return u;
    begin = comma + 1;
  }
}

// Does not trim, unlike parse_units, so "K " with a trailing space throws here.
TemperatureUnit parse_temperature_unit(std::string_view text) {
  const std::string s = lower(text);
  if (s == "c" || s == "degc") return TemperatureUnit::celsius;
  if (s == "k") return TemperatureUnit::kelvin;
  throw Error("unknown temperature unit \"" + std::string(text) + "\" (C or K)");
}

PressureUnit parse_pressure_unit(std::string_view text) {
  const std::string s = lower(text);
  if (s == "bar") return PressureUnit::bar;
  if (s == "mpa") return PressureUnit::megapascal;
  throw Error("unknown pressure unit \"" + std::string(text) + "\" (bar or MPa)");
}

EnergyUnit parse_energy_unit(std::string_view text) {
  const std::string s = lower(text);
  if (s == "cal") return EnergyUnit::calorie;
  if (s == "j") return EnergyUnit::joule;
  throw Error("unknown energy unit \"" + std::string(text) + "\" (cal or J)");
}

}  // namespace tavirkon::api
