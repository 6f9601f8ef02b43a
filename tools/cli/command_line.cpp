#include "command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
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
#include "api/logk_search.h"
#include "api/reaction.h"
#include "api/species_database.h"
#include "api/states.h"
#include "api/units.h"
#include "api/writers.h"
#include "cli/error_report.h"
#include "cli/diagram_command.h"
#include "cli/export_command.h"
#include "cli/output_file.h"
#include "cli/water_options.h"
#include "common/open_file.h"
#include "common/stop_run.h"
#include "database/database_builder.h"
#include "run/file_run.h"

#ifndef TAVIRKON_VERSION
// Fallback when the build defines no version; --version then prints "tavirkon 0".
#define TAVIRKON_VERSION "0"
#endif

namespace tavirkon::cli {
namespace {

using namespace tavirkon::api;

// A usage error found after parsing (a combination of options that does not go).
struct UsageError : Error {
  explicit UsageError(std::string message) : Error(ErrorKind::usage, std::move(message)) {}
};

// ---- Options shared by the computing subcommands ----

struct GridOptions {
  // These stay raw text, and an empty string means the option was not given. state_points relies
  // on that to tell which kind of grid was asked for.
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
  std::string dielectric;  // the equation of state's default
  std::string dew_numerics;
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
  // state_points treats whatever is not "liquid" as vapour, so this check is what keeps a mistyped
  // phase from silently selecting the vapour side. It also admits both spellings of vapour.
  app.add_option("--phase", g.phase, "on the saturation curve: liquid (the default) or vapour")
      ->check(CLI::IsMember({"liquid", "vapour", "vapor"}));
}

void add_output_options(CLI::App& app, OutputOptionsText& o) {
  app.add_option("--format", o.format, "table (the default), csv or json")->check(CLI::IsMember({"table", "csv", "json"}));
  add_output_file_options(app, o.output, o.force);
  app.add_option("--units", o.units, "units of input and output, any of C|K, bar|MPa, cal|J, e.g. K,MPa,J");
  app.add_option("--db", o.db, "a thermodynamic database file instead of the bundled one, or dew (the bundled DEW species)");
  add_water_options(app, o.water, o.dielectric, o.dew_numerics);
  app.add_option("-j,--threads", o.threads, "threads to compute on (default: all cores)");
}

// Rethrows a parse failure as UsageError, so that bad unit text exits with 2 instead of the 1 that
// a plain Error gives.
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
    std::string text, reason;
    if (!read_input_file(g.points, text, reason))
      throw Error(ErrorKind::file, "cannot read the points file " + g.points + ": " + reason);
    std::vector<StatePoint> points = parse_points_csv(text, g.points);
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

class Output : public OutputFile {
 public:
  explicit Output(const OutputOptionsText& o) : OutputFile(o.output, o.force) {}
};

// A progress bar on standard error, for long grids on a terminal only.
std::function<void(std::size_t, std::size_t)> progress_bar() {
  // An empty function is returned when standard error is not a terminal, so a redirected log does
  // not fill with carriage returns.
  if (!::isatty(STDERR_FILENO)) return {};
  const auto start = std::chrono::steady_clock::now();
  // Held by shared_ptr because std::function may be copied; all copies then agree on whether the
  // bar has been drawn.
  auto shown = std::make_shared<bool>(false);
  return [start, shown](std::size_t done, std::size_t total) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Nothing is drawn during the first second, and a grid that finishes before the bar has
    // appeared stays silent. Once the bar has been shown, later calls redraw it, so the call with
    // done equal to total ends the line.
    if (elapsed < 1.0 && !*shown) return;
    if (done == total && !*shown) return;
    *shown = true;
    const int width = 40;
    // Integer scaling: 50 of 200 points gives 40 * 50 / 200 = 10 marks, 30 dots and 25%. A total
    // of 0 would divide by zero, so it counts as a full bar at 100%. done must not exceed total,
    // or width - filled turns negative and the cast makes it a huge length.
    const int filled = total == 0 ? width : static_cast<int>(width * done / total);
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(width - filled), '.') << "] " << (total ? 100 * done / total : 100)
              << "% of " << total << " points" << (done == total ? "\n" : "") << std::flush;
  };
}

