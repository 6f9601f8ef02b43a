#include "command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/compute.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/units.h"
#include "api/writers.h"
#include "cli/export_command.h"
#include "database/database_builder.h"
#include "run/file_run.h"

#ifndef TAVIRKON_VERSION
#define TAVIRKON_VERSION "0"
#endif

namespace tavirkon::cli {
namespace {

using namespace tavirkon::api;

constexpr int refused = 1;
constexpr int usage_error = 2;

// A usage error found after parsing (a combination of options that does not go).
struct UsageError {
  std::string message;
};

// ---- Options shared by the computing subcommands ----

struct GridOptions {
  std::string T, P, Psat, rho, points;
  std::string phase = "liquid";
};

struct OutputOptionsText {
  std::string format = "table";
  std::string output;
  bool force = false;
  std::string units;
  std::string db;
  std::string water = "hgk";
  std::string dielectric = "johnson-norton";
  unsigned threads = 0;
};

void add_grid_options(CLI::App& app, GridOptions& g) {
  app.add_option("--T", g.T, "temperatures: a range first:last:step or a list a,b,c");
  app.add_option("--P", g.P,
                 "pressures (range or list), or psat (the saturation curve at each T), or psat1 (the greater of "
                 "the saturation pressure and 1.01322 bar)");
  app.add_option("--Psat", g.Psat, "the saturation curve at these pressures (range or list)");
  app.add_option("--rho", g.rho, "densities of H2O in g/cm3 with --T (range or list)");
  app.add_option("--points", g.points, "a CSV file of T,P pairs, one per line");
  app.add_option("--phase", g.phase, "on the saturation curve: liquid (the default) or vapour")
      ->check(CLI::IsMember({"liquid", "vapour", "vapor"}));
}

void add_output_options(CLI::App& app, OutputOptionsText& o) {
  app.add_option("--format", o.format, "table (the default), csv or json")->check(CLI::IsMember({"table", "csv", "json"}));
  app.add_option("-o,--output", o.output, "write to this file instead of standard output");
  app.add_flag("--force", o.force, "replace an existing output file");
  app.add_option("--units", o.units, "units of input and output, any of C|K, bar|MPa, cal|J, e.g. K,MPa,J");
  app.add_option("--db", o.db, "a thermodynamic database file instead of the bundled one");
  app.add_option("--water", o.water, "H2O equation of state: hgk (Haar-Gallagher-Kell, the default) or iapws95")
      ->check(CLI::IsMember({"hgk", "iapws95"}));
  app.add_option("--dielectric", o.dielectric, "dielectric constant of H2O: johnson-norton (the default) or iapws97")
      ->check(CLI::IsMember({"johnson-norton", "iapws97"}));
  app.add_option("-j,--threads", o.threads, "threads to compute on (default: all cores)");
}

Units units_or_usage(const std::string& text) {
  try {
    return parse_units(text);
  } catch (const Error& e) {
    throw UsageError{std::string("--units: ") + e.what()};
  }
}

ValueList values_or_usage(const std::string& option, const std::string& text) {
  try {
    return parse_value_list(text);
  } catch (const Error& e) {
    throw UsageError{option + ": " + e.what()};
  }
}

// The points of the grid options, made as they are computed: a range of any
// length is never held.
PointGrid state_points(const GridOptions& g, const Units& u) {
  const Phase phase = g.phase == "liquid" ? Phase::liquid : Phase::vapour;
  const auto T_values = [&] {
    return values_or_usage("--T", g.T).converted([t = u.temperature](double v) { return temperature_in(v, t); });
  };
  const auto P_values = [&](const std::string& option, const std::string& text) {
    return values_or_usage(option, text).converted([p = u.pressure](double v) { return pressure_in(v, p); });
  };
  const int grids = !g.points.empty() + !g.Psat.empty() + (!g.T.empty() || !g.P.empty() || !g.rho.empty());
  if (grids == 0) throw UsageError{"no states given: use --T with --P or --rho, or --Psat, or --points"};
  if (grids > 1) throw UsageError{"give one of: --T with --P or --rho, --Psat, --points"};
  if (!g.points.empty()) {
    std::ifstream in(g.points);
    if (!in) throw Error("cannot read the points file " + g.points);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<StatePoint> points = parse_points_csv(text.str(), g.points);
    for (StatePoint& s : points) {
      s.T = temperature_in(s.T, u.temperature);
      s.P = pressure_in(s.P, u.pressure);
    }
    return PointGrid::list(std::move(points));
  }
  if (!g.Psat.empty()) return PointGrid::saturation_by_pressure(P_values("--Psat", g.Psat), phase);
  if (g.T.empty()) throw UsageError{"--P and --rho need --T"};
  if (!g.P.empty() && !g.rho.empty()) throw UsageError{"give --P or --rho, not both"};
  if (g.P.empty() && g.rho.empty()) throw UsageError{"--T needs --P (or psat, psat1) or --rho"};
  if (!g.rho.empty()) return PointGrid::temperature_density(T_values(), values_or_usage("--rho", g.rho));
  if (g.P == "psat") return PointGrid::saturation_by_temperature(T_values(), phase);
  if (g.P == "psat1") return PointGrid::saturation_or_one_atmosphere(T_values());
  return PointGrid::temperature_pressure(T_values(), P_values("--P", g.P));
}

// ---- Output to standard output or a new file ----

class Output {
 public:
  explicit Output(const OutputOptionsText& o) : path_(o.output) {
    if (path_.empty()) return;
    const int flags = O_WRONLY | O_CREAT | (o.force ? O_TRUNC : O_EXCL);
    const int fd = ::open(path_.c_str(), flags, 0644);
    if (fd < 0) {
      if (errno == EEXIST) throw Error(path_ + " already exists (--force replaces it)");
      throw Error("cannot create " + path_ + ": " + std::strerror(errno));
    }
    ::close(fd);
    file_.open(path_, std::ios::out | std::ios::trunc);
    if (!file_) throw Error("cannot create " + path_);
  }
  std::ostream& stream() { return path_.empty() ? std::cout : file_; }
  // Every byte written, or an Error.
  void finish() {
    std::ostream& s = stream();
    s.flush();
    if (!path_.empty()) file_.close();
    if (!s || (!path_.empty() && file_.fail())) throw Error("cannot write " + (path_.empty() ? "standard output" : path_));
  }

