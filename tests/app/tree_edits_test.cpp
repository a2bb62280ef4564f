// The edits of the tree of all data on an open character: each one undoable step, each refusal
// with its reason and nothing changed; and the review of such edits in the window.
#include <functional>
#include <string>
#include <vector>

#include "app/open_character.h"
#include "app/tree_edits.h"
#include "app_test_support.h"
#include "tests/json/table_validator.h"

namespace apptest {
namespace {

// The starting file. Several checks below depend on its shape: Bag holds three elements, so Bag[2]
// is the last one and position 4 lies past the end. Bag also has seven nodes in all: Bag, 1,
// [2,3], 2, 3, {"k":null} and k.
constexpr const char* kSave =
    R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,[2,3],{"k":null}],"Empty":{}})";

// Serializes with no options, then converts the parser's GBK text to UTF-8, so the expected
// results can be written as plain UTF-8 literals.
std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return platform::GbkToUtf8(text);
}

class TreeEditsTest : public ::testing::Test {
 public:
  // Every test starts from a freshly written kSave, opened unmodified and with an empty undo
  // history. The checks on CanUndo rely on that.
  void SetUp() override {
    path = folder / "Aria.json";
    WriteFile(path, kSave);
    ASSERT_TRUE(character.Open(path).readable);
  }
  // Paths such as "Stats.Level" or "Bag[0]" are written in UTF-8 and converted to GBK, because the
  // document holds parser text. The result is the node id the edit functions take.
  int32_t Node(const std::string& utf8Path) const {
    return character.document().FindPath(Gbk(utf8Path));
  }
  TempFolder folder;
  std::string path;
  OpenCharacter character;
};

TEST_F(TreeEditsTest, EachEditIsOneStepThatUndoesAndRedoes) {
  // Each case is one edit, the whole document expected after it, and the path of the node the edit
  // reports. That path can differ from the node edited: an added sibling after Bag[0] is reported
  // as Bag[1], and a removal reports the parent, Bag.
  struct Case {
    const char* what;
    std::function<TreeEdit(TreeEditsTest&)> edit;
    std::string after;
    std::string nodePath;  // the path of the node the result names
  };
  // The values are typed as a cell hands them over. " 5 " becomes the number 5, "TRUE" becomes
  // true, and an empty value for a string gives "". Position 0 inserts at the front; no position
  // appends.
  const Case cases[] = {
      {"a value, typed", [](TreeEditsTest& t) { return SetTreeValue(t.character, t.Node("Stats.Level"), "7"); },
       R"({"Name":"Aria","Stats":{"Level":7,"Gold":"10"},"Bag":[1,[2,3],{"k":null}],"Empty":{}})",
       "Stats.Level"},
      {"a text stays a text", [](TreeEditsTest& t) { return SetTreeValue(t.character, t.Node("Stats.Gold"), Gbk("a\"火")); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"a\"火"},"Bag":[1,[2,3],{"k":null}],"Empty":{}})",
       "Stats.Gold"},
      {"a rename", [](TreeEditsTest& t) { return RenameTreeNode(t.character, t.Node("Stats.Gold"), Gbk("金")); },
       R"({"Name":"Aria","Stats":{"Level":3,"金":"10"},"Bag":[1,[2,3],{"k":null}],"Empty":{}})",
       "Stats.金"},
      {"an element added after one",
       [](TreeEditsTest& t) { return AddTreeSibling(t.character, t.Node("Bag[0]"), kNumber, " 5 ", ""); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,5,[2,3],{"k":null}],"Empty":{}})",
       "Bag[1]"},
      {"a member added after one",
       [](TreeEditsTest& t) { return AddTreeSibling(t.character, t.Node("Name"), kBoolean, "TRUE", "On"); },
       R"({"Name":"Aria","On":true,"Stats":{"Level":3,"Gold":"10"},"Bag":[1,[2,3],{"k":null}],"Empty":{}})",
       "On"},
      {"the first member of an empty object",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Empty"), {}, kArray, "", "l"); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,[2,3],{"k":null}],"Empty":{"l":[]}})",
       "Empty.l"},
      {"a text with its defaults",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), 0, kString, "", ""); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":["",1,[2,3],{"k":null}],"Empty":{}})",
       "Bag[0]"},
      {"a removal with all below", [](TreeEditsTest& t) { return RemoveTreeNode(t.character, t.Node("Bag[1]")); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,{"k":null}],"Empty":{}})", "Bag"},
      {"an element moved up", [](TreeEditsTest& t) { return MoveTreeNode(t.character, t.Node("Bag[2]"), true); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[1,{"k":null},[2,3]],"Empty":{}})",
       "Bag[1]"},
      {"an element moved down", [](TreeEditsTest& t) { return MoveTreeNode(t.character, t.Node("Bag[0]"), false); },
       R"({"Name":"Aria","Stats":{"Level":3,"Gold":"10"},"Bag":[[2,3],1,{"k":null}],"Empty":{}})",
       "Bag[1]"},
  };
  // Taken once, because every case must bring the document back to exactly this text before the
  // next case runs.
  const std::string before = Compact(character.document());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lambda gets the fixture, so it can reach both character and Node, and it looks up the
    // node id only now, against the current document.
    const TreeEdit edit = c.edit(*this);
    ASSERT_TRUE(edit.ok());
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(Compact(character.document()), c.after);
    // Converts the id in the result back to a GBK path. This proves the id still names the right
    // node after the tree has been reshaped.
    EXPECT_EQ(platform::GbkToUtf8(TreeNodePath(character.document(), edit.node)), c.nodePath);
    EXPECT_TRUE(TableIsValid(character.document()));
    // IsModified must be true after the edit and false after one Undo. One undo restoring the
    // document shows that the edit was a single step.
    EXPECT_TRUE(character.IsModified());
    ASSERT_TRUE(character.Undo());
    EXPECT_EQ(Compact(character.document()), before);
    EXPECT_FALSE(character.IsModified());
    ASSERT_TRUE(character.Redo());
    EXPECT_EQ(Compact(character.document()), c.after);
    // Undone again so the next case starts from before, with the redo step left unused.
    ASSERT_TRUE(character.Undo());
  }
  // With every case undone, no step may remain in the history.
  EXPECT_FALSE(character.CanUndo());
}

