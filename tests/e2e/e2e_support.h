#pragma once
// The real program run in a scratch directory of its own, its standard input
// a file of answers, its terminal output kept in transcript.txt.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace tavirkon::test {

struct Transcript {
  int status = -1;  // exit status, -1 when the program did not exit
  std::string out;
};

// Runs the program in the current directory on the answers in `answers_file`.
inline Transcript run_program_on_file(const std::string& answers_file) {
  const std::string command = "timeout 120 '" TAVIRKON_EXE "' < '" + answers_file + "' > transcript.txt 2>&1";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("transcript.txt")};
}

// Runs the program on these answers, written to answers.txt first.
inline Transcript run_program(const std::string& answers) {
  write_file("answers.txt", answers);
  return run_program_on_file("answers.txt");
}

// Each test in a directory of its own, entered for the test's duration.
class ProgramRun : public ::testing::Test {
 protected:
  // The terminal output of a run that must complete (exit status 0).
  std::string run(const std::string& answers) { return checked(run_program(answers), 0); }
  std::string run_answers(const std::string& answers_file) { return checked(run_program_on_file(answers_file), 0); }
  // The terminal output of a run that must end at a stop (exit status 1),
  // such as one whose answers end before the run is complete.
  std::string run_to_stop(const std::string& answers) { return checked(run_program(answers), 1); }

  std::string file(const std::string& name) const { return read_file(dir / name); }

  ScratchDirectory scratch;
  const std::filesystem::path dir = scratch.path();

 private:
  static std::string checked(Transcript t, int status) {
    EXPECT_EQ(t.status, status) << t.out;
    return std::move(t.out);
  }
};

// A run of the command line: exit status, standard output and error.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

// The program's command line with these arguments, in `directory` (relative to the current one).
inline CommandRun tavirkon(const std::string& arguments, const std::string& directory = ".") {
  const std::string command = "cd '" + directory + "' && '" TAVIRKON_EXE "' " + arguments +
                              " > '" + std::filesystem::absolute("cli_out.txt").string() + "' 2> '" +
                              std::filesystem::absolute("cli_err.txt").string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("cli_out.txt"), read_file("cli_err.txt")};
}

// A program of the build run as `tavirkon` runs the command line, after the
// shell commands `setup` (such as "ulimit -f 1; trap '' XFSZ": a file size
// limit of 512 bytes at which write() fails with EFBIG instead of a signal
// ending the program), its standard output sent to `out` (such as /dev/full).
inline CommandRun run_in_shell(const std::string& program, const std::string& arguments, const std::string& setup,
                               const std::string& out = "cli_out.txt") {
  std::filesystem::remove("cli_out.txt");
  const std::string command = setup + (setup.empty() ? "" : "; ") + "'" + program + "' " + arguments + " > '" + out +
                              "' 2> '" + std::filesystem::absolute("cli_err.txt").string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("cli_out.txt"), read_file("cli_err.txt")};
}

// The cells of a CSV line, a quoted cell taken whole.
inline std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::string cell;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) out.push_back(std::move(cell)), cell.clear();
    else cell += c;
  }
  out.push_back(cell);
  return out;
}

// The pages of the documentation, relative to the source tree: README.md,
// CONTRIBUTING.md, then docs/*.md in the order of their names. Examples and
// excerpts are looked for in every one of them.
inline std::vector<std::filesystem::path> documentation_pages() {
  const std::filesystem::path source = TAVIRKON_SOURCE_DIR;
  std::vector<std::filesystem::path> docs;
  for (const auto& f : std::filesystem::directory_iterator(source / "docs"))
    if (f.path().extension() == ".md") docs.push_back(std::filesystem::relative(f.path(), source));
  std::sort(docs.begin(), docs.end());
  docs.insert(docs.begin(), {"README.md", "CONTRIBUTING.md"});
  return docs;
}

}  // namespace tavirkon::test
