#pragma once
// What the table writers read and write: the run's settings, the open TAB and
// plot files, the reactions, the current reaction's species records and
// results, and H2O at the reference state and over the grid. The run context
// (run/run_context.h) holds one of these and what only the dialogue needs.
//
// Indexing: grid point (j, i), with j the increment (or nonincremental point)
// and i the isopleth, both 1-based, is h2o_grid[j - 1][i - 1], and likewise
// for the two flag arrays.
#include <array>
#include <istream>
#include <ostream>

#include "common/console.h"
#include "common/open_file.h"
#include "common/run_state.h"
#include "database/reaction_record.h"
#include "database/species_records.h"
#include "output/table_row.h"
#include "species/aqueous.h"
#include "species/reaction_properties.h"
#include "species/reaction_work.h"
#include "water/shared/reference_state.h"
#include "water/water_workspace.h"

namespace tavirkon {

struct ReferenceH2O {
  double D = 0;         // density, g cm-3
  H2OProperties props;  // V = 18.0152 / D and the eleven property-set values
};

struct H2OGridPoint {
  // What the H2O equation computed at the point: the density on a
  // temperature-pressure grid, the pressure on a temperature-density grid,
  // the saturation pressure or temperature on the saturation curve, 1 bar at
  // the 1-bar points of a saturation grid, the liquid density on the
  // saturation part of the EQ3/6 grid.
  double dependent = 0;
  H2OProperties props;  // of the phase used (the liquid on the saturation curve)
};

using GridFlags = std::array<std::array<bool, MAXISO>, MAXINC>;

struct H2OGrid {
  ReferenceH2O reference_h2o;
  BornReference born_reference;  // Z_PrTr, Y_PrTr; zero until the precomputation runs
  std::array<std::array<H2OGridPoint, MAXISO>, MAXINC> h2o_grid{};
  GridFlags h2o_state_error{};  // the H2O equation rejected the point
  GridFlags two_phase_point{};  // a one-phase request fell into the liquid-vapour dome
};

struct TableContext {
  TableContext(std::istream& in, std::ostream& out) : console(in, out) {}

  Console console;  // terminal input and output
  RunOptions options;
  StateGrid grid;
  RunFlags flags;
  FileNames files;

  FileStream tab_file;
  std::array<FileStream, 6> plot_files;

  Reactions reactions;
  SpeciesRecords species;  // the current reaction's records
  H2OGrid h2o;             // reference state and grid values of H2O
  ReactionWork work;       // species results and reaction properties at a point
  WaterWorkspace water;    // working records of the H2O equations
  TableCautions cautions;  // once-per-isopleth T and P caution rows
};

}  // namespace tavirkon
