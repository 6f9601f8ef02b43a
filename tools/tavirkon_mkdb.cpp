// tavirkon-mkdb: builds a thermodynamic database from a species table, or
// writes a database back out as a species table.
#include <iostream>
#include <string>
#include <vector>

#include "database/database_builder.h"

int main(int argc, char** argv) {
  return tavirkon::run_mkdb(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
