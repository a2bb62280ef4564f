// Escaping, unescaping, the number syntax and index texts.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "json/json_text.h"

namespace {

struct EscapeCase {
  std::string in;
  bool nonAsciiAsU;
  bool escapeSlash;
  std::string out;
};

TEST(EscapeJsonText, Table) {
  const EscapeCase cases[] = {
      {"", false, false, ""},
      {"a\"b\\c", false, false, "a\\\"b\\\\c"},
      {"\t\r\n\b\f", false, false, "\\t\\r\\n\\b\\f"},
      {"\x01\x07\x0B\x1F\x7F", false, false, "\x01\x07\x0B\x1F\x7F"},  // other controls unchanged
      {"a/b", false, false, "a/b"},
      {"a/b", false, true, "a\\/b"},
      {"\xD6\xD0", false, false, "\xD6\xD0"},                   // 中, copied
      {"\xD6\xD0", true, false, "\\u4E2D"},                      // 中
      {"x\xB5\xC8\xBC\xB6y", true, false, "x\\u7B49\\u7EA7y"},  // 等级
      {"\x81\x40", true, false, "\\u4E02"},                      // trail byte below 0x80
      {"\x95\x5C\"", true, false, "\\u661E\\\""},                // trail byte 0x5C is no backslash
      {"\x80", true, false, "\\u20AC"},                          // the euro sign is one byte
      {"a\xD6", true, false, "a\xD6"},                           // lone lead byte at the end
      {"\xD6\xD0", true, true, "\\u4E2D"},
      // A trail byte 0x5C is no backslash: without the option that one character goes as \u
      // (a doubled or raw 0x5C would break the string); the character pairs are found in order.
      {"\xD5\x5C\"", false, false, "\\u8AA0\\\""},         // 誠"
      {"\xD6\x81\x5C", false, false, "\xD6\x81\\\\"},       // a pair, then a real backslash
      {"\xD6\x22", false, false, "\xD6\\\""},               // no trail byte: a lone lead
  };
  for (const EscapeCase& c : cases) {
    std::string out = "previous";
    EscapeJsonText(c.in, out, c.nonAsciiAsU, c.escapeSlash);
    EXPECT_EQ(out, c.out) << ::testing::PrintToString(c.in);
  }
}

TEST(UnescapeJsonText, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\\\"b\\\\c", "a\"b\\c"},
      {"\\t\\r\\n\\b\\f", "\t\r\n\b\f"},
      {"\\/", "/"},
      {"/", "/"},
      {"\\u4e2d\\u4E2D", "\xD6\xD0\xD6\xD0"},
      {"\\u0041", "A"},
      {"\\u20ac", "\x80"},
      {"\\u00e9", "\xA8\xA6"},  // é exists in GBK
      {"\\u0E01", "?"},         // Thai: GBK lacks it
      {"\\uD83D", "?"},         // a lone surrogate
      {"\\q", "\\q"},
      {"\\uG000", "\\uG000"},
      {"\\uZZ", "\\uZZ"},
      {"\\u12ZZ", "\\u12ZZ"},
      {"\\u12\\n", "\\u12\n"},  // reading resumes after the "u"
      {"abc\\", "abc\\"},       // cut off at the end: passes through
      {"\\u", "\\u"},
      {"\\u4E2", "\\u4E2"},
      {"\xD6\xD0", "\xD6\xD0"},
  };
  for (const auto& [in, expected] : cases) {
    std::string out = "previous";
    UnescapeJsonText(in, out);
    EXPECT_EQ(out, expected) << in;
  }
}

TEST(EscapeJsonText, SameVariableInAndOut) {
  std::string text = "a\"\xD6\xD0";
  EscapeJsonText(text, text, true);
  EXPECT_EQ(text, "a\\\"\\u4E2D");
  UnescapeJsonText(text, text);
  EXPECT_EQ(text, "a\"\xD6\xD0");
}

// Whatever the bytes, unescaping an escaped text gives them back: with \u escapes, every
// character GBK defines (which excludes a lead byte alone at the end and undefined pairs).
TEST(EscapeJsonText, RoundTripsArbitraryBytes) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(random() & 0xFF));
    for (bool slash : {false, true}) {
      std::string escaped, back;
      EscapeJsonText(text, escaped, false, slash);
      UnescapeJsonText(escaped, back);
      ASSERT_EQ(back, text);
    }
    std::string escaped, back;
    EscapeJsonText(text, escaped, true, false);  // must not crash; content may be lossy
    UnescapeJsonText(escaped, back);
    // ASCII throughout, but for a lead byte left alone at the very end.
    for (size_t i = 0; i + 1 < escaped.size(); ++i)
      ASSERT_LT(static_cast<unsigned char>(escaped[i]), 0x80) << ::testing::PrintToString(text);
  }
}

TEST(IsJsonNumber, Table) {
  for (const char* yes : {"1e+5", "-0.25", "007", "-", "0", "1E-5", "-e+5", "-.5", "1.e+5", "12.5e-10"})
    EXPECT_TRUE(IsJsonNumber(yes)) << yes;
  for (const char* no : {"1e5", "+1", "1.", ".5", "1e+", "", "1.2.3", "1e+5.0", "1e+5e+5", "0x10",
                         "1 ", "true", "1e", "--1"})
    EXPECT_FALSE(IsJsonNumber(no)) << no;
}

TEST(ParseIndexText, Table) {
  const std::pair<const char*, int32_t> cases[] = {
      {"3", 3},     {"[3]", 3},    {"(3)", 3},   {"0", 0},          {"[0]", 0},
      {"12", 12},   {"03", -1},    {"-1", -1},   {"[-1]", -1},      {"[ 3 ]", -1},
      {"[]", -1},   {"", -1},      {"x", -1},    {"2147483647", 2147483647},
      {"[2147483648]", -1}, {"x12y", 12}, {"[[3]]", -1}, {"abc", -1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIndexText(text), expected) << text;
}

}  // namespace
