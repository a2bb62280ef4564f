#pragma once
// What Windows code page 936 maps and glibc's CP936 (its GBK) leaves out: glibc and Windows agree
// on every pair glibc maps (21,791 pairs), and Windows maps all 23,940 pairs (leads 0x81..0xFE,
// trails 0x40..0xFE without 0x7F). The 2,149 it adds are private-use code points: the three
// user-defined areas (1,894 pairs) and 255 further cells. The POSIX table, made from iconv by
// tables/codepage/generate_cp936_table, adds them; a Windows build asks the system. The Windows
// tests check these data against MultiByteToWideChar, the POSIX tests check that iconv leaves out
// exactly these.
#include <cstdint>

namespace platform::cp936 {

// The user-defined areas, each mapped in code order onto the private use area:
// AAA1..AFFE -> U+E000.., F8A1..FEFE -> U+E234.., A140..A7A0 -> U+E4C6... 0 outside them.
inline char16_t UserDefinedAreaUnit(unsigned char lead, unsigned char trail) {
  if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1 && trail <= 0xFE)
    return static_cast<char16_t>(0xE000 + (lead - 0xAA) * 94 + (trail - 0xA1));
  if (lead >= 0xF8 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE)
    return static_cast<char16_t>(0xE234 + (lead - 0xF8) * 94 + (trail - 0xA1));
  if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F) {
    const int column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
    return static_cast<char16_t>(0xE4C6 + (lead - 0xA1) * 96 + column);
  }
  return 0;
}

// One lead byte with a run of trail bytes (0x7F, never a trail byte, is stepped over).
struct TrailRun {
  uint8_t lead;
  uint8_t firstTrail;
  uint8_t lastTrail;
};

// The other cells glibc leaves out, in code order: they map one after the other onto
// U+E766..U+E864 (255 cells). For 106 of them glibc's GB18030 has a standard character instead
// (A2E3, A6D9.., A6EC.., A6F3, A8BC, A8BF, A989.., FE50..): a table that fills the gaps from
// GB18030 differs from Windows there. A2E3 is U+E76C; the euro sign is the single byte 0x80.
inline constexpr char16_t kFurtherCellsFirstUnit = 0xE766;
inline constexpr TrailRun kFurtherCells[] = {
    {0xA2, 0xAB, 0xB0}, {0xA2, 0xE3, 0xE4}, {0xA2, 0xEF, 0xF0}, {0xA2, 0xFD, 0xFE},
    {0xA4, 0xF4, 0xFE}, {0xA5, 0xF7, 0xFE}, {0xA6, 0xB9, 0xC0}, {0xA6, 0xD9, 0xDF},
    {0xA6, 0xEC, 0xED}, {0xA6, 0xF3, 0xF3}, {0xA6, 0xF6, 0xFE}, {0xA7, 0xC2, 0xD0},
    {0xA7, 0xF2, 0xFE}, {0xA8, 0x96, 0xA0}, {0xA8, 0xBC, 0xBC}, {0xA8, 0xBF, 0xBF},
    {0xA8, 0xC1, 0xC4}, {0xA8, 0xEA, 0xFE}, {0xA9, 0x58, 0x58}, {0xA9, 0x5B, 0x5B},
    {0xA9, 0x5D, 0x5F}, {0xA9, 0x89, 0x95}, {0xA9, 0x97, 0xA3}, {0xA9, 0xF0, 0xFE},
    {0xD7, 0xFA, 0xFE}, {0xFE, 0x50, 0xA0},
};

// Calls f(lead, trail, unit) for every cell of kFurtherCells, in code order.
template <typename F>
void ForEachFurtherCell(F f) {
  char16_t unit = kFurtherCellsFirstUnit;
  for (const TrailRun& run : kFurtherCells)
    for (int trail = run.firstTrail; trail <= run.lastTrail; ++trail)
      if (trail != 0x7F) f(run.lead, static_cast<unsigned char>(trail), unit++);
}

}  // namespace platform::cp936
