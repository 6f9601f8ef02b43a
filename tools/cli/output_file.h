#pragma once
// Where a subcommand writes: standard output, or a file written under a
// temporary name beside it and renamed only when every byte has been
// written, so that a refusal, an error, a full disk or an interrupt leaves an
// old file as it was and no partial file behind.
#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "common/atomic_file.h"

namespace tavirkon::cli {

// The check of -o: an empty name is a usage error, not standard output.
inline CLI::Validator file_name_given() {
  return CLI::Validator([](const std::string& s) { return s.empty() ? std::string("an empty file name") : std::string(); },
                        "");
}

// -o/--output (empty: standard output) and --force (replace an existing file).
inline void add_output_file_options(CLI::App& app, std::string& output, bool& force) {
  app.add_option("-o,--output", output, "write to this file instead of standard output")->check(file_name_given());
  app.add_flag("--force", force, "replace an existing output file");
}

// Standard output, through a stream that keeps the reason of a failed write.
// Everything the subcommands print goes there.
std::ostream& standard_output();
// Flushes standard output; throws api::Error ("cannot write standard output:
// <reason>") when any of it has been lost.
void finish_standard_output();

class OutputFile {
 public:
  // Standard output for an empty path. An existing file is refused at once
  // (before anything is computed) unless `force` is given, and so is a
  // directory. An existing device or pipe (/dev/null) is written in place
  // with `force`.
  OutputFile(const std::string& path, bool force);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream();
  // Every byte written and the file under its name, or an api::Error that
  // gives the reason (the temporary file is then removed).
  void finish();

 private:
  std::string path_;
  bool force_ = false;
  AtomicFile file_;
  int device_ = -1;
  DescriptorStream device_stream_{-1};
};

}  // namespace tavirkon::cli