 private:
  std::string path_;
  std::ofstream file_;
};

// A progress bar on standard error, for long grids on a terminal only.
std::function<void(std::size_t, std::size_t)> progress_bar() {
  if (!::isatty(STDERR_FILENO)) return {};
  const auto start = std::chrono::steady_clock::now();
  auto shown = std::make_shared<bool>(false);
  return [start, shown](std::size_t done, std::size_t total) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (elapsed < 1.0 && !*shown) return;
    if (done == total && !*shown) return;
    *shown = true;
    const int width = 40;
    const int filled = total == 0 ? width : static_cast<int>(width * done / total);
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << (total ? 100 * done / total : 100)
              << "% of " << total << " points" << (done == total ? "\n" : "") << std::flush;
  };
}

api::Database open_database(const std::string& path) { return path.empty() ? api::Database() : api::Database(path); }

ComputeOptions compute_options(const OutputOptionsText& o) {
  ComputeOptions c;
  c.water = {parse_water_equation(o.water), parse_dielectric_equation(o.dielectric)};
  c.threads = o.threads;
  c.progress = progress_bar();
  return c;
}

OutputOptions output_options(const OutputOptionsText& o, const Units& u) {
  return {parse_format(o.format), u, {parse_water_equation(o.water), parse_dielectric_equation(o.dielectric)},
          o.threads};
}

// ---- The subcommands ----

struct ReactionCommand {
  std::vector<std::string> equations;
  bool skip_balance = false;
  GridOptions grid;
  OutputOptionsText out;

  int run() const {
    const Units units = units_or_usage(out.units);
    const PointGrid points = state_points(grid, units);
    const api::Database db = open_database(out.db);
    std::vector<Reaction> reactions;
    for (const std::string& e : equations)
      reactions.push_back(Reaction::parse(db, e, skip_balance ? BalanceCheck::skip : BalanceCheck::refuse));
    Output output(out);
    // Computed and written chunk by chunk: a grid of any size in bounded memory.
    write_reactions(output.stream(), reactions, points, compute_options(out), output_options(out, units));
    output.finish();
    return 0;
  }
};

struct SpeciesCommand {
  std::vector<std::string> names;
  GridOptions grid;
  OutputOptionsText out;

