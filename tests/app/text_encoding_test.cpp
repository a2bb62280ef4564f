// The file boundary: save bytes (UTF-8) to parser text (GBK) and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/support/random.h"

namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

TEST(Utf8ToGbkWithJsonEscapes, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"{", "{"},
      {"等级", "\xB5\xC8\xBC\xB6"},
      {"\xEF\xBB\xBF{}", "\\uFEFF{}"},              // a byte-order mark is a character too
      {"🌙", "\\uD83C\\uDF19"},                     // beyond GBK and U+FFFF: a surrogate pair
      {"한", "\\uD55C"},                              // outside GBK
      {"誠乗", "\\u8AA0\\u4E57"},                   // GBK trail byte 0x5C
      {"\xFF" "a\xE4\xB8", "\\uFFFDa\\uFFFD"},      // invalid and cut-off UTF-8
      {"€", "\x80"},
      // In place: the Chinese before an escape makes room for it, or not yet.
      {"等级等级한", "\xB5\xC8\xBC\xB6\xB5\xC8\xBC\xB6\\uD55C"},
      {"等한한abcdefgh", "\xB5\xC8\\uD55C\\uD55Cabcdefgh"},
      {std::string("ab\0cd", 5), "ab"},  // the text ends at the first zero byte
      // Escapes waiting for room, placed later or at the end.
      {"한" + std::string(200, 'a'), "\\uD55C" + std::string(200, 'a')},
      {"한等级等级等级", "\\uD55C\xB5\xC8\xBC\xB6\xB5\xC8\xBC\xB6\xB5\xC8\xBC\xB6"},
      {"한" + Repeat("🌙", 40) + std::string(1000, 'b'),
       "\\uD55C" + Repeat("\\uD83C\\uDF19", 40) + std::string(1000, 'b')},
      {Repeat("한", 30000), Repeat("\\uD55C", 30000)},  // too much waiting: copied from there on
  };
  for (const auto& [utf8, gbk] : cases) {
    EXPECT_EQ(Utf8ToGbkWithJsonEscapes(utf8), gbk) << utf8;
    std::string inPlace = utf8;
    Utf8ToGbkWithJsonEscapesInPlace(inPlace);
    EXPECT_EQ(inPlace, gbk) << utf8;
  }
}

// The in-place conversion against the copying one on mixes of ASCII runs, Chinese, characters
// that become escapes, invalid bytes and zero bytes, where it runs out of room at every place.
TEST(Utf8ToGbkWithJsonEscapes, InPlaceGivesTheSameText) {
  const std::string pieces[] = {std::string(70, 'a'), "k", "等级", "한", "🌙", "誠", "\xFF",
                                "\xE4\xB8", "€", "\"", std::string(1, '\0')};
  uint32_t state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string utf8;
    const int count = 1 + round % 60;
    for (int k = 0; k < count; ++k) {
      state = state * 1103515245u + 12345u;
      const uint32_t pick = (state >> 16) % 100;
      // zero bytes rarely, so that most texts run to their end
      utf8 += pieces[pick < 2 ? 10 : pick % 10];
    }
    std::string inPlace = utf8;
    Utf8ToGbkWithJsonEscapesInPlace(inPlace);
    ASSERT_EQ(inPlace, Utf8ToGbkWithJsonEscapes(utf8)) << round;
  }
}

// A file converted a block at a time, cut at every place: inside a character, between a first
// byte and its continuation bytes, in runs of stray continuation bytes, next to zero bytes.
TEST(Utf8ToGbkWithJsonEscapesStream, PiecesGiveTheTextOfTheWhole) {
  const std::string pieces[] = {"ab", "等级", "한", "🌙", "誠", "\xFF", "\xE4\xB8", "\x80\x80\x80\x80\x80",
                                "\xF0\x9F", "\xC3", "€", std::string(1, '\0')};
  testsupport::Random random(2026);
  for (int round = 0; round < 3000; ++round) {
    std::string utf8;
    const int count = random.Between(1, 12);
    for (int k = 0; k < count; ++k) utf8 += pieces[random.Between(0, random.Chance(3) ? 11 : 10)];
    const std::string whole = Utf8ToGbkWithJsonEscapes(utf8);
    const size_t step = static_cast<size_t>(random.Between(1, 6));
    Utf8ToGbkWithJsonEscapesStream stream;
    std::string joined;
    for (size_t at = 0; at < utf8.size(); at += step) stream.Add(std::string_view(utf8).substr(at, step), joined);
    stream.Finish(joined);
    ASSERT_EQ(joined, whole) << "round " << round << ", pieces of " << step;
  }
}

// Characters GBK lacks, or spells with a backslash byte, come back from a load and a save as the
// same JSON data.
TEST(Utf8ToGbkWithJsonEscapes, LoadAndSaveKeepTheData) {
  const std::string file = R"({"n":"月🌙 誠 한","k":"x"})";
  JsonDocument document;
  ASSERT_EQ(document.ParseText(Utf8ToGbkWithJsonEscapes(file)), 0);
  ASSERT_EQ(document.NodeCount(), 3);
  EXPECT_EQ(document.GetValue("k"), "x");  // the string before it closed where it should
  EXPECT_EQ(platform::GbkToUtf8(document.GetValue("n", {}, nullptr, true)).substr(0, 3), "月");
  std::string text;
  document.ToJsonText({}, {}, text);
  EXPECT_EQ(platform::GbkToUtf8(text), "{\"n\":\"月\\uD83C\\uDF19 \\u8AA0 \\uD55C\",\"k\":\"x\"}");
}

}  // namespace
