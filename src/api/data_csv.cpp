#include "api/data_csv.h"

#include <sstream>

#include "api/api_error.h"
#include "common/open_file.h"

namespace tavirkon::api {

std::vector<CsvRow> csv_rows(std::string_view text) {
  std::vector<CsvRow> rows;
  std::istringstream in{std::string(text)};
  std::string line;
  bool header = true;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    rows.push_back({number, line});
  }
  return rows;
}

std::string read_data_file(const std::string& path, std::string_view what) {
  std::string text, reason;
  if (!read_input_file(path, text, reason))
    throw Error(ErrorKind::file, "cannot read the " + std::string(what) + " " + path + ": " + reason);
  return text;
}

}  // namespace tavirkon::api
