// The GBK table on Windows: the system's own code page 936, asked once per two-byte code.
#include <windows.h>

#include "platform/codepage_tables.h"

namespace platform::detail {

std::vector<char16_t> SystemPairUnits() {
  std::vector<char16_t> units(kLeadCount * kTrailCount, 0);
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t unit = 0;
      if (MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) == 1)
        units[(lead - 0x81) * kTrailCount + (trail - 0x40)] = static_cast<char16_t>(unit);
    }
  }
  return units;
}

}  // namespace platform::detail