// Each refusal must carry its reason, leave the nodes exactly as they were and add no undo step.
TEST_F(TreeEditsTest, ARefusedEditSaysWhyAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<TreeEdit(TreeEditsTest&)> edit;
    TreeRefusal refusal;
  };
  // Node 99 lies beyond the document's nodes, and node 1 is the root. Type 0 is no known type. A
  // position past the end is refused as kNoNode, not as a separate reason.
  const Case cases[] = {
      {"no node", [](TreeEditsTest& t) { return SetTreeValue(t.character, 99, "1"); }, TreeRefusal::kNoNode},
      {"a container's value", [](TreeEditsTest& t) { return SetTreeValue(t.character, t.Node("Bag"), "1"); },
       TreeRefusal::kContainerValue},
      {"renaming an element", [](TreeEditsTest& t) { return RenameTreeNode(t.character, t.Node("Bag[0]"), "x"); },
       TreeRefusal::kNotAMember},
      {"renaming the root", [](TreeEditsTest& t) { return RenameTreeNode(t.character, 1, "x"); },
       TreeRefusal::kNotAMember},
      {"a name taken", [](TreeEditsTest& t) { return RenameTreeNode(t.character, t.Node("Stats.Gold"), "Level"); },
       TreeRefusal::kNameTaken},
      {"an empty name", [](TreeEditsTest& t) { return RenameTreeNode(t.character, t.Node("Stats.Gold"), ""); },
       TreeRefusal::kNoName},
      {"a dot in a name", [](TreeEditsTest& t) { return RenameTreeNode(t.character, t.Node("Stats.Gold"), "a.b"); },
       TreeRefusal::kNameNotAPath},
      {"a member without a name",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Stats"), {}, kNull, "", ""); },
       TreeRefusal::kNoName},
      {"a member of a taken name",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Stats"), {}, kNull, "", "Gold"); },
       TreeRefusal::kNameTaken},
      {"into a value", [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Name"), {}, kNull, "", "x"); },
       TreeRefusal::kNotAContainer},
      {"a number that is none",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), {}, kNumber, "12a", ""); },
       TreeRefusal::kNotANumber},
      {"a boolean that is none",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), {}, kBoolean, "yes", ""); },
       TreeRefusal::kNotABoolean},
      {"a value for an object",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), {}, kObject, "{}", ""); },
       TreeRefusal::kTakesNoValue},
      {"no such type", [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), {}, 0, "x", ""); },
       TreeRefusal::kUnknownType},
      {"a place past the end",
       [](TreeEditsTest& t) { return AddTreeChild(t.character, t.Node("Bag"), 4, kNull, "", ""); },
       TreeRefusal::kNoNode},
      {"beside the root", [](TreeEditsTest& t) { return AddTreeSibling(t.character, 1, kNull, "", "x"); },
       TreeRefusal::kRoot},
      {"removing the root", [](TreeEditsTest& t) { return RemoveTreeNode(t.character, 1); }, TreeRefusal::kRoot},
      {"the first up", [](TreeEditsTest& t) { return MoveTreeNode(t.character, t.Node("Bag[0]"), true); },
       TreeRefusal::kFirst},
      {"the last down", [](TreeEditsTest& t) { return MoveTreeNode(t.character, t.Node("Bag[2]"), false); },
       TreeRefusal::kLast},
      {"a member moved", [](TreeEditsTest& t) { return MoveTreeNode(t.character, t.Node("Stats"), true); },
       TreeRefusal::kNotAnElement},
      {"the root moved", [](TreeEditsTest& t) { return MoveTreeNode(t.character, 1, false); }, TreeRefusal::kRoot},
  };
  // The full node list is compared, not only the compact text, so even fields that serialization
  // does not show must stay untouched.
  const std::vector<JsonNode> before = character.document().Nodes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TreeEdit edit = c.edit(*this);
    EXPECT_EQ(edit.refusal, c.refusal);
    EXPECT_FALSE(edit.changed);
    EXPECT_EQ(character.document().Nodes(), before);
    // The history stays empty through all the cases, so no refusal recorded a step.
    EXPECT_FALSE(character.CanUndo());
    // Every refusal reason needs a message in every language the window offers.
    for (const Language language : kLanguages)
      EXPECT_FALSE(TreeRefusalText(edit.refusal, language).empty());
  }
  // The same value, and its own name, are no change and no step.
  EXPECT_TRUE(SetTreeValue(character, Node("Stats.Gold"), "10").ok());
  // Succeeds without adding a step, just as setting the same value at the line above does.
  EXPECT_TRUE(RenameTreeNode(character, Node("Stats.Gold"), "Gold").ok());
  EXPECT_FALSE(character.CanUndo());
  // Counts the node together with all nodes below it: the seven nodes of Bag listed at kSave.
  EXPECT_EQ(RemovalSize(character.document(), Node("Bag")), 7);
}

