#include "run/run_sequence.h"

#include <filesystem>

#include "common/field_format.h"
#include "common/open_file.h"
#include "common/stop_run.h"
#include "output/output.h"
#include "run/con_file.h"
#include "run/database_selection.h"
#include "run/file_choices.h"
#include "run/h2o_grid.h"

namespace tavirkon {

void session_dialogue(RunContext& ctx) {
  if (!select_database(ctx)) stop_run();
  const bool grid_needs_h2o = choose_con_parameters(ctx);
  choose_reactions(ctx);
  ctx.h2o_grid_needed = grid_needs_h2o || ctx.reactions.wet;
  choose_output_files(ctx);
}

namespace {

// The files this run writes, in the order their failures are reported.
template <class F>
void for_each_output_file(RunContext& ctx, F&& f) {
  f(ctx.tab_file);
  for (FileStream& plot : ctx.plot_files) f(plot);
  f(ctx.con_file);
  f(ctx.rxn_file);
}

// A full disk or any other refused write stops the run; it must never end as
// a completed one.
void check_output_files(RunContext& ctx) {
  for_each_output_file(ctx, [&](FileStream& file) {
    if (file.created) ensure_written(file);
  });
}

void close_output_files(RunContext& ctx) {
  for_each_output_file(ctx, [&](FileStream& file) {
    if (!file.created) return;
    file.stream.close();
    ensure_written(file);
  });
}

bool holds_nothing(const FileStream& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.path, ec);
  // If the size cannot be read the file counts as not empty and is kept.
  return !ec && size == 0;
}

}  // namespace

void write_stop(std::ostream& terminal, const RunStopped& stop) {
  terminal << stop.message << stop_line;
  terminal.flush();
}

void finish_stopped_run(RunContext& ctx, const RunStopped& stop) {
  for_each_output_file(ctx, [&](FileStream& file) {
    if (!file.created) return;
    file.stream.flush();
    if (holds_nothing(file)) {
      close_file(file, true);
      return;
    }
    if (&file == &ctx.tab_file && !stop.message_in_tab) {
      file.stream << stop.message << stop_line;
      file.stream.flush();
    }
  });
}

int run_main(RunContext& ctx) {
  try {
    run_program(ctx);
  } catch (const RunStopped& stop) {
    write_stop(ctx.console.out(), stop);
    finish_stopped_run(ctx, stop);
    return stopped_exit_status;
  }
  return 0;
}

void run_program(RunContext& ctx) {
  ctx.console.prompt({" Welcome to TAVIRKON"});
  session_dialogue(ctx);
  run_computation(ctx);
}

void run_computation(RunContext& ctx) {
  Console& console = ctx.console;
  console.prompt({" execution in progress ... "});
  if (ctx.h2o_grid_needed) {
    console.line(" calculating H2O properties ...");
    console.empty_line();
    console.out().flush();
    precompute_h2o_grid(ctx);
  }
  run_header(ctx);
  check_output_files(ctx);
  const int nreac = ctx.reactions.nreac;
  for (int i = 1; i <= nreac; ++i) {
    console.line(Line().a(" calculating properties for reaction ").i(i, 2).a(" of ").i(nreac, 2).a(" ...").str());
    console.out().flush();
    read_reaction_species(ctx.db, ctx.reactions.reaction[static_cast<std::size_t>(i - 1)], ctx.species);
    reaction_block(ctx, i);
    property_tables(ctx, i);
    check_output_files(ctx);
  }
  close_output_files(ctx);
  console.prompt({" ... execution completed."});
}

}  // namespace tavirkon
