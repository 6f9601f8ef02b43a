#pragma once
// Where the reactions come from (an existing reaction file or the console),
// and the output files: the tabulated output file and the six x-y plot files
// whose names share a prefix.
#include <array>
#include <string_view>

#include "run/run_context.h"

namespace tavirkon {

inline constexpr int tab_file_record_length = 132;
inline constexpr int plot_file_record_length = 80;
inline constexpr int plot_prefix_length = 16;
// Plot stream k (1-based) holds log K, G, H, S, Cp, V of reaction: suffix k - 1.
inline constexpr std::array<std::string_view, 6> plot_file_suffixes{".kxy", ".gxy", ".hxy", ".sxy", ".cxy", ".vxy"};

// Fills ctx.reactions (nreac, wet) from a reaction file or the console.
void choose_reactions(RunContext& ctx);

// Opens the TAB file and, when wanted, the plot files.
void choose_output_files(RunContext& ctx);

// The prefix of a plot-file answer: its first 16 characters up to the first
// blank.
std::string_view plot_prefix(std::string_view answer);
// Plot file k (0-based) of a prefix.
FileName20 plot_file_name(std::string_view prefix, std::size_t k);

// Plot files are offered for uniform-grid tables and for the EQ3/6 grid.
bool plot_files_offered(const RunOptions& options, const RunFlags& flags);

}  // namespace tavirkon
