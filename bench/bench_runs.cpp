// Whole runs of the program, start to exit, as a user starts them: the
// default one-phase grid with ten reactions of the bundled database, and a
// univariant search over ten isobars. Wall time per process and its peak
// resident memory (counter max_rss_MB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Generates the program's input files in a private temporary directory, runs the executable there
// as a child process and reports what the kernel says about it. A Reaction table goes through
// write_reactions into a reaction file, and a scripted answers file stands in for the keyboard.
// run_program returns time, memory and success in a ProcessRun, which the benchmark loops pass on
// as manual iteration time. The directory and its input files must exist before the first run, and
// RunDirectory removes them when the benchmark function returns.
struct Species {
  const char* name;
  double coefficient;
};
struct Reaction {
  const char* title;
  std::vector<Species> minerals, aqueous, gases;
  double h2o;  // 0 without H2O
};

// Coefficients are negative for what is consumed and positive for what is formed: 3 IRON + 2 O2,g
// = MAGNETITE has -3, -2 and +1. The title is only text, so it must be kept in step with the
// numbers by hand. H2O has no entry in the species lists; its coefficient is the last field. The
// first entry is also used alone, by index, in the univariant benchmark.
const std::vector<Reaction> ten_reactions{
    {"QUARTZ = SiO2,aq", {{"QUARTZ", -1}}, {{"SiO2,aq", 1}}, {}, 0},
    {"CALCITE + H+ = Ca+2 + HCO3-", {{"CALCITE", -1}}, {{"H+", -1}, {"Ca+2", 1}, {"HCO3-", 1}}, {}, 0},
    {"GYPSUM = Ca+2 + SO4-2 + 2 H2O", {{"GYPSUM", -1}}, {{"Ca+2", 1}, {"SO4-2", 1}}, {}, 2},
    {"H2O = H+ + OH-", {}, {{"H+", 1}, {"OH-", 1}}, {}, -1},
    {"CO2,g = CO2,aq", {}, {{"CO2,aq", 1}}, {{"CO2,g", -1}}, 0},
    {"ANHYDRITE = Ca+2 + SO4-2", {{"ANHYDRITE", -1}}, {{"Ca+2", 1}, {"SO4-2", 1}}, {}, 0},
    {"HALITE = Na+ + Cl-", {{"HALITE", -1}}, {{"Na+", 1}, {"Cl-", 1}}, {}, 0},
    {"FLUORITE = Ca+2 + 2 F-", {{"FLUORITE", -1}}, {{"Ca+2", 1}, {"F-", 2}}, {}, 0},
    {"3 IRON + 2 O2,g = MAGNETITE", {{"IRON", -3}, {"MAGNETITE", 1}}, {}, {{"O2,g", -2}}, 0},
    {"H2O,g = H2O", {}, {}, {{"H2O,g", -1}}, 1},
};

void write_reactions(const fs::path& path, const std::vector<Reaction>& reactions) {
  std::ofstream out(path);
  for (int n = 0; n < 13; ++n) out << " reaction file header line " << n + 1 << '\n';
  out << "  " << reactions.size() << "  1\n";
  char line[128];
  for (const Reaction& r : reactions) {
    std::snprintf(line, sizeof line, " %-80s", r.title);
    out << '\n' << line << '\n';
    // The counts announce how many species lines follow, so they must agree with the loop below in
    // number and order. CALCITE + H+ = Ca+2 + HCO3- gives 1 3 0 0, and the gypsum reaction gives 1
    // 2 0 1 with its H2O line last.
    out << "  " << r.minerals.size() << "  " << r.aqueous.size() << "  " << r.gases.size() << "  "
        << (r.h2o != 0 ? 1 : 0) << '\n';
    for (const auto* kind : {&r.minerals, &r.aqueous, &r.gases})
      for (const Species& s : *kind) {
        // The widths add up to 64 characters, well inside the buffer. They are minimum widths: a
        // name longer than 20 characters would not be cut but would push the second copy of the
        // name to the right.
        std::snprintf(line, sizeof line, " %9.3f  %-20s  %-30s", s.coefficient, s.name, s.name);
        out << line << '\n';
      }
    if (r.h2o != 0) {
      std::snprintf(line, sizeof line, " %9.3f  H2O", r.h2o);
      out << line << '\n';
    }
  }
}

struct ProcessRun {
  double seconds = 0;
  double max_rss_MB = 0;
  bool ok = false;
};