// Without a path the default constructor is used, which opens what the --db help calls the bundled
// database.
api::Database open_database(const std::string& path) { return path.empty() ? api::Database() : api::Database(path); }

ComputeOptions compute_options(const OutputOptionsText& o) {
  ComputeOptions c;
  c.water = water_model_or_usage(o.water, o.dielectric, o.dew_numerics);
  c.threads = o.threads;
  c.progress = progress_bar();
  return c;
}

OutputOptions output_options(const OutputOptionsText& o, const Units& u) {
  return {parse_format(o.format), u, water_model_or_usage(o.water, o.dielectric, o.dew_numerics), o.threads};
}

// ---- The subcommands ----

struct ReactionCommand {
  std::vector<std::string> equations;
  bool skip_balance = false;
  GridOptions grid;
  OutputOptionsText out;
  std::string find_logK;

  int run() const {
    if (!find_logK.empty()) return run_search();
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
  int run_search() const;
};

// ---- reaction --find-logK: the T or P at which log K takes a value ----

void add_search_option(CLI::App& app, std::string& find_logK) {
  app.add_option("--find-logK", find_logK,
                 "instead of a table, the T on each isobar of --P (searched within --T first:last) or the P on each "
                 "isotherm of --T (searched within --P first:last) at which log K takes this value")
      ->type_name("VALUE");
}

// "first:last", the bounds of a search, or nothing when the text is not of that form.
std::optional<std::pair<double, double>> search_bounds(const std::string& option, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return std::nullopt;
  const auto one = [&](const std::string& part) {
    const std::vector<double> v = values_or_usage(option, part).all();
    if (v.size() != 1) throw UsageError{option + ": a search range is first:last, not \"" + text + "\""};
    return v.front();
  };
  return std::pair(one(text.substr(0, colon)), one(text.substr(colon + 1)));
}

LogKSearch search_request(const std::string& find_logK, const GridOptions& g, const Units& u) {
  LogKSearch s;
  const std::vector<double> sought = values_or_usage("--find-logK", find_logK).all();
  if (sought.size() != 1) throw UsageError{"--find-logK takes one value, not \"" + find_logK + "\""};
  s.logK = sought.front();
  if (!g.Psat.empty() || !g.rho.empty() || !g.points.empty() || g.P == "psat" || g.P == "psat1")
    throw UsageError{"--find-logK searches along isobars (--P) or isotherms (--T) only"};
  if (g.T.empty() || g.P.empty())
    throw UsageError{"--find-logK needs --T and --P: isopleths in one, the search range first:last in the other"};
  const auto T_bounds = search_bounds("--T", g.T);
  const auto P_bounds = search_bounds("--P", g.P);
  if (T_bounds.has_value() == P_bounds.has_value())
    throw UsageError{"--find-logK: give the search range first:last in one of --T and --P, and the isobars or "
                     "isotherms (a list, or first:last:step) in the other"};
  const auto [first, last] = T_bounds ? *T_bounds : *P_bounds;
  if (!(first < last))
    throw UsageError{std::string(T_bounds ? "--T" : "--P") + ": the search range first:last runs from a lower to a "
                     "higher value, not \"" + (T_bounds ? g.T : g.P) + "\""};
  s.searched = T_bounds ? SearchedVariable::temperature : SearchedVariable::pressure;
  if (T_bounds) {
    s.min = temperature_in(T_bounds->first, u.temperature);
    s.max = temperature_in(T_bounds->second, u.temperature);
    for (double P : values_or_usage("--P", g.P).all()) s.isopleths.push_back(pressure_in(P, u.pressure));
  } else {
    s.min = pressure_in(P_bounds->first, u.pressure);
    s.max = pressure_in(P_bounds->second, u.pressure);
    for (double T : values_or_usage("--T", g.T).all()) s.isopleths.push_back(temperature_in(T, u.temperature));
  }
  return s;
}

int ReactionCommand::run_search() const {
  const Units units = units_or_usage(out.units);
  const LogKSearch search = search_request(find_logK, grid, units);
  const api::Database db = open_database(out.db);
  std::vector<Reaction> reactions;
  for (const std::string& e : equations)
    reactions.push_back(Reaction::parse(db, e, skip_balance ? BalanceCheck::skip : BalanceCheck::refuse));
  Output output(out);
  std::vector<SearchTable> tables;
  for (const Reaction& r : reactions) tables.push_back({r.equation(), api::find_logK(r, search, compute_options(out))});
  write_search(output.stream(), search, tables, output_options(out, units));
  output.finish();
  return 0;
}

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
    if (!con.empty()) readable_input(con, "CON file");
    readable_input(rxn, "reaction file");
    std::vector<std::string> outputs{tab};
    if (!plot.empty())
      for (const char* suffix : {".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"}) outputs.push_back(plot + suffix);
    std::vector<std::optional<FileStamp>> before;
    for (const std::string& f : outputs) before.push_back(stamp_of(f));

