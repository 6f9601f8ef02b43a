#include "run/file_choices.h"

#include <string>

#include "chemistry/reaction_entry.h"
#include "chemistry/reaction_file.h"

namespace tavirkon {

ReactionEntry reaction_entry(RunContext& ctx) {
  return {ctx.console, ctx.db, ctx.options, ctx.files, ctx.flags, ctx.reactions, ctx.rxn_file};
}

void choose_reactions(RunContext& ctx) {
  const int choice = ctx.console.ask_integer(
      {" choose file option for specifying reactions ", "      1 = use an existing reaction file",
       "      2 = build a new reaction file:"},
      "the file option for specifying reactions", [](int c) { return c == 1 || c == 2; });
  if (choice == 1) {
    open_reaction_file(ctx.console, ctx.files.rxn_file_name, ctx.rxn_file, ctx.flags);
    read_reaction_file(ctx.rxn_file.stream, ctx.files.rxn_file_name, ctx.db, ctx.files.database_file_name,
                       ctx.reactions, ctx.console.out());
  } else {
    enter_reactions(reaction_entry(ctx));
  }
}

// Cuts to 16 characters first, then at the first blank; without a blank, find returns npos and the
// whole field stays. "run one" gives "run", and a leading blank gives an empty prefix. The result
// is a view into the answer, which must outlive it.
std::string_view plot_prefix(std::string_view answer) {
  const std::string_view field = answer.substr(0, plot_prefix_length);
  return field.substr(0, field.find(' '));
}

FileName20 plot_file_name(std::string_view prefix, std::size_t k) {
  // A full prefix of 16 characters and a suffix of 4 make exactly 20.
  return FileName20(std::string(prefix) + std::string(plot_file_suffixes[k]));
}

bool plot_files_offered(const RunOptions& options, const RunFlags& flags) {
  return (options.noninc == 0 && options.univar == 0) || flags.eq36_grid;
}

namespace {

void open_tab_file(RunContext& ctx) {
  for (;;) {
    ctx.files.tab_file_name.assign(
        ctx.console.ask_file_name({" specify name for tabulated output file:"}, "the name of the tabulated output file"));
    if (open_file(ctx.tab_file, ctx.files.tab_file_name, status_new, access_sequential, form_formatted,
                  tab_file_record_length, ctx.console.out()))
      return;
  }
}

// All six files of one prefix, or none: the files created under a refused
// prefix are removed again.
bool open_plot_files(RunContext& ctx, std::string_view prefix) {
  for (std::size_t k = 0; k < plot_file_suffixes.size(); ++k) {
    ctx.files.plot_file_names[k] = plot_file_name(prefix, k);
    if (!open_file(ctx.plot_files[k], ctx.files.plot_file_names[k], status_new, access_sequential, form_formatted,
                   plot_file_record_length, ctx.console.out())) {
      // If file k = 2 is refused, files 0 and 1 are closed and removed, while file 2 itself is
      // left alone.
      for (std::size_t opened = 0; opened < k; ++opened) close_file(ctx.plot_files[opened], true);
      return false;
    }
  }
  return true;
}

}  // namespace

void choose_output_files(RunContext& ctx) {
  open_tab_file(ctx);
  // Cleared first, so the flag is false when the question is not asked at all.
  ctx.flags.plot_files_wanted = false;
  if (plot_files_offered(ctx.options, ctx.flags))
    ctx.flags.plot_files_wanted =
        ctx.console.ask_yes_no({" would you like to generate x-y plot files for",
                                " logK, G, H, S, Cp, and V of reaction? (y/n):"},
                               "the answer to generating x-y plot files");
  if (!ctx.flags.plot_files_wanted) return;
  for (;;) {
    const std::string answer =
        ctx.console.ask_file_name({" specify prefix for names of x-y plot files;", " suffix will be \".[k,g,h,s,c,v]xy\""},
                                  "the prefix for the names of the x-y plot files", plot_prefix_length);
    if (open_plot_files(ctx, plot_prefix(answer))) return;
  }
}

}  // namespace tavirkon
