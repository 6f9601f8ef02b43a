#include "api/atomic_weights.h"

#include <cmath>

#include "api/api_error.h"
#include "api/data_csv.h"
#include "common/float_chars.h"
#include "common/open_file.h"

namespace tavirkon::api {

AtomicWeights AtomicWeights::parse(std::string_view text, const std::string& source) {
  AtomicWeights out;
  for (const auto& [number, line] : csv_rows(text)) {
    const std::size_t comma = line.find(',');
    const std::string weight = comma == std::string::npos ? "" : line.substr(comma + 1);
    // A finite positive decimal: no hexadecimal, infinity or overflow.
    double w = 0;
    const auto [end, ec] = float_from_chars(weight.data(), weight.data() + weight.size(), w);
    if (comma == 0 || weight.empty() || ec != std::errc{} || end != weight.data() + weight.size() ||
        !std::isfinite(w) || !(w > 0))
      throw Error(source + ":" + std::to_string(number) + ": not \"symbol,weight\": " + line);
    out.weights_.emplace_back(line.substr(0, comma), w);
  }
  return out;
}

AtomicWeights AtomicWeights::read(const std::string& path) {
  return parse(read_data_file(path, "atomic weights"), path);
}

AtomicWeights AtomicWeights::bundled() { return read(bundled_data_directory() + "/atomic_weights.csv"); }

// Searches in file order, so the first of two equal symbols wins.
double AtomicWeights::of(std::string_view symbol) const {
  for (const auto& [s, w] : weights_)
    if (s == symbol) return w;
  throw Error("no atomic weight for " + std::string(symbol));
}

}  // namespace tavirkon::api
