// The file boundary: save bytes (UTF-8) to parser text (GBK) and back.
#include <gtest/gtest.h>

#include <string>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace {

TEST(Utf8ToAnsi, Table) {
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
  };
  for (const auto& [utf8, gbk] : cases) {
    EXPECT_EQ(Utf8ToAnsi(utf8), gbk) << utf8;
  }
  EXPECT_EQ(Utf8ToAnsi(std::string_view("a\0b", 3)), "a");  // the text ends at the first zero byte
}

// Characters GBK lacks, or spells with a backslash byte, come back from a load and a save as the
// same JSON data.
TEST(Utf8ToAnsi, LoadAndSaveKeepTheData) {
  const std::string file = R"({"n":"月🌙 誠 한","k":"x"})";
  JsonDocument document;
  ASSERT_EQ(document.ParseText(Utf8ToAnsi(file)), 0);
  ASSERT_EQ(document.NodeCount(), 3);
  EXPECT_EQ(document.GetValue("k"), "x");  // the string before it closed where it should
  EXPECT_EQ(platform::GbkToUtf8(document.GetValue("n", {}, nullptr, true)).substr(0, 3), "月");
  std::string text;
  document.ToJsonText({}, {}, text);
  EXPECT_EQ(AnsiToUtf8(text), "{\"n\":\"月\\uD83C\\uDF19 \\u8AA0 \\uD55C\",\"k\":\"x\"}");
}

}  // namespace