  int run() const {
    const Units units = units_or_usage(out.units);
    const PointGrid points = state_points(grid, units);
    const api::Database db = open_database(out.db);
    for (const std::string& n : names)
      if (n != "H2O") db.species(n);  // every name checked before any computing
    Output output(out);
    write_species(output.stream(), db, names, points, compute_options(out), output_options(out, units));
    output.finish();
    return 0;
  }
};

struct WaterCommand {
  GridOptions grid;
  OutputOptionsText out;

  int run() const {
    const Units units = units_or_usage(out.units);
    const PointGrid points = state_points(grid, units);
    Output output(out);
    write_water(output.stream(), points, compute_options(out), output_options(out, units));
    output.finish();
    return 0;
  }
};

struct RunCommand {
  std::string con, grid, rxn, tab, plot, db;
  bool force = false;

  int run() const {
    if (con.empty() == grid.empty()) throw UsageError{"give --con FILE or --grid one-phase|saturation|eq36"};
    FileRunRequest r;
    r.database = db;
    r.con_file = con;
    if (grid == "one-phase") r.grid = BuiltInGrid::one_phase;
    if (grid == "saturation") r.grid = BuiltInGrid::saturation;
    if (grid == "eq36") r.grid = BuiltInGrid::eq36;
    r.rxn_file = rxn;
    r.tab_file = tab;
    r.plot_prefix = plot;
    r.replace_outputs = force;
    return run_from_files(r, std::cerr);
  }
};

struct DbCommand {
  std::string db;
  std::string kind, grep;
  std::string name;
  std::vector<std::string> mkdb_args;
  bool force = false;

  int list() const {
    const api::Database d = open_database(db);
    const std::optional<SpeciesKind> k = kind.empty() ? std::nullopt : std::optional(parse_kind(kind));
    std::ostringstream out;
    for (const std::string& n : d.names(k)) {
      const SpeciesEntry& s = *d.find(n);
      if (!grep.empty() && n.find(grep) == std::string::npos && s.formula.find(grep) == std::string::npos) continue;
      out << n << std::string(n.size() < 22 ? 22 - n.size() : 1, ' ') << kind_name(s.kind)
          << std::string(10 - kind_name(s.kind).size(), ' ') << s.formula << '\n';
    }
    std::cout << out.str();
    return 0;
  }

  int show() const;