// Runs the program in `dir` with standard input from `answers` and the
// command-line arguments `args`.
ProcessRun run_program(const fs::path& dir, const std::string& answers, const std::vector<std::string>& args = {}) {
  ProcessRun result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  // The child leaves through _exit, not exit, so that it does not run the benchmark's exit
  // handlers or flush its copied output buffers a second time. Code 127 is not zero, so a failed
  // setup reaches the parent as ok = false.
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    // Opened after the chdir, so a bare name such as "answers" is found in the run directory. The
    // file must exist even when the program asks nothing.
    const int in = ::open(answers.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    std::vector<char*> argv{const_cast<char*>(TAVIRKON_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TAVIRKON_EXE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  // The clock started before the fork, so the figure covers creating the process, loading the
  // program, its work and its exit.
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.max_rss_MB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
  // A program ended by a signal has no exit status, so WIFEXITED has to be tested first.
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

// Owns one directory for the life of a benchmark function. The process id in the name keeps two
// benchmark processes apart, and the constructor clears leftovers under the same name, so each
// call starts from an empty directory. It is passed by reference because the destructor of a copy
// would delete the directory under the original.
struct RunDirectory {
  fs::path path;
  explicit RunDirectory(const std::string& name)
      : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~RunDirectory() { fs::remove_all(path); }
  // The temporary stream is closed at the end of the statement, so the text is on file before a
  // child process opens it.
  void write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }
  // The TAB and plot files of a run, so that the next run may create them again.
  void remove_outputs(const std::string& prefix) const {
    for (const char* suffix : {".tab", ".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"})
      fs::remove(path / (prefix + suffix));
  }
};

// Repeats one interactive run. The time comes from run_program through SetIterationTime, so
// callers must be registered with UseManualTime; deleting the outputs between runs is then not
// counted. The prefix must match the output names given in the answers, or the files of one run
// would still be there for the next.
void time_runs(benchmark::State& state, const RunDirectory& dir, const std::string& answers,
               const std::string& prefix) {
  double peak = 0;
  for (auto _ : state) {
    const ProcessRun run = run_program(dir.path, answers);
    if (!run.ok) {
      state.SkipWithError("the program did not exit normally");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.max_rss_MB);
    dir.remove_outputs(prefix);
  }
  state.counters["max_rss_MB"] = peak;
}

void BM_DefaultGridTenReactions(benchmark::State& state) {
  RunDirectory dir("tavirkon-bench-grid");
  write_reactions(dir.path / "ten.rxn", ten_reactions);
  dir.write("answers", "y\n1\n1\n1\nten.rxn\nten.tab\ny\nten\n");
  time_runs(state, dir, "answers", "ten");
}

void BM_UnivariantTenIsobars(benchmark::State& state) {
  RunDirectory dir("tavirkon-bench-univariant");
  write_reactions(dir.path / "quartz.rxn", {ten_reactions[0]});
  dir.write("search.con",
            " Line 1 (free format): isat, iopt, iplot, univar, noninc\n"
            " Line 2 (free format): isomin, isomax, isoinc\n"
            " Line 3 (free format): Kfind, v2min, v2max\n" +
                std::string(66, '*') + "\n   0   2   1   1   0\n 500 5000 500\n -2.5 100 350\n");
  dir.write("answers", "y\n2\nsearch.con\n1\nquartz.rxn\nsearch.tab\n");
  time_runs(state, dir, "answers", "search");
}

}  // namespace

BENCHMARK(BM_DefaultGridTenReactions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnivariantTenIsobars)->UseManualTime()->Unit(benchmark::kMillisecond);

// One reaction at one point from the command line, start to exit.
void BM_CommandLineOnePoint(benchmark::State& state) {
  RunDirectory dir("tavirkon-bench-command");
  // An empty file gives the program end of input at once, since the whole request is in its
  // arguments.
  dir.write("answers", "");
  double peak = 0;
  for (auto _ : state) {
    const ProcessRun run =
        run_program(dir.path, "answers", {"reaction", "CALCITE + H+ = Ca+2 + HCO3-", "--T", "25", "--P", "1"});
    if (!run.ok) {
      state.SkipWithError("the program did not exit normally");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.max_rss_MB);
  }
  state.counters["max_rss_MB"] = peak;
}
// The count is fixed at 20 processes instead of being chosen by the library from the measured
// time.
BENCHMARK(BM_CommandLineOnePoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
