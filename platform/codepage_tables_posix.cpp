// The GBK table on POSIX: glibc's CP936 through iconv, with the cells Windows maps and glibc
// leaves out (codepage_936.h). glibc agrees with Windows on every cell it maps.
#include <iconv.h>

#include "platform/codepage_936.h"
#include "platform/codepage_tables.h"

namespace platform::detail {
namespace {

// One two-byte sequence through iconv; 0 when the charset has no character for it.
char16_t ConvertPair(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 2, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 2)
    return 0;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                               static_cast<unsigned char>(out[1]) << 8);
}

}  // namespace

std::vector<char16_t> SystemPairUnits() {
  std::vector<char16_t> units(kLeadCount * kTrailCount, 0);
  const auto at = [&](unsigned char lead, unsigned char trail) -> char16_t& {
    return units[(lead - 0x81) * kTrailCount + (trail - 0x40)];
  };
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      char16_t unit = cd != reinterpret_cast<iconv_t>(-1) ? ConvertPair(cd, lead, trail) : 0;
      if (unit == 0) unit = cp936::UserDefinedAreaUnit(lead, trail);
      at(lead, trail) = unit;
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  cp936::ForEachFurtherCell([&](unsigned char lead, unsigned char trail, char16_t unit) {
    char16_t& cell = at(lead, trail);
    if (cell == 0) cell = unit;
  });
  return units;
}

}  // namespace platform::detail
