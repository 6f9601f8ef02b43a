#pragma once
// Everything one run holds: created once in main and passed by reference.
// Routines take the smallest part of it they need; the table writers take the
// TableContext part.
#include <iostream>

#include "database/database.h"
#include "output/table_context.h"

namespace tavirkon {

struct RunContext : TableContext {
  RunContext(std::istream& in, std::ostream& out) : TableContext(in, out) {}

  Database db;
  FileStream con_file;
  FileStream rxn_file;

  bool univariant_mode = false;
  bool h2o_grid_needed = false;
};

}  // namespace tavirkon
