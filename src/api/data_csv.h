#pragma once
// The small comma-separated tables of the data directory (atomic weights,
// ion sizes): a header line, then one row a line; blank lines and '#'
// comment lines may stand anywhere.
#include <string>
#include <string_view>
#include <vector>

namespace tavirkon::api {

struct CsvRow {
  int number = 0;    // the line's number in the text, from 1
  std::string line;  // without its line end
};

// The rows after the header.
std::vector<CsvRow> csv_rows(std::string_view text);

// The whole file; throws a file Error "cannot read the <what> <path>: <reason>".
std::string read_data_file(const std::string& path, std::string_view what);

}  // namespace tavirkon::api
