/*
 * Prints a stop's last lines and flushes them before throwing RunStopped, which carries the still
 * framed message that unframed can later strip.
 */
#include "common/stop_run.h"

namespace tavirkon {

void stop_run(std::ostream& terminal, std::string_view message, bool message_in_tab) {
  terminal << message << "Stop - Program terminated.\n";
  terminal.flush();
  throw RunStopped{std::string(message), message_in_tab};
}

std::string unframed(std::string text) {
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.erase(text.begin());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace tavirkon
