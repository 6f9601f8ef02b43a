#include "api/logk_table_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "api/api_error.h"
#include "api/writers.h"
#include "chemistry/reaction_equation.h"

namespace tavirkon::api {
namespace {

std::string number_or(double v, std::string_view none) { return std::isfinite(v) ? shortest_text(v) : std::string(none); }

// Minerals and gases dissolve into the basis, as speciation codes write
// them; aqueous species form from it. The values follow the direction.
bool dissolves(const ExportedReaction& r) { return r.kind != SpeciesKind::aqueous; }
double sign_of(const ExportedReaction& r) { return dissolves(r) ? -1.0 : 1.0; }
std::string_view direction(const ExportedReaction& r) { return dissolves(r) ? "dissolution" : "formation"; }

std::string equation(const ExportedReaction& r) {
  if (!dissolves(r)) return r.formation.equation();
  std::vector<ReactionTermText> text;
  for (const Term& t : r.formation.terms()) text.push_back({t.name, -t.coefficient});
  return format_reaction_equation(text);
}

// A value of the reaction in its direction; 0 stays 0, never -0.
double directed(const ExportedReaction& r, double v) { return sign_of(r) * v + 0.0; }

std::string pressure_text(const SpeciationExport& data) {
  const bool isobar = std::all_of(data.points.begin(), data.points.end(), [&](const StatePoint& p) {
    return p.kind == StateKind::temperature_pressure && p.P == data.points.front().P;
  });
  return isobar ? shortest_text(data.points.front().P) + " bar" : "psat1";
}

// One row per reaction, then one per species left out (its reason in
// left_out, no numbers); the H2O model, the pressure and the basis in named
// columns of every row, so that the file loads as a plain table.
void write_csv(std::ostream& out, const SpeciationExport& data, const Units& units) {
  const std::string T_unit(unit_name(units.temperature)), E_unit(unit_name(units.energy));
  out << "species,kind,direction,reaction";
  for (const StatePoint& p : data.points)
    out << ",logK_" << shortest_text(temperature_out(p.T, units.temperature)) << T_unit;
  out << ",logK_ref,dH_ref_" << E_unit
      << "/mol,A1,A2,A3,A4,A5,A6,fit_T_min_K,fit_T_max_K,fit_points,fit_max_misfit,left_out_of_fit,left_out,water,"
         "dielectric,pressure,basis\n";
  const std::string context = "," + csv_cell(model_name(data.water.equation)) + "," +
                              csv_cell(model_name(data.water.dielectric)) + "," + csv_cell(pressure_text(data)) + "," +
                              csv_cell(data.basis_source) + "\n";
  for (const ExportedReaction& r : data.reactions) {
    out << csv_cell(r.species) << ',' << kind_name(r.kind) << ',' << direction(r) << ',' << csv_cell(equation(r));
    for (const ReactionPoint& p : r.points) out << ',' << number_or(directed(r, p.logK), "");
    out << ',' << number_or(directed(r, r.logK25), "") << ',' << number_or(directed(r, energy_out(r.dH25, units.energy)), "");
    for (std::size_t j = 0; j < 6; ++j) out << ',' << (r.fit.terms > 0 ? shortest_text(directed(r, r.fit.A[j])) : "");
    if (r.fit.terms > 0)
      out << ',' << shortest_text(r.fit.T_min) << ',' << shortest_text(r.fit.T_max) << ',' << r.fit.points << ','
          << shortest_text(r.fit.max_misfit);
    else
      out << ",,,,";
    out << ',' << csv_cell(rejected_text(r.rejected)) << ',' << context;
  }
  const std::size_t empty_cells = 2 + data.points.size() + 2 + 6 + 4 + 1;  // direction ... left_out_of_fit
  for (const LeftOut& l : data.left_out)
    out << csv_cell(l.species) << ",," << std::string(empty_cells, ',') << csv_cell(l.reason) << context;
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
        << json_string(kind_name(r.kind)) << ", \"direction\": " << json_string(direction(r))
        << ", \"reaction\": " << json_string(equation(r)) << ", \"logK\": [";
    for (std::size_t i = 0; i < r.points.size(); ++i) out << (i ? ", " : "") << json_number(directed(r, r.points[i].logK));
    out << "], \"logK_ref\": " << json_number(directed(r, r.logK25))
        << ", \"dH_ref\": " << json_number(directed(r, energy_out(r.dH25, units.energy)));
    if (r.fit.terms > 0) {
      out << ", \"fit\": {\"A\": [";
      for (int j = 0; j < r.fit.terms; ++j)
        out << (j ? ", " : "") << shortest_text(directed(r, r.fit.A[static_cast<std::size_t>(j)]));
      out << "], \"T_min_K\": " << shortest_text(r.fit.T_min) << ", \"T_max_K\": " << shortest_text(r.fit.T_max)
          << ", \"points\": " << r.fit.points << ", \"max_misfit\": " << shortest_text(r.fit.max_misfit) << "}";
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
  // The table's A1 ... A6 are those of log K itself.
  if (data.fit_of != FitOf::logK) throw Error("a log K table takes an export fitted to log K, not to PHREEQC's log K");
  if (format == TableFormat::csv) write_csv(out, data, units);
  else write_json(out, data, units);
}

}  // namespace tavirkon::api