  int mkdb(bool dump) const {
    std::vector<std::string> args;
    if (dump) args.push_back("--dump");
    if (force) args.push_back("--force");
    args.insert(args.end(), mkdb_args.begin(), mkdb_args.end());
    return run_mkdb(args, std::cout, std::cerr);
  }
};

// One parameter line of db show: name, value, unit.
void show_line(std::ostream& out, std::string_view name, double value, std::string_view unit) {
  out << "  " << name << std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') << shortest_text(value)
      << (unit.empty() ? "" : "  ") << unit << '\n';
}

int DbCommand::show() const {
  const api::Database d = open_database(db);
  const SpeciesRow row = d.parameters(name);
  std::ostringstream out;
  out << row.name << "  (" << kind_name(row.kind) << ", formula " << row.formula << ")\n";
  out << " standard-state properties at 298.15 K and 1 bar\n";
  show_line(out, "Gf", row.Gf, "cal/mol");
  show_line(out, "Hf", row.Hf, "cal/mol");
  show_line(out, "S", row.S, "cal/(mol K)");
  if (row.kind != SpeciesKind::aqueous) {
    show_line(out, "V", row.V, "cm3/mol");
    out << " Maier-Kelly heat capacity Cp = a + b T + c / T^2, by phase\n";
    for (int k = 0; k <= row.ntran; ++k) {
      const auto kk = static_cast<std::size_t>(k);
      const std::string n = std::to_string(k + 1);
      show_line(out, "a_" + n, row.a[kk], "cal/(mol K)");
      show_line(out, "b_" + n, row.b[kk] * 1e-3, "cal/(mol K^2)");
      show_line(out, "c_" + n, row.c[kk] * 1e5, "cal K/mol");
    }
    for (int k = 0; k < row.ntran; ++k) {
      const auto kk = static_cast<std::size_t>(k);
      const std::string n = std::to_string(k + 1);
      out << " phase transition " << n << '\n';
      show_line(out, "Ttr_" + n, row.Ttr[kk], "K");
      show_line(out, "Htr_" + n, row.Htr[kk], "cal/mol");
      show_line(out, "Vtr_" + n, row.Vtr[kk], "cm3/mol");
      show_line(out, "dPdTtr_" + n, row.dPdTtr[kk], "bar/K");
    }
    show_line(out, "Tmax", row.Tmax, "K");
  } else {
    out << " revised HKF parameters\n";
    show_line(out, "a1", row.a1 * 0.1, "cal/(mol bar)");
    show_line(out, "a2", row.a2 * 100.0, "cal/mol");
    show_line(out, "a3", row.a3, "cal K/(mol bar)");
    show_line(out, "a4", row.a4 * 1e4, "cal K/mol");
    show_line(out, "c1", row.c1, "cal/(mol K)");
    show_line(out, "c2", row.c2 * 1e4, "cal K/mol");
    show_line(out, "omega", row.omega * 1e5, "cal/mol");
    show_line(out, "charge", row.charge, "");
  }
  out << " citation\n";
  for (const std::string& c : d.citations(name)) out << "  " << c << '\n';
  if (!row.notes.empty()) out << " notes\n  " << row.notes << '\n';
  std::cout << out.str();
  return 0;
}

std::string version_text() { return std::string("tavirkon ") + TAVIRKON_VERSION; }

// The plot subcommand runs the Python package's plotting entry with the same
// arguments.
int run_plot(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TAVIRKON_PYTHON, "-m", "tavirkon.plot"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> c_argv;
  for (std::string& a : argv) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
#ifdef TAVIRKON_PYTHON_PATH
  const char* old = std::getenv("PYTHONPATH");
  const std::string path = std::string(TAVIRKON_PYTHON_PATH) + (old != nullptr && *old ? ":" + std::string(old) : "");
  ::setenv("PYTHONPATH", path.c_str(), 1);
#endif
  ::execv(c_argv[0], c_argv.data());
  std::cerr << "tavirkon plot: cannot run " << argv[0] << " (" << std::strerror(errno)
            << "); plots need Python 3 with the tavirkon package and matplotlib\n";
  return refused;
}

}  // namespace

