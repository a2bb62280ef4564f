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
      // Other control bytes as \u00XX, which standard parsers need; DEL is no control byte.
      {"\x01\x07\x0B\x1F\x7F", false, false, "\\u0001\\u0007\\u000B\\u001F\x7F"},
      {std::string("a\0b", 3), false, false, "a\\u0000b"},
      {"a/b", false, false, "a/b"},
      {"a/b", false, true, "a\\/b"},
      {"\xD6\xD0", false, false, "\xD6\xD0"},                   // 中, copied
      {"\xD6\xD0", true, false, "\\u4E2D"},                      // 中
      {"x\xB5\xC8\xBC\xB6y", true, false, "x\\u7B49\\u7EA7y"},  // 等级
      {"\x81\x40", true, false, "\\u4E02"},                      // trail byte below 0x80
      {"\x95\x5C\"", true, false, "\\u661E\\\""},                // trail byte 0x5C is no backslash
      {"\x80", true, false, "\\u20AC"},                          // the euro sign is one byte
      // A lead byte without a trail byte is no character: "?" on its own, never paired with
      // the quote or a byte that cannot be a trail byte.
      {"a\xD6", true, false, "a?"},
      {"a\xD6", false, false, "a?"},
      {"\x81\"", true, false, "?\\\""},
      {"\x81\x7F\x81\x40", true, false, "?\x7F\\u4E02"},
      {"\xD6\xD0", true, true, "\\u4E2D"},
      // A trail byte 0x5C is no backslash: without the option that one character goes as \u
      // (a doubled or raw 0x5C would break the string); the character pairs are found in order.
      {"\xD5\x5C\"", false, false, "\\u8AA0\\\""},         // 誠"
      {"\xD6\x81\x5C", false, false, "\xD6\x81\\\\"},       // a pair, then a real backslash
      {"\xD6\x22", false, false, "?\\\""},                   // no trail byte: a lone lead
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

// The text as escaping keeps it: a lead byte without a trail byte becomes "?".
std::string LoneLeadsReplaced(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (b < 0x81 || b > 0xFE) {
      out.push_back(text[i]);
    } else if ((next >= 0x40 && next <= 0x7E) || (next >= 0x80 && next <= 0xFE)) {
      out += text.substr(i++, 2);
    } else {
      out.push_back('?');
    }
  }
  return out;
}

// Whatever the bytes, unescaping an escaped text gives them back, but for lead bytes without a
// trail byte; with \u escapes, every character GBK defines (undefined pairs become "?").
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
      ASSERT_EQ(back, LoneLeadsReplaced(text)) << ::testing::PrintToString(text);
    }
    std::string escaped, back;
    EscapeJsonText(text, escaped, true, false);  // must not crash; content may be lossy
    UnescapeJsonText(escaped, back);
    // ASCII throughout, with no control byte.
    for (char c : escaped) {
      ASSERT_LT(static_cast<unsigned char>(c), 0x80) << ::testing::PrintToString(text);
      ASSERT_GE(static_cast<unsigned char>(c), 0x20) << ::testing::PrintToString(text);
    }
  }
}

TEST(IsJsonNumber, Table) {
  for (const char* yes : {"1e+5", "-0.25", "007", "-", "0", "1E-5", "-e+5", "-.5", "1.e+5", "12.5e-10"})
    EXPECT_TRUE(IsJsonNumber(yes)) << yes;
  for (const char* no : {"1e5", "+1", "1.", ".5", "1e+", "", "1.2.3", "1e+5.0", "1e+5e+5", "0x10",
                         "1 ", "true", "1e", "--1"})
    EXPECT_FALSE(IsJsonNumber(no)) << no;
}

// What both the engine's strict parser and standard parsers read as a number.
TEST(IsWritableJsonNumber, Table) {
  for (const char* yes : {"0", "-0", "12", "-0.25", "1e+5", "1E-5", "12.5e-10", "0.0", "-1.5E+300"})
    EXPECT_TRUE(IsWritableJsonNumber(yes)) << yes;
  for (const char* no : {"007", "-", "-.5", "1.e+5", "-e+5", "1e5", "1.", ".5", "+1", "", "1 ",
                         " 1", "0x10", "1e+", "abc", "--1", "1e+5.0", "01.5"})
    EXPECT_FALSE(IsWritableJsonNumber(no)) << no;
}

TEST(IsJsonBooleanWord, Table) {
  for (const char* yes : {"true", "false", "TRUE", "False"}) EXPECT_TRUE(IsJsonBooleanWord(yes));
  for (const char* no : {"", "t", "yes", " true", "true ", "truex", "1"})
    EXPECT_FALSE(IsJsonBooleanWord(no)) << no;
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