    std::ostringstream messages;
    const int status = run_from_files(r, messages);
    if (status != 0) {
      const std::string why = without_leading_blanks(messages.str());
      std::cerr << "tavirkon: " << (why.empty() ? "the run stopped\n" : why);
      return status;
    }
    std::cerr << messages.str();
    // What the run wrote: the TAB file, and the plot files where the grid
    // has them (a univariant table has none).
    std::vector<std::string> plots;
    for (std::size_t k = 1; k < outputs.size(); ++k)
      if (stamp_of(outputs[k]) != before[k]) plots.push_back(outputs[k]);
    std::cerr << "tavirkon run: wrote " << tab;
    if (!plots.empty()) std::cerr << " and the plot files";
    for (std::size_t k = 0; k < plots.size(); ++k) std::cerr << (k == 0 ? " " : ", ") << plots[k];
    if (!plot.empty() && plots.empty()) std::cerr << " (this grid has no plot files)";
    std::cerr << '\n';
    return 0;
  }

 private:
  // What tells a file written by the run from one that was there before.
  struct FileStamp {
    std::uintmax_t inode = 0, size = 0;
    std::int64_t modified_ns = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  static std::optional<FileStamp> stamp_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_ino, static_cast<std::uintmax_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  // An input file that can be read, or an Error with the reason.
  static void readable_input(const std::string& path, const std::string& what) {
    const std::string cannot = "cannot read " + what + " " + path + ": ";
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw Error(ErrorKind::file, cannot + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw Error(ErrorKind::file, cannot + "is a directory");
    if (!S_ISREG(st.st_mode)) throw Error(ErrorKind::file, cannot + "not a regular file");
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw Error(ErrorKind::file, cannot + std::strerror(errno));
    ::close(fd);
  }
  static std::string without_leading_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \n");
    return first == std::string::npos ? text : text.substr(first);
  }
};

struct DbCommand {
  std::string db;
  std::string kind, grep;
  std::string name;
  std::vector<std::string> mkdb_args;
  std::string overlay;
  bool force = false;

  int list() const {
    const api::Database d = open_database(db);
    const std::optional<api::SpeciesKind> k = kind.empty() ? std::nullopt : std::optional(parse_kind(kind));
    std::ostringstream out;
    for (const std::string& n : d.names(k)) {
      const SpeciesEntry& s = *d.find(n);
      if (!grep.empty() && n.find(grep) == std::string::npos && s.formula.find(grep) == std::string::npos) continue;
      out << n << std::string(n.size() < 22 ? 22 - n.size() : 1, ' ') << kind_name(s.kind)
          << std::string(10 - kind_name(s.kind).size(), ' ') << s.formula << '\n';
    }
    standard_output() << out.str();
    return 0;
  }

  int show() const;

  int mkdb(bool dump) const {
    std::vector<std::string> args;
    if (dump) args.push_back("--dump");
    if (force) args.push_back("--force");
    if (!overlay.empty()) args.insert(args.end(), {"--overlay", overlay});
    args.insert(args.end(), mkdb_args.begin(), mkdb_args.end());
    return run_mkdb(args, standard_output(), std::cerr);
  }
};

