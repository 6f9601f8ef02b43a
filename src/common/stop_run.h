#pragma once
// Ending a run. Every stop, after a fatal message or without one, writes the
// same last line to the terminal and unwinds to the top of the run as an
// exception, so that tests can observe it, files get flushed, and the program
// ends with exit status 1 (a completed run ends with 0).
#include <ostream>
#include <string>
#include <string_view>

namespace tavirkon {

struct RunStopped {
  std::string message;         // the fatal text as written to the terminal
  bool message_in_tab = false; // the stopping routine also wrote it to the TAB file
};

// Writes `message` (laid out by the caller, its empty lines included) and the
// line "Stop - Program terminated." to the terminal, then unwinds.
[[noreturn]] void stop_run(std::ostream& terminal, std::string_view message = {}, bool message_in_tab = false);

// A fatal text without the empty lines and leading blank that frame it on the
// terminal, for a message on one line of its own (standard error, an error).
std::string unframed(std::string text);

// The unframed text on one line: each line break, with the blanks after it,
// becomes one blank ("record 3:\n Gf ..." reads "record 3: Gf ...").
std::string one_line(std::string text);

// The exit status of a run that ended at a stop.
inline constexpr int stopped_exit_status = 1;

}  // namespace tavirkon
