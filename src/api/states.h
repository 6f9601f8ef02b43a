#pragma once
// The state points of a computation: temperature with pressure, temperature
// with the density of H2O, or the liquid-vapour saturation curve by
// temperature or by pressure, as lists, ranges and cross products of any
// size. Values are held in degC, bar and g cm-3 (convert with units.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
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

// The values of one variable, held, seen in the caller's array, or a range
// computed value by value (so a range of any length takes no memory), each
// passed through a conversion where one is given.
class ValueList {
 public:
  ValueList() = default;  // no values
  ValueList(std::vector<double> values);  // NOLINT: a list of values is one
  // The values of range_values, its checks made here.
  static ValueList range(double first, double last, double step);
  // Values the caller keeps for as long as the list is used.
  static ValueList view(std::span<const double> values);
  // The same values, each through convert (from the caller's units).
  ValueList converted(std::function<double(double)> convert) const;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  double operator[](std::size_t k) const { return convert_ ? convert_(raw(k)) : raw(k); }
  std::vector<double> all() const;

 private:
  double raw(std::size_t k) const {
    if (!is_range_) return view_[k];
    return k + 1 == count_ ? last_ : first_ + static_cast<double>(k) * step_;
  }
  std::shared_ptr<const std::vector<double>> held_;
  std::span<const double> view_;
  bool is_range_ = false;
  double first_ = 0, last_ = 0, step_ = 0;
  std::size_t count_ = 0;
  std::function<double(double)> convert_;
};

// parse_values without the values: a range stays a range.
ValueList parse_value_list(std::string_view text);

// The points of a computation described, not held: point i is made when it
// is asked for, so a grid of any size is walked chunk by chunk in bounded
// memory. The grids are those of the functions above, point for point.
class PointGrid {
 public:
  // Cross products, the second variable the outer loop.
  static PointGrid temperature_pressure(ValueList T, ValueList P);
  static PointGrid temperature_density(ValueList T, ValueList rho);
  // Point i at T[i] with P[i] or rho[i]; the lists have one length.
  static PointGrid temperature_pressure_pairs(ValueList T, ValueList P);
  static PointGrid temperature_density_pairs(ValueList T, ValueList rho);
  static PointGrid saturation_by_temperature(ValueList T, Phase phase = Phase::liquid);
  static PointGrid saturation_by_pressure(ValueList P, Phase phase = Phase::liquid);
  static PointGrid saturation_or_one_atmosphere(ValueList T);
  // Points given one by one (a points file): held, or seen in the caller's array.
  static PointGrid list(std::vector<StatePoint> points);
  static PointGrid view(std::span<const StatePoint> points);

  std::size_t size() const { return count_; }
  // Points first ... first + out.size() - 1.
  void fill(std::size_t first, std::span<StatePoint> out) const;
  StatePoint operator[](std::size_t i) const;
  std::vector<StatePoint> all() const;

 private:
  enum class Shape { product, pairs, one_list, points };
  PointGrid(Shape shape, StateKind kind, ValueList a, ValueList b, Phase phase);
  Shape shape_ = Shape::points;
  StateKind kind_ = StateKind::temperature_pressure;
  bool one_atmosphere_below_boiling_ = false;
  Phase phase_ = Phase::liquid;
  ValueList a_, b_;
  std::shared_ptr<const std::vector<StatePoint>> held_;
  std::span<const StatePoint> points_;
  std::size_t count_ = 0;
};

// T,P pairs, one per line, from CSV text: a UTF-8 byte order mark, blank
// lines and lines starting with '#' are passed over, and so is a first line
// that does not start with a number (a header). Throws Error naming the line
// of a malformed pair.
std::vector<StatePoint> parse_points_csv(std::string_view text, const std::string& source);

inline constexpr double one_atmosphere_bar = 1.01322;
inline constexpr double one_atmosphere_boiling_celsius = 100.0;

}  // namespace tavirkon::api
