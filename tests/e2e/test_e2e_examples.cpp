// Every example a newcomer is shown runs and shows a result: the commands of
// the README and of every page of docs/ (their sh and python blocks, and the
// Python command lines in their text) and the example lines of every --help, found in the texts themselves,
// so that a new example is run without a new test. An example shows a result
// when it exits with 0 and prints or writes something; each reaction and
// species of a request (and an H2O request) must have at least one row that
// the equations do not reject (an example in the wrong units gives a table of
// refusals and exit 0).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tavirkon::test {
namespace {

namespace fs = std::filesystem;

const fs::path source_dir = TAVIRKON_SOURCE_DIR;
const fs::path program_dir = fs::path(TAVIRKON_EXE).parent_path();

struct Example {
  std::string where;    // PAGE:LINE (README.md:12, docs/python.md:40) or the --help it came from
  std::string command;  // a shell command
};

// ---- Finding the examples ----

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") + 1 - a);
}

// The command without a trailing comment (a # after a blank, outside quotes).
std::string without_comment(const std::string& line) {
  char quote = 0;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '#' && (k == 0 || line[k - 1] == ' ')) {
      return trimmed(line.substr(0, k));
    }
  }
  return trimmed(line);
}

// The commands of one page of the documentation, each group run in one
// directory in order (a block's later lines may stand in the directory an
// earlier one entered).
void page_examples(const fs::path& page, std::vector<std::vector<Example>>& groups) {
  const std::vector<std::string> lines = lines_of(read_file(source_dir / page));
  const std::string at = page.string() + ":";
  std::string prose;  // the text outside code blocks, lines joined by blanks
  std::vector<std::size_t> prose_line;  // page line of each character of prose
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string t = trimmed(lines[n]);
    if (!t.starts_with("```")) {
      for (char c : lines[n] + " ") prose += c, prose_line.push_back(n + 1);
      continue;
    }
    const std::string language = t.substr(3);
    std::size_t end = n + 1;
    while (end < lines.size() && !trimmed(lines[end]).starts_with("```")) ++end;
    if (language == "sh") {
      std::vector<Example> group;
      for (std::size_t k = n + 1; k < end; ++k) {
        std::string command = lines[k];
        const std::size_t first = k + 1;
        while (!command.empty() && command.back() == '\\' && k + 1 < end) command.pop_back(), command += lines[++k];
        command = without_comment(command);
        if (!command.empty()) group.push_back({at + std::to_string(first), command});
      }
      groups.push_back(group);
    } else if (language == "python") {
      std::string script;
      for (std::size_t k = n + 1; k < end; ++k) script += lines[k] + "\n";
      groups.push_back({{at + std::to_string(n + 1),
                         "PYTHONPATH=build/python /usr/bin/python3 - <<'EXAMPLE'\n" + script + "EXAMPLE"}});
    }
    n = end;
  }
  // Command lines of Python in the text (`python3 -m ...`, a script run with PYTHONPATH=...).
  for (std::size_t a = prose.find('`'); a != std::string::npos; a = prose.find('`', a + 1)) {
    const std::size_t b = prose.find('`', a + 1);
    if (b == std::string::npos) break;
    std::string span = prose.substr(a + 1, b - a - 1);
    while (span.find("  ") != std::string::npos) span.replace(span.find("  "), 2, " ");
    const bool python = span.starts_with("PYTHONPATH=") || span.find("python3 -c ") != std::string::npos ||
                        span.find("python3 -m ") != std::string::npos;
    if (python && span.find("python3 ") != std::string::npos)
      groups.push_back({{at + std::to_string(prose_line[a]), span}});
    a = b;
  }
}

std::vector<std::vector<Example>> documented_examples() {
  std::vector<std::vector<Example>> groups;
  for (const fs::path& page : documentation_pages()) page_examples(page, groups);
  return groups;
}

// Names listed under "Subcommands:" in a help text.
std::vector<std::string> subcommands_in(const std::string& help) {
  std::vector<std::string> out;
  bool listing = false;
  for (const std::string& line : lines_of(help)) {
    if (line == "Subcommands:") {
      listing = true;
    } else if (listing && line.starts_with("  ")) {
      out.push_back(trimmed(line).substr(0, trimmed(line).find(' ')));
    } else {
      listing = false;
    }
  }
  return out;
}

// The lines after "Example:" or "Examples:" that are commands.
std::vector<std::string> examples_in(const std::string& help) {
  std::vector<std::string> out;
  bool listing = false;
  for (const std::string& line : lines_of(help)) {
    const std::string t = trimmed(line);
    if (t == "Example:" || t == "Examples:" || t == "example:" || t == "examples:") {
      listing = true;
    } else if (listing && line.starts_with("  ") && t.starts_with("tavirkon")) {
      out.push_back(t);
    } else {
      listing = false;
    }
  }
  return out;
}

