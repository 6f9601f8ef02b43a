#pragma once
// Fixed-length texts: names (20), formulas (30), titles (80) and file names
// (20) are held blank-padded on the right and compared with their blanks,
// case-sensitively.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavirkon {

template <std::size_t N>
struct FixedText {
  std::array<char, N> chars;

  FixedText() { chars.fill(' '); }
  // Takes the first N characters of text, pads with blanks.
  explicit FixedText(std::string_view text) { assign(text); }

  void assign(std::string_view text) {
    chars.fill(' ');
    for (std::size_t i = 0; i < N && i < text.size(); ++i) chars[i] = text[i];
  }
  static constexpr std::size_t size() { return N; }
  // All N characters, blanks included.
  std::string str() const { return std::string(chars.data(), N); }
  std::string_view view() const { return std::string_view(chars.data(), N); }
  // Without trailing blanks.
  std::string trimmed() const {
    std::size_t n = N;
    while (n > 0 && chars[n - 1] == ' ') --n;
    return std::string(chars.data(), n);
  }
  bool blank() const { return trimmed().empty(); }
  friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars == b.chars; }
  friend bool operator!=(const FixedText& a, const FixedText& b) { return !(a == b); }
};

using Name20 = FixedText<20>;
using Formula30 = FixedText<30>;
using Title80 = FixedText<80>;
using FileName20 = FixedText<20>;

}  // namespace tavirkon
