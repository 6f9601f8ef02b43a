#include "api/logk_table_writer.h"

#include <cmath>
#include <string>

#include "api/writers.h"

namespace tavirkon::api {
namespace {

std::string number_or(double v, std::string_view none) { return std::isfinite(v) ? shortest_text(v) : std::string(none); }

void write_csv(std::ostream& out, const SpeciationExport& data, const Units& units) {
  for (const std::string& line : export_description(data)) out << "# " << line << '\n';
  const std::string T_unit(unit_name(units.temperature)), E_unit(unit_name(units.energy));
  out << "species,kind,reaction";
  for (const StatePoint& p : data.points)
    out << ",logK_" << shortest_text(temperature_out(p.T, units.temperature)) << T_unit;
  out << ",logK_ref,dH_ref_" << E_unit << "/mol,A1,A2,A3,A4,A5,A6,fit_T_min_K,fit_T_max_K,fit_max_misfit,left_out_of_fit\n";
  for (const ExportedReaction& r : data.reactions) {
    out << csv_cell(r.species) << ',' << kind_name(r.kind) << ',' << csv_cell(r.formation.equation());
    for (const ReactionPoint& p : r.points) out << ',' << number_or(p.logK, "");
    out << ',' << number_or(r.logK25, "") << ',' << number_or(energy_out(r.dH25, units.energy), "");
    for (std::size_t j = 0; j < 6; ++j) out << ',' << (r.fit.terms > 0 ? shortest_text(r.fit.A[j]) : "");
    if (r.fit.terms > 0)
      out << ',' << shortest_text(r.fit.T_min) << ',' << shortest_text(r.fit.T_max) << ','
          << shortest_text(r.fit.max_misfit);
    else
      out << ",,,";
    out << ',' << csv_cell(rejected_text(r.rejected)) << '\n';
  }
  for (const LeftOut& l : data.left_out) out << "# left out: " << l.species << ": " << l.reason << '\n';
}

void write_json(std::ostream& out, const SpeciationExport& data, const Units& units) {
  const auto json_number = [](double v) { return number_or(v, "null"); };
  out << "{\"water_model\": " << json_string(water_model_label(data.water))
      << ", \"dielectric\": " << json_string(model_name(data.water.dielectric)) << ",\n \"description\": [";
  const std::vector<std::string> description = export_description(data);
  for (std::size_t k = 0; k < description.size(); ++k) out << (k ? ", " : "") << json_string(description[k]);
  out << "],\n \"units\": {\"T\": " << json_string(unit_name(units.temperature)) << ", \"dH\": "
      << json_string(std::string(unit_name(units.energy)) + "/mol") << ", \"fit_T\": \"K\"},\n \"T\": [";
  for (std::size_t k = 0; k < data.points.size(); ++k)
    out << (k ? ", " : "") << shortest_text(temperature_out(data.points[k].T, units.temperature));
  out << "],\n \"reactions\": [";
  for (std::size_t k = 0; k < data.reactions.size(); ++k) {
    const ExportedReaction& r = data.reactions[k];
    out << (k ? ",\n  " : "\n  ") << "{\"species\": " << json_string(r.species) << ", \"kind\": "
        << json_string(kind_name(r.kind)) << ", \"reaction\": " << json_string(r.formation.equation()) << ", \"logK\": [";
    for (std::size_t i = 0; i < r.points.size(); ++i) out << (i ? ", " : "") << json_number(r.points[i].logK);
    out << "], \"logK_ref\": " << json_number(r.logK25) << ", \"dH_ref\": " << json_number(energy_out(r.dH25, units.energy));
    if (r.fit.terms > 0) {
      out << ", \"fit\": {\"A\": [";
      for (int j = 0; j < r.fit.terms; ++j) out << (j ? ", " : "") << shortest_text(r.fit.A[static_cast<std::size_t>(j)]);
      out << "], \"T_min_K\": " << shortest_text(r.fit.T_min) << ", \"T_max_K\": " << shortest_text(r.fit.T_max)
          << ", \"max_misfit\": " << shortest_text(r.fit.max_misfit) << "}";
    }
    out << ", \"left_out_of_fit\": [";
    for (std::size_t i = 0; i < r.rejected.size(); ++i)
      out << (i ? ", " : "") << "{\"T\": " << shortest_text(temperature_out(r.rejected[i].T, units.temperature))
          << ", \"reason\": " << json_string(rejection_text(r.rejected[i].reason)) << "}";
    out << "]}";
  }
  out << "\n ],\n \"left_out\": [";
  for (std::size_t k = 0; k < data.left_out.size(); ++k)
    out << (k ? ",\n  " : "\n  ") << "{\"species\": " << json_string(data.left_out[k].species)
        << ", \"reason\": " << json_string(data.left_out[k].reason) << "}";
  out << "]}\n";
}

}  // namespace

void write_logk_table(std::ostream& out, const SpeciationExport& data, TableFormat format, const Units& units) {
  if (format == TableFormat::csv) write_csv(out, data, units);
  else write_json(out, data, units);
}

}  // namespace tavirkon::api
