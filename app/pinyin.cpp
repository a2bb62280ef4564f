/*
 * Maps Han characters to toneless pinyin through a generated table of code-unit ranges. It also
 * splits GBK text into syllable views for finding a text by its reading. ASCII letters and digits
 * become one-letter views into a static string, so every view stays in static storage.
 */
#include "app/pinyin.h"

#include <algorithm>

#include "platform/codepage.h"
#include "tables/pinyin/pinyin_table.h"

namespace {

// The one-letter syllables of ASCII letters and digits.
constexpr std::string_view kAsciiSyllables = "0123456789abcdefghijklmnopqrstuvwxyz";

// Digits index 0–9 and letters 10–35: '7' gives "7", and both 'C' and 'c' give index 12, "c".
std::string_view AsciiSyllable(unsigned char c) {
  if (c >= '0' && c <= '9') return kAsciiSyllables.substr(c - '0', 1);
  if (c >= 'a' && c <= 'z') return kAsciiSyllables.substr(10 + (c - 'a'), 1);
  if (c >= 'A' && c <= 'Z') return kAsciiSyllables.substr(10 + (c - 'A'), 1);
  return {};
}

// A break is an empty view; one is added only when the last entry is not a break already.
void AppendBreak(std::vector<std::string_view>& out) {
  if (out.empty() || !out.back().empty()) out.emplace_back();
}

}  // namespace

std::string_view PinyinOf(char16_t unit) {
  const pinyin_table::Table& t = pinyin_table::kTable;
  const pinyin_table::Range* end = t.ranges + t.rangeCount;
  // The last range that starts at or before the unit.
  const pinyin_table::Range* range = std::upper_bound(
      t.ranges, end, unit, [](char16_t u, const pinyin_table::Range& r) { return u < r.first; });
  // The unit lies below the first range's start.
  if (range == t.ranges) return {};
  --range;
  // The unit lies past the end of the range that starts before it.
  if (unit - range->first >= range->count) return {};
  const int number = t.readings[range->offset + (unit - range->first)];
  // Reading numbers are 1-based, with 0 meaning no reading; the text of reading n spans
  // syllableStart[n-1] up to syllableStart[n].
  if (number == 0) return {};
  const uint16_t start = t.syllableStart[number - 1];
  return std::string_view(t.syllableText + start, t.syllableStart[number] - start);
}

std::string_view PinyinOfGbk(std::string_view oneChar) {
  if (oneChar.size() != 2 || !platform::IsGbkLeadByte(static_cast<unsigned char>(oneChar[0])))
    return {};  // every Han character of GBK takes two bytes
  return PinyinOf(platform::GbkCharToUnit(oneChar));
}

void AppendPinyinSyllables(std::string_view gbk, std::vector<std::string_view>& out) {
  for (size_t i = 0; i < gbk.size();) {
    const unsigned char b = static_cast<unsigned char>(gbk[i]);
    std::string_view syllable;
    // A lone lead byte at the end is not taken as two bytes, so it falls to AsciiSyllable, which
    // yields a break.
    if (platform::GbkCharLength(gbk, i) == 2) {
      syllable = PinyinOfGbk(gbk.substr(i, 2));
      i += 2;
    } else {
      syllable = AsciiSyllable(b);
      ++i;
    }
    if (syllable.empty()) {
      AppendBreak(out);
    } else {
      out.push_back(syllable);
    }
  }
}