// One parameter line of db show: name, value, unit. Values are those the
// database holds, in its own scaling (b in 1e-3 cal/(mol K2) ...), written
// with the shortest digits that read back as the same double, as the Python
// package's info gives them; the unit names the scaling.
void show_line(std::ostream& out, std::string_view name, double value, std::string_view unit) {
  // Pads the name to 18 columns: dPdTtr_1 has 8 characters and gets 10 blanks, while a name of 18
  // or more still gets one. An empty unit, as for charge, drops the separating blanks too.
  out << "  " << name << std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') << shortest_text(value)
      << (unit.empty() ? "" : "  ") << unit << '\n';
}

int DbCommand::show() const {
  const api::Database d = open_database(db);
  const SpeciesParameters row = d.parameters(name);
  std::ostringstream out;
  out << row.name << "  (" << kind_name(row.kind) << ", formula " << row.formula << ")\n";
  out << " standard-state properties at 298.15 K and 1 bar\n";
  show_line(out, "Gf", row.Gf, "cal/mol");
  show_line(out, "Hf", row.Hf, "cal/mol");
  show_line(out, "S", row.S, "cal/(mol K)");
  if (row.kind != api::SpeciesKind::aqueous) {
    show_line(out, "V", row.V, "cm3/mol");
    out << " Maier-Kelly heat capacity Cp = a + b T + c / T^2, by phase\n";
    for (int k = 0; k <= row.ntran; ++k) {
      const auto kk = static_cast<std::size_t>(k);
      const std::string n = std::to_string(k + 1);
      show_line(out, "a_" + n, row.a[kk], "cal/(mol K)");
      show_line(out, "b_" + n, row.b[kk], "1e-3 cal/(mol K2)");
      show_line(out, "c_" + n, row.c[kk], "1e5 cal K/mol");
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
    show_line(out, "a1", row.a1, "0.1 cal/(mol bar)");
    show_line(out, "a2", row.a2, "100 cal/mol");
    show_line(out, "a3", row.a3, "cal K/(mol bar)");
    show_line(out, "a4", row.a4, "1e4 cal K/mol");
    show_line(out, "c1", row.c1, "cal/(mol K)");
    show_line(out, "c2", row.c2, "1e4 cal K/mol");
    show_line(out, "omega", row.omega, "1e5 cal/mol");
    show_line(out, "charge", row.charge, "");
  }
  out << " citation\n";
  for (const std::string& c : d.citations(name)) out << "  " << c << '\n';
  if (!row.notes.empty()) out << " notes\n  " << row.notes << '\n';
  standard_output() << out.str();
  return 0;
}

std::string version_text() { return std::string("tavirkon ") + TAVIRKON_VERSION; }

// The plot subcommand runs the Python package's plotting entry with the same
// arguments.
std::vector<std::string> plot_argv(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TAVIRKON_PYTHON, "-m", "tavirkon.plot"};
  argv.insert(argv.end(), args.begin(), args.end());
#ifdef TAVIRKON_PYTHON_PATH
  const char* old = std::getenv("PYTHONPATH");
  const std::string path = std::string(TAVIRKON_PYTHON_PATH) + (old != nullptr && *old ? ":" + std::string(old) : "");
  ::setenv("PYTHONPATH", path.c_str(), 1);
#endif
  return argv;
}

// Returns only when the interpreter cannot be run (errno says why).
void exec_python(std::vector<std::string> argv) {
  std::vector<char*> c_argv;
  for (std::string& a : argv) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
  ::execv(c_argv[0], c_argv.data());
}

int run_plot(const std::vector<std::string>& args) {
  exec_python(plot_argv(args));
  std::cerr << "tavirkon plot: cannot run " << TAVIRKON_PYTHON << " (" << std::strerror(errno)
            << "); plots need Python 3 with the tavirkon package and matplotlib\n";
  return refused;
}

