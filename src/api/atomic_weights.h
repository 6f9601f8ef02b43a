#pragma once
// Standard atomic weights of the elements (data/atomic_weights.csv), for the
// gram formula weights that speciation databases give their master species.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavirkon::api {

// A table of atomic weights, read once and never changed: one table serves
// any number of threads.
class AtomicWeights {
 public:
  // "symbol,weight" lines after a header; '#' lines are comments. Throws
  // Error naming the source and the line of a malformed one.
  static AtomicWeights parse(std::string_view text, const std::string& source);
  static AtomicWeights read(const std::string& path);
  static AtomicWeights bundled();  // data/atomic_weights.csv

  // g/mol; throws Error for an element the table lacks.
  double of(std::string_view symbol) const;

 private:
  std::vector<std::pair<std::string, double>> weights_;
};

}  // namespace tavirkon::api
