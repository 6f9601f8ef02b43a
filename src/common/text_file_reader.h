#pragma once
// Reading a CON or reaction file line by line, in free format or by fixed
// columns. A fault of the file (a malformed number, the file ending before
// its last value) is reported with the file name and the line number, and
// then the run stops: a file is never half-read into silently wrong values.
#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "common/fixed_text.h"
#include "common/free_format.h"

namespace tavirkon {

class TextFileReader {
 public:
  // `kind` names the file in messages ("CON file", "reaction file").
  TextFileReader(std::istream& in, std::string_view kind, const FileName20& name)
      : reader_(in), kind_(kind), name_(name) {}

  // `what` says what was being read, for the message when the file ends.
  void skip_lines(int n, std::string_view what);
  std::string read_line(std::string_view what);
  void read_reals(std::span<double> values, std::string_view what);
  void read_integers(std::span<int> values, std::string_view what);
  // Columns first..last of a line just read, by the fixed-field rules with
  // `decimals` implied decimals.
  double read_fixed_field(const std::string& line, int first, int last, int decimals, std::string_view what);

  int line_number() const { return reader_.line_number(); }

  // "error in <kind> <name>, line <line>:" and the reason, then the stop.
  [[noreturn]] void fail(int line, std::string_view reason);

 private:
  void check(ReadStatus status, std::string_view what, std::string_view expected);

  FreeFormatReader reader_;
  std::string kind_;
  FileName20 name_;
};

}  // namespace tavirkon