CommandRun run_in(const fs::path& directory, const std::string& command) {
  const std::string c = "cd '" + directory.string() + "' && PATH='" + program_dir.string() + "':\"$PATH\" " + command +
                        " > '" + fs::absolute("help_out.txt").string() + "' 2> /dev/null";
  const int raw = std::system(c.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("help_out.txt"), ""};
}

// The example lines of the help of the programs and of every subcommand,
// with the help each came from.
std::vector<Example> help_examples() {
  std::vector<Example> out;
  std::set<std::string> seen;
  std::vector<std::string> helps{"tavirkon", "tavirkon-water", "tavirkon-mkdb"};
  for (std::size_t k = 0; k < helps.size(); ++k) {
    const CommandRun r = run_in(".", helps[k] + " --help");
    EXPECT_EQ(r.status, 0) << helps[k] << " --help";
    if (helps[k].starts_with("tavirkon ")) {
      EXPECT_FALSE(examples_in(r.out).empty()) << helps[k] << " --help shows no example:\n" << r.out;
    }
    if (helps[k].starts_with("tavirkon"))
      for (const std::string& sub : subcommands_in(r.out)) helps.push_back(helps[k] + " " + sub);
    for (const std::string& e : examples_in(r.out))
      if (seen.insert(e).second) out.push_back({helps[k] + " --help", e});
  }
  return out;
}

// ---- Running them ----

// Words of a command as the shell splits them (quotes, no expansions).
std::vector<std::string> words_of(const std::string& command) {
  std::vector<std::string> out;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : command) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '"' || c == '\'') {
      quote = c, in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) out.push_back(word), word.clear(), in_word = false;
    } else {
      word += c, in_word = true;
    }
  }
  if (in_word) out.push_back(word);
  return out;
}

// What an example needs beyond the programs, or why it is not run here.
enum class Kind { program, python, shell, set_up };

struct Classified {
  Kind kind;
  std::string reason;  // of a set-up command
};

Classified classify(const std::string& command) {
  struct SetUp {
    const char* prefix;
    const char* reason;
  } set_ups[] = {
      {"tools/install-deps.sh", "installs Debian packages (the set-up itself)"},
      {"cmake ", "configures, builds or installs the tree under test (the set-up itself)"},
      {"ctest ", "runs the test suite (the set-up itself)"},
      {"cd build && cpack", "installs a Debian package with sudo (tests/install/check_install.sh checks the package)"},
      {"web/build.sh", "builds and serves the site (the web.browser test builds and drives it)"},
  };
  for (const SetUp& s : set_ups)
    if (command.starts_with(s.prefix)) return {Kind::set_up, s.reason};
  std::vector<std::string> w = words_of(command);
  bool python_path = false;
  while (!w.empty() && w.front().find('=') != std::string::npos && !w.front().starts_with("-"))
    python_path = python_path || w.front().starts_with("PYTHONPATH="), w.erase(w.begin());
  const std::string first = w.empty() ? "" : fs::path(w.front()).filename().string();
  if (first == "python3") {
    if (!python_path) return {Kind::set_up, "imports the package that cmake --install installs (the python_package test installs it)"};
    return {Kind::python, ""};
  }
  if (first == "tavirkon" && w.size() > 1 && w[1] == "plot") return {Kind::python, ""};
  if (first == "tavirkon" || first == "tavirkon-water" || first == "tavirkon-mkdb") return {Kind::program, ""};
  if (first == "mkdir" || first == "cp" || first == "cd") return {Kind::shell, ""};
  return {Kind::set_up, ""};  // unknown: refused by the caller
}

// Files under a directory (symbolic links not followed) with size and time.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files_in(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
    if (!it->is_symlink() && it->is_regular_file()) out[it->path().string()] = {it->file_size(), it->last_write_time()};
  return out;
}

// A scratch copy of what the examples name: the examples' files in the
// directory itself and in examples/, the build tree as build/, data/.
fs::path example_directory(const std::string& name) {
  const fs::path dir = fs::absolute(name);
  fs::create_directories(dir);
  fs::copy(source_dir / "examples", dir / "examples", fs::copy_options::recursive);
  for (const auto& f : fs::directory_iterator(source_dir / "examples"))
    if (f.is_regular_file()) fs::copy_file(f.path(), dir / f.path().filename());
  fs::create_directory_symlink(program_dir, dir / "build");
  fs::create_directory_symlink(source_dir / "data", dir / "data");
  return dir;
}

struct Outcome {
  int status = -1;
  std::string out, err;
  fs::path directory;  // the directory the command left the shell in
  std::vector<fs::path> written;  // files it created or changed, not empty
};

