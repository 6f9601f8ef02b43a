#include "api/diagram.h"

#include <sstream>

#include "api/api_error.h"

namespace tavirkon::api {

std::string_view axis_variable_name(AxisVariable v) {
  switch (v) {
    case AxisVariable::pH: return "pH";
    case AxisVariable::Eh: return "Eh";
    case AxisVariable::pe: return "pe";
    case AxisVariable::log_fO2: return "log fO2";
    case AxisVariable::log_activity: return "log a";
    case AxisVariable::log_activity_ratio: return "log a ratio";
    case AxisVariable::log_fugacity: return "log f";
    case AxisVariable::temperature: return "T";
    case AxisVariable::pressure: return "P";
  }
  return "";
}

std::string_view diagram_kind_name(DiagramKind k) { return k == DiagramKind::raster ? "raster" : "exact"; }

DiagramAxis parse_axis(std::string_view text) {
  throw Error(ErrorKind::usage, "diagram axes are not available yet: " + std::string(text));
}
std::string axis_label(const DiagramAxis& axis) { return std::string(axis_variable_name(axis.variable)); }
std::string axis_unit(const DiagramAxis&, const Units&) { return ""; }

Diagram compute_diagram(const Basis&, const DiagramRequest&) {
  throw Error(ErrorKind::refused, "diagrams are not available yet");
}

DiagramFormat parse_diagram_format(std::string_view text) {
  if (text == "svg") return DiagramFormat::svg;
  if (text == "json") return DiagramFormat::json;
  if (text == "csv") return DiagramFormat::csv;
  throw Error(ErrorKind::usage, "unknown diagram format '" + std::string(text) + "' (svg, json or csv)");
}

void write_diagram(std::ostream&, const Diagram&, DiagramFormat) {
  throw Error(ErrorKind::refused, "diagrams are not available yet");
}

std::string diagram_text(const Diagram& d, DiagramFormat format) {
  std::ostringstream out;
  write_diagram(out, d, format);
  return out.str();
}

}  // namespace tavirkon::api
