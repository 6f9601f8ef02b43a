#pragma once
// What the libc++ of Debian's emscripten (libc++ 13) lacks of the C++20
// library that the core uses, included ahead of every file of the
// WebAssembly build only. Floating-point to_chars/from_chars are covered by
// common/float_chars.h; std::bit_cast is the compiler's own builtin.
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
