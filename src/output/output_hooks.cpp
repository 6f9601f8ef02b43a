// Placeholder bodies until the TAB-file writer is in place.
#include "output/output.h"

namespace tavirkon {

void run_header(RunContext&) {}
void reaction_block(RunContext&, int) {}
void property_tables(RunContext&, int) {}

}  // namespace tavirkon
