#include "common/console.h"

#include "common/free_format.h"
#include "common/open_file.h"
#include "common/stop_run.h"

namespace tavirkon {

void Console::prompt(std::initializer_list<std::string_view> lines) {
  out_ << '\n';
  for (std::string_view l : lines) out_ << l << '\n';
  out_ << '\n';
  out_.flush();
}

void Console::end_of_input(std::string_view what) {
  stop_run("\n end of input while waiting for " + std::string(what) + "\n\n");
}

std::string Console::read_line(std::string_view what) {
  out_.flush();
  std::string answer;
  // At end of input getline fails only if it extracted nothing, so a last line without a newline
  // still counts as an answer.
  if (!std::getline(in_, answer)) end_of_input(what);
  // Left by CRLF input; take_file_name strips only blanks and tabs, so it would stay in the name.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return answer;
}

void Console::refuse_answer(const std::string& problem) { prompt({" " + problem + "; try again"}); }

bool Console::read_integer(int& value, std::string_view what) {
  const std::vector<std::string> tokens = split_free_tokens(read_line(what));
  if (tokens.empty()) {
    refuse_answer("a whole number is needed");
    return false;
  }
  if (!parse_free_integer(tokens.front(), value)) {
    refuse_answer("\"" + tokens.front() + "\" is not a whole number");
    return false;
  }
  return true;
}

bool Console::read_numbers(std::span<double> values, std::string_view what) {
  const std::vector<std::string> tokens = split_free_tokens(read_line(what));
  // Values are stored as they are parsed: "1.5 x" sets values[0] and then returns false, so use
  // the span only after true.
  for (std::size_t k = 0; k < values.size() && k < tokens.size(); ++k) {
    if (!parse_free_real(tokens[k], values[k])) {
      refuse_answer("\"" + tokens[k] + "\" is not a number");
      return false;
    }
  }
  if (tokens.size() < values.size()) {
    refuse_answer(values.size() == 1 ? std::string("a number is needed")
                                     : std::to_string(values.size()) + " numbers are needed on one line");
    return false;
  }
  return true;
}

int Console::ask_integer(std::initializer_list<std::string_view> lines, std::string_view what,
                         const std::function<bool(int)>& valid) {
  for (;;) {
    prompt(lines);
    int value = 0;
    // An empty `valid` accepts any integer; calling it would throw, hence the test first.
    if (read_integer(value, what) && (!valid || valid(value))) return value;
  }
}

std::string Console::ask_file_name(std::initializer_list<std::string_view> lines, std::string_view what,
                                   std::size_t max_length) {
  for (;;) {
    prompt(lines);
    FileName20 name;
    if (take_file_name(read_line(what), name, out_, max_length)) return name.trimmed();
  }
}

bool parse_yes_no(std::string_view answer, bool& yes) {
  if (answer.empty()) return false;
  // Only this character counts: "yes" and "Y" agree, while " y" is refused for its leading blank.
  const char c = answer.front();
  if (c == 'Y' || c == 'y') yes = true;
  else if (c == 'N' || c == 'n') yes = false;
  else return false;
  return true;
}

bool Console::ask_yes_no(std::initializer_list<std::string_view> lines, std::string_view what) {
  for (;;) {
    prompt(lines);
    bool yes = false;
    if (parse_yes_no(read_line(what), yes)) return yes;
  }
}

}  // namespace tavirkon