// The plot options are the Python entry's: its own help, or, where it cannot
// run, the command line's short help with the reason.
int plot_help(const CLI::App& plot) {
  std::string text;
  int status = -1;
  int fds[2];
  if (::pipe(fds) == 0) {
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) ::dup2(null, STDERR_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      exec_python(plot_argv({"--help"}));
      ::_exit(127);
    }
    ::close(fds[1]);
    char buffer[4096];
    for (ssize_t n; child > 0 && (n = ::read(fds[0], buffer, sizeof buffer)) != 0;)
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
      else if (errno != EINTR) break;
    ::close(fds[0]);
    int raw = 0;
    if (child > 0 && ::waitpid(child, &raw, 0) == child && WIFEXITED(raw)) status = WEXITSTATUS(raw);
  }
  if (status == 0 && !text.empty()) {
    std::cout << text;
  } else {
    std::cout << plot.help("tavirkon")
              << "The plot options come from the Python package (" TAVIRKON_PYTHON
                 " -m tavirkon.plot --help), which cannot run here: plots need Python 3 with numpy, matplotlib "
                 "and the tavirkon package.\n";
  }
  std::cout.flush();
  return 0;
}

bool wants_help(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "-h" || a == "--help") return true;
  return false;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// -x or --name (a negative number is a value).
bool option_word(const std::string& word) {
  const std::size_t dashes = word.starts_with("--") ? 2 : word.starts_with("-") ? 1 : 0;
  return dashes > 0 && word.size() > dashes && std::isalpha(static_cast<unsigned char>(word[dashes]));
}

std::string subcommand_list(const CLI::App& app) {
  std::string out;
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    out += (out.empty() ? "" : ", ") + sub->get_name();
  return out;
}