Outcome run_example(const fs::path& directory, const fs::path& root, const std::string& command) {
  const auto before = files_in(root);
  const fs::path log = fs::absolute("log");
  fs::create_directories(log);
  write_file(log / "script.sh", "cd '" + directory.string() + "' || exit 99\n{ " + command + "\n} > '" +
                                     (log / "out").string() + "' 2> '" + (log / "err").string() +
                                     "'\necho $? > '" + (log / "status").string() + "'\npwd > '" +
                                     (log / "pwd").string() + "'\n");
  const std::string run = "PATH='" + program_dir.string() + "':\"$PATH\" MPLBACKEND=Agg timeout 300 bash '" +
                          (log / "script.sh").string() + "'";
  Outcome o;
  if (std::system(run.c_str()) != 0) return o;
  o.status = std::atoi(read_file(log / "status").c_str());
  o.out = read_file(log / "out");
  o.err = read_file(log / "err");
  o.directory = trimmed(read_file(log / "pwd").substr(0, read_file(log / "pwd").find('\n')));
  for (const auto& [path, stamp] : files_in(root)) {
    const auto was = before.find(path);
    if (stamp.first > 0 && (was == before.end() || was->second != stamp)) o.written.push_back(path);
  }
  return o;
}

// Why the output of a reaction, species or water request shows nothing: the
// same request as CSV on standard output has a reaction or species without a
// row that the equations take.
std::string csv_emptiness(const fs::path& directory, const std::string& command) {
  std::vector<std::string> w = words_of(command);
  std::string args;
  for (std::size_t k = 1; k < w.size(); ++k) {
    if (w[k] == "|" || w[k] == ">" || w[k] == "&&" || w[k] == ";") break;
    if (w[k] == "--format" || w[k] == "-o" || w[k] == "--output") {
      ++k;
      continue;
    }
    if (w[k] == "--force" || w[k].starts_with("--format=") || w[k].starts_with("--output=")) continue;
    args += " '" + w[k] + "'";
  }
  const CommandRun r = tavirkon(args + " --format csv", directory.string());
  if (r.status != 0) return "as CSV it exits with " + std::to_string(r.status) + ": " + r.err;
  const std::vector<std::string> rows = lines_of(r.out);
  if (rows.size() < 2) return "as CSV it has no rows";
  const std::vector<std::string> header = cells(rows[0]);
  std::size_t rejected = 0;
  while (rejected < header.size() && header[rejected] != "rejected") ++rejected;
  if (rejected == header.size()) return "";  // no rejection column: rows are results
  const bool named = header[0] == "reaction" || header[0] == "species";
  std::map<std::string, std::string> refusal;  // of each reaction or species without a row taken
  std::set<std::string> taken;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::vector<std::string> c = cells(rows[k]);
    const std::string what = named ? c[0] : "the request";
    if (rejected < c.size() && c[rejected].empty()) taken.insert(what);
    else if (rejected < c.size()) refusal.emplace(what, c[rejected]);
  }
  for (const auto& [what, why] : refusal)
    if (!taken.contains(what)) return "every row of " + what + " is rejected, the first as \"" + why + "\"";
  return "";
}

// Empty when the example shows a result, else what is wrong with it.
std::string fault_of(const Outcome& o, const std::string& command) {
  if (o.status != 0) return "exit status " + std::to_string(o.status) + "; standard error:\n" + o.err;
  std::string printed;
  for (const std::string& word : words_of(o.out))
    if (word != "nan" && word != "[nan" && word != "nan]" && word != "[" && word != "]") printed += word;
  if (printed.empty() && o.written.empty())
    return o.out.empty() ? "prints and writes nothing" : "prints only NaN: " + o.out;
  const std::vector<std::string> w = words_of(command);
  if (w.size() > 1 && fs::path(w[0]).filename() == "tavirkon" &&
      (w[1] == "reaction" || w[1] == "species" || w[1] == "water"))
    return csv_emptiness(o.directory, command);
  return "";
}

