#pragma once
// Texts for the parameters of parameterised tests, which name the test
// cases: on one line, and stable from run to run.
#include <cctype>
#include <string>
#include <string_view>

namespace tavirkon::test {

// Answers or file lines on one line: "a\nb\n" -> "a | b".
inline std::string one_line(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::string s;
  for (char c : text) {
    if (c == '\n')
      s += " | ";
    else
      s += c;
  }
  return s;
}

// A description as a test name: letters and digits kept, the rest '_'.
inline std::string case_name(std::string_view what) {
  std::string s(what);
  for (char& c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return s;
}

}  // namespace tavirkon::test
