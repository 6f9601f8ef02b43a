#include "cli/diagram_command.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "api/api_error.h"
#include "api/basis.h"
#include "api/diagram.h"
#include "api/species_database.h"
#include "api/units.h"
#include "cli/output_file.h"
#include "cli/water_options.h"
#include "common/float_chars.h"

namespace tavirkon::cli {
namespace {

using namespace tavirkon::api;

[[noreturn]] void usage(const std::string& why) { throw Error(ErrorKind::usage, why); }

double number_of(const std::string& option, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = float_from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
    usage(option + ": \"" + text + "\" is not a number");
  return v;
}

// Names separated by blanks, in one argument or several.
std::vector<std::string> names_in(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  for (const std::string& a : args) {
    std::istringstream in(a);
    for (std::string w; in >> w;) out.push_back(w);
  }
  return out;
}

DiagramAxis axis_of(const std::string& option, const std::string& text) {
  if (text.empty()) usage(option + " is required (" + option + " pH:0:14)");
  try {
    return parse_axis(text);
  } catch (const Error& e) {
    usage(option + ": " + e.what());
  }
}

}  // namespace

DiagramCommand::DiagramCommand(CLI::App& app) {
  command_ = app.add_subcommand("diagram", "a predominance or activity diagram: which species is stable where");
  command_->add_option("element", elements_, "elements to balance on (Fe); default: from the candidates");
  command_->add_option("--x", x_, "the x axis VARIABLE:MIN:MAX: pH, Eh, pe, log fO2, \"log a SPECIES\", "
                                  "\"log a SPECIES/H+\", \"log f GAS\", T or P");
  command_->add_option("--y", y_, "the y axis, as --x");
  command_->add_option("--species", species_, "candidate species of any kind, separated by blanks");
  command_->add_option("--minerals", minerals_, "candidate minerals, separated by blanks");
  command_->add_option("--aqueous", aqueous_, "candidate aqueous species, separated by blanks");
  command_->add_option("--gases", gases_, "candidate gases, separated by blanks");
  command_->add_option("--activity", activity_,
                       "the activity of each aqueous candidate (default 1e-6), or SPECIES=VALUE to fix that of a "
                       "basis species (default 1e-3; H+ at pH 7, e- at pe 0); repeatable");
  command_->add_option("--T", T_, "temperature where no axis is T (default 25)");
  command_->add_option("--P", P_, "pressure where no axis is P (default 1), or psat (the saturation curve)");
  command_->add_option("--resolution", resolution_, "grid points on each axis of a T or P axis diagram (default 200)");
  command_->add_option("--basis", basis_, "a basis file instead of the default basis (data/basis.dat)");
  command_->add_option("--db", db_, "a thermodynamic database file instead of the bundled one");
  command_->add_option("--format", format_, "svg, json or csv (default: from the suffix of -o; json on standard output)")
      ->check(CLI::IsMember({"svg", "json", "csv"}));
  command_->add_option("--units", units_, "units of --T, --P and T or P axes: any of C|K, bar|MPa");
  add_water_options(*command_, water_, dielectric_, dew_numerics_);
  command_->add_option("-j,--threads", threads_, "threads to compute on (default: all cores)");
  add_output_file_options(*command_, output_, force_);
  command_->footer(
      "Examples:\n"
      "  tavirkon diagram Fe --x pH:0:14 --y Eh:-1:1.2 --T 250 --P psat --activity 1e-6 -o fe.svg\n"
      "  tavirkon diagram --minerals \"K-FELDSPAR MUSCOVITE KAOLINITE QUARTZ\" --x \"log a SiO2,aq:-6:-1\" --y \"log a K+/H+:0:8\" --T 200 --P psat -o ksil.svg\n"
      "Each point belongs to the candidate with the greatest affinity of formation from the basis per atom\n"
      "of the balanced element (minerals and gases at unit activity). Axes linear in chemical potential give\n"
      "exact polygons; a T or P axis gives a grid. Eh-pH and log fO2-pH diagrams show the limits of H2O.");
}

int DiagramCommand::run() const {
  DiagramRequest r;
  try {
    r.units = parse_units(units_);
  } catch (const Error& e) {
    usage(std::string("--units: ") + e.what());
  }
  r.elements = elements_;
  r.x = axis_of("--x", x_);
  r.y = axis_of("--y", y_);
  r.species = names_in(species_);
  r.minerals = names_in(minerals_);
  r.aqueous = names_in(aqueous_);
  r.gases = names_in(gases_);
  for (const std::string& a : activity_) {
    const std::size_t eq = a.rfind('=');
    if (eq == std::string::npos) r.total_activity = number_of("--activity", a);
    else r.activities.push_back({a.substr(0, eq), number_of("--activity " + a.substr(0, eq), a.substr(eq + 1))});
  }
  r.T = number_of("--T", T_);
  if (P_ == "psat") r.psat = true;
  else r.P = number_of("--P", P_);
  r.resolution = resolution_;
  r.water = water_model_or_usage(water_, dielectric_, dew_numerics_);
  r.threads = threads_;

  DiagramFormat format = DiagramFormat::json;
  if (!format_.empty()) {
    format = parse_diagram_format(format_);
  } else if (!output_.empty()) {
    const std::string suffix = std::filesystem::path(output_).extension().string();
    if (suffix != ".svg" && suffix != ".json" && suffix != ".csv")
      usage("-o " + output_ + ": give --format svg, json or csv, or a file ending in .svg, .json or .csv");
    format = parse_diagram_format(suffix.substr(1));
  }
  // An existing file is refused before anything is computed.
  OutputFile output(output_, force_);
  const api::Database db = db_.empty() ? api::Database() : api::Database(db_);
  const Basis basis = basis_.empty() ? Basis::bundled(db) : Basis::read(db, basis_);
  const Diagram d = compute_diagram(basis, r);
  write_diagram(output.stream(), d, format);
  output.finish();
  // Ground that no candidate wins is drawn grey; say so.
  if (d.unclaimed_area > 0) {
    const double plot = (d.x.max - d.x.min) * (d.y.max - d.y.min);
    std::cerr << "tavirkon diagram: no candidate has a log K over " << std::lround(100 * d.unclaimed_area / plot)
              << "% of the plot\n";
  }
  return 0;
}

}  // namespace tavirkon::cli
