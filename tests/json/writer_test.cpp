// ToJsonText: the exact compact and pretty layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"

namespace {

JsonDocument Parse(std::string_view text) {
  JsonDocument document;
  document.ParseText(text);
  return document;
}

std::string Write(const JsonDocument& document, std::string_view path, bool pretty,
                  int32_t* count = nullptr) {
  std::string text = "untouched";
  const int32_t written = document.ToJsonText(path, {}, text, pretty);
  if (count) *count = written;
  return text;
}

TEST(ToJsonText, TheSaveFileLayoutLineForLine) {
  const JsonDocument document = Parse(R"({"a":{"x":1},"b":[true,null]})");
  int32_t count = 0;
  EXPECT_EQ(Write(document, "", false, &count), R"({"a":{"x":1},"b":[true,null]})");
  EXPECT_EQ(count, 6);
  EXPECT_EQ(Write(document, "", true, &count),
            "{\r\n"
            "\t\"a\":\t\r\n"
            "\t{\r\n"
            "\t\t\"x\":\t1\r\n"
            "\t},\r\n"
            "\t\"b\":\t\r\n"
            "\t[\r\n"
            "\t\ttrue,\r\n"
            "\t\tnull\r\n"
            "\t]\r\n"
            "}");
  EXPECT_EQ(count, 6);
}

TEST(ToJsonText, AContainerElementGetsALineOfTabsBeforeItsBracket) {
  const JsonDocument document = Parse(R"([{"a":1}])");
  EXPECT_EQ(Write(document, "", true),
            "[\r\n"
            "\t\r\n"
            "\t{\r\n"
            "\t\t\"a\":\t1\r\n"
            "\t}\r\n"
            "]");
  EXPECT_EQ(Write(Parse(R"([[],[1]])"), "", true),
            "[\r\n\t\r\n\t[\r\n\r\n\t],\r\n\t\r\n\t[\r\n\t\t1\r\n\t]\r\n]");
}

struct LayoutCase {
  std::string_view document;
  std::string_view path;
  bool pretty;
  std::string_view text;
  int32_t count;
};

class ToJsonTextCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ToJsonTextCases, WritesExactly) {
  const LayoutCase& c = GetParam();
  int32_t count = -1;
  EXPECT_EQ(Write(Parse(c.document), c.path, c.pretty, &count), c.text);
  EXPECT_EQ(count, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToJsonTextCases,
    ::testing::Values(
        // A lone node is followed by a line break.
        LayoutCase{"{}", "", false, "{}\r\n", 1},
        LayoutCase{"{}", "", true, "{\r\n\r\n}\r\n", 1},
        LayoutCase{"[]", "", false, "[]\r\n", 1},
        LayoutCase{R"({"x":1,"y":2})", "x", false, "\"x\":1\r\n", 1},
        LayoutCase{R"({"x":1,"y":2})", "x", true, "\"x\":\t1\r\n", 1},
        LayoutCase{R"([5,6])", "[1]", true, "6\r\n", 1},
        // A start node inside the table stops at the end of its own subtree; a member is written
        // with its name, as a fragment.
        LayoutCase{R"({"a":{"b":[1,{"c":2}]},"d":3})", "a", false, R"("a":{"b":[1,{"c":2}]})", 5},
        LayoutCase{R"({"a":{"b":[1,{"c":2}]},"d":3})", "a.b", false, R"("b":[1,{"c":2}])", 4},
        LayoutCase{R"({"a":{"b":[1,{"c":2}]},"d":3})", "a.b", true,
                   "\"b\":\t\r\n[\r\n\t1,\r\n\t\r\n\t{\r\n\t\t\"c\":\t2\r\n\t}\r\n]", 4},
        // Stored texts verbatim: escapes, number spellings, names; booleans lowered; undetermined
        // values quoted; a lax empty element is written as null.
        LayoutCase{R"({"s":"a\"b\\c\u00e9","n":-1.50E+3,"q\/":0})", "", false,
                   R"({"s":"a\"b\\c\u00e9","n":-1.50E+3,"q\/":0})", 4},
        LayoutCase{R"({"t":TRUE,"f":False,"z":NULL})", "", false,
                   R"({"t":true,"f":false,"z":null})", 4},
        LayoutCase{R"({"u":1e5,"w":abc})", "", false, R"({"u":"1e5","w":"abc"})", 3},
        LayoutCase{"[1,,2]", "", false, "[1,null,2]", 4},
        // Nested closings after the last node and between members.
        LayoutCase{R"({"a":[[[1]]],"b":{"c":{}}})", "", false, R"({"a":[[[1]]],"b":{"c":{}}})", 7},
        LayoutCase{R"({"a":[[[1]]],"b":{"c":{}}})", "", true,
                   "{\r\n\t\"a\":\t\r\n\t[\r\n\t\t\r\n\t\t[\r\n\t\t\t\r\n\t\t\t[\r\n\t\t\t\t1\r\n"
                   "\t\t\t]\r\n\t\t]\r\n\t],\r\n\t\"b\":\t\r\n\t{\r\n\t\t\"c\":\t\r\n\t\t{\r\n\r\n"
                   "\t\t}\r\n\t}\r\n}",
                   7}));

