#include "run/run_sequence.h"

#include "common/field_format.h"
#include "common/stop_run.h"
#include "output/output.h"
#include "run/con_file.h"
#include "run/database_selection.h"
#include "run/file_choices.h"
#include "run/h2o_grid.h"

namespace tavirkon {

void session_dialogue(RunContext& ctx) {
  if (!select_database(ctx)) stop_run(ctx.console.out());
  const bool grid_needs_h2o = choose_con_parameters(ctx);
  choose_reactions(ctx);
  ctx.h2o_grid_needed = grid_needs_h2o || ctx.reactions.wet;
  choose_output_files(ctx);
}

void run_program(RunContext& ctx) {
  Console& console = ctx.console;
  console.prompt({" Welcome to TAVIRKON"});
  session_dialogue(ctx);
  console.prompt({" execution in progress ... "});
  if (ctx.h2o_grid_needed) {
    console.line(" calculating H2O properties ...");
    console.empty_line();
    console.out().flush();
    precompute_h2o_grid(ctx);
  }
  run_header(ctx);
  const int nreac = ctx.reactions.nreac;
  for (int i = 1; i <= nreac; ++i) {
    console.line(Line().a(" calculating properties for reaction ").i(i, 2).a(" of ").i(nreac, 2).a(" ...").str());
    console.out().flush();
    read_reaction_species(ctx.db, ctx.reactions.reaction[static_cast<std::size_t>(i - 1)], ctx.species,
                          console.out());
    reaction_block(ctx, i);
    property_tables(ctx, i);
  }
  console.prompt({" ... execution completed."});
}

}  // namespace tavirkon
