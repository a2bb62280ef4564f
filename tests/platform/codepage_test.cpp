// GBK <-> UTF-16 <-> UTF-8 as Windows code page 936 does it. Windows' own conversion is the
// reference: the Windows build is compared with MultiByteToWideChar and WideCharToMultiByte, the
// POSIX build with glibc's iconv and exactly the cells Windows adds (platform/codepage_936.h). The
// POSIX table is compiled in (tables/codepage/codepage_936_table.cpp): converting every code through iconv
// here is what tells when it no longer matches the glibc installed.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "platform/codepage.h"
#include "platform/codepage_936.h"
#include "platform/codepage_tables.h"

namespace {

const std::string kLevelGbk = "\xB5\xC8\xBC\xB6";        // 等级
const std::string kLevelUtf8 = "\xE7\xAD\x89\xE7\xBA\xA7";  // 等级

TEST(Codepage, ChineseRoundTrips) {
  EXPECT_EQ(platform::GbkToUtf8(kLevelGbk), kLevelUtf8);
  EXPECT_EQ(platform::Utf8ToGbkWithQuestionMarks(kLevelUtf8), kLevelGbk);
  EXPECT_EQ(platform::GbkToUtf16(kLevelGbk), u"\u7B49\u7EA7");
  EXPECT_EQ(platform::Utf16ToGbkWithQuestionMarks(u"\u7B49\u7EA7"), kLevelGbk);
  EXPECT_EQ(platform::GbkToUtf8("abc" + kLevelGbk + "\r\n"), "abc" + kLevelUtf8 + "\r\n");
}

TEST(Codepage, EuroIsTheSingleByte80) {
  EXPECT_EQ(platform::GbkToUtf16("\x80"), u"\u20AC");
  EXPECT_EQ(platform::Utf16ToGbkWithQuestionMarks(u"\u20AC"), "\x80");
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
  EXPECT_EQ(platform::Utf8ToGbkWithQuestionMarks("a\xE0\xB8\x81" "b", &defaulted), "a?b");  // Thai
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(platform::Utf16ToGbkWithQuestionMarks(u"\xD83D", &defaulted), "?");  // lone surrogate
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(platform::Utf8ToGbkWithQuestionMarks("\xF0\x9F\x98\x80", &defaulted), "??");  // beyond U+FFFF
  platform::Utf8ToGbkWithQuestionMarks(kLevelUtf8, &defaulted);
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
    platform::Utf16ToGbkWithQuestionMarks(fromUtf8);
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                            static_cast<unsigned char>(bytes[i + 1])));
    platform::Utf16ToGbkWithQuestionMarks(units);
    platform::Utf16ToUtf8(units);
  }
}

#ifdef _WIN32
// What Windows makes of `bytes` (no flags: invalid input becomes the default character).
std::u16string SystemUtf16(std::string_view bytes) {
  wchar_t out[64];
  const int n = MultiByteToWideChar(936, 0, bytes.data(), static_cast<int>(bytes.size()), out, 64);
  return std::u16string(out, out + n);
}
#else
// glibc's CP936 for one character; 0 when it has none.
char16_t IconvUnit(iconv_t cd, std::string_view bytes) {
  char in[2], out[8];
  std::copy(bytes.begin(), bytes.end(), in);
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = bytes.size(), outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
      sizeof out - outLeft != 2)
    return 0;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}
#endif

// All 23,940 two-byte codes (leads 0x81..0xFE, trails 0x40..0xFE but 0x7F) and the 256 single
// bytes convert as the system's code page 936 converts them.
TEST(Codepage, TheTableIsWindowsCodePage936) {
  std::map<uint16_t, char16_t> added;  // the cells Windows has and glibc lacks, as checked in
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      if (char16_t unit = platform::cp936::UserDefinedAreaUnit(lead, trail)) added[lead << 8 | trail] = unit;
  platform::cp936::ForEachFurtherCell([&](unsigned char lead, unsigned char trail, char16_t unit) {
    EXPECT_TRUE(added.emplace(lead << 8 | trail, unit).second) << "listed twice";
  });
  EXPECT_EQ(added.size(), 1894u + 255u);

  int codes = 0;
#ifndef _WIN32
  iconv_t cd = iconv_open("UTF-16LE", "CP936");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  int fromIconv = 0;
#endif
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      ++codes;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = platform::GbkCharToUnit(pair);
#ifdef _WIN32
      wchar_t system = 0;
      ASSERT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pair.data(), 2, &system, 1), 1);
      EXPECT_EQ(unit, system) << std::hex << lead << ' ' << trail;
      // The data the POSIX build adds is what Windows says.
      if (auto it = added.find(static_cast<uint16_t>(lead << 8 | trail)); it != added.end()) {
        EXPECT_EQ(it->second, system) << std::hex << lead << ' ' << trail;
      }
