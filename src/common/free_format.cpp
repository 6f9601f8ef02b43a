/*
 * Turns lines of text into numbers. A line is cut into tokens, each token is parsed as a whole or
 * refused, and read_values carries on over further lines until the caller's span is full. The
 * reader counts lines and keeps the refused token, so a caller can report where a read failed.
 */
#include "common/free_format.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace tavirkon {
namespace {

bool is_separator(char ch) { return ch == ' ' || ch == ',' || ch == '\t' || ch == '\r'; }

}  // namespace

std::vector<std::string> split_free_tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  for (char ch : line) {
    if (is_separator(ch)) {
      // Runs of separators count as one: "1,,2" gives two tokens, with no empty value between
      // them.
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += ch;
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

bool parse_free_real(const std::string& token, double& value) {
  if (token.empty()) return false;
  std::string s = token;
  // strtod knows no D exponent: "1.0D3" becomes "1.0E3", which is 1000.
  for (char& ch : s)
    if (ch == 'd' || ch == 'D') ch = 'E';
  // strtod also takes hex, inf and nan, which are no Fortran numbers.
  for (char ch : s)
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-' || ch == 'e' ||
          ch == 'E'))
      return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // The whole token must be used up, so "1.5E" fails; value changes only on success.
  if (end != s.c_str() + s.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

bool parse_free_integer(const std::string& token, int& value) {
  if (token.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(token.c_str(), &end, 10);
  // strtol stops at a point, so "5." is refused here. The INT limits matter where long is wider
  // than int.
  if (end != token.c_str() + token.size() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool FreeFormatReader::read_line(std::string& line) {
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_number_;
  return true;
}

ReadStatus FreeFormatReader::skip_lines(int n) {
  std::string line;
  for (int k = 0; k < n; ++k)
    if (!read_line(line)) return ReadStatus::end_of_input;
  return ReadStatus::ok;
}

template <class T, class Parse>
ReadStatus FreeFormatReader::read_values(std::span<T> values, Parse parse) {
  std::size_t filled = 0;
  std::string line;
  // An empty span reads no line, and blank lines are passed over. Three values from "1 2" and "3
  // 4" take 1, 2, 3 and drop the 4.
  while (filled < values.size()) {
    if (!read_line(line)) return ReadStatus::end_of_input;
    for (const std::string& token : split_free_tokens(line)) {
      if (filled == values.size()) break;  // rest of the last line is skipped
      if (!parse(token, values[filled])) {
        // Elements before this token are already stored, and line_number_ stands at its line.
        bad_token_ = token;
        return ReadStatus::malformed;
      }
      ++filled;
    }
  }
  return ReadStatus::ok;
}

ReadStatus FreeFormatReader::read_reals(std::span<double> values) {
  return read_values(values, [](const std::string& t, double& v) { return parse_free_real(t, v); });
}

ReadStatus FreeFormatReader::read_integers(std::span<int> values) {
  return read_values(values, [](const std::string& t, int& v) { return parse_free_integer(t, v); });
}

}  // namespace tavirkon
