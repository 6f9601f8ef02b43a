// The writers of the typed interface on single points: a number that does not
// fit its field, values that are no numbers, flags each in its own column,
// units applied to every column of their kind, and the escaping of text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "api/writers.h"
#include "water/shared/property_vector.h"

namespace tavirkon::api {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

ReactionPoint point(double T, double P) {
  ReactionPoint p;
  p.state.T = T;
  p.state.P = P;
  p.logK = -4;
  p.dG = 5000;
  p.dH = 6000;
  p.dS = 1;
  p.dV = 2;
  p.dCp = 2;
  return p;
}

std::string written(const ReactionPoint& p, Format format, Units units = {}) {
  const ReactionTable table{"QUARTZ = SiO2,aq", {p}};
  std::ostringstream out;
  write_reactions(out, std::span(&table, 1), {format, units, {}, 1});
  return out.str();
}

TEST(Writers, ReactionRowsCarryEveryValueInItsOwnForm) {
  const Units joule{TemperatureUnit::celsius, PressureUnit::bar, EnergyUnit::joule};
  ReactionPoint huge_P = point(25, 1e300), huge_T = point(1e61, 1), huge_dG = point(25, 1);
  huge_dG.dG = -1.5e70;
  ReactionPoint infinite = point(25, 1);
  infinite.dH = inf;
  infinite.dCp = -inf;
  ReactionPoint T_only = point(25, 1), P_only = point(25, 1);
  T_only.flags.beyond_T_limit = true;
  P_only.flags.beyond_P_limit = true;
  struct Case {
    const char* what;
    ReactionPoint p;
    Format format;
    Units units;
    const char* present;
    const char* absent;
  } cases[] = {
      {"a pressure too large for fixed decimals", huge_P, Format::table, {}, "      1e+300  ", "e+299"},
      {"a temperature too large for its field", huge_T, Format::table, {}, "      1e+61  ", "\n1000000"},
      {"a computed value too large for fixed decimals", huge_dG, Format::table, {}, "  -1.5e+70", "00000000000"},
      {"infinities are no numbers in CSV", infinite, Format::csv, {}, ",5000,,1,2,,", "inf"},
      {"infinities are null in JSON", infinite, Format::json, {}, "\"dH\": null", "inf"},
      {"-inf is null in JSON", infinite, Format::json, {}, "\"dCp\": null,", "Infinity"},
      {"infinities are a dash in the table", infinite, Format::table, {}, "            -", "inf"},
      {"beyond_T_limit alone", T_only, Format::csv, {}, ",,0,0,1,0,hgk", ""},
      {"beyond_P_limit alone", P_only, Format::csv, {}, ",,0,0,0,1,hgk", ""},
      {"beyond_P_limit alone in JSON", P_only, Format::json, {},
       "\"beyond_T_limit\": false, \"beyond_P_limit\": true", ""},
      {"dS and dCp in J", point(25, 1), Format::csv, joule, ",25104,4.184,2,8.368,", ""},
  };
  for (const Case& c : cases) {
    const std::string text = written(c.p, c.format, c.units);
    EXPECT_NE(text.find(c.present), std::string::npos) << c.what << "\n" << text;
    if (*c.absent != '\0') {
      EXPECT_EQ(text.find(c.absent), std::string::npos) << c.what << "\n" << text;
    }
    EXPECT_EQ(text.find('\0'), std::string::npos) << c.what;
  }
}

TEST(Writers, WaterPerPressureQuantitiesFollowThePressureUnit) {
  WaterPoint w;
  w.state = {25, 1, 1};
  w.props.fill(0.5);
  w.props[slot::compressibility] = 4.5e-5;
  w.props[slot::born_q] = 6e-6;
  std::ostringstream out;
  write_water(out, std::span(&w, 1), {Format::json, {TemperatureUnit::celsius, PressureUnit::megapascal, EnergyUnit::calorie}, {}, 1});
  EXPECT_NE(out.str().find("\"beta\": 0.00045"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"Q\": 6e-05"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\"beta\": \"1/MPa\""), std::string::npos) << out.str();
}

TEST(Writers, TextIsQuotedAndEscaped) {
  struct Case {
    std::string_view text, csv, json;
  } cases[] = {
      {"plain", "plain", "\"plain\""},
      {"\"", "\"\"\"\"", "\"\\\"\""},
      {"a\\b", "a\\b", "\"a\\\\b\""},
      {"a,b", "\"a,b\"", "\"a,b\""},
      {"tab\there", "tab\there", "\"tab\\u0009here\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(csv_cell(c.text), c.csv) << c.text;
    EXPECT_EQ(json_string(c.text), c.json) << c.text;
  }
}

}  // namespace
}  // namespace tavirkon::api
