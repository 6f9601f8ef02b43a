#include "common/quoted_text.h"

#include <algorithm>

namespace tavirkon {

namespace {

bool is_continuation_byte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes in the character that starts at byte i: 1 to 4, or 0 for a byte that
// starts no character (a stray continuation byte or a broken sequence).
std::size_t character_length(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  if (lead < 0x80)
    return 1;
  else if ((lead & 0xE0) == 0xC0)
    n = 2;
  else if ((lead & 0xF0) == 0xE0)
    n = 3;
  else if ((lead & 0xF8) == 0xF0)
    n = 4;
  else
    return 0;
  if (i + n > text.size()) return 0;
  for (std::size_t k = i + 1; k < i + n; ++k)
    if (!is_continuation_byte(static_cast<unsigned char>(text[k]))) return 0;
  return n;
}

// \xNN for a byte that is no printable character of its own.
std::string escaped_byte(unsigned char c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  return std::string("\\x") + hex[c >> 4] + hex[c & 0xF];
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string q = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = character_length(text, i);
    if (n == 0 || c < 0x20 || c == 0x7F) {
      q += escaped_byte(c);
      ++i;
    } else {
      q += text.substr(i, n);
      i += n;
    }
  }
  return q + '"';
}

std::string quoted_character(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return quoted("");
  return quoted(text.substr(offset, std::max<std::size_t>(1, character_length(text, offset))));
}

std::size_t character_number(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t n = 1;
  for (std::size_t i = 0; i < offset; ++n) i += std::max<std::size_t>(1, character_length(text, i));
  return n;
}

}  // namespace tavirkon