#else
      const char16_t system = IconvUnit(cd, pair);
      const auto it = added.find(static_cast<uint16_t>(lead << 8 | trail));
      // iconv maps the code, or it is one of the listed cells: never both.
      EXPECT_NE(system == 0, it == added.end()) << std::hex << lead << ' ' << trail;
      EXPECT_EQ(unit, system ? system : it->second) << std::hex << lead << ' ' << trail;
      // The compiled cell itself, before the tables are built from it. When glibc or
      // codepage_936.h changed: `cmake --build --preset dev --target cp936_table`.
      const char16_t compiled =
          platform::detail::kCp936PairUnits[(lead - 0x81) * platform::detail::kTrailCount + (trail - 0x40)];
      EXPECT_EQ(compiled, system ? system : it->second)
          << std::hex << lead << ' ' << trail << ": tables/codepage/codepage_936_table.cpp is stale";
      fromIconv += system != 0;
#endif
    }
  }
  EXPECT_EQ(codes, 23940);
  for (int b = 0; b <= 0xFF; ++b) {
    const std::string single(1, static_cast<char>(b));
#ifdef _WIN32
    EXPECT_EQ(platform::GbkToUtf16(single), SystemUtf16(single)) << std::hex << b;
#else
    // iconv has 0x00..0x80; 0xFF is U+F8F5 and a lone lead byte "?" as Windows has them.
    const char16_t system = b <= 0x80 ? IconvUnit(cd, single) : b == 0xFF ? u'\uF8F5' : u'?';
    EXPECT_EQ(platform::GbkToUtf16(single), std::u16string(1, system)) << std::hex << b;
#endif
  }
#ifndef _WIN32
  iconv_close(cd);
  EXPECT_EQ(fromIconv, 23940 - 1894 - 255);
#else
  // The way back, as WideCharToMultiByte without best-fit replacements: a unit either has its
  // own code or none ("?" and a \uXXXX escape in a save, never a look-alike).
  for (int unit = 1; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const wchar_t in = static_cast<wchar_t>(unit);
    char out[4];
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &in, 1, out, sizeof out, nullptr, &defaulted);
    EXPECT_EQ(platform::UnitToGbk(static_cast<char16_t>(unit)), defaulted ? "" : std::string(out, n))
        << std::hex << unit;
  }
#endif
}

// A lead byte takes the next byte as its trail byte, valid or not, unless that is 0: Windows
// converts "\x81\x22" to one "?" (the quote is gone) and "\x81\0" to "?" and the 0.
TEST(Codepage, ALeadByteTakesAnyTrailByteButZero) {
  struct Case {
    std::string gbk;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\x81\x22x", u"?x"},
      {std::string("\x81\0x", 3), std::u16string(u"?\0x", 3)},
      {"\x81\x09x", u"?x"},
      {"\x81\x30x", u"?x"},
      {"\x81\x7Fx", u"?x"},
      {"\x81\xFF@", u"?@"},
      {"\x81\x80@", u"\u4E90@"},      // 0x80 is a trail byte like any
      {"\x81\x81\x40", u"\u4E96@"},  // a lead byte as trail byte
      {"a\x81", u"a?"},
      {"\xD5\x5C\"", u"\u8AA0\""},  // 誠: its trail byte is a backslash
      {"\xA2\xE3", u"\uE76C"},        // not the euro sign, which is 0x80
      {"\xA1\x40\xAA\xA1\xFE\x51", u"\uE4C6\uE000\uE816"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.gbk));
    EXPECT_EQ(platform::GbkToUtf16(c.gbk), c.utf16);
#ifdef _WIN32
    EXPECT_EQ(platform::GbkToUtf16(c.gbk), SystemUtf16(c.gbk));
#endif
    // The direct route to UTF-8 agrees, whole and cut anywhere.
    const std::string utf8 = platform::Utf16ToUtf8(c.utf16);
    EXPECT_EQ(platform::GbkToUtf8(c.gbk), utf8);
    for (size_t cut = 0; cut <= c.gbk.size(); ++cut) {
      std::string out;
      platform::GbkToUtf8Writer writer(out);
      writer.Write(std::string_view(c.gbk).substr(0, cut));
      writer.Write(std::string_view(c.gbk).substr(cut));
      writer.Finish();
      EXPECT_EQ(out, utf8) << "cut at " << cut;
    }
  }
}

// Every GBK character converts to UTF-16 and back to the same bytes.
// A lead byte takes the byte after it only when that can trail it; a broken character is one byte.
TEST(Codepage, CharacterLengths) {
  struct Case {
    std::string text;
    size_t pos;
    size_t length;
  };
  const Case cases[] = {
      {"a", 0, 1},          {"\xD6\xD0", 0, 2},  {"\xD5\x5C", 0, 2},   {"\xD6\xD0", 1, 1},
      {"\xD6", 0, 1},        {"\xD6 ", 0, 1},     {"\xD6\"", 0, 1},     {"\xD6\x7F", 0, 1},
      {"\xD6\xFF", 0, 1},    {"\x80\x40", 0, 1},  {"\xFF\x40", 0, 1},   {"\x81\x40", 0, 2},
      {"\xFE\xFE", 0, 2},    {std::string("\xD6\0", 2), 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::GbkCharLength(c.text, c.pos), c.length) << c.text;
}

TEST(Codepage, EveryDoubleByteCharacterRoundTrips) {
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = platform::GbkCharToUnit(pair);
      if (unit == u'?') continue;
      ++characters;
      EXPECT_EQ(platform::UnitToGbk(unit), pair) << std::hex << lead << ' ' << trail;
    }
  }
  EXPECT_EQ(characters, 23940);
}

}  // namespace
