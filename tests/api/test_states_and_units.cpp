// State points of the typed interface: ranges, lists and their refusals,
// points files, the psat1 rule, and the unit conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/api_error.h"
#include "api/states.h"
#include "api/units.h"

namespace tavirkon::api {
namespace {

TEST(StateValues, RangesAndLists) {
  struct Case {
    // The text as a user would write it: a range first:last:step, a list with commas, or a single
    // number. Blanks around the numbers are allowed.
    const char* text;
    std::vector<double> values;
  } cases[] = {
      {"0:100:25", {0, 25, 50, 75, 100}},
      {"350:0:-175", {350, 175, 0}},
      {"25", {25}},
      {"25,100,300", {25, 100, 300}},
      {" 1.5 , 2e2", {1.5, 200}},
      {"0:0.3:0.1", {0, 0.1, 0.2, 0.30000000000000004}},  // n steps of the step, the last the last value
      {"7:7:0", {7}},
  };
  for (const Case& c : cases) {
    std::vector<double> v = parse_values(c.text);
    // The count must agree before the loop may index both vectors.
    ASSERT_EQ(v.size(), c.values.size()) << c.text;
    // The loop leaves out the last value. Writing k + 1 < size rather than k < size - 1 avoids the
    // unsigned wrap for an empty vector.
    for (std::size_t k = 0; k + 1 < v.size(); ++k) EXPECT_DOUBLE_EQ(v[k], c.values[k]) << c.text;
  }
  // Adding up steps would give 3 x 0.1 = 0.30000000000000004, so the end of the range is taken
  // from the text instead.
  EXPECT_EQ(parse_values("0:0.3:0.1").back(), 0.3);  // the last value exactly as written
}

TEST(StateValues, RefusalsNameTheText) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"0:100:30", "the step does not divide the range into whole steps (\"0:100:30\")"},
      {"0:100:-10", "the step of a range must go from its first value towards its last (\"0:100:-10\")"},
      {"0:100", "a range is first:last:step, not \"0:100\""},
      {"0:1:0", "a range from 0.000000 to 1.000000 needs a step (\"0:1:0\")"},
      {"25,x", "\"x\" is not a number (in \"25,x\")"},
      {"0x10", "\"0x10\" is not a number (in \"0x10\")"},
      {"inf", "\"inf\" is not a number (in \"inf\")"},
      {"", "an empty list of values"},
      {"1,,2", "\"\" is not a number (in \"1,,2\")"},
  };
  for (const Case& c : cases) {
    try {
      parse_values(c.text);
      // Reached only when nothing was thrown; without it, an accepted text would pass unnoticed.
      ADD_FAILURE() << c.text << " accepted";
    } catch (const Error& e) {
      // The whole message is compared. For "0:100:30" the reason is that 100 / 30 is not a whole
      // number of steps.
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(StatePoints, GridsTakeTheSecondVariableAsTheOuterLoop) {
  const auto g = temperature_pressure_grid({100, 200, 300}, {500, 1000});
  ASSERT_EQ(g.size(), 6u);
  EXPECT_EQ(g[0].T, 100);
  EXPECT_EQ(g[0].P, 500);
  // The index is 3 x (pressure index) + (temperature index), so g[2] is still at 500 bar and g[3]
  // is the first point at 1000 bar.
  EXPECT_EQ(g[2].T, 300);
  EXPECT_EQ(g[3].P, 1000);
  // Below the boiling temperature at 1.01322 bar, psat1 takes that pressure.
  const auto s = saturation_or_one_atmosphere({25, 99.9, 100, 200});
  EXPECT_EQ(s[0].kind, StateKind::temperature_pressure);
  EXPECT_EQ(s[0].P, one_atmosphere_bar);
  // The change of kind falls between 99.9 and 100 C, because water at 1.01322 bar boils just below
  // 100 C.
  EXPECT_EQ(s[1].kind, StateKind::temperature_pressure);
  EXPECT_EQ(s[2].kind, StateKind::saturation_by_temperature);
  EXPECT_EQ(s[3].kind, StateKind::saturation_by_temperature);
  // An empty list is an error, not an empty grid.
  EXPECT_THROW(temperature_pressure_grid({}, {1}), Error);
  // The saturation curve has no liquid below the triple point, so 0 C is raised to 0.01 C, while
  // 25 C is left as it is.
  EXPECT_EQ(saturation_by_temperature({0, 25}).front().T, 0.01);  // the triple point
  EXPECT_EQ(saturation_by_temperature({0, 25})[1].T, 25);
}

TEST(StatePoints, PointsFilesSkipHeadersAndNameABadLine) {
  const auto p = parse_points_csv("T,P\n# a comment\n25,1\n\n300, 1000\r\n", "pts.csv");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].T, 300);
  EXPECT_EQ(p[1].P, 1000);
  try {
    parse_points_csv("25,1\n25;1\n", "pts.csv");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "pts.csv, line 2: \"25;1\" is not a T,P pair of numbers");
  }
  EXPECT_THROW(parse_points_csv("T,P\n", "pts.csv"), Error);
  EXPECT_THROW(parse_points_csv("25,1,3\n", "pts.csv"), Error);
  // A byte order mark is passed over, before a header or a first pair.
  for (const char* text : {"\xEF\xBB\xBFT,P\n25,1\n", "\xEF\xBB\xBF" "25,1\n"}) {
    const auto b = parse_points_csv(text, "pts.csv");
    ASSERT_EQ(b.size(), 1u) << text;
    EXPECT_EQ(b[0].T, 25);
  }
  // A first line that starts with a number is a pair: a fault in it is
  // named, never taken for a header and lost.
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"25,1O00\n100,1\n", "pts.csv, line 1: \"25,1O00\" is not a T,P pair of numbers"},
      {"25,1000,3\n100,1\n", "pts.csv, line 1: \"25,1000,3\" is not a T,P pair of numbers"},
      {"-5 1\n100,1\n", "pts.csv, line 1: \"-5 1\" is not a T,P pair of numbers"},
      {"T,P\n25,1\n100,1,\n", "pts.csv, line 3: \"100,1,\" is not a T,P pair of numbers"},
  };
  for (const Bad& c : bad) {
    try {
      parse_points_csv(c.text, "pts.csv");
      ADD_FAILURE() << c.text << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Units, ConversionsBothWays) {
  EXPECT_DOUBLE_EQ(temperature_out(25, TemperatureUnit::kelvin), 298.15);
  EXPECT_DOUBLE_EQ(temperature_in(298.15, TemperatureUnit::kelvin), 25);
  // 1 MPa is 10 bar.
  EXPECT_DOUBLE_EQ(pressure_out(1000, PressureUnit::megapascal), 100);
  EXPECT_DOUBLE_EQ(pressure_in(100, PressureUnit::megapascal), 1000);
  // Energies are held in calories, with 4.184 J to the calorie.
  EXPECT_DOUBLE_EQ(energy_out(1000, EnergyUnit::joule), 4184);
  // A quantity per unit of pressure scales the other way: 4.5e-5 per bar is ten times as much per
  // MPa.
  EXPECT_DOUBLE_EQ(per_pressure_out(4.5e-5, PressureUnit::megapascal), 4.5e-4);
  // Lower case is accepted for the unit name.
  EXPECT_EQ(parse_pressure_unit("mpa"), PressureUnit::megapascal);
  EXPECT_EQ(parse_temperature_unit("degC"), TemperatureUnit::celsius);
  EXPECT_THROW(parse_energy_unit("kcal"), Error);
}

TEST(Units, ATextNamesEachQuantityOnce) {
  const Units u = parse_units(" k , MPa,J");
  EXPECT_EQ(u.temperature, TemperatureUnit::kelvin);
  EXPECT_EQ(u.pressure, PressureUnit::megapascal);
  EXPECT_EQ(u.energy, EnergyUnit::joule);
  EXPECT_EQ(parse_units("bar").temperature, TemperatureUnit::celsius);
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"C,K", "\"C\" and \"K\" in \"C,K\" are both units of temperature (name one)"},
      {"bar,J,MPa", "\"bar\" and \"MPa\" in \"bar,J,MPa\" are both units of pressure (name one)"},
      {"J,J", "\"J\" and \"J\" in \"J,J\" are both units of energy (name one)"},
      {"K,F", "unknown unit \"F\" in \"K,F\" (C or K, bar or MPa, cal or J, separated by commas)"},
  };
  for (const Case& c : cases) {
    try {
      parse_units(c.text);
      ADD_FAILURE() << c.text << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace tavirkon::api
