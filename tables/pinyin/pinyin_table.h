#pragma once
// The toneless pinyin of the Han characters of GBK (code page 936), one reading per character: the
// one ICU's Han-Latin transliterator gives. pinyin_table.cpp is written by generate_pinyin_table
// (`cmake --build --preset dev --target pinyin_table`, where ICU is installed) and checked in, so
// no build needs ICU. app/pinyin.h reads it; nothing else should.
#include <cstdint>

namespace pinyin_table {

// Units first .. first + count - 1 have their readings at readings[offset ..].
struct Range {
  char16_t first;
  uint16_t count;
  uint16_t offset;
};

struct Table {
  // Every syllable once, lower-case ASCII ("v" for ü), in byte order, one after the other: syllable
  // i is syllableText[syllableStart[i] .. syllableStart[i + 1]).
  const char* syllableText;
  const uint16_t* syllableStart;  // syllableCount + 1 entries
  int syllableCount;
  const Range* ranges;  // ascending, disjoint
  int rangeCount;
  // Per unit of a range: 0 for a unit without reading (a hole kept to save a range), otherwise
  // the syllable's number + 1.
  const uint16_t* readings;
  int readingCount;
  const char* icuVersion;  // the ICU the table was made with
};

extern const Table kTable;

}  // namespace pinyin_table
