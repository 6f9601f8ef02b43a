#include "common/text_file_reader.h"

#include "common/fixed_field.h"
#include "common/stop_run.h"

namespace tavirkon {

void TextFileReader::fail(int line, std::string_view reason) {
  stop_run("\n error in " + std::string(kind_) + ' ' + name_.trimmed() + ", line " + std::to_string(line) + ":\n " +
           std::string(reason) + "\n\n");
}

void TextFileReader::check(ReadStatus status, std::string_view what, std::string_view expected) {
  switch (status) {
    case ReadStatus::ok:
      return;
    case ReadStatus::end_of_input:
      // The line named is one past the reader's count, where the text was due; fail does not
      // return, so control cannot fall into the next case.
      fail(line_number() + 1, "the file ends before " + std::string(what));
    case ReadStatus::malformed:
      fail(line_number(), "\"" + reader_.bad_token() + "\" is not " + std::string(expected) + " (" + std::string(what) +
                              ")");
  }
}

void TextFileReader::skip_lines(int n, std::string_view what) { check(reader_.skip_lines(n), what, ""); }

std::string TextFileReader::read_line(std::string_view what) {
  std::string line;
  if (!reader_.read_line(line)) check(ReadStatus::end_of_input, what, "");
  return line;
}

void TextFileReader::read_reals(std::span<double> values, std::string_view what) {
  check(reader_.read_reals(values), what, "a number");
}

void TextFileReader::read_integers(std::span<int> values, std::string_view what) {
  check(reader_.read_integers(values), what, "an integer");
}

double TextFileReader::read_fixed_field(const std::string& line, int first, int last, int decimals,
                                        std::string_view what) {
  const std::string_view field = field_columns(line, first, last);
  double value = 0.0;
  // The qualified name is needed because the member of the same name hides the free function.
  if (!tavirkon::read_fixed_field(field, decimals, value))
    fail(line_number(), "\"" + std::string(field) + "\" in columns " + std::to_string(first) + "-" +
                            std::to_string(last) + " is not a number (" + std::string(what) + ")");
  return value;
}

}  // namespace tavirkon
