#include "chemistry/reaction_equation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "common/field_format.h"
#include "common/float_chars.h"
#include "common/quoted_text.h"

namespace tavirkon {

namespace {

// Coefficients that cancel to less than this fraction of what was summed
// (0.1 + 0.2 against 0.3) cancel exactly.
constexpr double cancellation_tolerance = 1e-12;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A run of non-blank characters and its byte offset in the equation.
struct Word {
  std::string_view text;
  std::size_t at = 0;
};

std::vector<Word> split_words(std::string_view text) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (is_blank(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    words.push_back({text.substr(start, i - start), start});
  }
  return words;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

bool all_digits(std::string_view s) { return !s.empty() && skip_digits(s, 0) == s.size(); }

// digits ["." [digits]] [exponent] | "." digits [exponent]
bool is_decimal(std::string_view s) {
  std::size_t i = skip_digits(s, 0);
  std::size_t mantissa_digits = i;
  if (i < s.size() && s[i] == '.') {
    const std::size_t fraction = i + 1;
    i = skip_digits(s, fraction);
    mantissa_digits += i - fraction;
  }
  if (mantissa_digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponent = i;
    i = skip_digits(s, exponent);
    if (i == exponent) return false;
  }
  return i == s.size();
}

bool read_double(std::string_view s, double& value) {
  const auto [end, ec] = float_from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// Whether a word is written as a coefficient at all.
bool coefficient_form(std::string_view word) {
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos) return is_decimal(word);
  return all_digits(word.substr(0, slash)) && all_digits(word.substr(slash + 1));
}

// The value of a word in coefficient form; nothing when it is no finite
// number (out of range, or a fraction over zero).
std::optional<double> coefficient_value(std::string_view word) {
  const std::size_t slash = word.find('/');
  double a = 0, b = 1;
  if (!read_double(word.substr(0, slash), a)) return std::nullopt;
  if (slash != std::string_view::npos && (!read_double(word.substr(slash + 1), b) || b == 0)) return std::nullopt;
  const double value = a / b;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

class EquationReader {
 public:
  explicit EquationReader(std::string_view text) : text_(text) {}

  EquationParse read() {
    if (read_sides()) combine_terms();
    return std::move(result_);
  }

 private:
  bool read_sides() {
    // A NUL or another control character cannot be part of a name; found in a
    // name it would be reported as an unknown species.
    for (std::size_t i = 0; i < text_.size(); ++i) {
      const auto c = static_cast<unsigned char>(text_[i]);
      if ((c < 0x20 && c != '\t') || c == 0x7f)
        return fail_at(i, "a control character (code " + std::to_string(c) + ")");
    }
    const std::vector<Word> words = split_words(text_);
    if (words.empty()) return fail(0, "empty equation");
    std::size_t equals = words.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].text != "=") continue;
      if (equals != words.size()) return fail_at(words[i].at, "more than one \" = \"");
      equals = i;
    }
    if (equals == words.size()) return fail_without_equals();
    const std::vector<Word> left(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(equals));
    const std::vector<Word> right(words.begin() + static_cast<std::ptrdiff_t>(equals) + 1, words.end());
    const std::size_t equals_at = words[equals].at;
    return read_side(left, -1, equals_at) && read_side(right, +1, equals_at);
  }

  bool fail_without_equals() {
    const std::size_t glued = text_.find('=');
    if (glued != std::string_view::npos)
      return fail_at(glued, "no \" = \" between the two sides: the \"=\"", " needs a blank on each side");
    return fail(0, "no \" = \" between the two sides");
  }

  // The terms of one side, split at the "+" words. An empty term is reported
  // at the "+" that has nothing after it (or, leading the side, nothing
  // before it).
  bool read_side(const std::vector<Word>& words, double sign, std::size_t equals_at) {
    if (words.empty()) return fail_at(equals_at, "a side without species");
    std::vector<Word> term;
    std::optional<std::size_t> last_plus;
    for (const Word& w : words) {
      if (w.text != "+") {
        term.push_back(w);
        continue;
      }
      if (term.empty()) return fail_at(last_plus.value_or(w.at), "empty term");
      if (!read_term(term, sign)) return false;
      term.clear();
      last_plus = w.at;
    }
    if (term.empty()) return fail_at(*last_plus, "empty term");
    return read_term(term, sign);
  }

  bool read_term(const std::vector<Word>& words, double sign) {
    if (words.size() > 2)
      return fail_at(words[2].at, "unexpected " + quoted(words[2].text), " (terms are joined by \" + \")");
    const Word& name = words.back();
    if (coefficient_form(name.text))
      return fail_at(name.at, "coefficient " + quoted(name.text) + " without a species");
    double value = 1;
    if (words.size() == 2) {
      const Word& c = words[0];
      const std::optional<double> v = coefficient_form(c.text) ? coefficient_value(c.text) : std::nullopt;
      if (!v) return fail_at(c.at, quoted(c.text) + " is not a coefficient");
      if (*v == 0) return fail_at(c.at, "zero coefficient " + quoted(c.text));
      value = *v;
    }
    result_.terms.push_back({std::string(name.text), sign * value});
    return true;
  }

  // One term per species, reactants first, in the order of first appearance.
  void combine_terms() {
    std::vector<ReactionTermText> combined;
    std::vector<double> summed;  // magnitudes that went into each combined term
    for (const ReactionTermText& t : result_.terms) {
      const auto same = std::find_if(combined.begin(), combined.end(),
                                     [&](const ReactionTermText& c) { return c.name == t.name; });
      if (same == combined.end()) {
        combined.push_back(t);
        summed.push_back(std::fabs(t.coefficient));
      } else {
        same->coefficient += t.coefficient;
        summed[static_cast<std::size_t>(same - combined.begin())] += std::fabs(t.coefficient);
      }
    }
    result_.terms.clear();
    for (std::size_t i = 0; i < combined.size(); ++i)
      if (std::fabs(combined[i].coefficient) > cancellation_tolerance * summed[i])
        result_.terms.push_back(std::move(combined[i]));
    const auto products = std::stable_partition(result_.terms.begin(), result_.terms.end(),
                                                [](const ReactionTermText& t) { return t.coefficient < 0; });
    if (products == result_.terms.begin() || products == result_.terms.end()) {
      fail(0, "a side without species once the species named more than once are combined");
      return;
    }
    result_.ok = true;
  }

  bool fail_at(std::size_t at, const std::string& what, const std::string& after = "") {
    return fail(at, what + " at character " + std::to_string(character_number(text_, at)) + after);
  }
  bool fail(std::size_t at, std::string why) {
    result_ = {};
    result_.error = std::move(why);
    result_.position = at;
    return false;
  }

  std::string_view text_;
  EquationParse result_;
};

}  // namespace

EquationParse parse_reaction_equation(std::string_view text) { return EquationReader(text).read(); }

std::string format_reaction_equation(const std::vector<ReactionTermText>& terms) {
  std::string left, right;
  for (const ReactionTermText& t : terms) {
    if (t.coefficient == 0) continue;
    std::string& side = t.coefficient < 0 ? left : right;
    if (!side.empty()) side += " + ";
    const double magnitude = std::fabs(t.coefficient);
    if (magnitude != 1) side += format_free(magnitude) + ' ';
    side += t.name;
  }
  return left + " = " + right;
}

}  // namespace tavirkon
