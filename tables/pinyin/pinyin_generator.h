#pragma once
// Makes the pinyin table with ICU: which units are the Han characters of GBK, what ICU's Han-Latin
// transliterator reads for each, and the C++ source of tables/pinyin/pinyin_table.cpp from that.
// Only built where ICU is found; the program itself only compiles the table it wrote.
#include <string>
#include <vector>

namespace pinyin_generator {

struct HanReading {
  char16_t unit;
  std::string syllable;  // toneless lower-case ASCII, "v" for ü
};

// Every Han character (Unicode script Han) that the program's GBK table maps, with the reading ICU
// gives it alone, in unit order. A character ICU leaves unchanged has no reading and is left out.
// False, with the reason in *error, when ICU cannot make the transliterator or a reading is not
// Latin letters with tone marks.
bool ReadGbkHan(std::vector<HanReading>& readings, std::string* error = nullptr);

// The ICU version the readings come from ("72.1").
std::string IcuVersion();

// The source text of pinyin_table.cpp for `readings` (in unit order).
std::string TableSource(const std::vector<HanReading>& readings, const std::string& icuVersion);

}  // namespace pinyin_generator
