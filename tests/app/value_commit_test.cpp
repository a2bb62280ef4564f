// A cell's typed text written into the document and saved, read back by a standard parser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/cell_text.h"
#include "app/value_commit.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/support/backslash_trail.h"

namespace {

// The saved text of the document after the cell at "s" was committed with `cellText`.
std::string SavedAfterCommit(const std::string& cellText) {
  JsonDocument document;
  document.ParseText("{\"s\":\"x\"}", kStrict);
  bool changed = false;
  EXPECT_TRUE(CommitCellValue(document, "s", cellText, &changed));
  EXPECT_TRUE(changed);
  std::string saved;
  document.ToJsonUtf8({}, {}, saved, true);
  return saved;
}

// The window hands over what the grid holds (UTF-16 to GBK); fendra-cli hands over its argument
// as a cell text. Either way the character is saved once, as itself.
TEST(CommitCellValue, BackslashTrailCharactersAreSavedAsThemselves) {
  const std::vector<std::string> characters = testsupport::BackslashTrailCharacters();
  ASSERT_GT(characters.size(), 100u);
  for (const std::string& utf8 : characters) {
    const std::string quoted = "a" + utf8 + "\"b";
    const std::pair<std::string, std::string> typed[] = {
        {platform::Utf16ToGbkWithQuestionMarks(platform::Utf8ToUtf16(utf8)), utf8},
        {Utf8ToCellText(utf8), utf8},
        {Utf8ToCellText(quoted), quoted},
    };
    for (const auto& [cellText, expected] : typed) {
      const std::string saved = SavedAfterCommit(cellText);
      nlohmann::json parsed;
      ASSERT_NO_THROW(parsed = nlohmann::json::parse(saved)) << saved;
      EXPECT_EQ(parsed["s"].get<std::string>(), expected) << saved;
    }
  }
}

TEST(Utf8ToCellText, IsTheInverseOfCellTextToUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\\u0041", "a\\u0041"},           // typed escapes of GBK characters stay letters
      {"乗", "\x81\\"},                   // the GBK bytes, not the file boundary's \u4E57
      {"等级", "\xB5\xC8\xBC\xB6"},
      {"한", "\\uD55C"},                  // outside GBK: kept as its escape
      {"🌙", "\\uD83C\\uDF19"},
      {"\xFF", "\\uFFFD"},                // invalid UTF-8
  };
  for (const auto& [utf8, cell] : cases) {
    EXPECT_EQ(Utf8ToCellText(utf8), cell) << utf8;
    if (utf8 != "\xFF") {
      EXPECT_EQ(CellTextToUtf8(cell), utf8) << utf8;
    }
  }
}

}  // namespace
