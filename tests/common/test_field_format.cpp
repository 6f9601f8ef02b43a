// The field notation of the output layouts: widths, rounding, the Fw.0 point,
// E mantissas in [0.1, 1), asterisks on overflow, and the free-format writer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/field_format.h"
#include "common/free_format.h"

namespace tavirkon {
namespace {

struct FixedCase {
  double value;
  int w, d;
  const char* expected;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// FixedCase; without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << format_free(c.value) << " as F" << c.w << '.' << c.d;
}

class FixedFormat : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedFormat, Writes) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(format_f(c.value, c.w, c.d), c.expected) << c.value << " F" << c.w << '.' << c.d;
}

// Rounding comes before the check of the width: 99999.96 to one decimal is 100000.0, eight
// characters for a field of seven, although 99999.9 would have fitted. -99.7 grows the same way to
// -100. but just fills its five columns. -0.25 with three decimals needs at least -.250, so a
// width of three gives three asterisks.
INSTANTIATE_TEST_SUITE_P(Cases, FixedFormat,
                         ::testing::Values(FixedCase{3.14159, 8, 3, "   3.142"},     // rounds, right-justified
                                           FixedCase{-3.14159, 8, 3, "  -3.142"},
                                           FixedCase{12.4, 5, 0, "  12."},         // Fw.0 keeps the point
                                           FixedCase{12.6, 5, 0, "  13."},
                                           FixedCase{-99.7, 5, 0, "-100."},
                                           FixedCase{0.0, 4, 0, "  0."},
                                           FixedCase{0.5, 5, 3, "0.500"},          // leading zero when it fits
                                           FixedCase{0.5, 4, 3, ".500"},           // dropped only when it must
                                           FixedCase{-0.25, 5, 3, "-.250"},
                                           FixedCase{-0.25, 3, 3, "***"},
                                           FixedCase{12345.6, 6, 1, "******"},     // too wide: w asterisks
                                           FixedCase{99999.96, 7, 1, "*******"},   // overflows by rounding
                                           FixedCase{1.0e300, 10, 2, "**********"},
                                           FixedCase{std::nan(""), 6, 2, "******"},
                                           FixedCase{std::numeric_limits<double>::infinity(), 6, 2, "******"}));

struct ExpCase {
  double value;
  int w, d;
  const char* expected;
};
void PrintTo(const ExpCase& c, std::ostream* os) {
  *os << format_free(c.value) << " as E" << c.w << '.' << c.d;
}

class ExponentFormat : public ::testing::TestWithParam<ExpCase> {};

TEST_P(ExponentFormat, Writes) {
  const ExpCase& c = GetParam();
  EXPECT_EQ(format_e(c.value, c.w, c.d), c.expected) << c.value << " E" << c.w << '.' << c.d;
}

// 9.9996 is 0.99996E+01, whose mantissa rounds to 1.000 at three digits and is brought back to
// 0.100 with the exponent one higher. An exponent of three digits takes the place of the letter E,
// so +151 is as wide as E+04. With the leading zero dropped, 1.0 still needs the eight characters
// of .100E+01, hence asterisks at width seven.
INSTANTIATE_TEST_SUITE_P(Cases, ExponentFormat,
                         ::testing::Values(ExpCase{1234.56, 12, 4, "  0.1235E+04"},  // mantissa in [0.1, 1)
                                           ExpCase{-0.000123456, 11, 3, " -0.123E-03"},
                                           ExpCase{0.1, 10, 3, " 0.100E+00"},
                                           ExpCase{1.0, 10, 3, " 0.100E+01"},
                                           ExpCase{9.9996, 10, 3, " 0.100E+02"},   // rounding carries the exponent
                                           ExpCase{0.0, 10, 3, " 0.000E+00"},
                                           ExpCase{1.0, 8, 3, ".100E+01"},         // zero dropped to fit
                                           ExpCase{1.0, 7, 3, "*******"},
                                           ExpCase{1.5e150, 10, 3, " 0.150+151"},  // three exponent digits
                                           ExpCase{2.5e-200, 10, 3, " 0.250-199"},
                                           ExpCase{std::nan(""), 9, 2, "*********"}));

TEST(FieldFormat, TextIntegerAndBlankFields) {
  EXPECT_EQ(format_x(3), "   ");
  EXPECT_EQ(format_x(0), "");
  EXPECT_EQ(format_a("abc", 5), "abc  ");
  EXPECT_EQ(format_a("abcdef", 3), "abc");  // cut on the right
  EXPECT_EQ(format_i(42, 4), "  42");
  EXPECT_EQ(format_i(-5, 2), "-5");
  EXPECT_EQ(format_i(100, 2), "**");  // a 2-character field receiving 100
  EXPECT_EQ(format_i(-10, 2), "**");
}

TEST(FieldFormat, LineBuildsOneRecord) {
  // Each call appends its field to the same record: 1 + 8 + 3 + 6 + 1 + 9 columns make the 28
  // characters expected.
  const std::string line = Line().x(1).a("QUARTZ", 8).i(3, 3).f(2.5, 6, 2).a("|").e(0.5, 9, 2).str();
  EXPECT_EQ(line, " QUARTZ    3  2.50| 0.50E+00");
}

// A CON file written with format_free must read back as the same doubles.
TEST(FieldFormat, FreeFormatWriterRoundTrips) {
  for (double v : {0.0, 500.0, -25.0, 0.1, 1.0 / 3.0, 85.83784, 4.75717, -1.0e-300, 1.7976931348623157e308, 0.01}) {
    const std::string text = format_free(v);
    // -1 is not among the values, so a parser that reports success without storing a number fails
    // here.
    double back = -1;
    ASSERT_TRUE(parse_free_real(text, back)) << text;
    // Exact equality, since dropping even one digit from the shortest text of 1/3 would give
    // another double.
    EXPECT_EQ(back, v) << text;
  }
  EXPECT_EQ(format_free(500.0), "500");
  EXPECT_EQ(Line().real(1.5).real(-2).str(), " 1.5 -2");
}

}  // namespace
}  // namespace tavirkon
