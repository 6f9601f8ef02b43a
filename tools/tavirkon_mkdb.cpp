// tavirkon-mkdb: builds a thermodynamic database from a species table, or
// writes a database back out as a species table.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "database/database_builder.h"
#include "last_resort.h"

int main(int argc, char** argv) {
  return tavirkon::run_or_report("tavirkon-mkdb", [&] {
    // Standard output through a stream that keeps the reason of a failed write.
    tavirkon::DescriptorStream out(STDOUT_FILENO);
    const int status = tavirkon::run_mkdb(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
    out.flush();
    if (!out && status == 0) {
      std::cerr << "tavirkon-mkdb: cannot write standard output: " << std::strerror(out.write_error()) << '\n';
      return 1;
    }
    return status;
  });
}
