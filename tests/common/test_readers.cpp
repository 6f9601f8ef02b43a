// Reading numbers: fixed columns (blanks ignored, implied decimals, exponent
// forms), free format over several lines, and the file reader that names the
// file and line of a fault before the run stops.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "common/fixed_field.h"
#include "common/fixed_text.h"
#include "common/free_format.h"
#include "common/stop_run.h"
#include "support/stop_capture.h"
#include "common/text_file_reader.h"

namespace tavirkon {
namespace {

// One field with the d of its Fw.d format: the implied decimals, used when the digits hold no
// point.
struct FieldCase {
  const char* field;
  int decimals;
  double expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << '\'' << c.field << "' with " << c.decimals << " decimals"; }

class FixedField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FixedField, Reads) {
  const FieldCase& c = GetParam();
  // No row expects -12345, so a blank field must really store its 0.0.
  double value = -12345;
  ASSERT_TRUE(read_fixed_field(c.field, c.decimals, value)) << '"' << c.field << '"';
  EXPECT_DOUBLE_EQ(value, c.expected) << '"' << c.field << '"';
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedField,
                         ::testing::Values(FieldCase{"      1.5", 3, 1.5},       // an explicit point wins
                                           FieldCase{"         ", 3, 0.0},       // all blank
                                           FieldCase{"", 1, 0.0},
                                           FieldCase{"        2", 3, 0.002},     // F9.3 without a point
                                           FieldCase{"   -20000", 1, -2000.0},   // F12.1: last digit is a decimal
                                           FieldCase{"  12345", 0, 12345.0},
                                           FieldCase{" 1 2 . 5", 1, 12.5},       // inner blanks ignored
                                           FieldCase{" - 7", 2, -0.07},
                                           FieldCase{"1.5E+03", 1, 1500.0},
                                           FieldCase{"1.5e-2", 4, 0.015},
                                           FieldCase{"1.5D3", 1, 1500.0},
                                           FieldCase{"1.5-03", 1, 0.0015},       // exponent without its letter
                                           FieldCase{"15E2", 1, 150.0},          // implied decimals, then exponent
                                           FieldCase{".5", 3, 0.5},
                                           FieldCase{"+3.", 3, 3.0}));

TEST(FixedField, RefusesWhatIsNoNumber) {
  for (const char* field : {"abc", "1.2.3", "-", "+", "1E", "1x", "1.5E+0x", ".", "1E999", "5D31131", "-2E400"}) {
    // A refusal must leave the caller's value as it was; 7 is what each row has to find again.
    double value = 7;
    EXPECT_FALSE(read_fixed_field(field, 1, value)) << '"' << field << '"';
    EXPECT_EQ(value, 7) << "left unchanged for \"" << field << '"';
  }
}

// Columns count from 1 and both ends are included. What lies beyond the record is cut, not padded,
// and an empty field then reads as 0.0 like a blank one.
TEST(FixedField, ColumnsPastTheRecordAreBlank) {
  EXPECT_EQ(field_columns("abcdef", 2, 4), "bcd");
  EXPECT_EQ(field_columns("abc", 2, 10), "bc");
  EXPECT_EQ(field_columns("abc", 5, 7), "");
}

// Stricter than a fixed field in one respect: an empty token is refused, not read as zero. 1,5
// fails because the comma separates values and cannot belong to one. 3000000000 is above
// 2147483647, the largest 32-bit int.
TEST(FreeFormat, TokensAsNumbers) {
  for (const char* ok : {"1.5", ".5", "5.", "1e3", "1.0D3", "+5", "-5e-2", "0"}) {
    double v = 0;
    EXPECT_TRUE(parse_free_real(ok, v)) << ok;
  }
  for (const char* bad : {"", "0x10", "inf", "nan", "1e999", "1.5.", "e3", "1,5", "abc"}) {
    double v = 0;
    EXPECT_FALSE(parse_free_real(bad, v)) << bad;
  }
  for (const char* ok : {"42", "-3", "+7"}) {
    int v = 0;
    EXPECT_TRUE(parse_free_integer(ok, v)) << ok;
  }
  for (const char* bad : {"1.0", "3000000000", "12a", "", "1e2"}) {
    int v = 0;
    EXPECT_FALSE(parse_free_integer(bad, v)) << bad;
  }
}

TEST(FreeFormat, ValuesSpanLinesAndTheRestOfTheLastLineIsSkipped) {
  std::istringstream in("1, 2\n\n  3,4 5\nnext line\n");
  FreeFormatReader reader(in);
  std::array<double, 3> values{};
  ASSERT_EQ(reader.read_reals(values), ReadStatus::ok);
  EXPECT_EQ(values, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(reader.line_number(), 3);
  std::string line;
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(line, "next line");
}

TEST(FreeFormat, MalformedAndTruncatedReads) {
  std::istringstream bad("1 2\n3 x 5\n");
  FreeFormatReader reader(bad);
  std::array<int, 4> values{};
  EXPECT_EQ(reader.read_integers(values), ReadStatus::malformed);
  EXPECT_EQ(reader.bad_token(), "x");
  EXPECT_EQ(reader.line_number(), 2);

  // The carriage return must pass as a blank: taken as a token it would make the read malformed
  // rather than out of input.
  std::istringstream short_file("1 2\r\n");
  FreeFormatReader truncated(short_file);
  std::array<double, 3> three{};
  EXPECT_EQ(truncated.read_reals(three), ReadStatus::end_of_input);
  EXPECT_EQ(truncated.skip_lines(1), ReadStatus::end_of_input);
}

// The reader of CON and reaction files stops with the file and the line.
struct FileFault {
  const char* text;
  const char* expected_message;
};

TEST(TextFileReader, NamesTheFileAndLineOfAFault) {
  const FileFault faults[] = {
      {"head\n1 2\n", "\n error in CON file grid.con, line 3:\n the file ends before the trio\n\n"},
      {"head\n1 2\n,y 3\n", "\n error in CON file grid.con, line 3:\n \"y\" is not a number (the trio)\n\n"},
  };
  for (const FileFault& f : faults) {
    std::istringstream in(f.text);
    TextFileReader file(in, "CON file", FileName20("grid.con"));
    file.skip_lines(1, "the header");
    std::array<double, 3> trio{};
    EXPECT_EQ(test::stop_message([&] { file.read_reals(trio, "the trio"); }), f.expected_message);
  }
}

TEST(TextFileReader, FixedFieldsOfALine) {
  std::istringstream in(" 1 2\n    -2000  QUARTZ\n     12x\n");
  TextFileReader file(in, "reaction file", FileName20("r.rxn"));
  std::array<int, 2> head{};
  file.read_integers(head, "nreac, iwet");
  std::string line = file.read_line("a species line");
  EXPECT_DOUBLE_EQ(file.read_fixed_field(line, 2, 10, 3, "the coefficient"), -2.0);
  line = file.read_line("a species line");
  EXPECT_EQ(test::stop_message([&] { file.read_fixed_field(line, 2, 10, 3, "the coefficient"); }),
            "\n error in reaction file r.rxn, line 3:\n \"    12x\" in columns 2-10 is not a number (the coefficient)\n\n");
}

TEST(FixedText, PaddedCutAndComparedWithBlanks) {
  // Padding to 20 characters makes QUARTZ with and without trailing blanks the same value.
  const Name20 name("QUARTZ");
  EXPECT_EQ(name.str(), "QUARTZ              ");
  EXPECT_EQ(name.trimmed(), "QUARTZ");
  EXPECT_EQ(FileName20("a_name_much_longer_than_20").str(), "a_name_much_longer_t");
  EXPECT_EQ(name, Name20("QUARTZ   "));
  EXPECT_NE(name, Name20("quartz"));   // case-sensitive
  EXPECT_NE(name, Name20(" QUARTZ"));  // a leading blank counts
  EXPECT_TRUE(Title80().blank());
}

}  // namespace
}  // namespace tavirkon
