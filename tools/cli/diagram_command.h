#pragma once
// tavirkon diagram: a predominance or activity diagram of the bundled or the
// user's species, formed from a basis, as SVG, JSON or CSV.
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tavirkon::cli {

class DiagramCommand {
 public:
  // Adds the subcommand to app.
  explicit DiagramCommand(CLI::App& app);
  bool chosen() const { return command_->parsed(); }
  // The exit status: 0 when the diagram was written; throws api::Error for
  // a refused input or file (a usage error as ErrorKind::usage).
  int run() const;

 private:
  CLI::App* command_ = nullptr;
  std::vector<std::string> elements_;
  std::vector<std::string> species_, minerals_, aqueous_, gases_, activity_;
  std::string x_, y_, T_ = "25", P_ = "1", db_, basis_, units_, format_, output_;
  std::string water_ = "hgk", dielectric_, dew_numerics_;
  int resolution_ = 200;
  unsigned threads_ = 0;
  bool force_ = false;
};

}  // namespace tavirkon::cli