// The review in the window lists a tree edit by its path and puts a removed node back; a change
// that cannot go back on its own is said so, and the list stays open.
TEST(TreeReview, ARemovedNodeGoesBackAndAChangeThatCannotIsSaidSo) {
  // This test works through the whole window, because the review is a dialog opened from the
  // window.
  Installation setup;
  setup.AddCharacter("Hero", R"({"Bag":[1,[2,3]],"o":{"p":1}})");
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  OpenCharacter& character = window.app.character();
  const JsonDocument& document = character.document();
  // Removes the inner array [2,3]. Nothing else has changed yet, so the review can put it back on
  // its own.
  ASSERT_TRUE(RemoveTreeNode(character, document.FindPath("Bag[1]")).ok());
  // "o" an array now: its old member has nowhere to go back to.
  ASSERT_TRUE(RemoveTreeNode(character, document.FindPath("o")).ok());
  // Node 1 is the root, so this appends a new "o" at the end, as an empty array. That is why the
  // removed "o" itself is not listed in the review, only its old member o.p.
  ASSERT_TRUE(AddTreeChild(character, 1, {}, kArray, "", "o").ok());

  std::vector<std::vector<std::string>> listed;
  int opened = 0;
  // The fake dialog records each table it is shown as rows of three columns joined with "|". It
  // then answers for the user. Its first two answers are the same choice, which reverts the first
  // row; its third answer closes.
  window.dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : table.rows)
      rows.push_back(platform::GbkToUtf8(row[0] + "|" + row[1] + "|" + row[2]));
    listed.push_back(rows);
    ++opened;
    // First the removed element, then the member whose object is gone, then close.
    if (opened == 1) return ui::TableChoice{0, 0};
    if (opened == 2) return ui::TableChoice{0, 0};
    return ui::TableChoice{1, -1};
  };
  window.app.OnReviewClicked();
  // Three openings show that the list stays open after each choice. The first revert takes Bag[1]
  // off the list. The second fails for o.p, which therefore stays listed, and the third opening
  // closes.
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0], (std::vector<std::string>{"Bag[1]|[2,3]|", "o.p|1|"}));
  EXPECT_EQ(listed[1], (std::vector<std::string>{"o.p|1|"}));
  EXPECT_EQ(listed[2], (std::vector<std::string>{"o.p|1|"}));
  // Bag is whole again, and the new empty "o" array is untouched by the failed revert.
  EXPECT_EQ(Compact(document), R"({"Bag":[1,[2,3]],"o":[]})");
  std::vector<std::string> messages;
  for (const ui::MemoryDialogs::Shown& shown : window.shown())
    if (shown.buttons.empty()) messages.push_back(platform::GbkToUtf8(shown.text));
  // Only dialogs without buttons are counted as messages. Exactly one appears: the one for o.p,
  // pointing to the undo command instead.
  EXPECT_EQ(messages, (std::vector<std::string>{"这一项无法单独撤销：请用撤销（Ctrl+Z）退回这一步。"}));
}

}  // namespace
}  // namespace apptest
