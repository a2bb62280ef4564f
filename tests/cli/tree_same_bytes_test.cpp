// The tree's edits made through fendra-cli and through the editor's own OpenCharacter (what the
// window's page runs) write the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/open_character.h"
#include "app/tree_edits.h"
#include "platform/codepage.h"
#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

// A save with a nested array at Bag[1] and an emoji escape in Note, so both writers must keep the
// escape as it is.
const std::string kHero =
    R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,[2,3],{"k":null}],"Note":"\uD83D\uDE00"})";

// The same edit written two ways: as fendra-cli arguments and as a call on an open character that
// returns its TreeEdit.
struct Step {
  std::vector<std::string> cli;  // the command after NAME
  std::function<TreeEdit(OpenCharacter&)> edit;
};

// Converts the UTF-8 path with Utf8ToGbkWithQuestionMarks before FindPath, so names like the one
// added in the first step are looked up in the document's own encoding.
int32_t At(OpenCharacter& character, const std::string& utf8Path) {
  return character.document().FindPath(platform::Utf8ToGbkWithQuestionMarks(utf8Path));
}

class TreeSameBytes : public CharacterFolder {};

TEST_F(TreeSameBytes, TheCommandLineAndTheEditorWriteTheSameBytes) {
  const std::vector<Step> steps = {
      {{"add", "Stats", "number", "7", "--name", "运气"},
       [](OpenCharacter& c) { return AddTreeChild(c, At(c, "Stats"), {}, kNumber, "7", platform::Utf8ToGbkWithQuestionMarks("运气")); }},
      {{"add", "Bag", "text", "火 \"q\" \\ 😀"},
       [](OpenCharacter& c) {
         // Only the part before the emoji is converted; the emoji is appended already as its
         // escape, while the command line is given the emoji itself, and both must save the same
         // bytes.
         return AddTreeChild(c, At(c, "Bag"), {}, kString, platform::Utf8ToGbkWithQuestionMarks("火 \"q\" \\ ") + "\\uD83D\\uDE00", "");
       }},
      {{"rename", "Stats.Gold", "Coins"}, [](OpenCharacter& c) { return RenameTreeNode(c, At(c, "Stats.Gold"), "Coins"); }},
      {{"move", "Bag[2]", "up"}, [](OpenCharacter& c) { return MoveTreeNode(c, At(c, "Bag[2]"), true); }},
      {{"remove", "Bag[2]"}, [](OpenCharacter& c) { return RemoveTreeNode(c, At(c, "Bag[2]")); }},
      {{"add", "Bag[1]", "object", "--name", "o"},
       [](OpenCharacter& c) { return AddTreeChild(c, At(c, "Bag[1]"), {}, kObject, "", "o"); }},
      {{"set", "Bag[1].k", "true"}, [](OpenCharacter& c) { return SetTreeValue(c, At(c, "Bag[1].k"), "true"); }},
  };
  // Steps build on each other in both files. After step two Bag is [1,[2,3],{"k":null},text];
  // moving Bag[2] up gives [1,{"k":null},[2,3],text]; removing Bag[2] gives [1,{"k":null},text],
  // so the last two steps work on that object.
  const fs::path editorFile = root / "editor" / "Hero.json";
  WriteFile(saves / "Hero.json", kHero);
  WriteFile(editorFile, kHero);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.cli[0] + " " + step.cli[1]);
    std::vector<std::string> args{step.cli[0], "Hero"};
    args.insert(args.end(), step.cli.begin() + 1, step.cli.end());
    const CliResult result = Run(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    // Reopened from disk at every step, so each edit starts from what the editor itself wrote
    // last.
    OpenCharacter character;
    ASSERT_TRUE(character.Open(testsupport::Utf8(editorFile)).readable);
    ASSERT_TRUE(step.edit(character).ok());
    ASSERT_TRUE(character.Save().saved());
    // Compared after each step, so the first step whose bytes differ is the one that fails.
    EXPECT_EQ(ReadFile(editorFile), ReadFile(saves / "Hero.json"));
  }
}

}  // namespace
