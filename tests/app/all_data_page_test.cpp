// The page of every value on the in-memory toolkit: the main window's own layout, its tree and
// find field, over a document written here.
#include "app/all_data_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window_layouts.h"
#include "platform/codepage.h"
#include "platform/memory_ui.h"

namespace {

// Turns a UTF-8 literal into the GBK text the controls and captions hold.
std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbkWithQuestionMarks(utf8); }

// Each test gets a fresh document, a main window built on in-memory controls from the editor's own
// layout, and a page over that window's tree and find field.
class AllDataPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document has four top-level members, and the middle array has two items, only the first
    // of which holds an effect. The strict parse must return 0.
    ASSERT_EQ(document.ParseText(R"({"Name":"Aria","Level":12,"InventoryEquipped":[)"
                                 R"({"Seed":5,"MagicEffects":[{"Id":3}]},{"Seed":7,"MagicEffects":[]}],)"
                                 R"("Gold":99})",
                                 kStrict),
              0);
    window = toolkit.BuildWindow(SaveEditorWindowLayout(), nullptr);
    tree = window->Find<ui::MemoryTreeView>(ControlName(control::kDataTree));
    find = window->Find<ui::MemoryTextField>(ControlName(control::kDataFind));
    // A fatal failure in SetUp skips the test body, so no test runs with a null tree or field.
    ASSERT_TRUE(tree && find);
    // The page is built last because it is given the document, tree and field. Being declared
    // last, it is also destroyed first, before anything it was given.
    page = std::make_unique<AllDataPage>(document, *tree, *find, Language::kEnglish);
  }

  // What the tree shows: each visible row's path, indented by its depth.
  std::vector<std::string> Shown() const {
    // Depth 1 is the first level and gets no indent, and each deeper level adds two spaces. For
    // example, a depth 3 row reads "    InventoryEquipped[0].Seed".
    std::vector<std::string> rows;
    for (const auto& row : tree->VisibleRows())
      rows.push_back(std::string(static_cast<size_t>(row.depth - 1) * 2, ' ') + document.GetNodePath(row.node));
    return rows;
  }
  // Compares selections by path, which stays the same when node numbers shift.
  std::string Current() const { return document.GetNodePath(tree->CurrentNode()); }
  // Tests look nodes up by path each time, because an insertion renumbers the nodes.
  int32_t At(const char* path) const { return document.FindPath(path); }

  // Declared before the window and page that refer to it, so it is built first and destroyed last.
  JsonDocument document;
  ui::MemoryToolkit toolkit;
  std::unique_ptr<ui::Window> window;
  ui::MemoryTreeView* tree = nullptr;
  ui::MemoryTextField* find = nullptr;
  std::unique_ptr<AllDataPage> page;
};

TEST_F(AllDataPageTest, IsTheThirdPageAndOpensWithTheFirstLevelShown) {
  auto* tabs = window->Find<ui::MemoryTabControl>(ControlName(control::kTabs));
  ASSERT_TRUE(tabs);
  // The page is the third tab, index 2.
  EXPECT_EQ(tabs->PageCaption(2), Gbk("全部数据"));
  // At start only the first level shows, and a current node of 0 means nothing is selected.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Name", "Level", "InventoryEquipped", "Gold"}));
  EXPECT_EQ(tree->CurrentNode(), 0);
  // Both the array and its first item must be opened to show the item's members. The second item
  // stays closed.
  tree->Open(At("InventoryEquipped"));
  tree->Open(At("InventoryEquipped[0]"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Name", "Level", "InventoryEquipped",
                                               "  InventoryEquipped[0]",
                                               "    InventoryEquipped[0].Seed",
                                               "    InventoryEquipped[0].MagicEffects",
                                               "  InventoryEquipped[1]", "Gold"}));
  tree->Select(At("InventoryEquipped[0].MagicEffects"));
  EXPECT_EQ(page->SelectedPath(), "InventoryEquipped[0].MagicEffects");
}