int run_command_line(int argc, char** argv) {
  CLI::App app{"TAVIRKON: standard molal thermodynamic properties of reactions, species and H2O.\n"
               "Without arguments tavirkon runs the console dialogue."};
  app.set_version_flag("--version", version_text());
  app.require_subcommand(1);
  app.footer("Example:\n  tavirkon reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 0:300:50 --P psat --format csv");

  ReactionCommand reaction;
  CLI::App* rc = app.add_subcommand("reaction", "log K, dG, dH, dS, dV and dCp of reactions over a grid of states");
  rc->add_option("equation", reaction.equations, "reactions such as \"CALCITE + H+ = Ca+2 + HCO3-\"")->required();
  rc->add_flag("--no-balance-check", reaction.skip_balance, "compute reactions whose elements or charge do not balance");
  add_grid_options(*rc, reaction.grid);
  add_output_options(*rc, reaction.out);
  rc->footer("Examples:\n"
             "  tavirkon reaction \"QUARTZ = SiO2,aq\" --T 25:350:25 --P psat\n"
             "  tavirkon reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 0:1000:100 --P 500,1000 --format csv -o calcite.csv\n"
             "  tavirkon reaction \"2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O\" --T 25 --P 1 --units K,MPa,J\n"
             "Equations: terms joined by \" + \", sides by \" = \", a coefficient then a blank then the name.");

  SpeciesCommand species;
  CLI::App* sc = app.add_subcommand("species", "G, H, S, Cp and V of species over a grid of states");
  sc->add_option("name", species.names, "species names as the database holds them (H2O: the H2O equations)")->required();
  add_grid_options(*sc, species.grid);
  add_output_options(*sc, species.out);
  sc->footer("Example:\n  tavirkon species QUARTZ Ca+2 --T 25,100,300 --P 1000 --format csv");

  WaterCommand water;
  CLI::App* wc = app.add_subcommand("water", "every property of H2O over a grid of states");
  add_grid_options(*wc, water.grid);
  add_output_options(*wc, water.out);
  wc->footer("Examples:\n  tavirkon water --T 25:300:25 --P psat --format csv\n"
             "  tavirkon water --Psat 10,100,200 --phase vapour\n  tavirkon water --T 400 --rho 0.1,0.3");

  RunCommand run;
  CLI::App* runc = app.add_subcommand("run", "a complete run of the console program from named files, no dialogue");
  runc->add_option("--con", run.con, "CON file of the reaction-independent parameters");
  runc->add_option("--grid", run.grid, "a built-in grid instead: one-phase, saturation or eq36")
      ->check(CLI::IsMember({"one-phase", "saturation", "eq36"}));
  runc->add_option("--rxn", run.rxn, "RXN file of the reactions")->required();
  runc->add_option("--tab", run.tab, "TAB file to write")->required();
  runc->add_option("--plot", run.plot, "prefix of the six x-y plot files");
  runc->add_option("--db", run.db, "a thermodynamic database file instead of kovadata.dat");
  runc->add_flag("--force", run.force, "replace existing TAB and plot files");
  runc->footer("Example:\n  tavirkon run --grid one-phase --rxn gypsum.rxn --tab gypsum.tab --plot gypsum");

  DbCommand dbc;
  CLI::App* db = app.add_subcommand("db", "the thermodynamic database: list, show, build, dump");
  db->require_subcommand(1);
  CLI::App* list = db->add_subcommand("list", "species names, kinds and formulas");
  list->add_option("--kind", dbc.kind, "mineral, gas or aqueous");
  list->add_option("--grep", dbc.grep, "only names or formulas holding this text");
  list->add_option("--db", dbc.db, "a database file instead of the bundled one");
  list->footer("Example:\n  tavirkon db list --grep Cl --kind aqueous");
  CLI::App* show = db->add_subcommand("show", "every parameter of a species with its unit, formula and citation");
  show->add_option("name", dbc.name, "the species name")->required();
  show->add_option("--db", dbc.db, "a database file instead of the bundled one");
  show->footer("Example:\n  tavirkon db show QUARTZ");
  CLI::App* build = db->add_subcommand("build", "a database file from a species table (CSV)");
  build->add_option("files", dbc.mkdb_args, "TABLE.csv DATABASE")->expected(2)->required();
  build->add_flag("--force", dbc.force, "replace an existing database file");
  build->footer("Example:\n  tavirkon db build my_species.csv my.dat");
  CLI::App* dump = db->add_subcommand("dump", "the species table of a database file");
  dump->add_option("files", dbc.mkdb_args, "DATABASE [TABLE.csv]")->expected(1, 2)->required();
  dump->add_flag("--force", dbc.force, "replace an existing table file");
  dump->footer("Example:\n  tavirkon db dump data/kovadata.dat species.csv");

  const ExportCommand export_command(app);

  std::vector<std::string> plot_args;
  CLI::App* plot = app.add_subcommand("plot", "a log K plot (runs the Python package with matplotlib)");
  plot->allow_extras();
  plot->prefix_command();
  plot->footer("Example:\n  tavirkon plot \"QUARTZ = SiO2,aq\" --T 0:350:25 --P psat -o logk.png");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : usage_error;
  }

  try {
    if (*rc) return reaction.run();
    if (*sc) return species.run();
    if (*wc) return water.run();
    if (*runc) return run.run();
    if (*list) return dbc.list();
    if (*show) return dbc.show();
    if (*build) return dbc.mkdb(false);
    if (*dump) return dbc.mkdb(true);
    if (*plot) return run_plot(plot->remaining());
    if (export_command.chosen()) return export_command.run();
  } catch (const UsageError& e) {
    std::cerr << "tavirkon: " << e.message << "\nRun with --help for more information.\n";
    return usage_error;
  } catch (const Error& e) {
    std::cerr << "tavirkon: " << e.what() << '\n';
    return refused;
  }
  return usage_error;
}

}  // namespace tavirkon::cli
