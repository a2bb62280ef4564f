#pragma once
// Every GBK character whose trail byte is 0x5C, the byte of a backslash (誠 is D5 5C, 乗 81 5C):
// a byte-wise JSON reader or writer takes that byte for the start of an escape.
#include <string>
#include <vector>

#include "platform/codepage.h"

namespace testsupport {

// The characters as UTF-8, in the order of their lead byte.
inline std::vector<std::string> BackslashTrailCharacters() {
  std::vector<std::string> characters;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    const std::string gbk = {static_cast<char>(lead), '\\'};
    const char16_t unit = platform::GbkCharToUnit(gbk);
    if (unit == u'?' || platform::UnitToGbk(unit) != gbk) continue;  // no character there
    characters.push_back(platform::GbkToUtf8(gbk));
  }
  return characters;
}

}  // namespace testsupport