TEST_F(AllDataPageTest, FindShowsTheMatchesWithTheirAncestorsAndF3StepsThroughThem) {
  // Typing filters the tree to the matches and their ancestors, opens those ancestors and selects
  // the first match.
  find->Type("seed");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"InventoryEquipped", "  InventoryEquipped[0]",
                                               "    InventoryEquipped[0].Seed",
                                               "  InventoryEquipped[1]",
                                               "    InventoryEquipped[1].Seed"}));
  EXPECT_EQ(Current(), "InventoryEquipped[0].Seed");
  struct Step {
    const char* command;
    const char* selected;
  };
  // With two matches, each step lands on the other one: next wraps from the last to the first, and
  // previous wraps back.
  const Step steps[] = {{command::kFindNext, "InventoryEquipped[1].Seed"},
                        {command::kFindNext, "InventoryEquipped[0].Seed"},
                        {command::kFindPrevious, "InventoryEquipped[1].Seed"},
                        {command::kFindPrevious, "InventoryEquipped[0].Seed"}};
  for (const Step& step : steps) {
    EXPECT_TRUE(page->RunCommand(step.command));
    EXPECT_EQ(Current(), step.selected) << step.command;
  }
  // Enter and Down in the field step on as F3 does, Up back.
  find->Press(ui::Key::kEnter);
  EXPECT_EQ(Current(), "InventoryEquipped[1].Seed");
  find->Press(ui::Key::kUp);
  EXPECT_EQ(Current(), "InventoryEquipped[0].Seed");
  // A command the page does not handle, such as Save, returns false.
  EXPECT_FALSE(page->RunCommand(command::kSave));

  // With no match the tree is empty and FindNext has nothing to step to.
  find->Type("no such thing");
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(page->FindNext());
  // Clearing the field brings back the unfiltered first level.
  find->Type("");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Name", "Level", "InventoryEquipped", "Gold"}));
}

TEST_F(AllDataPageTest, ARowAddedAboveKeepsWhatWasOpenAndSelected) {
  tree->Open(At("InventoryEquipped"));
  tree->Open(At("InventoryEquipped[1]"));
  tree->Open(At("InventoryEquipped[0]"));
  // Closing [0] after opening it shows that the current open state is kept, not any earlier one.
  tree->Close(At("InventoryEquipped[0]"));
  tree->Select(At("InventoryEquipped[1].Seed"));
  // Every node after the new one moves down the table.
  ASSERT_NE(document.InsertChild("", {}, 0, std::string_view("Class")), 0);
  // The page only sees a document edit after Reload.
  page->Reload();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Class", "Name", "Level", "InventoryEquipped",
                                               "  InventoryEquipped[0]", "  InventoryEquipped[1]",
                                               "    InventoryEquipped[1].Seed",
                                               "    InventoryEquipped[1].MagicEffects", "Gold"}));
  EXPECT_EQ(Current(), "InventoryEquipped[1].Seed");

  // The selected node gone: nothing is selected, and what is left stays open.
  ASSERT_TRUE(document.DeleteNode("InventoryEquipped[1].Seed", {}));
  page->Reload();
  // The selected path no longer exists, so the selection falls back to 0 while the parent stays
  // open.
  EXPECT_EQ(tree->CurrentNode(), 0);
  EXPECT_TRUE(tree->IsExpanded(At("InventoryEquipped[1]")));

  // Another character: the first level only.
  page->Reload(/*sameCharacter=*/false);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Class", "Name", "Level", "InventoryEquipped", "Gold"}));
}

TEST_F(AllDataPageTest, AnEditedValueIsFoundAgainAndTheLanguageChangesTheTypes) {
  // Find matches values as well: 99 is Gold's value.
  find->Type("99");
  EXPECT_EQ(Current(), "Gold");
  // Level becomes 990, which contains 99, so after Reload the find matches Level as well and the
  // selection stays on Gold.
  ASSERT_TRUE(document.SetValue("Level", {}, "990"));
  page->Reload();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Level", "Gold"}));
  EXPECT_EQ(Current(), "Gold");
  // The tree's source gives each column's text for a node. Here that is the value and the type
  // name.
  EXPECT_EQ(tree->source()->Text(At("Level"), SaveTree::kValue), "990");
  EXPECT_EQ(tree->source()->Text(At("Level"), SaveTree::kType), "number");
  // The language changes the type names and headers to Traditional Chinese GBK text.
  page->SetLanguage(Language::kTraditionalChinese);
  EXPECT_EQ(tree->source()->Text(At("Level"), SaveTree::kType), Gbk("數字"));
  EXPECT_EQ(tree->source()->Header(SaveTree::kName), Gbk("名稱"));
}

}  // namespace
