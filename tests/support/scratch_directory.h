#pragma once
// A fresh current directory for one test, and the text-file helpers the tests
// share. The program takes file names of at most 20 characters, so the tests
// work with relative names inside the directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tavirkon::test {

// Created and entered on construction; left and removed on destruction, or
// kept for a look when the test has failed. The directory is new each time
// (mkdtemp), so several in one test and the same test run by different
// builds at once stay apart.
class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tavirkon_";
    if (test != nullptr) name += std::string(test->test_suite_name()) + "_" + test->name() + "_";
    for (char& c : name)
      if (c == '/') c = '_';
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::filesystem::filesystem_error("mkdtemp", pattern, {});
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  ~ScratchDirectory() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    if (::testing::Test::HasFailure()) {
      std::cerr << "scratch directory kept: " << dir_.string() << '\n';
      return;
    }
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_, dir_;
};

inline void write_file(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// The whole file; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> file_lines(const std::filesystem::path& path) { return lines_of(read_file(path)); }

// Occurrences of `piece` in `text`, overlapping ones included.
inline std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t p = text.find(piece); p != std::string::npos; p = text.find(piece, p + 1)) ++n;
  return n;
}

}  // namespace tavirkon::test
