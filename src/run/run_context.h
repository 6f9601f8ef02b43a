#pragma once
// Everything one run holds: created once in main and passed by reference.
// Routines take the smallest part of it they need.
#include <array>
#include <iostream>

#include "common/console.h"
#include "common/open_file.h"
#include "database/database.h"
#include "database/reaction_record.h"
#include "database/species_records.h"
#include "output/table_row.h"
#include "run/h2o_grid.h"
#include "run/run_state.h"
#include "species/reaction_work.h"
#include "water/water_workspace.h"

namespace tavirkon {

struct RunContext {
  RunContext(std::istream& in, std::ostream& out) : console(in, out) { water.terminal = &out; }

  Console console;  // terminal input and output
  RunOptions options;
  StateGrid grid;
  RunFlags flags;
  FileNames files;

  Database db;
  FileStream con_file;
  FileStream rxn_file;
  FileStream tab_file;
  std::array<FileStream, 6> plot_files;

  Reactions reactions;
  bool univariant_mode = false;
  bool h2o_grid_needed = false;

  SpeciesRecords species;  // the current reaction's records
  H2OGrid h2o;             // reference state and grid values of H2O
  ReactionWork work;       // species results and reaction properties at a point
  WaterWorkspace water;    // working records of the H2O equations
  TableCautions cautions;  // once-per-isopleth T and P caution rows
};

}  // namespace tavirkon
