#pragma once
// Ending a run. Every stop, after a fatal message or without one, writes the
// same last line and ends the process with exit status 0. The stop unwinds to
// main as an exception so that tests can observe it and files get flushed.
#include <ostream>

namespace tavirkon {

struct RunStopped {};

// Writes "Stop - Program terminated." to the terminal and unwinds to main,
// which returns 0.
[[noreturn]] void stop_run(std::ostream& terminal);

}  // namespace tavirkon
