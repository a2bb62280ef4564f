// Random edits of the tree of all data on an open character (fixed seeds), each saved and the file
// loaded again: the file holds the very data the editor holds, parses strictly with our parser
// and with a standard one, and a refused edit changes nothing. Undo and redo are mixed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/open_character.h"
#include "app/text_encoding.h"
#include "app/tree_edits.h"
#include "json/json_document.h"
#include "tests/app/app_test_support.h"
#include "tests/json/table_validator.h"
#include "tests/support/random.h"

namespace {

using apptest::Gbk;
using testsupport::Random;

// Typed texts as a cell hands them over (GBK): quotes, backslashes, control characters, Chinese,
// a character GBK cannot hold kept as its escape, number and boolean look-alikes.
const std::vector<std::string> kTyped = {
    "", "a", "Gold", "12", "-0.5", "1e+5", "007", "true", "FALSE", "null", "12a", "a\"b", "c\\d",
    "\\u0041", "tab\there", "line\nbreak", Gbk("火焰伤害"), Gbk("勇者"), "\\uD83D\\uDE00", " 3 "};
// Names, some of which the tree refuses ("." and "[" would break the path; "" is no name).
const std::vector<std::string> kNames = {"a", "b", "Level", "Seed", "x y", Gbk("名字"), "q\"t",
                                         "b\\s", "", "a.b", "c[0]"};
const std::vector<int32_t> kTypes = {kString, kNumber, kBoolean, kNull, kObject, kArray, 0};

const std::string kSave =
    R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10","Rate":0.5},"Flags":[true,false,null],)"
    R"("InventoryEquipped":[{"Slot":0,"MagicEffects":{"Seed":1,"RolledAffixes":[)"
    R"({"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":18}]}]}},{}],)"
    R"("Note":"\u706b \"q\" \\ \uD83D\uDE00","Empty":{},"List":[]})";

std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return text;
}

TreeEdit RandomEdit(Random& random, OpenCharacter& character) {
  const JsonDocument& document = character.document();
  const int32_t node = random.Between(0, document.NodeCount() + 1);  // now and then no node
  const std::string& typed = random.Pick(kTyped);
  switch (random.Between(0, 6)) {
    case 0:
      return SetTreeValue(character, node, typed);
    case 1:
      return RenameTreeNode(character, node, random.Pick(kNames));
    case 2:
    case 3: {
      const int32_t type = random.Pick(kTypes);
      // Mostly a value the type takes, so that adds happen.
      std::string value = typed;
      if (random.Chance(70)) {
        if (type == kNumber) value = random.Pick(std::vector<std::string>{"", "0", "-12", "3.25"});
        else if (type == kBoolean) value = random.Chance(50) ? "true" : "";
        else if (type != kString) value.clear();
      }
      if (random.Chance(50))
        return AddTreeSibling(character, node, type, value, random.Pick(kNames));
      const std::optional<int32_t> position =
          random.Chance(50) ? std::optional<int32_t>() : random.Between(-1, 3);
      return AddTreeChild(character, node, position, type, value, random.Pick(kNames));
    }
    case 4:
      // Removing is rarer than adding, so the document does not wither away.
      if (random.Chance(50)) return RemoveTreeNode(character, node);
      return MoveTreeNode(character, node, random.Chance(50));
    default:
      return MoveTreeNode(character, node, random.Chance(50));
  }
}

class TreeEditProperty : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TreeEditProperty, EverySavedEditLoadsBackAsTheSameData) {
  apptest::TempFolder folder;
  const std::string path = folder / "Aria.json";
  apptest::WriteFile(path, kSave);
  OpenCharacter character;
  ASSERT_TRUE(character.Open(path).readable);
  Random random(GetParam());
  int saves = 0;
  for (int step = 0; step < 150; ++step) {
    SCOPED_TRACE("seed " + std::to_string(GetParam()) + " step " + std::to_string(step));
    const std::vector<JsonNode> before = character.document().Nodes();
    if (random.Chance(10) && character.CanUndo()) {
      ASSERT_TRUE(character.Undo());
      if (random.Chance(30)) {
        ASSERT_TRUE(character.Redo());
      }
    } else {
      const TreeEdit edit = RandomEdit(random, character);
      if (!edit.ok() || !edit.changed) {
        ASSERT_EQ(character.document().Nodes(), before) << "refused or unchanged, yet changed";
        continue;
      }
      ASSERT_NE(character.document().Nodes(), before);
    }
    ASSERT_TRUE(TableIsValid(character.document()));

    const SaveResult saved = character.Save();
    ASSERT_TRUE(saved.saved() || saved.outcome == SaveOutcome::kNothingToSave) << saved.Describe();
    saves += saved.saved() ? 1 : 0;
    ASSERT_FALSE(character.IsModified());

    const std::string bytes = apptest::ReadFile(path);
    nlohmann::json standard;
    ASSERT_NO_THROW(standard = nlohmann::json::parse(bytes)) << bytes;
    JsonDocument strict;
    ASSERT_EQ(strict.ParseText(Utf8ToGbkWithJsonEscapes(bytes), kStrict), 0) << bytes;
    OpenCharacter reopened;
    ASSERT_TRUE(reopened.Open(path).readable);
    ASSERT_FALSE(reopened.loaded().damage.damaged());
    ASSERT_EQ(Compact(reopened.document()), Compact(character.document()));
    ASSERT_EQ(Compact(strict), Compact(character.document()));
  }
  EXPECT_GT(saves, 50);  // the edits did reach the file
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeEditProperty, ::testing::Values(1u, 2u, 3u));

}  // namespace
