#include "common/stop_run.h"

#include <utility>

namespace tavirkon {

namespace {

std::string stop_summary(const std::string& text) {
  std::string summary = unframed(text);
  return summary.empty() ? "the computation stopped" : summary;
}

}  // namespace

RunStopped::RunStopped(std::string text, bool in_tab)
    : Error(stop_summary(text), ErrorKind::stopped),
      message(std::move(text)),
      message_in_tab(in_tab) {}

void stop_run(std::string_view message, bool message_in_tab) {
  throw RunStopped(std::string(message), message_in_tab);
}

std::string unframed(std::string text) {
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.erase(text.begin());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::string one_line(std::string text) {
  text = unframed(std::move(text));
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\n') {
      out += text[k];
      continue;
    }
    while (k + 1 < text.size() && (text[k + 1] == '\n' || text[k + 1] == ' ')) ++k;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += ' ';
  }
  return out;
}

}  // namespace tavirkon
