#pragma once
// tavirkon export FORMAT: a database for speciation codes (phreeqc) or a
// table of log K and its fit (logk-table) from the bundled or the user's
// species, formed from a basis.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "api/basis.h"
#include "api/speciation_export.h"
#include "cli/output_file.h"

namespace tavirkon::cli {

class ExportCommand {
 public:
  // Adds the subcommand to app.
  explicit ExportCommand(CLI::App& app);
  bool chosen() const { return command_->parsed(); }
  // The exit status: 0 when something was written, 1 when nothing could
  // be, 2 for a usage error; throws api::Error for a refused input or file.
  int run() const;

 private:
  int run_eq36(const api::ExportRequest& request, const api::Basis& basis, OutputFile& output) const;
  CLI::App* command_ = nullptr;
  std::string format_;
  std::string table_format_ = "csv";
  std::string db_, basis_, T_, P_ = "psat1", units_, output_;
  std::string water_ = "hgk", dielectric_, dew_numerics_;
  std::vector<std::string> species_{"all"};
  int fit_ = 6;
  unsigned threads_ = 0;
  bool force_ = false;
};

}  // namespace tavirkon::cli
