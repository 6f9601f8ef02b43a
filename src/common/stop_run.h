#pragma once
// Ending a run. A fatal condition, with a message or without one, unwinds to
// the top of the run as a RunStopped that carries the text laid out for the
// terminal; nothing is printed where it arises. The run layer writes that
// text and the line "Stop - Program terminated." to the terminal, flushes the
// files, and the program ends with exit status 1 (a completed run ends with 0).
#include <string>
#include <string_view>

#include "common/error.h"

namespace tavirkon {

// A fatal text without the empty lines and leading blank that frame it on the
// terminal, for a message on one line of its own (standard error, an error).
std::string unframed(std::string text);

// The unframed text on one line: each line break, with the blanks after it,
// becomes one blank ("record 3:\n Gf ..." reads "record 3: Gf ...").
std::string one_line(std::string text);

// The last line of every stopped run, on the terminal and in a TAB file.
inline constexpr std::string_view stop_line = "Stop - Program terminated.\n";

// A stopped run; what() is the unframed message.
class RunStopped : public Error {
 public:
  explicit RunStopped(std::string text = {}, bool in_tab = false);

  std::string message;          // the fatal text as it is written to the terminal
  bool message_in_tab = false;  // the stopping routine also wrote it to the TAB file
};

// Unwinds with `message` (laid out by the caller, its empty lines included).
[[noreturn]] void stop_run(std::string_view message = {}, bool message_in_tab = false);

// The exit status of a run that ended at a stop.
inline constexpr int stopped_exit_status = 1;

}  // namespace tavirkon
