#pragma once
// Results as text: an aligned table for people, CSV (one header row, units in
// the column names, flags as columns of their own, an empty cell where a
// point has no number) or JSON (units and flags as fields, null where a point
// has no number). Every output names the H2O model that produced it. The
// writers take results and never recompute; numbers are written with
// std::to_chars (CSV and JSON: the shortest text that reads back as the same
// double).
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api/compute.h"
#include "api/logk_search.h"
#include "api/units.h"

namespace tavirkon::api {

// The text a writer produces; the numbers are the same in each.
enum class Format { table, csv, json };
Format parse_format(std::string_view text);  // "table", "csv", "json"; throws Error

// The results of one reaction (or species) as computed, written as they are.
struct ReactionTable {
  std::string equation;
  std::vector<ReactionPoint> points;
};

struct SpeciesTable {
  std::string name;
  std::vector<SpeciesPoint> points;
};

// What a writer writes: the format, the units of the numbers, and the H2O
// model it names (that of the computation).
struct OutputOptions {
  Format format = Format::table;
  Units units;
  WaterModel water;
  unsigned threads = 0;  // threads that format CSV rows (0: one per core); the text is the same for any
};

void write_reactions(std::ostream& out, std::span<const ReactionTable> tables, const OutputOptions& options);
void write_species(std::ostream& out, std::span<const SpeciesTable> tables, const OutputOptions& options);
void write_water(std::ostream& out, std::span<const WaterPoint> points, const OutputOptions& options);

// The same text computed and written chunk by chunk, in order, without the
// results held: a grid of any size is written in bounded memory. The rows
// are formatted on the threads of `compute`. Once `out` fails nothing more
// is computed; the stream's state tells it.
void write_reactions(std::ostream& out, std::span<const Reaction> reactions, const PointGrid& grid,
                     const ComputeOptions& compute, const OutputOptions& options);
void write_species(std::ostream& out, const Database& db, std::span<const std::string> names, const PointGrid& grid,
                   const ComputeOptions& compute, const OutputOptions& options);
void write_water(std::ostream& out, const PointGrid& grid, const ComputeOptions& compute,
                 const OutputOptions& options);

// The isopleths of a log K search, per reaction, in the reaction layout: the
// point found (or the isopleth alone, its values empty, where none was) and,
// beyond the reaction columns, the log K sought, whether it was found and why
// not (CSV logK_sought, found, not_found_reason; JSON the same per point and
// the search under "search"; the table the reason as the caution).
struct SearchTable {
  std::string equation;
  std::vector<LogKFound> isopleths;
};
void write_search(std::ostream& out, const LogKSearch& search, std::span<const SearchTable> tables,
                  const OutputOptions& options);

// The shortest decimal text of v that reads back as v ("nan" never: callers
// write an empty cell or null instead).
std::string shortest_text(double v);
// A CSV cell, quoted where it holds a comma, a quote or a line break.
std::string csv_cell(std::string_view s);
// A JSON string with its quotes and escapes.
std::string json_string(std::string_view s);

}  // namespace tavirkon::api
