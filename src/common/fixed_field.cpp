#include "common/fixed_field.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace tavirkon {

std::string_view field_columns(std::string_view record, int first, int last) {
  const auto begin = static_cast<std::size_t>(first - 1);
  if (begin >= record.size() || last < first) return {};
  return record.substr(begin, static_cast<std::size_t>(last - first + 1));
}

bool read_fixed_field(std::string_view field, int implied_decimals, double& value) {
  std::string s;
  for (char ch : field)
    if (ch != ' ') s += ch;
  if (s.empty()) {
    value = 0.0;
    return true;
  }
  // Split into sign, mantissa digits (with at most one point) and exponent.
  std::size_t i = 0;
  std::string sign;
  if (s[i] == '+' || s[i] == '-') sign = s[i++];
  std::string digits;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char ch = s[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      digits += ch;
    } else if (ch == '.' && !point) {
      point = true;
      digits += ch;
    } else {
      break;
    }
  }
  if (digits.empty() || digits == ".") return false;
  std::string exponent;
  if (i < s.size()) {
    // E, D, or a bare sign introduce the exponent ("1.5E+03", "1.5D3", "1.5+03").
    const char ch = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    if (ch == 'E' || ch == 'D') ++i;
    else if (ch != '+' && ch != '-') return false;
    std::string exp_sign;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) exp_sign = s[i++];
    std::string exp_digits;
    for (; i < s.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
      exp_digits += s[i];
    }
    if (exp_digits.empty()) return false;
    exponent = "E" + exp_sign + exp_digits;
  }
  if (!point && implied_decimals > 0) {
    // The last `implied_decimals` digits are the decimals.
    const auto d = static_cast<std::size_t>(implied_decimals);
    if (digits.size() <= d) digits.insert(0, d - digits.size() + 1, '0');
    digits.insert(digits.size() - d, 1, '.');
  }
  const std::string text = sign + digits + exponent;
  // A value beyond the range of a double (1E999) is no number either: it
  // would become an infinity that no table could show.
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  value = v;
  return true;
}

}  // namespace tavirkon
