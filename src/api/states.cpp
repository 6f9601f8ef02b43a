#include "api/states.h"

#include <charconv>
#include <cmath>

#include "api/api_error.h"
#include "common/float_chars.h"
#include "water/reference_state.h"

namespace tavirkon::api {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A decimal number and nothing else (no hexadecimal, infinity or NaN).
bool parse_number(std::string_view s, double& value) {
  s = trim(s);
  if (s.empty()) return false;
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

double number(std::string_view s, std::string_view whole) {
  double v = 0;
  if (!parse_number(s, v))
    throw Error("\"" + std::string(trim(s)) + "\" is not a number (in \"" + std::string(whole) + "\")");
  return v;
}

template <class Make>
std::vector<StatePoint> product(const std::vector<double>& a, const std::vector<double>& b, Make make) {
  if (a.empty() || b.empty()) throw Error("a grid needs at least one value of each variable");
  std::vector<StatePoint> points;
  points.reserve(a.size() * b.size());
  // Isopleths of the second variable, the first incremented along each, as
  // the tables of the dialogue run.
  for (double y : b)
    for (double x : a) points.push_back(make(x, y));
  return points;
}

// Points of the saturation curve at the given temperatures or pressures.
std::vector<StatePoint> saturation_points(const std::vector<double>& values, StateKind kind, Phase phase,
                                          std::string_view what) {
  if (values.empty()) throw Error("a list of saturation " + std::string(what) + " needs at least one value");
  std::vector<StatePoint> points;
  points.reserve(values.size());
  for (double v : values) {
    StatePoint s;
    s.kind = kind;
    (kind == StateKind::saturation_by_temperature ? s.T : s.P) = v;
    // The curve starts at the triple point: 0 degC is taken there, as the
    // dialogue's saturation tables from 0 do.
    if (kind == StateKind::saturation_by_temperature && v == 0.0) s.T = triple_point_celsius;
    s.phase = phase;
    points.push_back(s);
  }
  return points;
}

}  // namespace

std::vector<double> range_values(double first, double last, double step) {
  if (first == last) return {first};
  if (step == 0) throw Error("a range from " + std::to_string(first) + " to " + std::to_string(last) + " needs a step");
  const double steps = (last - first) / step;
  if (steps < 0) throw Error("the step of a range must go from its first value towards its last");
  const double whole = std::round(steps);
  if (std::fabs(steps - whole) > 1e-9 * std::max(1.0, whole))
    throw Error("the step does not divide the range into whole steps");
  if (whole > 1e8) throw Error("a range of more than 100 million points");
  std::vector<double> values;
  const auto n = static_cast<std::size_t>(whole) + 1;
  values.reserve(n);
  for (std::size_t k = 0; k < n; ++k) values.push_back(first + static_cast<double>(k) * step);
  values.back() = last;
  return values;
}

std::vector<double> parse_values(std::string_view text) {
  const std::string_view whole = text;
  if (trim(text).empty()) throw Error("an empty list of values");
  if (text.find(':') != std::string_view::npos) {
    const std::size_t a = text.find(':');
    const std::size_t b = text.find(':', a + 1);
    if (b == std::string_view::npos || text.find(':', b + 1) != std::string_view::npos)
      throw Error("a range is first:last:step, not \"" + std::string(whole) + "\"");
    try {
      return range_values(number(text.substr(0, a), whole), number(text.substr(a + 1, b - a - 1), whole),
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

std::vector<StatePoint> temperature_pressure_grid(const std::vector<double>& T, const std::vector<double>& P) {
  return product(T, P, [](double t, double p) {
    StatePoint s;
    s.T = t;
    s.P = p;
    return s;
  });
}

std::vector<StatePoint> temperature_density_grid(const std::vector<double>& T, const std::vector<double>& rho) {
  return product(T, rho, [](double t, double d) {
    StatePoint s;
    s.kind = StateKind::temperature_density;
    s.T = t;
    s.rho = d;
    return s;
  });
}

std::vector<StatePoint> saturation_by_temperature(const std::vector<double>& T, Phase phase) {
  return saturation_points(T, StateKind::saturation_by_temperature, phase, "temperatures");
}

std::vector<StatePoint> saturation_by_pressure(const std::vector<double>& P, Phase phase) {
  return saturation_points(P, StateKind::saturation_by_pressure, phase, "pressures");
}

std::vector<StatePoint> saturation_or_one_atmosphere(const std::vector<double>& T) {
  std::vector<StatePoint> points = saturation_by_temperature(T);
  for (StatePoint& s : points) {
    if (s.T < one_atmosphere_boiling_celsius) {
      s.kind = StateKind::temperature_pressure;
      s.P = one_atmosphere_bar;
    }
  }
  return points;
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
