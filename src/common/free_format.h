#pragma once
// Free-format reading of CON files, RXN files and console numbers: values
// separated by blanks or commas, taken from as many lines as needed; the rest
// of the last line used is skipped.
#include <istream>
#include <span>
#include <string>
#include <vector>

namespace tavirkon {

enum class ReadStatus { ok, end_of_input, malformed };

// Parses one free-format token as a number (Fortran-style forms such as
// "1.5", ".5", "5.", "1e3", "1.0D3" are accepted). False if it is none.
bool parse_free_real(const std::string& token, double& value);
bool parse_free_integer(const std::string& token, int& value);

// The free-format tokens of one line (blanks, tabs and commas separate them).
std::vector<std::string> split_free_tokens(const std::string& line);

// Line-counting reader over a text stream.
class FreeFormatReader {
 public:
  explicit FreeFormatReader(std::istream& in) : in_(in) {}

  // Reads one whole line (without its end-of-line). False at end of input.
  bool read_line(std::string& line);
  // Skips n lines; end_of_input when the stream ends first.
  ReadStatus skip_lines(int n);
  ReadStatus read_reals(std::span<double> values);
  ReadStatus read_integers(std::span<int> values);

  // Number of lines consumed so far (the line a failure happened on).
  int line_number() const { return line_number_; }
  // The offending token of the last malformed read.
  const std::string& bad_token() const { return bad_token_; }

 private:
  template <class T, class Parse>
  ReadStatus read_values(std::span<T> values, Parse parse);

  std::istream& in_;
  int line_number_ = 0;
  std::string bad_token_;
};

}  // namespace tavirkon
