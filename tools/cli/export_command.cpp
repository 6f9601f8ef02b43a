#include "cli/export_command.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "api/api_error.h"
#include "api/atomic_weights.h"
#include "api/basis.h"
#include "api/eq36_writer.h"
#include "api/logk_table_writer.h"
#include "api/phreeqc_writer.h"
#include "api/speciation_export.h"
#include "api/states.h"
#include "api/units.h"
#include "cli/output_file.h"
#include "cli/water_options.h"

namespace tavirkon::cli {
namespace {

using namespace tavirkon::api;

constexpr int nothing_written = 1;
constexpr int usage_error = 2;

// Not derived from Error, so the Usage thrown inside the try block of export_points passes its
// handler for Error unchanged.
struct Usage {
  std::string message;
};

Units units_of(const std::string& text) {
  try {
    return parse_units(text);
  } catch (const Error& e) {
    throw Usage{std::string("--units: ") + e.what()};
  }
}

std::vector<StatePoint> export_points(const std::string& T_text, const std::string& P_text, const Units& u) {
  // These defaults do not go through temperature_in, so --units has no bearing on them; only
  // temperatures given with --T are converted.
  std::vector<double> T = speciation_temperatures();
  try {
    if (!T_text.empty()) {
      T = parse_values(T_text);
      for (double& t : T) t = temperature_in(t, u.temperature);
    }
    if (P_text == "psat1") return saturation_or_one_atmosphere(T);
    std::vector<double> P = parse_values(P_text);
    // All points share one pressure. "--P 500" is accepted, while "--P 500,1000" gives two values
    // and is refused.
    if (P.size() != 1) throw Usage{"--P: one pressure (an isobar) or psat1"};
    return temperature_pressure_grid(T, {pressure_in(P.front(), u.pressure)});
  } catch (const Error& e) {
    throw Usage{std::string(T_text.empty() || P_text != "psat1" ? "--P: " : "--T: ") + e.what()};
  }
}

// The DEW model has no saturation curve, so the default states, psat1, are
// not states of it: refused before anything is computed, with what to give.
void check_states_of_the_model(const WaterModel& model, const std::string& P_text) {
  if (model.equation == api::WaterEquation::dew && P_text == "psat1")
    throw Usage{"--water dew: the DEW H2O model has no saturation curve, so it cannot give the psat1 states (the "
                "export's default); give an isobar of 1000 to 60000 bar with --P and temperatures of 100 to "
                "1200 degC with --T (e.g. --P 5000 --T 300:800:100)"};
}

}  // namespace

ExportCommand::ExportCommand(CLI::App& app) {
  command_ = app.add_subcommand("export", "a database for speciation codes: formation reactions, log K and its fit");
  command_->add_option("format", format_,
                       "phreeqc (a PHREEQC database), eq36 (an EQ3/6 data0 file) or logk-table (CSV or JSON)")
      ->required()
      ->check(CLI::IsMember({"phreeqc", "eq36", "logk-table"}));
  command_->add_option("--format", table_format_, "of logk-table: csv (the default) or json")
      ->check(CLI::IsMember({"csv", "json"}));
  command_->add_option("--db", db_, "a thermodynamic database file instead of the bundled one, or dew (the bundled DEW species)");
  command_->add_option("--basis", basis_, "a basis file instead of the default basis (data/basis.dat)");
  command_->add_option("--species", species_, "all (the default) or species names, separated by blanks");
  command_->add_option("--T", T_, "temperatures (default 0.01,25,60,100,150,200,250,300), a range or a list");
  command_->add_option("--P", P_,
                       "psat1 (the default: the saturation pressure, at least 1.01322 bar; not with --water dew) or "
                       "one pressure");
  command_->add_option("--fit", fit_, "terms of the log K fit: 6 (the default) or 5 (without A6 T^2)")
      ->check(CLI::IsMember({5, 6}));
  command_->add_option("--units", units_, "units of --T, --P and of the logk-table: any of C|K, bar|MPa, cal|J");
  add_water_options(*command_, water_, dielectric_, dew_numerics_);
  command_->add_option("-j,--threads", threads_, "threads to compute on (default: all cores)");
  add_output_file_options(*command_, output_, force_);
  command_->footer(
      "Examples:\n"
      "  tavirkon export phreeqc -o tavirkon.dat\n"
      "  tavirkon export phreeqc --species CALCITE QUARTZ CO2,g FeCl+2 --T 25:300:25 -o small.dat\n"
      "  tavirkon export logk-table --format json --P 500 --fit 6 -o logk.json\n"
      "  tavirkon export eq36 -o data0.tvk\n"
      "  tavirkon export eq36 --P 1000 --T 0:1000:25 -o data0.1kb\n"
      "  tavirkon export logk-table --water dew --db dew --P 5000 --T 300:800:100 -o dew5kb.csv\n"
      "Species are formed from the basis (H2O, H+, e-, one species per element, secondary species for\n"
      "other redox states); a species the basis cannot express is left out with --species all and refused\n"
      "when named. Points the equations reject are left out of the fit and named in the file.\n"
      "eq36 writes LLNL's classic B-dot layout on 0.01-300 C along psat1, or with --T or --P the layout\n"
      "with enthalpy and volume grids on those temperatures; run EQPT on the file, then EQ3NR.");
}

int ExportCommand::run_eq36(const ExportRequest& request, const Basis& basis, OutputFile& output) const {
  Eq36Request eq;
  eq.species = request.species;
  eq.compute = request.compute;
  eq.extended = !T_.empty() || P_ != "psat1";
  eq.points = eq.extended ? request.points : eq36_classic_points();
  const Eq36Database data = eq36_database(basis, eq, AtomicWeights::bundled());
  for (const auto& [species, reason] : data.left_out)
    std::cerr << "tavirkon export: left out " << species << ": " << reason << '\n';
  std::ostringstream command;
  command << "tavirkon export eq36";
  if (!T_.empty()) command << " --T " << T_;
  if (P_ != "psat1") command << " --P " << P_;
  write_eq36(output.stream(), data, IonSizes::bundled(), {command.str()});
  output.finish();
  if (!data.left_out.empty())
    std::cerr << "tavirkon export: " << data.species.size() << " species written, " << data.left_out.size()
              << " left out\n";
  return 0;
}

int ExportCommand::run() const {
  try {
    const Units units = units_of(units_);
    ExportRequest request;
    request.points = export_points(T_, P_, units);
    request.fit_terms = fit_;
    if (format_ == "phreeqc") request.fit_of = FitOf::phreeqc;  // the fit the file writes
    request.compute.water = water_model_or_usage(water_, dielectric_, dew_numerics_);
    check_states_of_the_model(request.compute.water, P_);
    request.compute.threads = threads_;
    if (!(species_.size() == 1 && species_.front() == "all")) request.species = species_;
    // An existing file is refused before anything is computed.
    OutputFile output(output_, force_);

    const api::Database db = db_.empty() ? api::Database() : api::Database(db_);
    const Basis basis = basis_.empty() ? Basis::bundled(db) : Basis::read(db, basis_);
    if (format_ == "eq36") return run_eq36(request, basis, output);
    const SpeciationExport data = export_reactions(basis, request);

    for (const LeftOut& l : data.left_out) std::cerr << "tavirkon export: left out " << l.species << ": " << l.reason << '\n';
    const std::size_t formed = std::count_if(data.reactions.begin(), data.reactions.end(),
                                             [](const ExportedReaction& r) { return !r.basis; });
    if (formed == 0 && !data.left_out.empty()) {
      std::cerr << "tavirkon export: no species could be exported; nothing written\n";
      return nothing_written;
    }
    if (format_ == "phreeqc")
      write_phreeqc(output.stream(), data, db, basis, AtomicWeights::bundled(), {"tavirkon export phreeqc"});
    else
      write_logk_table(output.stream(), data, table_format_ == "json" ? TableFormat::json : TableFormat::csv, units);
    output.finish();
    if (!data.left_out.empty())
      std::cerr << "tavirkon export: " << formed << " reactions written (species formed from the basis), "
                << data.left_out.size() << " species left out (named above with the reason)\n";
    return 0;
  } catch (const Usage& u) {
    std::cerr << "tavirkon: " << u.message << "\nRun with --help for more information.\n";
    return usage_error;
  }
}

}  // namespace tavirkon::cli
