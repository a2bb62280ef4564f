// Selecting a character fills the stats grid; editing a value cell writes into the document.
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// Numbers and strings mixed, a string with escapes, and Chinese text.
constexpr std::string_view kHero =
    R"({"Name":"勇者","Stats":{"Level":12,"CurrentXP":"3400","PassiveSkillPoints":0,)"
    R"("RemainingStatsPoints":"2","Gold":1.5e+3,"Strength":"say \"hi\"","Constitution":true,)"
    R"("Power":"力","Agility":-7}})";

class StatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.AddCharacter("Hero", kHero);
    setup.AddCharacter("Other", R"({"Stats":{"Level":99}})");
    window.Create();
    window.SelectCharacter("Hero");
  }
  // The stored type and value text of a stat.
  std::pair<int32_t, std::string> Stored(const std::string& path) {
    int32_t type = -1;
    std::string value = window.app.document().GetValue(path, {}, &type);
    return {type, platform::GbkToUtf8(value)};
  }

  Installation setup;
  MainWindow window{setup.Paths()};
};

TEST_F(StatsTest, TheGridHasTheHeaderAndNineLabelsOnce) {
  EXPECT_EQ(window.stats.CellText(0, 0), Gbk("名称"));
  EXPECT_EQ(window.stats.CellText(0, 1), Gbk("值"));
  EXPECT_EQ(MainWindow::Labels(window.stats),
            (std::vector<std::string>{"等级", "经验", "技能点", "属性点", "金币", "力量", "体质",
                                      "能力", "敏捷"}));
  window.app.statsTable().SetUpGrid(window.stats);
  EXPECT_EQ(window.stats.RowCount(), 10);
}

TEST_F(StatsTest, SelectingACharacterFillsTheNineCellsAsStored) {
  EXPECT_TRUE(window.app.character().IsOpen());
  EXPECT_EQ(MainWindow::Values(window.stats),
            (std::vector<std::string>{"12", "3400", "0", "2", "1.5e+3", R"(say "hi")", "true",
                                      "力", "-7"}));
}

TEST_F(StatsTest, ACommitTypesTheValueFromTheText) {
  struct Case {
    int row;
    const char* typed;
    int32_t type;
    const char* stored;
  };
  const Case cases[] = {
      {1, "75", 1, "75"},           // number stays a number
      {1, "12a", 2, "12a"},         // not a number: a string
      {9, "true", 3, "true"},       // a boolean
      {5, " 1 000 ", 1, "1000"},    // spaces go, the number stays
      {7, "12", 1, "12"},           // a boolean given a number
      {2, "12", 2, "12"},           // a string stays a string
      {4, "true", 2, "true"},
      {8, "\"q\"", 2, R"(\"q\")"},  // typed text is escaped
      {8, "金", 2, "金"},
  };
  // A number given text asks first (12a, true): the player keeps what was typed.
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  for (const Case& c : cases) {
    ASSERT_TRUE(window.stats.Edit(c.row, 1, Gbk(c.typed)));
    EXPECT_TRUE(window.app.LastEditApplied());
    const std::string& path = window.app.statsTable().statPaths[static_cast<size_t>(c.row - 1)];
    EXPECT_EQ(Stored(path), std::make_pair(c.type, std::string(c.stored))) << c.typed;
  }
}

// The question before storing text in a number asks exactly when the commit would store text:
// "007" and an empty cell become text, a full-width space is dropped like an ASCII one.
TEST_F(StatsTest, TheNumberHintAgreesWithWhatACommitStores) {
  struct Case {
    const char* typed;
    ValueHint hint;
  };
  const Case cases[] = {
      {"75", ValueHint::kNone},          {" 1 000 ", ValueHint::kNone},
      {"1\u3000000", ValueHint::kNone}, {"12a", ValueHint::kNotANumber},
      {"007", ValueHint::kNotANumber},   {"", ValueHint::kNotANumber},
      {"1e5", ValueHint::kNotANumber},   {"2147483648", ValueHint::kOutOfRange},
      {"-1", ValueHint::kOutOfRange},
  };
  const std::string level = window.app.statsTable().statPaths[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string typed = Gbk(c.typed);
    EXPECT_EQ(StatValueHint(window.app.document(), level, typed), c.hint);
    JsonDocument copy = window.app.document();
    ASSERT_TRUE(CommitCellValue(copy, level, typed));
    int32_t type = 0;
    copy.GetValue(level, {}, &type);
    EXPECT_EQ(type == kString, c.hint == ValueHint::kNotANumber);
  }
}

TEST_F(StatsTest, LabelsAndTheHeaderRowAreNeverWritten) {
  std::vector<JsonNode> before = window.app.document().Nodes();
  window.stats.Edit(1, 0, "999");   // a label
  EXPECT_FALSE(window.app.LastEditApplied());
  window.stats.Edit(0, 1, "999");   // the header
  EXPECT_FALSE(window.app.LastEditApplied());
  EXPECT_EQ(window.app.document().Nodes(), before);
}

TEST_F(StatsTest, ReselectingRereadsTheFileAndDropsUnsavedEdits) {
  window.stats.Edit(1, 1, "50");
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 1; };  // 不保存
  window.SelectCharacter("Other");
  EXPECT_EQ(window.stats.CellText(1, 1), "99");
  EXPECT_EQ(window.stats.CellText(2, 1), "");  // absent in this file
  window.SelectCharacter("Hero");
  EXPECT_EQ(window.stats.CellText(1, 1), "12");
}

