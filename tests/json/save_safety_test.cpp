// What the writer makes of texts that are no valid JSON string body, however they got into the
// table: each case once wrote a file that neither the engine's strict parser nor a standard one
// reads. Now the saved file passes the save guard, a standard parser reads it, and it holds the
// text the case names; valid text is written byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/save_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"

namespace {

struct FaultCase {
  const char* what;
  std::string_view document;  // GBK text, read laxly as a character is loaded
  std::function<void(JsonDocument&)> edit;
  std::string_view written;   // the compact text written afterwards
};

// A table handed in whole can hold any text under any type.
void Store(JsonDocument& document, std::string_view path, std::string_view value, int16_t type) {
  std::vector<JsonNode> table = document.Nodes();
  JsonNode& node = table[document.FindPath(path) - 1];
  node.value = value;
  node.type = type;
  document.取全部节点_交换变量(table);
}

const FaultCase kFaults[] = {
    // Names.
    {"InsertChild name with a quote", R"({"o":{}})",
     [](JsonDocument& d) { d.InsertChild("o", {}, {}, "x\"y"); }, R"({"o":{"x\u0022y":null}})"},
    {"SetName unescaped, quote and backslash", R"({"a":1})",
     [](JsonDocument& d) { d.SetName("a", {}, "x\"y\\", kStoreAsIs); }, R"({"x\u0022y\\":1})"},
    {"SetName escaped quote", R"({"a":1})", [](JsonDocument& d) { d.SetName("a", {}, "q\""); },
     R"({"q\u0022":1})"},
    {"lax name ending in a backslash", R"({"a\":1})", [](JsonDocument&) {}, R"({"a\\":1})"},
    {"name with a control byte", R"({"a":1})",
     [](JsonDocument& d) { d.SetName("a", {}, "\x01\n", kStoreAsIs); }, R"({"\u0001\n":1})"},
    // Lax-read values that hold a quote or end in a backslash.
    {"lax word ending in a backslash", R"({"a":x\,"c":2})", [](JsonDocument&) {},
     R"({"a":"x\\","c":2})"},
    {"lax word holding a quote", R"({"a":x"y})", [](JsonDocument&) {}, R"({"a":"x\"y"})"},
    {"texts of 8 to 16 bytes, checked eight at a time", "[abcdefgh\"ijk,\"0123456789abcd\x01\"]",
     [](JsonDocument&) {}, R"(["abcdefgh\"ijk","0123456789abcd\u0001"])"},
    {"lax word with an invalid escape", R"([a\q\u12])", [](JsonDocument&) {}, R"(["a\\q\\u12"])"},
    // A lone GBK lead byte: "?" on its own, never with the quote or a byte after it.
    {"lead byte before the closing quote", "{\"a\":\"x\x81\",\"b\":1}", [](JsonDocument&) {},
     R"({"a":"x?","b":1})"},
    {"lead byte before a non-trail byte", "[\"\x81!\x81\x7F\"]", [](JsonDocument&) {},
     "[\"?!?\x7F\"]"},
    {"lead byte stored unescaped", R"(["s"])",
     [](JsonDocument& d) { d.SetValue("[0]", {}, "\xD6", kString, kStoreAsIs); }, R"(["?"])"},
    {"trail byte 0x5C stored unescaped", R"(["s"])",
     [](JsonDocument& d) { d.SetValue("[0]", {}, "\xD5\x5Cn", kString, kStoreAsIs); }, R"(["\u8AA0n"])"},
    // Control bytes.
    {"control bytes escaped by SetValue", R"(["s"])",
     [](JsonDocument& d) { d.SetValue("[0]", {}, "a\x01\x1F\t"); }, R"(["a\u0001\u001F\t"])"},
    {"control bytes stored unescaped", R"(["s"])",
     [](JsonDocument& d) { d.SetValue("[0]", {}, std::string("\x02\r\0", 3), kString, kStoreAsIs); },
     R"(["\u0002\r\u0000"])"},
    // Tokens whose text does not fit their type are written as strings.
    {"forced number refused", R"({"a":1})", [](JsonDocument& d) { d.SetValue("a", {}, "abc", kNumber); },
     R"({"a":1})"},
    {"forced boolean refused", R"({"a":1})", [](JsonDocument& d) { d.SetValue("a", {}, "xyz", kBoolean); },
     R"({"a":1})"},
    {"number that is none", R"({"a":1})", [](JsonDocument& d) { Store(d, "a", "x\"", kNumber); },
     R"({"a":"x\""})"},
    {"lax number no standard parser reads", R"([007,-,1.e+5])", [](JsonDocument&) {},
     R"(["007","-","1.e+5"])"},
    {"boolean that is none", R"({"a":1})", [](JsonDocument& d) { Store(d, "a", "yes", kBoolean); },
     R"({"a":"yes"})"},
    // Valid text goes out byte for byte.
    {"valid escapes and characters", "{\"\xD6\xD0\\\\\":\"a\\\"b\\u0041\\/\\\\\xB5\xC8\x80\"}",
     [](JsonDocument&) {}, "{\"\xD6\xD0\\\\\":\"a\\\"b\\u0041\\/\\\\\xB5\xC8\x80\"}"},
    {"a boolean in capitals", R"({"a":1})", [](JsonDocument& d) { d.SetValue("a", {}, "TRUE", kBoolean); },
     R"({"a":true})"},
};

TEST(SaveSafety, EveryFaultIsWrittenAsAFileThatLoadsAgain) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.what);
    JsonDocument document;
    document.ParseText(c.document);
    c.edit(document);
    std::string compact;
    document.ToJsonText({}, {}, compact);
    EXPECT_EQ(compact, c.written);

    std::string saved;
    document.ToJsonUtf8({}, {}, saved, true);
    std::string problem;
    EXPECT_TRUE(CheckSaveText(saved, &problem)) << problem << "\n" << saved;
    nlohmann::json parsed;
    EXPECT_NO_THROW(parsed = nlohmann::json::parse(saved)) << saved;
    EXPECT_EQ(document.ToJsonTextSize({}, {}, true, true), saved.size());
  }
}

}  // namespace
