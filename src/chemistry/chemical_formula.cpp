#include "chemistry/chemical_formula.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "common/float_chars.h"
#include "common/quoted_text.h"

namespace tavirkon {

namespace {

// The elements by atomic number, 1 (H) to 118 (Og).
constexpr std::array<std::string_view, 118> element_symbols{
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",  "S",  "Cl", "Ar",
    "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn", "Ga", "Ge", "As", "Se", "Br", "Kr",
    "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh", "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe",
    "Cs", "Ba", "La", "Ce", "Pr", "Nd", "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf",
    "Ta", "W",  "Re", "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db", "Sg", "Bh", "Hs",
    "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og"};

constexpr std::string_view middle_dot = "\xC2\xB7";  // U+00B7 in UTF-8

bool is_element(std::string_view symbol) {
  return std::find(element_symbols.begin(), element_symbols.end(), symbol) != element_symbols.end();
}
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Reads one formula left to right. Atoms are kept flat in reading order; a
// closing parenthesis or the end of a hydrate part multiplies the atoms read
// since its start, so nesting needs no recursion and any depth is safe.
class FormulaReader {
 public:
  FormulaReader(std::string_view text, std::string& error) : text_(text), error_(error) {}

  bool read(ChemicalFormula& out) {
    if (text_.empty()) return fail("empty formula");
    if (text_ == "e-" || text_ == "e(-)") {
      out.charge = -1;
      return true;
    }
    if (!read_body() || !read_charge(out.charge)) return false;
    if (pos_ < text_.size()) return unexpected();
    if (atoms_.empty()) return fail("no elements in " + quoted(text_));
    return merge_atoms(out);
  }

 private:
  // Parts joined by hydrate separators, up to the charge or the end.
  bool read_body() {
    std::vector<std::size_t> open;  // text positions of the open parentheses
    std::vector<std::size_t> group_first;  // first atom of each open group
    std::size_t part_first = 0;
    double part_multiplier = 1;
    std::size_t hydrate_at = 0;
    bool after_hydrate = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (is_upper(c)) {
        if (!read_element()) return false;
      } else if (c == '(' && !starts_charge(pos_ + 1)) {
        open.push_back(pos_);
        group_first.push_back(atoms_.size());
        ++pos_;
      } else if (c == ')' && !open.empty()) {
        if (group_first.back() == atoms_.size()) return fail_at(open.back(), "empty parentheses");
        ++pos_;
        double m = 1;
        if (!read_count(m)) return false;
        multiply_from(group_first.back(), m);
        open.pop_back();
        group_first.pop_back();
      } else if (c == '*' || text_.substr(pos_).starts_with(middle_dot)) {
        if (!open.empty()) return fail_at(open.back(), "unclosed \"(\"");
        if (atoms_.size() == part_first)
          return fail_at(pos_, "no formula before the hydrate " + quoted_character(text_, pos_));
        multiply_from(part_first, part_multiplier);
        hydrate_at = pos_;
        after_hydrate = true;
        pos_ += c == '*' ? 1 : middle_dot.size();
        if (!read_count(part_multiplier)) return false;
        part_first = atoms_.size();
      } else {
        break;
      }
    }
    if (!open.empty()) return fail_at(open.back(), "unclosed \"(\"");
    if (after_hydrate && atoms_.size() == part_first)
      return fail_at(hydrate_at, "no formula after the hydrate " + quoted_character(text_, hydrate_at));
    multiply_from(part_first, part_multiplier);
    return true;
  }

  bool starts_charge(std::size_t at) const {
    return at < text_.size() && (text_[at] == '+' || text_[at] == '-' || text_[at] == '0');
  }

  bool read_element() {
    const std::size_t start = pos_;
    const std::size_t length = pos_ + 1 < text_.size() && is_lower(text_[pos_ + 1]) ? 2 : 1;
    const std::string_view symbol = text_.substr(start, length);
    if (!is_element(symbol)) return fail_at(start, "unknown element " + quoted(symbol));
    pos_ += length;
    double count = 1;
    if (!read_count(count)) return false;
    atoms_.emplace_back(std::string(symbol), count);
    return true;
  }

  // An optional count: digits, with a decimal part when a digit follows the
  // point. count stays as it is when there is none.
  bool read_count(double& count) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    if (pos_ == start) return true;
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && is_digit(text_[pos_ + 1])) {
      ++pos_;
      while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    }
    double value = 0;
    const auto [end, ec] = float_from_chars(text_.data() + start, text_.data() + pos_, value);
    if (ec != std::errc() || end != text_.data() + pos_) return fail_at(start, "count too large");
    if (value == 0) return fail_at(start, "count of zero");
    count = value;
    return true;
  }

  // The charge suffix, signed or in parentheses; charge stays 0 without one.
  bool read_charge(int& charge) {
    if (pos_ >= text_.size()) return true;
    const bool parenthesised = text_[pos_] == '(';
    if (parenthesised) {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '0') {
        ++pos_;
        return close_parenthesised_charge();
      }
    }
    if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) return unexpected();
    const int sign = text_[pos_] == '+' ? 1 : -1;
    ++pos_;
    int magnitude = 1;
    if (pos_ < text_.size() && is_digit(text_[pos_])) {
      if (text_[pos_] == '0') return unexpected();
      const std::size_t start = pos_;
      while (pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
      const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, magnitude);
      if (ec != std::errc() || end != text_.data() + pos_) return fail_at(start, "charge too large");
    }
    charge = sign * magnitude;
    return !parenthesised || close_parenthesised_charge();
  }

  bool close_parenthesised_charge() {
    if (pos_ >= text_.size() || text_[pos_] != ')') return unexpected();
    ++pos_;
    return true;
  }

  void multiply_from(std::size_t first, double factor) {
    for (std::size_t i = first; i < atoms_.size(); ++i) atoms_[i].second *= factor;
  }

  // Sums the atoms of each element into out, by symbol.
  bool merge_atoms(ChemicalFormula& out) {
    std::sort(atoms_.begin(), atoms_.end());
    for (const auto& [symbol, count] : atoms_) {
      if (!out.elements.empty() && out.elements.back().first == symbol)
        out.elements.back().second += count;
      else
        out.elements.emplace_back(symbol, count);
    }
    for (const auto& element : out.elements)
      if (!std::isfinite(element.second)) return fail("counts too large in " + quoted(text_));
    return true;
  }

  bool unexpected() {
    if (pos_ >= text_.size()) return fail("unexpected end of " + quoted(text_));
    return fail_at(pos_, "unexpected " + quoted_character(text_, pos_));
  }
  bool fail_at(std::size_t at, const std::string& what) {
    return fail(what + " at character " + std::to_string(character_number(text_, at)) + " of " + quoted(text_));
  }
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string& error_;
  std::vector<std::pair<std::string, double>> atoms_;
};

}  // namespace

bool parse_chemical_formula(std::string_view formula, ChemicalFormula& out, std::string& error) {
  out = {};
  error.clear();
  if (FormulaReader(trim_blanks(formula), error).read(out)) return true;
  out = {};
  return false;
}

}  // namespace tavirkon
