#pragma once
// A user's text inside a message: quoted so that its ends show, with control
// bytes spelt out so that the message stays one readable line, and positions
// counted in characters as a person counts them (a UTF-8 sequence is one).
#include <cstddef>
#include <string>
#include <string_view>

namespace tavirkon {

// The text in double quotes; control bytes (below 0x20, 0x7F) and bytes of no
// UTF-8 character are written \xNN.
std::string quoted(std::string_view text);

// The character that starts at byte `offset`, quoted: a whole UTF-8 sequence
// when one starts there, otherwise the single byte (escaped as by quoted).
std::string quoted_character(std::string_view text, std::size_t offset);

// 1-based number of the character that starts at byte `offset` (offset may be
// text.size(), the place just after the last character).
std::size_t character_number(std::string_view text, std::size_t offset);

}  // namespace tavirkon