TEST(ToJsonText, ValuesSetDirectlyAreWrittenByType) {
  JsonDocument document = Parse(R"({"b":1,"z":1})");
  ASSERT_TRUE(document.SetValue("b", {}, "TRUE", kBoolean));
  std::vector<JsonNode> table;
  document.取全部节点_交换变量(table);
  table[2].type = kNull;  // a null is written "null" whatever its value text
  document.取全部节点_交换变量(table);
  EXPECT_EQ(Write(document, "", false), R"({"b":true,"z":null})");
}

TEST(ToJsonText, NotFoundLeavesTheTextAlone) {
  const JsonDocument document = Parse(R"({"a":1})");
  int32_t count = -1;
  int32_t node = -1;
  std::string text = "before";
  EXPECT_EQ(document.ToJsonText("b", {}, text, true, &node), 0);
  EXPECT_EQ(text, "before");
  EXPECT_EQ(node, 0);
  EXPECT_EQ(Write(JsonDocument(), "", false, &count), "untouched");
  EXPECT_EQ(count, 0);
}

// The size of the text, for every start node, compact and pretty, as GBK and as UTF-8, without
// building it; texts the writer repairs included.
TEST(ToJsonTextSize, IsTheSizeOfTheTextWritten) {
  const char* const texts[] = {
      R"({"a":{"x":1},"b":[true,null]})",
      "[[{\"\xB5\xC8\":\"\xD6\xD0\x80\xFF x\\q\x81\"}],[],{}]",
      R"({"u":1e5,"w":a"b,"n":007,"t":TRUE,"c\":[,]})",
      "{}",
  };
  for (const char* text : texts) {
    JsonDocument document;
    document.ParseText(text);
    for (int32_t k = 1; k <= document.NodeCount(); ++k) {
      for (bool pretty : {false, true}) {
        std::string gbk, utf8;
        document.ToJsonText({}, k, gbk, pretty);
        document.ToJsonUtf8({}, k, utf8, pretty);
        EXPECT_EQ(document.ToJsonTextSize({}, k, pretty), gbk.size()) << text << " " << k;
        EXPECT_EQ(document.ToJsonTextSize({}, k, pretty, true), utf8.size()) << text << " " << k;
      }
    }
  }
  EXPECT_EQ(Parse("[1]").ToJsonTextSize("missing", {}), 0u);
  EXPECT_EQ(JsonDocument().ToJsonTextSize({}, {}, true), 0u);
}

// The pretty text of nested arrays grows with the square of the depth: 100,000 deep it would be
// over ten gigabytes. Its size is counted, not written.
TEST(ToJsonTextSize, DeepNestingIsCountedNotWritten) {
  const auto nested = [](int32_t depth) {
    JsonDocument document;
    document.ParseText(std::string(static_cast<size_t>(depth), '[') +
                       std::string(static_cast<size_t>(depth), ']'));
    return document;
  };
  const JsonDocument shallow = nested(1000);
  std::string text;
  shallow.ToJsonText({}, {}, text, true);
  EXPECT_EQ(shallow.ToJsonTextSize({}, {}, true), text.size());
  // Level d writes d - 1 TABs on three lines (the element's own, its bracket's, its closing
  // bracket's) and eight bytes of brackets and line breaks; the outermost two fewer.
  const auto expected = [](uint64_t depth) { return 3 * (depth - 1) * depth / 2 + 8 * depth - 2; };
  EXPECT_EQ(text.size(), expected(1000));
  const JsonDocument deep = nested(100'000);
  EXPECT_EQ(deep.ToJsonTextSize({}, {}, true), expected(100'000));
  EXPECT_EQ(deep.ToJsonTextSize({}, {}, false, true), 200'000u);
  // The size check before a save or a print: its bound counts the TABs of every level too.
  EXPECT_TRUE(shallow.JsonTextFits({}, {}, true, false, text.size()));
  EXPECT_FALSE(shallow.JsonTextFits({}, {}, true, false, text.size() - 1));
  EXPECT_FALSE(deep.JsonTextFits({}, {}, true, true, uint64_t{1} << 30));
  EXPECT_TRUE(deep.JsonTextFits({}, {}, true, true, expected(100'000)));
}

TEST(ToJsonText, DeepNestingUsesNoCallStack) {
  constexpr int32_t kDepth = 200'000;
  std::vector<JsonNode> table;
  table.reserve(kDepth);
  table.push_back(JsonNode{"", "[ 1 ]", 1, kArray, 0});
  for (int32_t d = 2; d <= kDepth; ++d) table.push_back(JsonNode{"[0]", "[ 1 ]", d, kArray, kArray});
  table.back().value = "[ 0 ]";
  JsonDocument document;
  document.取全部节点_交换变量(table);
  std::string text;
  EXPECT_EQ(document.ToJsonText({}, {}, text), kDepth);
  EXPECT_EQ(text, std::string(kDepth, '[') + std::string(kDepth, ']'));
  EXPECT_EQ(document.GetNodePath(kDepth).size(), 3u * (kDepth - 1));
  EXPECT_EQ(document.FindPath(document.GetNodePath(kDepth)), kDepth);
  EXPECT_TRUE(document.DeleteNode("[0]", {}));
  EXPECT_EQ(document.NodeCount(), 1);
}

}  // namespace
