#pragma once
// Walking GBK text one character at a time (internal to the INI engine).
#include <cstddef>
#include <string_view>

namespace ini_detail {

// Length of the character starting at `pos`: 2 for a lead byte (0x81..0xFE) followed by a valid
// trail byte (0x40..0x7E, 0x80..0xFE), else 1. A lead byte before a byte that cannot be a trail
// byte (an ASCII space, "=", CR, ...) or at the end stands alone, so a broken character never
// swallows the syntax that follows it.
inline size_t CharLength(std::string_view text, size_t pos) {
  auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size()) return 1;
  auto trail = static_cast<unsigned char>(text[pos + 1]);
  return (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) ? 2 : 1;
}

// The full-width space A1 A1 at `pos`, as a whole character.
inline bool IsFullWidthSpace(std::string_view text, size_t pos) {
  return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0xA1 &&
         static_cast<unsigned char>(text[pos + 1]) == 0xA1;
}

}  // namespace ini_detail
