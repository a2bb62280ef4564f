// A save that reads but is not standard JSON is damaged when opened: saving would write some of
// what the player never touched differently from the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/character_file.h"
#include "app/standard_json_check.h"
#include "json/json_document.h"
#include "tests/support/temp_folder_test.h"

namespace {

using Fault = StandardJsonCheck::Fault;

class StandardJson : public TempFolderTest {};

struct Case {
  std::string text;
  Fault fault;
  int32_t line;  // from 0
  int32_t column;
};

const Case kCases[] = {
    {"{\"n\":\"R\xE9nger\"}", Fault::kInvalidUtf8, 0, 7},
    {"{\"n\":\"\xED\xA0\x80\"}", Fault::kInvalidUtf8, 0, 6},  // a surrogate in UTF-8
    {"{\"n\":\"\xC0\xAF\"}", Fault::kInvalidUtf8, 0, 6},      // overlong
    {"{\"n\":\"\\q\\x41\"}", Fault::kBadEscape, 0, 7},
    {"{\"n\":\"\\u12\"}", Fault::kBadEscape, 0, 10},
    {"{\r\n\t\"n\": 0123\r\n}", Fault::kBadNumber, 1, 7},
    {"{\"n\":[1.,2]}", Fault::kBadNumber, 0, 8},
    {"{\"n\":-}", Fault::kBadNumber, 0, 6},
    {"{\"n\":+1}", Fault::kBadNumber, 0, 5},
    {"{\"n\":1e}", Fault::kBadNumber, 0, 7},
    {"{\"n\":True}", Fault::kBadWord, 0, 5},
    {"{\"n\":nul}", Fault::kBadWord, 0, 8},
    {"{\"n\":\"a\x01\"}", Fault::kControlCharacter, 0, 7},
    {"{\"n\":1 2}", Fault::kNotJson, 0, 7},               // read as 12
    {"{\"n\":tru e}", Fault::kBadWord, 0, 8},
    {"{\"n\":1} x", Fault::kNotJson, 0, 8},               // text after the end
};

// Standard JSON of every kind; nothing here is damaged.
const char* const kStandard[] = {
    "",
    "{}",
    "{\"n\":\"\\u00e9\\/\\\"\\\\\\b\\f\\n\\r\\t\\uD83C\\uDF19\",\"m\":[1,-0.5e+3,0,-0,true,false,null],\"o\":{},\"a\":[]}",
    "{\r\n\t\"Stats\": {\"Level\": 12, \"Name\": \"\xE7\xAD\x89\xE7\xBA\xA7 \xF0\x9F\x8C\x99 \xED\x95\x9C\"}\r\n}\r\n",
    "[[[[]]]]",
};

TEST_F(StandardJson, TextThatSavingWouldRewriteIsDamage) {
  for (const Case& c : kCases) {
    const std::string path = PathOf("c.json");
    Write(path, c.text);
    JsonDocument document;
    // Whole, and in pieces of 1, 2 and 3 bytes: every cut of a sequence, an escape or a number.
    std::vector<LoadedCharacter> readings = {LoadCharacterBytes(path, std::string(c.text), document)};
    for (size_t block : {1, 2, 3}) readings.push_back(LoadCharacterInBlocks(path, document, false, block));
    for (const LoadedCharacter& loaded : readings) {
      const Damage& d = loaded.damage;
      ASSERT_TRUE(d.damaged()) << c.text;
      // The engine refuses some of these itself; the rest it reads, and saving would change them.
      if (d.kind == Damage::Kind::kParseError) continue;
      EXPECT_EQ(d.kind, Damage::Kind::kNotStandard) << c.text;
      EXPECT_EQ(static_cast<Fault>(d.code), c.fault) << c.text;
      EXPECT_EQ(d.line, c.line) << c.text;
      EXPECT_EQ(d.column, c.column) << c.text;
    }
  }
  for (const char* text : kStandard) {
    const std::string path = PathOf("s.json");
    Write(path, text);
    JsonDocument document;
    EXPECT_FALSE(LoadCharacter(path, document).damage.damaged()) << text;
    EXPECT_FALSE(LoadCharacterBytes(path, std::string(text), document).damage.damaged()) << text;
  }
}

// Without consent nothing is written over such a save; with it, the save goes ahead.
TEST_F(StandardJson, SavingOverItNeedsConsent) {
  const std::string path = PathOf("hero.json");
  const std::string text = "{\"Stats\":{\"Level\":1},\"Name\":\"R\xE9nger\"}";
  Write(path, text);
  JsonDocument document;
  LoadedCharacter loaded = LoadCharacter(path, document);
  ASSERT_EQ(loaded.damage.kind, Damage::Kind::kNotStandard);
  const SaveResult refused = SaveCharacter(document, loaded);
  EXPECT_EQ(refused.outcome, SaveOutcome::kDamaged);
  EXPECT_NE(refused.Describe().find("not standard JSON"), std::string::npos) << refused.Describe();
  EXPECT_EQ(Read(path), text);
  EXPECT_TRUE(SaveCharacter(document, loaded, {true, false}).saved());
}

}  // namespace
