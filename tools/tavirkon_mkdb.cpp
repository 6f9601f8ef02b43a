// tavirkon-mkdb: builds a thermodynamic database from a species table, or
// writes a database back out as a species table.
#include <unistd.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "database/database_builder.h"

int main(int argc, char** argv) {
  // Standard output through a stream that keeps the reason of a failed write.
  tavirkon::DescriptorStream out(STDOUT_FILENO);
  try {
    const int status = tavirkon::run_mkdb(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
    out.flush();
    if (!out && status == 0) {
      std::cerr << "tavirkon-mkdb: cannot write standard output: " << std::strerror(out.write_error()) << '\n';
      return 1;
    }
    return status;
  } catch (const std::bad_alloc&) {
    std::cerr << "tavirkon-mkdb: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "tavirkon-mkdb: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "tavirkon-mkdb: an unexpected error\n";
  }
  return 1;
}
