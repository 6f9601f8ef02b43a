#include "run/file_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "chemistry/reaction_file.h"
#include "common/stop_run.h"
#include "database/bundled_databases.h"
#include "database/database_builder.h"
#include "run/con_file.h"
#include "run/file_choices.h"
#include "run/run_context.h"
#include "run/run_sequence.h"

namespace tavirkon {
namespace {

constexpr std::string_view default_database = "kovadata.dat";

// Thrown when an input or output cannot be used; the message is the complete text shown to the
// caller.
struct Refused {
  std::string message;
};

void open_input(FileStream& file, const std::string& path, std::string_view what) {
  if (existing_file_error(path) != 0) throw Refused{"cannot read " + std::string(what) + " " + path};
  file.stream.open(path, std::ios::in);
  if (!file.stream.is_open()) throw Refused{"cannot read " + std::string(what) + " " + path};
  file.path = path;
}

// A new output file, created only if it does not exist yet; an existing
// regular file is replaced only with `replace`.
void open_output(FileStream& file, const std::string& path, bool replace) {
  std::error_code ec;
  const bool replacing = replace && std::filesystem::is_regular_file(path, ec);
  // O_EXCL makes the existence test and the creation one step, so a file that appears in between
  // is not overwritten. It also applies when replacement was asked for but the path is not a
  // regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (replacing ? O_TRUNC : O_EXCL), 0644);
  if (fd < 0) {
    if (errno == EEXIST) throw Refused{path + " already exists (--force replaces it)"};
    throw Refused{"cannot create " + path + ": " + std::strerror(errno)};
  }
  ::close(fd);
  // The descriptor only served to create or empty the file; the stream opens it again by name.
  file.stream.open(path, std::ios::out | std::ios::trunc);
  if (!file.stream.is_open()) throw Refused{"cannot create " + path};
  file.path = path;
  file.created = true;
}

void set_up(RunContext& ctx, const FileRunRequest& r) {
  // The database: a named file, or the dialogue's default answer, looked up
  // as that is (here, then the bundled data).
  // A bundled database's name ("dew") is its file there, named by its file
  // name in the TAB header.
  const BundledDatabase* bundled = bundled_database(r.database);
  const std::string db_path = r.database.empty() ? resolve_path(FileName20(default_database), status_old, access_direct)
                              : bundled != nullptr ? bundled_database_path(*bundled)
                                                   : r.database;
  ctx.files.database_file_name.assign(r.database.empty() ? default_database
                                      : bundled != nullptr ? bundled->file
                                                           : std::string_view(r.database));
  std::ostringstream db_messages;
  if (!load_database(db_path, ctx.db, db_messages)) throw Refused{unframed(db_messages.str())};

  // The reaction-independent parameters.
  if (r.grid) {
    apply_default_con(static_cast<int>(*r.grid), ctx.options, ctx.grid, ctx.flags);
    ctx.univariant_mode = false;
  } else {
    open_input(ctx.con_file, r.con_file, "CON file");
    ctx.files.con_file_name.assign(r.con_file);
    ctx.flags.con_file_named = true;
    ctx.univariant_mode = read_con_parameters(ctx.con_file.stream, ctx.files.con_file_name, ctx.options, ctx.grid);
    const std::string caution = empty_range_caution(ctx.options, ctx.grid);
    if (!caution.empty()) ctx.console.line(caution);
  }

  // The reactions.
  open_input(ctx.rxn_file, r.rxn_file, "reaction file");
  ctx.files.rxn_file_name.assign(r.rxn_file);
  ctx.flags.rxn_file_named = true;
  read_reaction_file(ctx.rxn_file.stream, ctx.files.rxn_file_name, ctx.db, ctx.files.database_file_name,
                     ctx.reactions, ctx.console.out());
  ctx.h2o_grid_needed = grid_needs_h2o(ctx.options) || ctx.reactions.wet;

  // The output files.
  ctx.files.tab_file_name.assign(r.tab_file);
  open_output(ctx.tab_file, r.tab_file, r.replace_outputs);
  ctx.flags.plot_files_wanted = !r.plot_prefix.empty() && plot_files_offered(ctx.options, ctx.flags);
  if (!ctx.flags.plot_files_wanted) return;
  for (std::size_t k = 0; k < plot_file_suffixes.size(); ++k) {
    const std::string name = r.plot_prefix + std::string(plot_file_suffixes[k]);
    ctx.files.plot_file_names[k].assign(name);
    open_output(ctx.plot_files[k], name, r.replace_outputs);
  }
}

}  // namespace

int run_from_files(const FileRunRequest& request, std::ostream& messages) {
  std::istringstream no_answers;
  std::ostringstream terminal;
  auto ctx = std::make_unique<RunContext>(no_answers, terminal);
  try {
    set_up(*ctx, request);
    // What reading the inputs had to say (cautions, notes) is shown; the
    // progress lines of the computation are not.
    messages << unframed(terminal.str()) << (terminal.str().empty() ? "" : "\n");
    terminal.str("");
    run_computation(*ctx);
  } catch (const Refused& refused) {
    finish_stopped_run(*ctx, RunStopped{});
    messages << refused.message << '\n';
    return stopped_exit_status;
  } catch (const RunStopped& stop) {
    write_stop(terminal, stop);
    finish_stopped_run(*ctx, stop);
    messages << unframed(stop.message.empty() ? terminal.str() : stop.message) << '\n';
    return stopped_exit_status;
  }
  return 0;
}

}  // namespace tavirkon
