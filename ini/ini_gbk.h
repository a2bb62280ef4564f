#pragma once
// Walking GBK text one character at a time (internal to the INI engine); a character's length is
// platform::GbkCharLength.
#include <cstddef>
#include <string_view>

#include "platform/codepage.h"

namespace ini_detail {

// The full-width space A1 A1 at `pos`, as a whole character.
inline bool IsFullWidthSpace(std::string_view text, size_t pos) {
  return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == 0xA1 &&
         static_cast<unsigned char>(text[pos + 1]) == 0xA1;
}

}  // namespace ini_detail