class Examples : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tavirkon("--version").status != 0) GTEST_SKIP() << "built without the command line (CLI11)";
  }

  // Why the Python examples cannot run in this build, or empty.
  static std::string python_missing() {
#ifdef TAVIRKON_SANITIZED
    return "the Python module of a sanitizer build needs its runtime preloaded (the python_package test does that)";
#endif
    if (!fs::exists(program_dir / "python" / "tavirkon" / "__init__.py")) return "the Python package was not built";
    if (std::system("/usr/bin/python3 -c 'import numpy, matplotlib' > /dev/null 2>&1") != 0)
      return "/usr/bin/python3 lacks numpy or matplotlib";
    return "";
  }

  // Runs each group in a scratch copy of its own; every example must show a
  // result, every command be one that runs or a set-up command with a reason.
  void run_groups(const std::vector<std::vector<Example>>& groups) {
    const std::string no_python = python_missing();
    int run = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      const fs::path root = example_directory("group" + std::to_string(g));
      fs::path directory = root;
      for (const Example& e : groups[g]) {
        const Classified c = classify(e.command);
        if (c.kind == Kind::set_up) {
          EXPECT_FALSE(c.reason.empty()) << e.where << ": \"" << e.command
                                         << "\" neither runs here nor is a known set-up command";
          std::cout << "not run: " << e.where << ": " << e.command << " (" << c.reason << ")\n";
          continue;
        }
        if (c.kind == Kind::python && !no_python.empty()) {
          std::cout << "not run: " << e.where << ": " << e.command << " (" << no_python << ")\n";
          continue;
        }
        const Outcome o = run_example(directory, root, e.command);
        if (!o.directory.empty()) directory = o.directory;
        if (c.kind == Kind::shell) {
          EXPECT_EQ(o.status, 0) << e.where << ": " << e.command << "\n" << o.err;
          continue;
        }
        EXPECT_EQ(fault_of(o, e.command), "") << e.where << ": " << e.command;
        std::cout << "ran: " << e.where << ": " << e.command.substr(0, e.command.find('\n')) << '\n';
        ++run;
      }
    }
    EXPECT_GT(run, 0);
  }

  ScratchDirectory scratch;
};

TEST_F(Examples, EveryReadmeExampleRunsAndShowsAResult) {
  const std::vector<std::vector<Example>> groups = documented_examples();
  // The three places examples stand: sh blocks, python blocks, the text;
  // and the two kinds of page.
  std::set<std::string> pages;
  for (const auto& g : groups)
    for (const Example& e : g) pages.insert(e.where.substr(0, e.where.find(':')));
  EXPECT_TRUE(pages.contains("README.md") && pages.contains("docs/command-line.md") && pages.contains("docs/python.md"));
  bool python_block = false, python_text = false;
  for (const auto& g : groups)
    for (const Example& e : g) {
      python_block = python_block || e.command.find("<<'EXAMPLE'") != std::string::npos;
      python_text = python_text || e.command.find("-m tavirkon.plot") != std::string::npos;
    }
  EXPECT_TRUE(python_block && python_text);
  run_groups(groups);
}

TEST_F(Examples, EveryHelpExampleRunsAndShowsAResult) {
  std::vector<std::vector<Example>> groups;
  for (const Example& e : help_examples()) groups.push_back({e});
  run_groups(groups);
}

// The check itself: examples that exit with 0 and show nothing are caught.
TEST_F(Examples, AnExampleThatShowsNothingIsCaught) {
  struct Case {
    const char* command;
    const char* fault;  // in what fault_of says; "" when the example shows a result
  } cases[] = {
      {"tavirkon reaction \"2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O\" --T 25 --P 1 --units K,MPa,J",
       "every row of 2 Fe+2 + 0.5 O2,g + 2 H+ = 2 Fe+3 + H2O is rejected, the first as \"outside -20 to 2250 degC "
       "(temperature range of the HGK H2O equations)\""},
      {"tavirkon water --T 25 --P 1 --units K,MPa --format json -o w.json", "every row of the request is rejected"},
      {"tavirkon species QUARTZ Ca+2 --T 25,300 --P 1000 --units K,MPa,J --format json",
       "every row of Ca+2 is rejected"},
      {"tavirkon reaction \"QUARTZ = SiO2,aq\" --T 25,1000 --P 1", ""},
      {"tavirkon db show Quartz", "exit status 1"},
      {"true", "prints and writes nothing"},
      {"echo '[nan nan]'", "prints only NaN"},
  };
  const fs::path root = example_directory("check");
  for (const Case& c : cases) {
    const std::string fault = fault_of(run_example(root, root, c.command), c.command);
    if (*c.fault == '\0') EXPECT_EQ(fault, "") << c.command;
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << c.command << "\n" << fault;
  }
}

// The C++ example of the documentation is the program the install check
// builds and runs (tests/install/readme_example.cpp), its first comment aside.
TEST_F(Examples, TheCppExampleIsTheProgramTheInstallCheckBuilds) {
  const std::string page = read_file(source_dir / "docs" / "cpp-library.md");
  const std::size_t start = page.find("```cpp\n");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = page.find("```\n", start + 7);
  ASSERT_NE(end, std::string::npos);
  const std::string program = read_file(source_dir / "tests" / "install" / "readme_example.cpp");
  ASSERT_EQ(program.rfind("//", 0), 0u);
  EXPECT_EQ(page.substr(start + 7, end - start - 7), program.substr(program.find('\n') + 1));
}

}  // namespace
}  // namespace tavirkon::test
