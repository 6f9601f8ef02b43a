// The portable conversions of doubles (used where the standard library has
// no floating-point to_chars/from_chars) against the standard library's own,
// character for character.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/float_chars.h"

namespace tavirkon {
namespace {

std::string std_shortest(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string fallback_shortest(double v) {
  char buf[400];
  const auto r = float_chars_fallback::to_chars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc()) << std_shortest(v);
  return std::string(buf, r.ptr);
}

// Doubles where shortest-digit printers go wrong: every power of ten and its
// neighbours, powers of two (whose rounding interval is lopsided), halves,
// integers about 2^53 and beyond (written in fixed notation), subnormals,
// the ends of the range, and random bit patterns.
std::vector<double> hard_doubles() {
  std::vector<double> v;
  // At the ends of the range the neighbours are special values: 0 lies below 5e-324 and infinity
  // above the largest double, and both go into the list.
  const auto with_neighbours = [&v](double x) {
    v.push_back(x);
    v.push_back(std::nextafter(x, 0.0));
    v.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
  };
  for (int e = -323; e <= 308; ++e) with_neighbours(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
  for (int e = -1074; e <= 1023; ++e) with_neighbours(std::ldexp(1.0, e));
  for (int k = 0; k < 2000; ++k) v.push_back(k + 0.5);
  for (int k = 1; k <= 60; ++k) v.push_back(std::ldexp(1.0, -k) * 3);
  // The steps match the spacing of doubles at each place: 2 from 2^53 up, 16 around 1e17 (between
  // 2^56 and 2^57) and 131072 = 2^17 around 1e21, so there the runs visit consecutive doubles.
  for (std::int64_t k = -3000; k <= 3000; ++k) {
    v.push_back(9007199254740992.0 + static_cast<double>(k) * 2);
    v.push_back(1e17 + static_cast<double>(k) * 16);
    v.push_back(1e21 + static_cast<double>(k) * 131072);
  }
  for (double x : {5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308, 1.7976931348623157e308, 0.1, 0.2,
                   0.3, 1.0 / 3, 2.0 / 3, 123456789012345678.0, 0.001, 0.0001, 1e-5, 12345.678, 9.5, 0.5,
                   298.15, 273.15, 1.01322, 4.184, 18.0152, 0.023901488, 41.84004, 1.9872, 2.302585})
    with_neighbours(x);
  std::mt19937_64 random(20240518);
  for (int k = 0; k < 100000; ++k) {
    // Random bits spread the values over the whole range of exponents. Patterns with all exponent
    // bits set are infinities or NaNs and are dropped.
    const double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) v.push_back(x);
  }
  // Zero exponent bits with a nonzero fraction, 1 to 2^52 - 1, are the positive subnormals. Purely
  // random bits hit that exponent about once in 2048 draws, too seldom to cover them.
  std::uniform_int_distribution<std::uint64_t> subnormal(1, (std::uint64_t{1} << 52) - 1);
  for (int k = 0; k < 5000; ++k) v.push_back(std::bit_cast<double>(subnormal(random)));
  std::uniform_real_distribution<double> property(-1e6, 1e6);
  for (int k = 0; k < 20000; ++k) v.push_back(property(random));
  return v;
}

// Every number of the bundled species table, as the reader takes it.
std::vector<double> table_values() {
  std::ifstream in(std::string(TAVIRKON_SOURCE_DIR) + "/data/species.csv");
  std::vector<double> v;
  std::string cell;
  // Splitting at commas alone leaves the last cell of a row joined to the first of the next by the
  // line break; the word loop inside separates them again.
  while (std::getline(in, cell, ',')) {
    std::istringstream line(cell);
    std::string word;
    while (line >> word) {
      double x = 0;
      const auto r = std::from_chars(word.data(), word.data() + word.size(), x);
      // A word counts as a number when it is consumed to its end, so 2H2O, which reads as 2 and
      // stops at H, is left out.
      if (r.ec == std::errc() && r.ptr == word.data() + word.size()) v.push_back(x);
    }
  }
  return v;
}

TEST(FloatChars, ShortestTextEqualsTheStandardLibrary) {
  std::vector<double> values = hard_doubles();
  const std::vector<double> table = table_values();
  ASSERT_GT(table.size(), 1000u);
  values.insert(values.end(), table.begin(), table.end());
  int mismatches = 0;
  for (double x : values) {
    for (double y : {x, -x}) {
      const std::string expected = std_shortest(y);
      const std::string got = fallback_shortest(y);
      // The counter rises for each mismatch but the first 20 are printed, so a broad failure stays
      // readable while the final check still sees the total.
      if (got != expected && ++mismatches <= 20) ADD_FAILURE() << "bits " << std::bit_cast<std::uint64_t>(y)
                                                               << ": " << got << " for " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FloatChars, SpecialValuesAndShortBuffers) {
  for (double x : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(fallback_shortest(x), std_shortest(x));
  // Both texts need five characters, 0.125 and 12.50, one more than the buffer holds.
  char small[4];
  EXPECT_EQ(float_chars_fallback::to_chars(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
  EXPECT_EQ(float_chars_fallback::to_chars_fixed(small, small + sizeof small, 12.5, 2).ec,
            std::errc::value_too_large);
}

TEST(FloatChars, FixedDecimalsEqualTheStandardLibrary) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> magnitude(-12, 12);
  for (int k = 0; k < 20000; ++k) {
    const double x = std::pow(10.0, magnitude(random)) * (k % 2 ? -1 : 1);
    // Small magnitudes here round to nothing but zeros, and half the values are negative, so the
    // sign kept on a text such as -0.000 is compared too.
    for (int decimals : {0, 1, 3, 4, 5, 10}) {
      char a[400], b[400];
      const auto ra = std::to_chars(a, a + sizeof a, x, std::chars_format::fixed, decimals);
      const auto rb = float_chars_fallback::to_chars_fixed(b, b + sizeof b, x, decimals);
      ASSERT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << x << " with " << decimals;
    }
  }
  char a[400], b[400];
  const double big = 1.7976931348623157e308;
  const auto ra = std::to_chars(a, a + sizeof a, big, std::chars_format::fixed, 3);
  const auto rb = float_chars_fallback::to_chars_fixed(b, b + sizeof b, big, 3);
  EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr));
}

struct Read {
  std::errc ec;
  std::ptrdiff_t length;
  double value;
};

Read std_read(const std::string& s) {
  // from_chars leaves the variable alone when it fails, so this start value, the same in both
  // readers, reveals a fallback that writes on failure.
  double v = -7.25;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return {r.ec, r.ptr - s.data(), v};
}

Read fallback_read(const std::string& s) {
  double v = -7.25;
  const auto r = float_chars_fallback::from_chars(s.data(), s.data() + s.size(), v);
  return {r.ec, r.ptr - s.data(), v};
}

void expect_same_read(const std::string& s) {
  const Read a = std_read(s), b = fallback_read(s);
  EXPECT_EQ(b.ec, a.ec) << '"' << s << '"';
  EXPECT_EQ(b.length, a.length) << '"' << s << '"';
  // NaNs are matched only as NaNs. Other values are compared by bits, because == would take -0.0
  // for 0.0.
  if (std::isnan(a.value)) EXPECT_TRUE(std::isnan(b.value)) << '"' << s << '"';
  else EXPECT_EQ(std::bit_cast<std::uint64_t>(b.value), std::bit_cast<std::uint64_t>(a.value)) << '"' << s << '"';
}

// Halfway cases test the rounding: 9007199254740993 is 2^53 + 1, midway between two doubles, and
// goes to the even one, 9007199254740992, while the tiny fraction added in the next row tips it to
// 9007199254740994. 2.4703282292062327e-324 lies just below half the smallest subnormal and the
// row after it just above. Like from_chars, the fallback must refuse a leading plus or blank, and
// must stop before an incomplete exponent, so 1e+ is read as 1 with length 1.
TEST(FloatChars, ReadingEqualsTheStandardLibrary) {
  // The grammar: what is read, where it stops, and what is refused.
  for (const char* s : {"1", "-1", "+1", " 1", "", "-", ".", "-.", ".5", "5.", "-.e5", "1e", "1e+", "1e-2x", "1E5",
                        "1.5abc", "0x10", "inf", "-INF", "infinity", "Infinityx", "infin", "nan", "-nan", "NaN(abc)",
                        "nan(", "nan(a b)", "1e400", "-1e400", "1e-400", "0e999", "2e-320", "4.9406564584124654e-324",
                        "2.4703282292062327e-324", "2.4703282292062328e-324", "000000000000000000000000001.5",
                        "9007199254740993", "9007199254740993.000000000000000000001", "0.1000000000000000055511151231257827",
                        "1,5", "1.5 2", "12345678901234567890123456789e-29", "1e0000000000000000000000000000001"})
    expect_same_read(s);
  // Every shortest text reads back as its double, as the standard library reads it.
  for (double x : hard_doubles()) expect_same_read(std_shortest(x));
}

}  // namespace
}  // namespace tavirkon
