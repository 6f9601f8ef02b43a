#pragma once
// A complete run of the console program without the dialogue: the database,
// the CON parameters (a CON file or one of the built-in grids), the RXN file
// and the output files are named by the caller, and the TAB and plot files
// are those the dialogue writes with the same inputs, byte for byte. File
// names are not held to the dialogue's 20 characters (the run header shows
// them in its 20-character fields).
#include <optional>
#include <ostream>
#include <string>

namespace tavirkon {

// The built-in grids of the CON-parameter question (its choices 1, 2, 3).
enum class BuiltInGrid { one_phase = 1, saturation = 2, eq36 = 3 };

struct FileRunRequest {
  std::string database;              // empty: the bundled default database
  std::string con_file;              // used when grid is empty
  std::optional<BuiltInGrid> grid;
  std::string rxn_file;
  std::string tab_file;
  std::string plot_prefix;           // empty: no plot files
  bool replace_outputs = false;      // an existing TAB or plot file is replaced
};

// Returns the exit status: 0 for a completed run, 1 when an input is refused,
// an output exists (without replace_outputs) or the run stopped. Messages go
// to `messages`; the dialogue's progress lines are not written.
int run_from_files(const FileRunRequest& request, std::ostream& messages);

}  // namespace tavirkon
