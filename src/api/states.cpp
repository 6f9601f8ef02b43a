#include "api/states.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "api/api_error.h"
#include "common/float_chars.h"
#include "water/shared/reference_state.h"

namespace tavirkon::api {
namespace {

// Returns a view into the caller's text. A carriage return is cut only at the end, where lines
// with CRLF endings carry it.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A decimal number and nothing else (no hexadecimal, infinity or NaN).
bool parse_number(std::string_view s, double& value) {
  s = trim(s);
  if (s.empty()) return false;
  // std::from_chars takes a minus sign but no plus, so the plus is removed first.
  if (s.front() == '+') s.remove_prefix(1);
  const auto [end, ec] = float_from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(value);
}

// A sign or decimal point (or both) and a digit, or a digit.
bool starts_with_number(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (!s.empty() && s.front() == '.') s.remove_prefix(1);
  return !s.empty() && s.front() >= '0' && s.front() <= '9';
}

// The second argument is the full text the number was cut from, quoted so that the message shows
// where the fault lies.
double number(std::string_view s, std::string_view whole) {
  double v = 0;
  if (!parse_number(s, v))
    throw Error("\"" + std::string(trim(s)) + "\" is not a number (in \"" + std::string(whole) + "\")");
  return v;
}

// A point of the saturation curve at a temperature or a pressure.
StatePoint saturation_point(double v, StateKind kind, Phase phase) {
  StatePoint s;
  s.kind = kind;
  (kind == StateKind::saturation_by_temperature ? s.T : s.P) = v;
  // The curve starts at the triple point: 0 degC is taken there, as the
  // dialogue's saturation tables from 0 do.
  if (kind == StateKind::saturation_by_temperature && v == 0.0) s.T = triple_point_celsius;
  s.phase = phase;
  return s;
}

// The greater of the saturation pressure and 1.01322 bar at T.
StatePoint saturation_or_one_atmosphere_point(double T) {
  StatePoint s = saturation_point(T, StateKind::saturation_by_temperature, Phase::liquid);
  if (s.T < one_atmosphere_boiling_celsius) {
    s.kind = StateKind::temperature_pressure;
    s.P = one_atmosphere_bar;
  }
  return s;
}

// A point of a product or of pairs: T with P or with rho.
StatePoint two_variable_point(StateKind kind, double t, double y) {
  StatePoint s;
  s.kind = kind;
  s.T = t;
  (kind == StateKind::temperature_density ? s.rho : s.P) = y;
  return s;
}

}  // namespace

ValueList::ValueList(std::vector<double> values)
    : held_(std::make_shared<const std::vector<double>>(std::move(values))), view_(*held_), count_(held_->size()) {}

ValueList ValueList::view(std::span<const double> values) {
  ValueList v;
  v.view_ = values;
  v.count_ = values.size();
  return v;
}

ValueList ValueList::range(double first, double last, double step) {
  ValueList v;
  v.is_range_ = true;
  v.first_ = first;
  v.last_ = last;
  v.step_ = step;
  v.count_ = 1;
  if (first == last) return v;
  if (step == 0) throw Error("a range from " + std::to_string(first) + " to " + std::to_string(last) + " needs a step");
  const double steps = (last - first) / step;
  if (steps < 0) throw Error("the step of a range must go from its first value towards its last");
  const double whole = std::round(steps);
  if (std::fabs(steps - whole) > 1e-9 * std::max(1.0, whole))
    throw Error("the step does not divide the range into whole steps");
  if (whole > 1e8) throw Error("a range of more than 100 million points");
  v.count_ = static_cast<std::size_t>(whole) + 1;
  return v;
}

ValueList ValueList::converted(std::function<double(double)> convert) const {
  ValueList v = *this;
  if (convert_) {
    v.convert_ = [inner = convert_, outer = std::move(convert)](double x) { return outer(inner(x)); };
  } else {
    v.convert_ = std::move(convert);
  }
  return v;
}

std::vector<double> ValueList::all() const {
  std::vector<double> values;
  values.reserve(count_);
  for (std::size_t k = 0; k < count_; ++k) values.push_back((*this)[k]);
  return values;
}

std::vector<double> range_values(double first, double last, double step) {
  return ValueList::range(first, last, step).all();
}

ValueList parse_value_list(std::string_view text) {
  const std::string_view whole = text;
  if (trim(text).empty()) throw Error("an empty list of values");
  if (text.find(':') != std::string_view::npos) {
    const std::size_t a = text.find(':');
    const std::size_t b = text.find(':', a + 1);
    if (b == std::string_view::npos || text.find(':', b + 1) != std::string_view::npos)
      throw Error("a range is first:last:step, not \"" + std::string(whole) + "\"");
    try {
      return ValueList::range(number(text.substr(0, a), whole), number(text.substr(a + 1, b - a - 1), whole),
                              number(text.substr(b + 1), whole));
    } catch (const Error& e) {
      throw Error(std::string(e.what()) + " (\"" + std::string(whole) + "\")");
    }
  }
  std::vector<double> values;
  while (true) {
    const std::size_t comma = text.find(',');
    values.push_back(number(text.substr(0, comma), whole));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return values;
}

std::vector<double> parse_values(std::string_view text) { return parse_value_list(text).all(); }

PointGrid::PointGrid(Shape shape, StateKind kind, ValueList a, ValueList b, Phase phase)
    : shape_(shape), kind_(kind), phase_(phase), a_(std::move(a)), b_(std::move(b)) {
  switch (shape_) {
    case Shape::product:
      if (a_.empty() || b_.empty()) throw Error("a grid needs at least one value of each variable");
      if (b_.size() > std::numeric_limits<std::size_t>::max() / a_.size()) throw Error("a grid of too many points");
      count_ = a_.size() * b_.size();
      break;
    case Shape::pairs:
      if (a_.size() != b_.size()) throw Error("pairs of values need as many of each variable");
      count_ = a_.size();
      break;
    case Shape::one_list:
    case Shape::points: count_ = a_.size(); break;
  }
}

PointGrid PointGrid::temperature_pressure(ValueList T, ValueList P) {
  return {Shape::product, StateKind::temperature_pressure, std::move(T), std::move(P), Phase::liquid};
}

PointGrid PointGrid::temperature_density(ValueList T, ValueList rho) {
  return {Shape::product, StateKind::temperature_density, std::move(T), std::move(rho), Phase::liquid};
}

PointGrid PointGrid::temperature_pressure_pairs(ValueList T, ValueList P) {
  return {Shape::pairs, StateKind::temperature_pressure, std::move(T), std::move(P), Phase::liquid};
}

PointGrid PointGrid::temperature_density_pairs(ValueList T, ValueList rho) {
  return {Shape::pairs, StateKind::temperature_density, std::move(T), std::move(rho), Phase::liquid};
}

PointGrid PointGrid::saturation_by_temperature(ValueList T, Phase phase) {
  if (T.empty()) throw Error("a list of saturation temperatures needs at least one value");
  return {Shape::one_list, StateKind::saturation_by_temperature, std::move(T), {}, phase};
}

PointGrid PointGrid::saturation_by_pressure(ValueList P, Phase phase) {
  if (P.empty()) throw Error("a list of saturation pressures needs at least one value");
  return {Shape::one_list, StateKind::saturation_by_pressure, std::move(P), {}, phase};
}

PointGrid PointGrid::saturation_or_one_atmosphere(ValueList T) {
  PointGrid g = saturation_by_temperature(std::move(T));
  g.one_atmosphere_below_boiling_ = true;
  return g;
}

PointGrid PointGrid::list(std::vector<StatePoint> points) {
  auto held = std::make_shared<const std::vector<StatePoint>>(std::move(points));
  PointGrid g = view(*held);
  g.held_ = std::move(held);
  return g;
}

PointGrid PointGrid::view(std::span<const StatePoint> points) {
  PointGrid g(Shape::points, StateKind::temperature_pressure, {}, {}, Phase::liquid);
  g.points_ = points;
  g.count_ = points.size();
  return g;
}

void PointGrid::fill(std::size_t first, std::span<StatePoint> out) const {
  switch (shape_) {
    case Shape::points:
      std::copy_n(points_.begin() + static_cast<std::ptrdiff_t>(first), out.size(), out.begin());
      return;
    case Shape::pairs:
      for (std::size_t k = 0; k < out.size(); ++k) out[k] = two_variable_point(kind_, a_[first + k], b_[first + k]);
      return;
    case Shape::one_list:
      for (std::size_t k = 0; k < out.size(); ++k) {
        const double v = a_[first + k];
        out[k] = one_atmosphere_below_boiling_ ? saturation_or_one_atmosphere_point(v) : saturation_point(v, kind_, phase_);
      }
      return;
    case Shape::product: break;
  }
  // Isopleths of the second variable, the first incremented along each, as
  // the tables of the dialogue run.
  const std::size_t n = a_.size();
  std::size_t x = first % n, y = first / n;
  double outer = out.empty() ? 0 : b_[y];
  for (std::size_t k = 0; k < out.size(); ++k) {
    out[k] = two_variable_point(kind_, a_[x], outer);
    if (++x == n && k + 1 < out.size()) {
      x = 0;
      outer = b_[++y];
    }
  }
}

StatePoint PointGrid::operator[](std::size_t i) const {
  StatePoint s;
  fill(i, {&s, 1});
  return s;
}

std::vector<StatePoint> PointGrid::all() const {
  std::vector<StatePoint> points(count_);
  fill(0, points);
  return points;
}

std::vector<StatePoint> temperature_pressure_grid(const std::vector<double>& T, const std::vector<double>& P) {
  return PointGrid::temperature_pressure(T, P).all();
}

std::vector<StatePoint> temperature_density_grid(const std::vector<double>& T, const std::vector<double>& rho) {
  return PointGrid::temperature_density(T, rho).all();
}

std::vector<StatePoint> saturation_by_temperature(const std::vector<double>& T, Phase phase) {
  return PointGrid::saturation_by_temperature(T, phase).all();
}

std::vector<StatePoint> saturation_by_pressure(const std::vector<double>& P, Phase phase) {
  return PointGrid::saturation_by_pressure(P, phase).all();
}

std::vector<StatePoint> saturation_or_one_atmosphere(const std::vector<double>& T) {
  return PointGrid::saturation_or_one_atmosphere(T).all();
}

std::vector<StatePoint> parse_points_csv(std::string_view text, const std::string& source) {
  std::vector<StatePoint> points;
  int line_number = 0;
  bool first_content = true;
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t comma = line.find(',');
    double t = 0, p = 0;
    const bool ok = comma != std::string_view::npos && line.find(',', comma + 1) == std::string_view::npos &&
                    parse_number(line.substr(0, comma), t) && parse_number(line.substr(comma + 1), p);
    // A first line that does not start with a number is a header; one that
    // does is a pair, and a fault in it is an error like on any other line.
    if (!ok && first_content && !starts_with_number(line)) {
      first_content = false;
      continue;
    }
    first_content = false;
    if (!ok)
      throw Error(source + ", line " + std::to_string(line_number) + ": \"" + std::string(line) +
                  "\" is not a T,P pair of numbers");
    StatePoint s;
    s.T = t;
    s.P = p;
    points.push_back(s);
  }
  if (points.empty()) throw Error(source + ": no T,P pairs");
  return points;
}

}  // namespace tavirkon::api