// A usage message for arguments that CLI11 refuses without saying what was
// meant: a word where a subcommand should stand that is none, or an option
// that differs from a real one only by case (--t for --T). Empty when the
// arguments hold neither.
std::string usage_hint(const CLI::App& app, int argc, char** argv) {
  const CLI::App* current = &app;
  std::string path = "tavirkon";
  for (int k = 1; k < argc; ++k) {
    const std::string word = argv[k];
    if (current->get_prefix_command()) return "";
    if (current->get_require_subcommand_min() > 0) {
      if (word.starts_with("-")) continue;
      const CLI::App* sub = nullptr;
      for (const CLI::App* s : current->get_subcommands([](const CLI::App*) { return true; }))
        if (s->get_name() == word) sub = s;
      if (sub == nullptr)
        return word + " is not a subcommand" + (current == &app ? "" : " of " + path) + "; the subcommands are " +
               subcommand_list(*current);
      current = sub;
      path += " " + word;
      continue;
    }
    if (!option_word(word)) continue;
    const std::string name = word.substr(0, word.find('='));
    if (current->get_option_no_throw(name) != nullptr) continue;
    const bool long_name = name.starts_with("--");
    const std::string bare = name.substr(long_name ? 2 : 1);
    for (const CLI::Option* o : current->get_options()) {
      for (const std::string& n : long_name ? o->get_lnames() : o->get_snames())
        if (lower(n) == lower(bare))
          return name + " is not an option of " + path + "; did you mean " + (long_name ? "--" : "-") + n +
                 "? (options are case-sensitive)";
    }
  }
  return "";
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
  add_search_option(*rc, reaction.find_logK);
  rc->footer("Examples:\n"
             "  tavirkon reaction \"QUARTZ = SiO2,aq\" --T 25:350:25 --P psat\n"
             "  tavirkon reaction \"CALCITE + H+ = Ca+2 + HCO3-\" --T 0:1000:100 --P 500,1000 --format csv -o calcite.csv\n"
             "  tavirkon reaction \"2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O\" --T 298.15 --P 0.1 --units K,MPa,J\n"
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
  runc->add_option("--db", run.db, "a thermodynamic database file instead of kovadata.dat, or dew (the bundled DEW species)");
  runc->add_flag("--force", run.force, "replace existing TAB and plot files");
  runc->footer("Example:\n  tavirkon run --grid one-phase --rxn examples/gypsum.rxn --tab gypsum.tab --plot gypsum");

  DbCommand dbc;
  CLI::App* db = app.add_subcommand("db", "the thermodynamic database: list, show, build, dump");
  db->require_subcommand(1);
  CLI::App* list = db->add_subcommand("list", "species names, kinds and formulas");
  list->add_option("--kind", dbc.kind, "mineral, gas or aqueous");
  list->add_option("--grep", dbc.grep, "only names or formulas holding this text");
  list->add_option("--db", dbc.db, "a database file instead of the bundled one, or dew (the bundled DEW species)");
  list->footer("Example:\n  tavirkon db list --grep Cl --kind aqueous");
  CLI::App* show = db->add_subcommand("show", "every parameter of a species with its unit, formula and citation");
  show->add_option("name", dbc.name, "the species name")->required();
  show->add_option("--db", dbc.db, "a database file instead of the bundled one, or dew (the bundled DEW species)");
  show->footer("Example:\n  tavirkon db show QUARTZ");
  CLI::App* build = db->add_subcommand("build", "a database file from a species table (CSV)");
  build->add_option("files", dbc.mkdb_args, "TABLE.csv DATABASE")->expected(2)->required();
  build->add_flag("--force", dbc.force, "replace an existing database file");
  build->add_option("--overlay", dbc.overlay,
                    "a species table whose rows replace the table's of the same name and add new species");
  build->footer("Example:\n  tavirkon db build data/species.csv my.dat");
  CLI::App* dump = db->add_subcommand("dump", "the species table of a database file");
  dump->add_option("files", dbc.mkdb_args, "DATABASE [TABLE.csv]")->expected(1, 2)->required();
  dump->add_flag("--force", dbc.force, "replace an existing table file");
  dump->footer("Example:\n  tavirkon db dump data/kovadata.dat species.csv");

  const ExportCommand export_command(app);
  const DiagramCommand diagram_command(app);

  CLI::App* plot = app.add_subcommand("plot", "a log K plot (runs the Python package with matplotlib)");
  plot->allow_extras();
  plot->prefix_command();
  plot->set_help_flag();  // --help goes to the Python entry, which holds the plot options
  plot->footer("Example:\n  tavirkon plot \"QUARTZ = SiO2,aq\" --T 0:350:25 --P psat -o logk.png");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != 0) {
      const std::string hint = usage_hint(app, argc, argv);
      if (!hint.empty()) {
        std::cerr << "tavirkon: " << hint << "\nRun with --help for more information.\n";
        return usage_error;
      }
    }
    errno = 0;
    if (app.exit(e) != 0) return usage_error;
    // Help and version: lost on a full device is a failure too.
    const int printing = errno;
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
      const int error = printing != 0 ? printing : errno != 0 ? errno : EIO;
      std::cerr << "tavirkon: cannot write standard output: " << std::strerror(error) << '\n';
      return refused;
    }
    return 0;
  }

  // Every error of the core ends here as a message and exit status 1, never
  // as a terminate; files being written are removed as the stack unwinds.
  const auto failed = [](const std::string& message) {
    std::cerr << "tavirkon: " << message << '\n';
    return refused;
  };
  try {
    int status = usage_error;
    if (*rc) status = reaction.run();
    else if (*sc) status = species.run();
    else if (*wc) status = water.run();
    else if (*runc) status = run.run();
    else if (*list) status = dbc.list();
    else if (*show) status = dbc.show();
    else if (*build) status = dbc.mkdb(false);
    else if (*dump) status = dbc.mkdb(true);
    else if (*plot) status = wants_help(plot->remaining()) ? plot_help(*plot) : run_plot(plot->remaining());
    else if (export_command.chosen()) status = export_command.run();
    else if (diagram_command.chosen()) status = diagram_command.run();
    if (status == 0) finish_standard_output();
    return status;
  } catch (const Error& e) {
    return report_error(e, std::cerr);
  } catch (const std::bad_alloc&) {
    return failed("out of memory");
  } catch (const std::exception& e) {
    return failed(e.what());
  } catch (...) {
    return failed("an unexpected error");
  }
}

}  // namespace tavirkon::cli
