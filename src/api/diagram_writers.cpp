// Diagrams as JSON, CSV and SVG: the same diagram gives the same text byte
// for byte (numbers by std::to_chars, shortest in JSON and CSV, fixed in
// SVG coordinates).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/diagram.h"
#include "api/writers.h"
#include "common/float_chars.h"

namespace tavirkon::api {
namespace {

std::string json_number(double v) { return std::isfinite(v) ? shortest_text(v == 0 ? 0.0 : v) : "null"; }

std::string json_point(const DiagramPoint& p) { return "[" + json_number(p.x) + ", " + json_number(p.y) + "]"; }

std::string json_segments(const std::vector<std::pair<DiagramPoint, DiagramPoint>>& s) {
  std::string out = "[";
  for (std::size_t i = 0; i < s.size(); ++i)
    out += (i ? ", " : "") + std::string("[") + json_point(s[i].first) + ", " + json_point(s[i].second) + "]";
  return out + "]";
}

std::string json_polygon(const std::vector<DiagramPoint>& p) {
  std::string out = "[";
  for (std::size_t i = 0; i < p.size(); ++i) out += (i ? ", " : "") + json_point(p[i]);
  return out + "]";
}

std::string json_line(const AxisLine& l) {
  return "{\"a\": " + json_number(l.a) + ", \"b\": " + json_number(l.b) + ", \"c\": " + json_number(l.c) + "}";
}

std::string json_axis(const DiagramAxis& a, const Units& u) {
  return "{\"variable\": " + json_string(axis_variable_name(a.variable)) + ", \"label\": " + json_string(axis_label(a)) +
         ", \"species\": " + json_string(a.species) + ", \"unit\": " + json_string(axis_unit(a, u)) +
         ", \"min\": " + json_number(a.min) + ", \"max\": " + json_number(a.max) + "}";
}

// "log a K+/H+", "T (degC)": the label with its unit.
std::string axis_title(const DiagramAxis& a, const Units& u) {
  const std::string unit = axis_unit(a, u);
  return axis_label(a) + (unit.empty() ? "" : " (" + unit + ")");
}

void write_json(std::ostream& out, const Diagram& d) {
  const Units& u = d.units;
  std::string t = "{\n";
  t += "  \"kind\": " + json_string(diagram_kind_name(d.kind)) + ",\n";
  t += "  \"x\": " + json_axis(d.x, u) + ",\n";
  t += "  \"y\": " + json_axis(d.y, u) + ",\n";
  t += "  \"elements\": [";
  for (std::size_t i = 0; i < d.elements.size(); ++i) t += (i ? ", " : "") + json_string(d.elements[i]);
  t += "],\n";
  t += "  \"state\": {\"T\": " + json_number(d.state.T) + ", \"P\": " + json_number(d.state.P) +
       ", \"rho\": " + json_number(d.state.rho) + ", \"psat\": " + (d.psat ? "true" : "false") + "},\n";
  t += "  \"units\": {\"T\": " + json_string(unit_name(u.temperature)) + ", \"P\": " + json_string(unit_name(u.pressure)) +
       "},\n";
  t += "  \"models\": {\"water\": " + json_string(water_model_label(d.water)) +
       ", \"dielectric\": " + json_string(model_name(d.water.dielectric)) + "},\n";
  t += "  \"total_activity\": " + json_number(d.total_activity) + ",\n";
  t += "  \"activities\": {";
  for (std::size_t i = 0; i < d.activities.size(); ++i)
    t += (i ? ", " : "") + json_string(d.activities[i].species) + ": " + json_number(d.activities[i].activity);
  t += "},\n";
  t += "  \"candidates\": [";
  for (std::size_t i = 0; i < d.candidates.size(); ++i) {
    const DiagramCandidate& c = d.candidates[i];
    t += std::string(i ? "," : "") + "\n    {\"species\": " + json_string(c.species) + ", \"kind\": " +
         json_string(kind_name(c.kind)) + ", \"formation\": " + json_string(c.formation) + ", \"atoms\": " +
         json_number(c.atoms) + ", \"has_field\": " + (c.has_field ? "true" : "false") + ", \"note\": " +
         json_string(c.note) + "}";
  }
  t += "\n  ],\n  \"fields\": [";
  for (std::size_t i = 0; i < d.fields.size(); ++i) {
    const DiagramField& f = d.fields[i];
    t += std::string(i ? "," : "") + "\n    {\"species\": " + json_string(f.species) + ", \"kind\": " +
         json_string(kind_name(f.kind)) + ", \"area\": " + json_number(f.area) + ", \"label\": " + json_point(f.label) +
         ", \"polygons\": [";
    for (std::size_t k = 0; k < f.polygons.size(); ++k) t += (k ? ", " : "") + json_polygon(f.polygons[k]);
    t += "]}";
  }
  t += "\n  ],\n  \"boundaries\": [";
  for (std::size_t i = 0; i < d.boundaries.size(); ++i) {
    const DiagramBoundary& b = d.boundaries[i];
    t += std::string(i ? "," : "") + "\n    {\"left\": " + json_string(b.left) + ", \"right\": " + json_string(b.right) +
         ", \"reaction\": " + json_string(b.reaction) + ", \"logK\": " + json_number(b.logK) + ", \"line\": " +
         json_line(b.line) + ", \"equation\": " + json_string(b.equation) + ", \"segments\": " +
         json_segments(b.segments) + "}";
  }
  t += "\n  ],\n  \"limits\": [";
  for (std::size_t i = 0; i < d.limits.size(); ++i) {
    const DiagramLimit& l = d.limits[i];
    t += std::string(i ? "," : "") + "\n    {\"kind\": " + json_string(limit_kind_name(l.kind)) + ", \"species\": " +
         json_string(l.species) + ", \"reaction\": " + json_string(l.reaction) + ", \"logK\": " + json_number(l.logK) +
         ", \"line\": " + json_line(l.line) + ", \"equation\": " + json_string(l.equation) +
         ", \"segments\": " + json_segments(l.segments) + "}";
  }
  t += "\n  ],\n  \"unclaimed\": {\"area\": " + json_number(d.unclaimed_area) + ", \"polygons\": [";
  for (std::size_t k = 0; k < d.unclaimed.size(); ++k) t += (k ? ", " : "") + json_polygon(d.unclaimed[k]);
  t += "]}";
  if (d.kind == DiagramKind::raster) {
    t += ",\n  \"grid\": {\"x\": [";
    for (std::size_t i = 0; i < d.grid.x.size(); ++i) t += (i ? ", " : "") + json_number(d.grid.x[i]);
    t += "], \"y\": [";
    for (std::size_t i = 0; i < d.grid.y.size(); ++i) t += (i ? ", " : "") + json_number(d.grid.y[i]);
    t += "], \"winner\": [";
    for (std::size_t i = 0; i < d.grid.winner.size(); ++i) t += (i ? "," : "") + std::to_string(d.grid.winner[i]);
    t += "]}";
  }
  t += "\n}\n";
  out << t;
}

void write_csv(std::ostream& out, const Diagram& d) {
  if (d.kind != DiagramKind::raster)
    throw Error(ErrorKind::refused, "an exact diagram has no grid to write as CSV: write it as svg or json");
  std::string t = csv_cell(axis_title(d.x, d.units)) + "," + csv_cell(axis_title(d.y, d.units)) + ",species\n";
  const std::size_t nx = d.grid.x.size();
  for (std::size_t j = 0; j < d.grid.y.size(); ++j)
    for (std::size_t i = 0; i < nx; ++i) {
      const int w = d.grid.winner[j * nx + i];
      t += shortest_text(d.grid.x[i]) + "," + shortest_text(d.grid.y[j]) + "," +
           (w < 0 ? std::string() : csv_cell(d.fields[static_cast<std::size_t>(w)].species)) + "\n";
    }
  out << t;
}


// ---- SVG ----

// The page and the plot inside it, in pixels.
constexpr double page_width = 760, page_height = 600;
constexpr double plot_left = 80, plot_top = 24, plot_width = 640, plot_height = 440;

// Fill colours of the fields, in turn; unclaimed ground is grey.
constexpr const char* field_colours[] = {"#cfe3f7", "#f7dccf", "#d8efcf", "#efe3b8", "#e3d3f0", "#cfeeea",
                                         "#f4cfe0", "#e6e6c8", "#d5dbf5", "#f2e0c9", "#d9f0e0", "#ead2d2"};
constexpr const char* unclaimed_colour = "#bdbdbd";

std::string fixed2(double v) {
  char buf[64];
  const auto r = float_to_chars_fixed(buf, buf + sizeof buf, v, 2);
  std::string t(buf, r.ptr);
  return t == "-0.00" ? "0.00" : t;
}

std::string xml_text(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

struct Frame {
  const Diagram& d;
  double px(double x) const { return plot_left + (x - d.x.min) / (d.x.max - d.x.min) * plot_width; }
  double py(double y) const { return plot_top + (d.y.max - y) / (d.y.max - d.y.min) * plot_height; }
  std::string point(const DiagramPoint& p) const { return fixed2(px(p.x)) + "," + fixed2(py(p.y)); }
};

// A tick step of 1, 2 or 5 times a power of ten giving four to ten ticks.
double tick_step(double range) {
  const double raw = range / 8;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

std::string tick_text(double v, double step) {
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  char buf[64];
  const auto r = float_to_chars_fixed(buf, buf + sizeof buf, v, decimals);
  std::string t(buf, r.ptr);
  if (t.find_first_not_of("-0.") == std::string::npos) t = "0";
  return t;
}

std::string segments_path(const Frame& f, const std::vector<std::pair<DiagramPoint, DiagramPoint>>& segments) {
  std::string p;
  for (const auto& [a, b] : segments) p += (p.empty() ? "M" : " M") + f.point(a) + " L" + f.point(b);
  return p;
}

std::string caption_state(const Diagram& d) {
  const Units& u = d.units;
  std::string s;
  if (std::isfinite(d.state.T)) s += "T = " + shortest_text(d.state.T) + " " + std::string(unit_name(u.temperature));
  if (std::isfinite(d.state.P)) {
    // The saturation pressure to four significant digits.
    const int decimals = std::clamp(3 - static_cast<int>(std::floor(std::log10(std::abs(d.state.P)))), 0, 8);
    char buf[64];
    const auto r = float_to_chars_fixed(buf, buf + sizeof buf, d.state.P, decimals);
    const std::string P = d.psat ? std::string(buf, r.ptr) : shortest_text(d.state.P);
    s += (s.empty() ? "" : ", ") + std::string("P = ") + P + " " + std::string(unit_name(u.pressure));
  }
  if (d.psat) s += " (saturation)";
  return s;
}

void write_svg(std::ostream& out, const Diagram& d) {
  const Frame f{d};
  std::string t;
  t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  t += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + fixed2(page_width) + "\" height=\"" + fixed2(page_height) +
       "\" viewBox=\"0 0 " + fixed2(page_width) + " " + fixed2(page_height) +
       "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  t += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  t += "<rect x=\"" + fixed2(plot_left) + "\" y=\"" + fixed2(plot_top) + "\" width=\"" + fixed2(plot_width) +
       "\" height=\"" + fixed2(plot_height) + "\" fill=\"" + unclaimed_colour + "\"/>\n";
  const auto colour = [](std::size_t k) { return field_colours[k % std::size(field_colours)]; };

  // The fields: polygons, or runs of grid cells row by row.
  if (d.kind == DiagramKind::exact) {
    for (std::size_t k = 0; k < d.fields.size(); ++k)
      for (const auto& poly : d.fields[k].polygons) {
        std::string pts;
        for (const DiagramPoint& p : poly) pts += (pts.empty() ? "" : " ") + f.point(p);
        t += "<polygon points=\"" + pts + "\" fill=\"" + colour(k) + "\" stroke=\"" + colour(k) + "\" stroke-width=\"0.5\"/>\n";
      }
  } else {
    const std::size_t nx = d.grid.x.size(), ny = d.grid.y.size();
    const auto edge = [](const std::vector<double>& v, std::size_t i, bool upper) {
      if (upper) return i + 1 < v.size() ? (v[i] + v[i + 1]) / 2 : v[i];
      return i > 0 ? (v[i - 1] + v[i]) / 2 : v[i];
    };
    for (std::size_t j = 0; j < ny; ++j)
      for (std::size_t i = 0; i < nx;) {
        const int w = d.grid.winner[j * nx + i];
        std::size_t e = i;
        while (e + 1 < nx && d.grid.winner[j * nx + e + 1] == w) ++e;
        const double x0 = f.px(edge(d.grid.x, i, false)), x1 = f.px(edge(d.grid.x, e, true));
        const double y0 = f.py(edge(d.grid.y, j, true)), y1 = f.py(edge(d.grid.y, j, false));
        const std::string fill = w < 0 ? unclaimed_colour : colour(static_cast<std::size_t>(w));
        t += "<rect x=\"" + fixed2(x0) + "\" y=\"" + fixed2(y0) + "\" width=\"" + fixed2(x1 - x0) + "\" height=\"" +
             fixed2(y1 - y0) + "\" fill=\"" + fill + "\" stroke=\"" + fill + "\" stroke-width=\"0.3\"/>\n";
        i = e + 1;
      }
  }

  // Boundaries, then the limits of H2O and the saturation limits.
  for (const DiagramBoundary& b : d.boundaries)
    if (!b.segments.empty())
      t += "<path d=\"" + segments_path(f, b.segments) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.2\"/>\n";
  for (const DiagramLimit& l : d.limits) {
    if (l.segments.empty()) continue;
    const bool h2o = l.kind != DiagramLimit::Kind::saturation;
    t += "<path d=\"" + segments_path(f, l.segments) + "\" fill=\"none\" stroke=\"" +
         (h2o ? "#1f5fbf" : "#6b6b6b") + "\" stroke-width=\"1.2\" stroke-dasharray=\"" + (h2o ? "7 4" : "3 3") + "\"/>\n";
    // The name at the end of the line nearest the plot's right or top.
    const auto& [a, b] = l.segments.front();
    const DiagramPoint& end = f.px(b.x) - f.py(b.y) > f.px(a.x) - f.py(a.y) ? b : a;
    const std::string name = h2o ? l.species + " 1 bar" : l.species + " saturation";
    const double lx = std::clamp(f.px(end.x) - 4, plot_left + 4, plot_left + plot_width - 4);
    const double ly = std::clamp(f.py(end.y) - 5, plot_top + 12, plot_top + plot_height - 4);
    t += "<text x=\"" + fixed2(lx) + "\" y=\"" + fixed2(ly) + "\" text-anchor=\"end\" font-size=\"10\" fill=\"" +
         (h2o ? "#1f5fbf" : "#4b4b4b") + "\">" + xml_text(name) + "</text>\n";
  }
  for (const DiagramField& field : d.fields)
    t += "<text x=\"" + fixed2(f.px(field.label.x)) + "\" y=\"" + fixed2(f.py(field.label.y) + 4) +
         "\" text-anchor=\"middle\">" + xml_text(field.species) + "</text>\n";
  if (d.unclaimed_area > 0 && !d.unclaimed.empty() && !d.unclaimed.front().empty()) {
    DiagramPoint c{(d.x.min + d.x.max) / 2, (d.y.min + d.y.max) / 2};
    t += "<text x=\"" + fixed2(f.px(c.x)) + "\" y=\"" + fixed2(f.py(c.y)) +
         "\" text-anchor=\"middle\">no candidate species</text>\n";
  }

  // The frame, the ticks and the axis titles.
  t += "<rect x=\"" + fixed2(plot_left) + "\" y=\"" + fixed2(plot_top) + "\" width=\"" + fixed2(plot_width) +
       "\" height=\"" + fixed2(plot_height) + "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n";
  const auto ticks = [&](const DiagramAxis& a, bool horizontal) {
    const double step = tick_step(a.max - a.min);
    for (double k = std::ceil(a.min / step - 1e-9); k * step <= a.max + 1e-9 * step; k += 1) {
      const double v = k * step;
      if (horizontal) {
        const double x = f.px(v), y = plot_top + plot_height;
        t += "<line x1=\"" + fixed2(x) + "\" y1=\"" + fixed2(y) + "\" x2=\"" + fixed2(x) + "\" y2=\"" + fixed2(y + 5) +
             "\" stroke=\"#000000\"/>\n<text x=\"" + fixed2(x) + "\" y=\"" + fixed2(y + 18) +
             "\" text-anchor=\"middle\">" + tick_text(v, step) + "</text>\n";
      } else {
        const double x = plot_left, y = f.py(v);
        t += "<line x1=\"" + fixed2(x - 5) + "\" y1=\"" + fixed2(y) + "\" x2=\"" + fixed2(x) + "\" y2=\"" + fixed2(y) +
             "\" stroke=\"#000000\"/>\n<text x=\"" + fixed2(x - 8) + "\" y=\"" + fixed2(y + 4) +
             "\" text-anchor=\"end\">" + tick_text(v, step) + "</text>\n";
      }
    }
  };
  ticks(d.x, true);
  ticks(d.y, false);
  t += "<text x=\"" + fixed2(plot_left + plot_width / 2) + "\" y=\"" + fixed2(plot_top + plot_height + 40) +
       "\" text-anchor=\"middle\" font-size=\"14\">" + xml_text(axis_title(d.x, d.units)) + "</text>\n";
  t += "<text transform=\"translate(" + fixed2(24) + "," + fixed2(plot_top + plot_height / 2) +
       ") rotate(-90)\" text-anchor=\"middle\" font-size=\"14\">" + xml_text(axis_title(d.y, d.units)) + "</text>\n";

  // The caption: the system, the state, the activities, the models.
  std::string elements;
  for (const std::string& e : d.elements) elements += (elements.empty() ? "" : "-") + e;
  std::string line1 = elements + (d.kind == DiagramKind::exact ? "" : " (grid of " + std::to_string(d.grid.x.size()) +
                                                                          " x " + std::to_string(d.grid.y.size()) + ")");
  const std::string state = caption_state(d);
  if (!state.empty()) line1 += ", " + state;
  std::string line2 = "aqueous species at activity " + shortest_text(d.total_activity);
  for (const FixedActivity& a : d.activities) line2 += ", " + a.species + " " + shortest_text(a.activity);
  const std::string line3 = "H2O: " + std::string(water_model_label(d.water)) +
                            ", dielectric: " + std::string(model_name(d.water.dielectric)) +
                            (d.unclaimed_area > 0 ? "; grey: no candidate species has a log K" : "");
  double y = plot_top + plot_height + 72;
  for (const std::string& line : {line1, line2, line3}) {
    t += "<text x=\"" + fixed2(plot_left) + "\" y=\"" + fixed2(y) + "\">" + xml_text(line) + "</text>\n";
    y += 18;
  }
  t += "</svg>\n";
  out << t;
}

}  // namespace

void write_diagram(std::ostream& out, const Diagram& d, DiagramFormat format) {
  switch (format) {
    case DiagramFormat::json: write_json(out, d); break;
    case DiagramFormat::csv: write_csv(out, d); break;
    case DiagramFormat::svg: write_svg(out, d); break;
  }
}


}  // namespace tavirkon::api
