#pragma once
// A run context reading scripted console answers, and a scratch current
// directory for the files a dialogue opens (file names are at most 20
// characters, so they are relative).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "run/run_context.h"

namespace tavirkon::fixture {

struct ScriptedRun {
  explicit ScriptedRun(const std::string& answers) : in(answers), ctx(std::make_unique<RunContext>(in, out)) {}
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<RunContext> ctx;
};

class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs of the same test by different builds apart.
    std::string name = "tavirkon_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_, dir_;
};

inline void write_file(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

inline std::string read_file(const std::string& name) {
  std::ifstream in(name);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tavirkon::fixture
