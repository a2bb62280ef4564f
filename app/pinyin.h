#pragma once
// The pinyin of Han characters, for finding a text by its reading: toneless lower-case ASCII, one
// reading per character (the one ICU's Han-Latin transliterator gives; tables/pinyin made the
// table, nothing is loaded at run time). ü is written "v", as pinyin keyboards type it: 绿 "lv".
#include <string_view>
#include <vector>

// The reading of a UTF-16 unit: "sheng" for 生. Empty for a unit that is no Han character of GBK
// or has no reading. The view points into a static table. Cost: a binary search over about fifty
// ranges.
std::string_view PinyinOf(char16_t unit);

// The reading of one GBK character, its one or two bytes: PinyinOf its unit.
std::string_view PinyinOfGbk(std::string_view oneChar);

// The syllables of a GBK text, appended to `out` in text order: a Han character gives its reading,
// an ASCII letter or digit itself in lower case ("HP" gives "h", "p"), and any other character
// (punctuation, a space, a Han character without reading, a lone lead byte at the end) a break, an
// empty view; consecutive breaks are one. Every view points into static storage. Linear.
void AppendPinyinSyllables(std::string_view gbk, std::vector<std::string_view>& out);
