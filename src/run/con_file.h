#pragma once
// The reaction-independent parameters (option switches and state grid): the
// three built-in sets, the CON file with its reader and writer, and the rule
// that turns a min/max/increment trio into a number of points.
//
// CON file layout: four header lines, then free-format data lines
//   isat, iopt, iplot, univar, noninc
//   noninc = 0:  isomin, isomax, isoinc
//                and, when isat = 0, v2min, v2max, v2inc (univar = 0)
//                                 or Kfind, v2min, v2max (univar = 1)
//   noninc > 0:  one line per point: oddv1 (isat = 1) or oddv1, oddv2.
#include <istream>
#include <ostream>

#include "run/run_context.h"

namespace tavirkon {

// A computed count must lie this close to a whole number (the single-precision
// 1.0e-6 of the range rule, held exactly as a double).
inline constexpr double range_count_tolerance = 9.999999974752427e-07;

// Number of points of the range min, max, inc: 1 when min = max, otherwise
// (max - min)/inc + 1 rounded half away from zero. False (ill-defined) when
// inc = 0 or the quotient is not within the tolerance of a whole number.
// A count of zero or less is not an error: such a grid has no points.
bool count_from_range(double min, double max, double inc, int& count);

// Asks for the source of the parameters (built-in set, CON file, console
// dialogue) and fills the run state from it. Sets ctx.univariant_mode and
// returns whether the grid itself needs H2O properties (isat = 1 or iopt = 1).
bool choose_con_parameters(RunContext& ctx);

// One of the three built-in sets, chosen at the console.
bool use_default_con(RunContext& ctx);
// The built-in set `choice` (1 one-phase region, 2 saturation curve, 3 EQ3/6
// grid) without asking.
void apply_default_con(int choice, RunOptions& options, StateGrid& grid, RunFlags& flags);

// Asks for an existing CON file, opens and reads it. A grid it cannot hold, a
// malformed number or a truncated file stops the run with a message.
bool read_con_file(RunContext& ctx);
// The data lines of an open CON file (after the name dialogue). `file_name`
// names the file in messages; returns univariant mode (univar = 1).
bool read_con_parameters(std::istream& in, const FileName20& file_name, RunOptions& options, StateGrid& grid);

// Offers to save the parameters built at the console, asks for a new file
// name and writes the CON file.
void write_con_file(RunContext& ctx);
// The whole CON file text for these parameters.
void write_con_parameters(std::ostream& out, const RunOptions& options, const StateGrid& grid);

// Whether a grid needs H2O properties for its own sake: pressure on the
// saturation curve, or pressure from density.
inline bool grid_needs_h2o(const RunOptions& options) { return options.isat == 1 || options.iopt == 1; }

}  // namespace tavirkon
