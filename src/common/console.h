#pragma once
// The console dialogue: prompts framed by empty lines, integer and yes/no
// answers that are asked again until valid, and a clean stop when the answers
// run out (a piped answer file that is too short must not loop for ever).
#include <functional>
#include <initializer_list>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tavirkon {

class Console {
 public:
  Console(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

  std::ostream& out() { return out_; }
  std::istream& in() { return in_; }

  void line(std::string_view text) { out_ << text << '\n'; }
  void empty_line() { out_ << '\n'; }
  // An empty line, the text lines, an empty line.
  void prompt(std::initializer_list<std::string_view> lines);

  // One answer line (without its end-of-line). At end of input writes
  // " end of input while waiting for <what>" and stops the run.
  std::string read_line(std::string_view what);
  // One free-format integer: the first value of the answer line, the rest of
  // the line skipped. False, after saying what was wrong, when the line holds
  // no value or one that is not an integer.
  bool read_integer(int& value, std::string_view what);
  // values.size() free-format numbers from one answer line (more are
  // ignored). False, after saying what was wrong, when the line holds fewer or
  // a value that is no number: a console answer is never waited on over
  // further lines.
  bool read_numbers(std::span<double> values, std::string_view what);

  // Prompts and reads until the answer is an integer accepted by `valid`.
  int ask_integer(std::initializer_list<std::string_view> lines, std::string_view what,
                  const std::function<bool(int)>& valid = {});
  // Prompts and reads until the answer is a usable file name: without its
  // leading and trailing blanks, not empty and at most `max_length`
  // characters (a refused name is said so and asked again).
  std::string ask_file_name(std::initializer_list<std::string_view> lines, std::string_view what,
                            std::size_t max_length = 20);
  // Prompts and reads until the first character is Y, y, N or n; true for yes.
  bool ask_yes_no(std::initializer_list<std::string_view> lines, std::string_view what);

  [[noreturn]] void end_of_input(std::string_view what);

 private:
  // Says what was wrong with an answer, framed as a prompt.
  void refuse_answer(const std::string& problem);

  std::istream& in_;
  std::ostream& out_;
};

// First character Y, y, N, n: sets yes and returns true; otherwise false.
bool parse_yes_no(std::string_view answer, bool& yes);

}  // namespace tavirkon
