// GBK <-> UTF-16 <-> UTF-8 as Windows code page 936 does it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/codepage.h"

namespace {

const std::string kLevelGbk = "\xB5\xC8\xBC\xB6";        // 等级
const std::string kLevelUtf8 = "\xE7\xAD\x89\xE7\xBA\xA7";  // 等级

TEST(Codepage, ChineseRoundTrips) {
  EXPECT_EQ(platform::GbkToUtf8(kLevelGbk), kLevelUtf8);
  EXPECT_EQ(platform::Utf8ToGbk(kLevelUtf8), kLevelGbk);
  EXPECT_EQ(platform::GbkToUtf16(kLevelGbk), u"\u7B49\u7EA7");
  EXPECT_EQ(platform::Utf16ToGbk(u"\u7B49\u7EA7"), kLevelGbk);
  EXPECT_EQ(platform::GbkToUtf8("abc" + kLevelGbk + "\r\n"), "abc" + kLevelUtf8 + "\r\n");
}

TEST(Codepage, EuroIsTheSingleByte80) {
  EXPECT_EQ(platform::GbkToUtf16("\x80"), u"\u20AC");
  EXPECT_EQ(platform::Utf16ToGbk(u"\u20AC"), "\x80");
  EXPECT_EQ(platform::GbkCharToUnit("\x80"), u'\u20AC');
  EXPECT_EQ(platform::UnitToGbk(u'\u20AC'), "\x80");
  EXPECT_EQ(platform::GbkToUtf16("\xFF"), u"\uF8F5");
}

TEST(Codepage, SingleCharacters) {
  EXPECT_EQ(platform::GbkCharToUnit("\xD6\xD0"), u'\u4E2D');
  EXPECT_EQ(platform::GbkCharToUnit("\x81\x40"), u'\u4E02');  // trail byte below 0x80
  EXPECT_EQ(platform::GbkCharToUnit("A"), u'A');
  EXPECT_EQ(platform::GbkCharToUnit("\xA1\x20"), u'?');  // no such pair
  EXPECT_EQ(platform::GbkCharToUnit(""), u'?');
  EXPECT_EQ(platform::UnitToGbk(u'\u4E2D'), "\xD6\xD0");
  EXPECT_EQ(platform::UnitToGbk(u'A'), "A");
  EXPECT_EQ(platform::UnitToGbk(u'\u0E01'), "");  // Thai: not in GBK
  EXPECT_EQ(platform::UnitToGbk(u'\u201C'), "\xA1\xB0");
  EXPECT_EQ(platform::UnitToGbk(u'\u201D'), "\xA1\xB1");
  EXPECT_EQ(platform::UnitToGbk(u'\uFF1A'), "\xA3\xBA");
  EXPECT_EQ(platform::UnitToGbk(u'\uE000'), "\xAA\xA1");  // user-defined area, as Windows maps it
}

TEST(Codepage, UnrepresentableBecomesTheDefaultCharacter) {
  bool defaulted = false;
  EXPECT_EQ(platform::Utf8ToGbk("a\xE0\xB8\x81" "b", &defaulted), "a?b");  // Thai
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(platform::Utf16ToGbk(u"\xD83D", &defaulted), "?");  // lone surrogate
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(platform::Utf8ToGbk("\xF0\x9F\x98\x80", &defaulted), "??");  // beyond U+FFFF
  platform::Utf8ToGbk(kLevelUtf8, &defaulted);
  EXPECT_FALSE(defaulted);
}

TEST(Codepage, InvalidInputIsReplaced) {
  EXPECT_EQ(platform::GbkToUtf16("a\xD6"), u"a?");            // lead byte at the end
  EXPECT_EQ(platform::Utf8ToUtf16("a\xC3"), u"a\uFFFD");      // cut-off sequence
  EXPECT_EQ(platform::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(platform::Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(platform::Utf16ToUtf8(u"\xDC00"), "\xEF\xBF\xBD");
  EXPECT_EQ(platform::Utf16ToUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
}

TEST(Codepage, ArbitraryBytesNeverCrash) {
  std::mt19937 random(936);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const size_t length = random() % 64;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
    const std::u16string fromGbk = platform::GbkToUtf16(bytes);
    EXPECT_LE(fromGbk.size(), bytes.size());
    const std::u16string fromUtf8 = platform::Utf8ToUtf16(bytes);
    EXPECT_LE(fromUtf8.size(), bytes.size());
    // What comes back from UTF-16 is valid in the other direction.
    const std::string utf8 = platform::Utf16ToUtf8(fromGbk);
    EXPECT_EQ(platform::Utf8ToUtf16(utf8), fromGbk);
    platform::Utf16ToGbk(fromUtf8);
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                            static_cast<unsigned char>(bytes[i + 1])));
    platform::Utf16ToGbk(units);
    platform::Utf16ToUtf8(units);
  }
}

// Every GBK character converts to UTF-16 and back to the same bytes.
TEST(Codepage, EveryDoubleByteCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = platform::GbkCharToUnit(pair);
      // The euro sign also has the double-byte spelling A2 E3; it converts back to 0x80.
      if (unit == u'?' || (lead == 0xA2 && trail == 0xE3)) continue;
      ++characters;
      EXPECT_EQ(platform::UnitToGbk(unit), pair) << std::hex << lead << ' ' << trail;
    }
  }
  EXPECT_GT(characters, 21000);
}

}  // namespace
