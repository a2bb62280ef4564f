// The page of every value in the editor's own window (in-memory controls): it shows the open
// character, follows the tables' edits and undo at once, and starts again for another character.
#include "app/all_data_page.h"
#include "app/window_layouts.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// Stats holds Level 3 and Gold 500. Each equipped item holds a 1, under the keys Seed and Plain,
// for the find tests.
constexpr std::string_view kHero =
    R"({"Stats":{"Level":3,"Gold":500},"InventoryEquipped":[{"Seed":1},{"Plain":1}]})";

class AllDataWindowTest : public ::testing::Test {
 protected:
  // Both program INI files are written before the window is created, and Hero is then opened as
  // the shown character.
  void SetUp() override {
    WriteFile(setup.program + "/data_.ini", IniText({"[Weapon]", "name=武器", "ID=0"}));
    WriteFile(setup.program + "/data.ini", IniText({"[A]", "name=a", "EffectId=A"}));
    setup.AddCharacter("Hero", kHero);
    setup.AddCharacter("Other", R"({"Stats":{"Level":40,"Gold":1}})");
    window.Create();
    window.SelectCharacter("Hero");
  }
  ui::MemoryTreeView& tree() { return window.Control<ui::MemoryTreeView>(control::kDataTree); }
  ui::MemoryTextField& find() { return window.Control<ui::MemoryTextField>(control::kDataFind); }
  JsonDocument& document() { return window.app.document(); }
  // Paths of the visible rows, without indentation.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (const auto& row : tree().VisibleRows()) rows.push_back(document().GetNodePath(row.node));
    return rows;
  }
  // The value column as the tree would display it for the node at `path`.
  std::string ValueOf(const char* path) {
    return tree().source()->Text(document().FindPath(path), SaveTree::kValue);
  }

  Installation setup;
  MainWindow window{setup.Paths()};
};

TEST_F(AllDataWindowTest, ATableEditAndItsUndoShowInTheTreeAtOnceWithTheTreeAsItWas) {
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Stats", "InventoryEquipped"}));
  tree().Open(document().FindPath("Stats"));
  tree().Select(document().FindPath("Stats.Gold"));
  // By the expectation below, row 5, column 1 of the stats grid holds Gold's value.
  window.stats.Edit(5, 1, "999");
  EXPECT_EQ(ValueOf("Stats.Gold"), "999");
  // The table edit reaches the tree without a Reload call, and Stats stays open with Gold
  // selected.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Stats", "Stats.Level", "Stats.Gold", "InventoryEquipped"}));
  EXPECT_EQ(window.app.allDataPage().SelectedPath(), "Stats.Gold");
  // Undo and redo run as window commands and still update the tree at once.
  window.memoryWindow().RunCommand(command::kUndo);
  EXPECT_EQ(ValueOf("Stats.Gold"), "500");
  window.memoryWindow().RunCommand(command::kRedo);
  EXPECT_EQ(ValueOf("Stats.Gold"), "999");
}

TEST_F(AllDataWindowTest, TheMatchesOfAFindFollowTheTablesEditsAndUndo) {
  find().Type("999");
  // Nothing holds 999 until the grid edit. After it, Gold and its ancestor show, and undo empties
  // the tree again.
  EXPECT_TRUE(Shown().empty());
  window.stats.Edit(5, 1, "999");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Stats", "Stats.Gold"}));
  window.memoryWindow().RunCommand(command::kUndo);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(AllDataWindowTest, F3InTheWindowStepsThroughTheMatches) {
  find().Type("1");
  // Both "1"s: InventoryEquipped[0].Seed, and [1] with everything under it.
  EXPECT_EQ(document().GetNodePath(tree().CurrentNode()), "InventoryEquipped[0].Seed");
  // F3's commands are sent to the window, not the page, and reach the page's find.
  window.memoryWindow().RunCommand(command::kFindNext);
  EXPECT_EQ(document().GetNodePath(tree().CurrentNode()), "InventoryEquipped[1]");
  window.memoryWindow().RunCommand(command::kFindPrevious);
  EXPECT_EQ(document().GetNodePath(tree().CurrentNode()), "InventoryEquipped[0].Seed");
}

TEST_F(AllDataWindowTest, AnotherCharacterStartsWithItsFirstLevelAndTheLanguageReachesThePage) {
  tree().Open(document().FindPath("Stats"));
  tree().Select(document().FindPath("Stats.Level"));
  // Another character starts at the first level with nothing selected, even though Stats was open
  // before.
  window.SelectCharacter("Other");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Stats"});
  EXPECT_EQ(tree().CurrentNode(), 0);

  auto& tabs = window.Control<ui::MemoryTabControl>(control::kTabs);
  EXPECT_EQ(tabs.PageCaption(2), Gbk("全部数据"));
  auto& languages = window.Control<ui::MemoryComboBox>(control::kLanguages);
  // By the captions, index 2 of the language box is English and index 1 is Traditional Chinese.
  languages.Choose(2);
  EXPECT_EQ(tabs.PageCaption(2), "All data");
  EXPECT_EQ(tree().source()->Text(document().FindPath("Stats"), SaveTree::kType), "object");
  languages.Choose(1);
  EXPECT_EQ(tabs.PageCaption(2), Gbk("全部資料"));
}

}  // namespace
}  // namespace apptest
