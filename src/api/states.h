#pragma once
// The state points of a computation: temperature with pressure, temperature
// with the density of H2O, or the liquid-vapour saturation curve by
// temperature or by pressure, as lists, ranges and cross products of any
// size. Values are held in degC, bar and g cm-3 (convert with units.h).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavirkon::api {

// Which variables of a point are given; H2O gives the others.
enum class StateKind {
  temperature_pressure,       // T and P given
  temperature_density,        // T and the density of H2O given
  saturation_by_temperature,  // T given, P on the saturation curve
  saturation_by_pressure,     // P given, T on the saturation curve
};

// Which side of the saturation curve the properties of H2O are taken from.
enum class Phase { liquid, vapour };

// One point as requested: T (degC) with P (bar) or rho (g cm-3), or the
// saturation variable alone. `one_bar_floor` marks a point of a "psat1"
// list: below the 1.01322 bar boiling temperature it is the one-phase point
// at 1.01322 bar, above it the saturation curve.
struct StatePoint {
  StateKind kind = StateKind::temperature_pressure;
  double T = 0;    // degC (not used by saturation_by_pressure)
  double P = 0;    // bar (temperature_pressure, saturation_by_pressure)
  double rho = 0;  // g cm-3 (temperature_density)
  Phase phase = Phase::liquid;
};

// A list of values from "first:last:step" (a range whose step divides it to
// within 1e-9 of a step; the step may be negative for a descending range) or
// "a,b,c". Throws Error naming the text when it is not one.
std::vector<double> parse_values(std::string_view text);
std::vector<double> range_values(double first, double last, double step);

// Cross products and lists of points, the second variable the outer loop
// (isobars or isochores, temperature along each). Each throws Error for an
// empty list.
std::vector<StatePoint> temperature_pressure_grid(const std::vector<double>& T, const std::vector<double>& P);
std::vector<StatePoint> temperature_density_grid(const std::vector<double>& T, const std::vector<double>& rho);
std::vector<StatePoint> saturation_by_temperature(const std::vector<double>& T, Phase phase = Phase::liquid);
std::vector<StatePoint> saturation_by_pressure(const std::vector<double>& P, Phase phase = Phase::liquid);
// The greater of the saturation pressure and 1.01322 bar at each T, as
// speciation databases take it below 100 degC.
std::vector<StatePoint> saturation_or_one_atmosphere(const std::vector<double>& T);

// T,P pairs, one per line, from CSV text: a UTF-8 byte order mark, blank
// lines and lines starting with '#' are passed over, and so is a first line
// that does not start with a number (a header). Throws Error naming the line
// of a malformed pair.
std::vector<StatePoint> parse_points_csv(std::string_view text, const std::string& source);

inline constexpr double one_atmosphere_bar = 1.01322;
inline constexpr double one_atmosphere_boiling_celsius = 100.0;

}  // namespace tavirkon::api
