// Names the first request and slot where two outputs of the H2O sweep differ.
// Each line of the sweep is one request: a tag, the ten request codes, "|",
// T, P and ρ as given, "|", then oor=, the ten codes as returned, the four
// state values and the 46 interleaved property slots (%a, so equal text is
// equal bits). Exit status 0 when the files are alike, 1 when they differ,
// 2 when a file cannot be read.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

constexpr const char* code_names[10] = {"t_unit", "d_unit",  "p_unit", "e_unit", "ref_state", "isat", "iopt",
                                        "use_critical_region_eos", "dielectric_option", "in_critical_region"};
constexpr const char* state_names[4] = {"T", "P", "rho of phase group 1", "rho of phase group 2"};
// The 23 slots of one phase group, in the order of the property set.
constexpr const char* property_names[23] = {
    "A", "G", "S", "U", "H", "Cv", "Cp", "slot 8 (never computed)", "alpha", "beta", "epsilon",
    "slot 12 (never computed)", "slot 13 (never computed)", "slot 14 (never computed)", "slot 15 (never computed)",
    "slot 16 (never computed)", "slot 17 (never computed)", "slot 18 (never computed)", "Z", "Y", "Q", "dalpha/dT",
    "X"};

// Where word k of a request line stands.
std::string slot_name(std::size_t k) {
  if (k == 0) return "the tag";
  if (k <= 10) return "request code " + std::string(code_names[k - 1]) + " as given";
  if (k == 11 || k == 15) return "the separator";
  if (k <= 14) return std::string(state_names[k - 12]) + " as given";
  if (k == 16) return "out_of_range (or STOP)";
  if (k <= 26) return "request code " + std::string(code_names[k - 17]) + " as returned";
  if (k <= 30) return "state[" + std::to_string(k - 27) + "] (" + state_names[k - 27] + ")";
  if (k <= 76) {
    const std::size_t i = k - 31;
    return "props[" + std::to_string(i) + "] (" + property_names[i / 2] + " of phase group " +
           std::to_string(i % 2 + 1) + ")";
  }
  return "word " + std::to_string(k + 1);
}

// A word with its value in decimal when it is a hexadecimal float.
std::string shown(const std::string& w) {
  if (w.find("0x") == std::string::npos) return w;
  char* end = nullptr;
  const double v = std::strtod(w.c_str(), &end);
  if (end != w.c_str() + w.size()) return w;
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return w + " (" + text + ")";
}

// The request of a line: its words up to the second separator.
std::string request_of(const std::vector<std::string>& w) {
  std::string out;
  int separators = 0;
  for (const std::string& x : w) {
    out += (out.empty() ? "" : " ") + x;
    if (x == "|" && ++separators == 2) break;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: water_sweep_diff STORED CURRENT\n";
    return 2;
  }
  std::ifstream stored(argv[1]), current(argv[2]);
  if (!stored || !current) {
    std::cerr << "water_sweep_diff: cannot read " << (stored ? argv[2] : argv[1]) << '\n';
    return 2;
  }
  std::string a, b;
  for (std::size_t line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(stored, a)), more_b = static_cast<bool>(std::getline(current, b));
    if (!more_a && !more_b) {
      if (stored.bad() || current.bad()) {
        std::cerr << "water_sweep_diff: a read failed\n";
        return 2;
      }
      std::cout << "the sweep's output is as stored\n";
      return 0;
    }
    if (more_a && more_b && a == b) continue;
    std::cout << "first change at line " << line << ": ";
    if (!more_b) {
      std::cout << "the sweep ends there; the stored one goes on with request " << request_of(words(a)) << '\n';
      return 1;
    }
    if (!more_a) {
      std::cout << "the stored sweep ends there; this one goes on with " << b << '\n';
      return 1;
    }
    const std::vector<std::string> wa = words(a), wb = words(b);
    std::cout << "request " << request_of(wa) << '\n';
    std::size_t k = 0;
    while (k < wa.size() && k < wb.size() && wa[k] == wb[k]) ++k;
    if (k == wa.size() || k == wb.size()) {
      std::cout << "  the line " << (k == wb.size() ? "ends" : "goes on") << " after "
                << (k == 0 ? std::string("nothing") : slot_name(k - 1))
                << "\n  stored:  " << a << "\n  current: " << b << '\n';
      return 1;
    }
    std::cout << "  first slot that moved: " << slot_name(k) << "\n  stored:  " << shown(wa[k])
              << "\n  current: " << shown(wb[k]) << '\n';
    return 1;
  }
}
