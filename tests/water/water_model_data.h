#pragma once
// The published coefficients and check values of IAPWS-95 and the IAPWS
// R8-97 dielectric constant, as committed beside the tests (copies of the
// shared water-model data): a reader for their CSV tables and for the number
// arrays of their JSON files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavirkon::testing {

inline std::string water_model_file(const std::string& name) {
  const std::string path = std::string(TAVIRKON_SOURCE_DIR) + "/tests/water/water_models/" + name;
  std::ifstream in(path);
  EXPECT_TRUE(in.is_open()) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rows of a CSV table by column name; a field that is not a number is NaN.
inline std::vector<std::map<std::string, double>> csv_rows(const std::string& name) {
  std::istringstream in(water_model_file(name));
  std::string line;
  std::getline(in, line);
  std::vector<std::string> columns;
  for (std::istringstream head(line); std::getline(head, line, ',');) columns.push_back(line);
  std::vector<std::map<std::string, double>> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::map<std::string, double> row;
    std::istringstream fields(line);
    std::string field;
    for (std::size_t k = 0; k < columns.size() && std::getline(fields, field, ','); ++k) {
      char* end = nullptr;
      const double v = std::strtod(field.c_str(), &end);
      row[columns[k]] = end != field.c_str() && *end == '\0' ? v : std::nan("");
    }
    rows.push_back(row);
  }
  return rows;
}

// The numbers of the array named `key` that follows `section` (a key of an
// enclosing object, or "" for the whole file); null is NaN.
inline std::vector<double> json_array(const std::string& text, std::string_view section, std::string_view key) {
  std::size_t at = section.empty() ? 0 : text.find("\"" + std::string(section) + "\"");
  EXPECT_NE(at, std::string::npos) << section;
  at = text.find("\"" + std::string(key) + "\"", at);
  EXPECT_NE(at, std::string::npos) << key;
  std::vector<double> values;
  std::size_t p = text.find('[', at) + 1;
  const std::size_t end = text.find(']', p);
  while (p < end) {
    while (p < end && (text[p] == ' ' || text[p] == ',' || text[p] == '\n')) ++p;
    if (p >= end) break;
    if (text.compare(p, 4, "null") == 0) {
      values.push_back(std::nan(""));
      p += 4;
      continue;
    }
    char* stop = nullptr;
    values.push_back(std::strtod(text.c_str() + p, &stop));
    p = static_cast<std::size_t>(stop - text.c_str());
  }
  return values;
}

inline double json_number(const std::string& text, std::string_view key) {
  const std::size_t at = text.find("\"" + std::string(key) + "\"");
  EXPECT_NE(at, std::string::npos) << key;
  return std::strtod(text.c_str() + text.find(':', at) + 1, nullptr);
}

}  // namespace tavirkon::testing
