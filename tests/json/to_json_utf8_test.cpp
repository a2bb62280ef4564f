// ToJsonUtf8: the bytes of GbkToUtf8(ToJsonText) written in one pass, whatever the text holds
// and wherever its double-byte characters fall against the writer's blocks.
#include <gtest/gtest.h>

#include <string>

#include "json/json_document.h"
#include "platform/codepage.h"

namespace {

// Every node as the start, compact and pretty.
void ExpectSameAsConverted(const JsonDocument& document) {
  for (int32_t k = 1; k <= document.NodeCount(); ++k) {
    for (bool pretty : {false, true}) {
      std::string gbk;
      std::string utf8;
      int32_t gbkNode = -1;
      int32_t utf8Node = -1;
      const int32_t count = document.ToJsonText({}, k, gbk, pretty, &gbkNode);
      EXPECT_EQ(document.ToJsonUtf8({}, k, utf8, pretty, &utf8Node), count) << k;
      EXPECT_EQ(utf8Node, gbkNode);
      EXPECT_EQ(utf8, platform::GbkToUtf8(gbk)) << "node " << k << (pretty ? " pretty" : "");
      // The same bytes in blocks, and the size check that comes before them: the bound it takes
      // from the records never says a text fits in fewer bytes than it has.
      for (bool toUtf8 : {false, true}) {
        const std::string& whole = toUtf8 ? utf8 : gbk;
        std::string blocks;
        EXPECT_EQ(document.WriteJsonText({}, k, [&](std::string_view b) { blocks += b; }, pretty,
                                         toUtf8),
                  count);
        EXPECT_EQ(blocks, whole) << "node " << k;
        EXPECT_TRUE(document.JsonTextFits({}, k, pretty, toUtf8, whole.size())) << k;
        EXPECT_FALSE(document.JsonTextFits({}, k, pretty, toUtf8, whole.size() - 1)) << k;
      }
    }
  }
}

TEST(ToJsonUtf8, SameBytesAsConvertingTheText) {
  const char* const cases[] = {
      R"({"a":{"x":1},"b":[true,null]})",
      "{\"\xB5\xC8\xBC\xB6\":\"\xB5\xC8\xBC\xB6\",\"euro\":\"\x80\xFF\",\"b\":TRUE}",
      // Lone lead bytes: written as "?", never paired with the closing quote.
      "[\"a\xD5\",\"\xD5\",{\"\xB5\":1}]",
      "[]",
      "{}",
      // Control bytes stored as read: six bytes each when written (\u0001).
      "[\"\x01\x02\x03\",{\"\x1F\":\"\x7F\"}]",
  };
  for (const char* text : cases) {
    JsonDocument document;
    document.ParseText(text);
    ExpectSameAsConverted(document);
  }
}

TEST(ToJsonUtf8, DoubleByteCharactersAcrossBlockBoundaries) {
  // Strings of 1..40 ASCII bytes before a run of 等 put the pairs at every offset of the blocks;
  // one value far longer than a block goes past them.
  std::string text = "[";
  for (int i = 0; i < 3000; ++i) {
    text += '"' + std::string(static_cast<size_t>(1 + i % 40), 'a');
    for (int k = 0; k < i % 7; ++k) text += "\xB5\xC8";
    text += "\",";
  }
  text += '"';
  for (int k = 0; k < 30000; ++k) text += "\xB5\xC8";
  text += "\"]";
  JsonDocument document;
  document.ParseText(text);
  std::string gbk;
  std::string utf8;
  for (bool pretty : {false, true}) {
    document.ToJsonText({}, {}, gbk, pretty);
    document.ToJsonUtf8({}, {}, utf8, pretty);
    EXPECT_EQ(utf8, platform::GbkToUtf8(gbk));
  }
}

TEST(ToJsonUtf8, NoNodeLeavesTheTextAlone) {
  JsonDocument empty;
  std::string out = "untouched";
  int32_t node = -1;
  EXPECT_EQ(empty.ToJsonUtf8({}, {}, out, true, &node), 0);
  EXPECT_EQ(out, "untouched");
  EXPECT_EQ(node, 0);
  JsonDocument document;
  document.ParseText(R"({"a":1})");
  EXPECT_EQ(document.ToJsonUtf8("missing", {}, out), 0);
  EXPECT_EQ(out, "untouched");
}

}  // namespace