TEST_F(StatsTest, AnAbsentStatShowsEmptyAndTakesNoEdit) {
  window.SelectCharacter("Other");
  std::vector<JsonNode> before = window.app.document().Nodes();
  window.stats.Edit(2, 1, "5");
  EXPECT_FALSE(window.app.LastEditApplied());
  EXPECT_EQ(window.app.document().Nodes(), before);
}

// A number typed into a stat the save holds as text stays text, and is hinted like any other
// number the game cannot store.
TEST_F(StatsTest, ANumberTypedIntoAStatHeldAsTextGetsTheRangeHint) {
  struct Case {
    const char* typed;
    bool asked;
  };
  const Case cases[] = {{"3000000000", true}, {"-5", true}, {"3500", false}, {"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    window.shown().clear();
    window.stats.Edit(2, 1, Gbk(c.typed));  // 经验, "3400"
    ASSERT_EQ(window.shown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(window.shown()[0].text.find(Gbk("经验")), std::string::npos);
      EXPECT_EQ(Stored("Stats.CurrentXP"), std::make_pair(int32_t{kString}, std::string("3400")));
    } else {
      EXPECT_EQ(Stored("Stats.CurrentXP"), std::make_pair(int32_t{kString}, std::string(c.typed)));
      window.app.OnUndo();
    }
  }
}

// A value typed for a stat the save lacks is not dropped: the player is asked to add it.
TEST_F(StatsTest, AStatTheSaveLacksIsAddedWhenThePlayerAgrees) {
  window.SelectCharacter("Other");  // Stats holds Level alone
  const std::vector<JsonNode> before = window.app.document().Nodes();
  for (int answer : {1, 0}) {  // 取消, then 添加
    SCOPED_TRACE(answer);
    window.shown().clear();
    window.dialogs().answer = [answer](const ui::MemoryDialogs::Shown&) { return answer; };
    window.stats.Edit(5, 1, "500");
    ASSERT_EQ(window.shown().size(), 1u);
    EXPECT_NE(window.shown()[0].text.find(Gbk("金币")), std::string::npos);
    EXPECT_NE(window.shown()[0].text.find("Stats.Gold"), std::string::npos);
    EXPECT_EQ(window.shown()[0].buttons, (std::vector<std::string>{Gbk("添加"), Gbk("取消")}));
    EXPECT_EQ(window.app.LastEditApplied(), answer == 0);
    EXPECT_EQ(window.app.IsModified(), answer == 0);
    EXPECT_EQ(window.stats.CellText(5, 1), answer == 0 ? "500" : "");
  }
  EXPECT_EQ(Stored("Stats.Gold"), std::make_pair(int32_t{kNumber}, std::string("500")));
  std::string text;
  window.app.document().ToJsonText({}, {}, text);
  EXPECT_EQ(text, R"({"Stats":{"Level":99,"Gold":500}})");
  window.app.OnUndo();
  EXPECT_EQ(window.app.document().Nodes(), before);
  EXPECT_FALSE(window.app.IsModified());
  EXPECT_EQ(window.stats.CellText(5, 1), "");

  // No Stats object at all: said, and nothing is guessed.
  setup.AddCharacter("Bare", R"({"Name":"x"})");
  MainWindow bare(setup.Paths());
  bare.Create();
  bare.SelectCharacter("Bare");
  bare.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  bare.stats.Edit(5, 1, "500");
  ASSERT_EQ(bare.shown().size(), 1u);
  EXPECT_TRUE(bare.shown()[0].buttons.empty());
  EXPECT_FALSE(bare.app.IsModified());
  EXPECT_EQ(bare.stats.CellText(5, 1), "");
}

TEST_F(StatsTest, AVanishedFileLoadsAsNothingButCountsAsLoaded) {
  fs::remove(setup.saves + "/Other.json");
  window.SelectCharacter("Other");
  EXPECT_TRUE(window.app.character().IsOpen());
  EXPECT_EQ(MainWindow::Values(window.stats), std::vector<std::string>(9, ""));
}

TEST(StatsSelection, NoSelectionLoadsNothing) {
  Installation setup;
  setup.AddCharacter("Hero", kHero);
  MainWindow window(setup.Paths());
  window.Create();
  window.app.OnCharacterSelected();
  EXPECT_FALSE(window.app.character().IsOpen());
  EXPECT_EQ(window.app.document().NodeCount(), 0);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A cell committed unchanged must not change the character: the grid shows strings escaped, so
// re-setting the shown text would escape it twice, and a null would become the string "".
TEST(StatsUnchangedCommit, LeavesEscapedStringsNullsAndContainersAlone) {
  Installation setup;
  setup.AddCharacter("Odd", R"({"Stats":{"Level":null,"CurrentXP":"say \"hi\"","Gold":{"a":1}}})");
  MainWindow window{setup.Paths()};
  window.Create();
  window.SelectCharacter("Odd");
  std::vector<JsonNode> before = window.app.document().Nodes();
  for (int row : {1, 2, 5}) {
    ASSERT_TRUE(window.stats.Edit(row, 1, window.stats.CellText(row, 1)));
    EXPECT_TRUE(window.app.LastEditApplied()) << row;
  }
  EXPECT_EQ(window.app.document().Nodes(), before);
  // A real change still goes through, escaped once.
  window.stats.Edit(2, 1, "say \"bye\"");
  EXPECT_EQ(window.app.document().GetValue("Stats.CurrentXP"), R"(say \"bye\")");
}

}  // namespace
}  // namespace apptest
