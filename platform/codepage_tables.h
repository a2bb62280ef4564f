#pragma once
// Inside the code-page conversion: where the GBK table comes from on each system.
#include <vector>

namespace platform::detail {

inline constexpr int kLeadCount = 0xFE - 0x81 + 1;   // lead bytes 0x81..0xFE
inline constexpr int kTrailCount = 0xFE - 0x40 + 1;  // trail bytes 0x40..0xFE (0x7F names nothing)

// The UTF-16 unit of every two-byte code of code page 936 as the system converts it,
// indexed (lead - 0x81) * kTrailCount + (trail - 0x40); 0 for a code that names no character.
// POSIX: the compiled kCp936PairUnits; Windows: MultiByteToWideChar.
std::vector<char16_t> SystemPairUnits();

#ifndef _WIN32
// glibc's CP936 with what Windows adds (codepage_936.h), made once through iconv by
// tables/codepage/generate_cp936_table and compiled in (codepage_936_table.cpp): opening iconv and
// converting every code took a large part of a short run of the program.
extern const char16_t kCp936PairUnits[kLeadCount * kTrailCount];
#endif

}  // namespace platform::detail
