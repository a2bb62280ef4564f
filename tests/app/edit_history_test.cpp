// Undo and redo: random edits, undos and redos keep the document equal to the surviving edits
// replayed on the loaded document; undoing everything gives back the loaded save's bytes; the
// unsaved marker follows the history.
#include <random>

#include "app/equipment_view.h"
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "app/window_layouts.h"
#include "app_test_support.h"

namespace apptest {
namespace {

constexpr std::string_view kHero =
    R"({"Stats":{"Level":3,"CurrentXP":10,"PassiveSkillPoints":0,"RemainingStatsPoints":1,)"
    R"("Gold":500,"Strength":5,"Constitution":"6","Power":7,"Agility":8},"InventoryEquipped":[)"
    R"({"MagicEffects":{"Seed":1,"RolledAffixes":[{"EffectId":"A","Parameters":[{"value":1}]}]}},)"
    R"({"MagicEffects":{"Seed":2,"RolledAffixes":[]}}]})";

const std::vector<std::string> kSlots = {"[Weapon]", "name=武器", "ID=0", "[Helm]", "name=头盔", "ID=1"};
const std::vector<std::string> kCatalogue = {
    "[A]", "name=甲", "EffectId=A", "EffectName=a", "parama1=p", "parama1_value=1", "semantic=s",
    "[B]", "name=乙", "EffectId=B", "EffectName=b", "parama1=q", "parama1_value=\"t\"", "semantic=s"};

class EditHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(setup.program + "/data_.ini", IniText(kSlots));
    WriteFile(setup.program + "/data.ini", IniText(kCatalogue));
    setup.AddCharacter("Hero", kHero);
    window.Create();
    window.SelectCharacter("Hero");
    window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // keep hints
  }
  std::string Saved() {
    std::string bytes;
    window.app.document().ToJsonUtf8({}, {}, bytes, true);
    return bytes;
  }
  bool Marked() { return window.memoryWindow().Title().find(" *") != std::string::npos; }

  Installation setup;
  MainWindow window{setup.Paths()};
};

// One edit as the player makes it, and the same edit replayed on a plain document.
struct Edit {
  int kind = 0;  // 0 a stat cell, 1 an affix cell of item 0, 2 an affix inserted into item `item`
  int row = 0;
  int32_t item = 0;
  std::string text;
};

std::string Text(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return platform::GbkToUtf8(text);
}

void Replay(const Edit& edit, JsonDocument& document, const StatsTable& stats) {
  if (edit.kind == 0) {
    CommitCellValue(document, stats.PathOf(edit.row), Gbk(edit.text));
  } else if (edit.kind == 1) {
    CommitCellValue(document, AffixValuePath(0, edit.row - 1), Gbk(edit.text));
  } else {
    JsonDocument affix;
    affix.ParseText(edit.text);
    document.InsertDocument({}, document.InsertChild(AffixesPath(edit.item), {}), affix);
  }
}

TEST_F(EditHistoryTest, RandomEditsUndosAndRedosMatchTheSurvivingEdits) {
  const std::string loaded = Saved();
  JsonDocument original = window.app.document();
  std::mt19937 random(20261213);
  const std::string texts[] = {"12", "0", "-5", "abc", R"(a"b\c)", "true", "", "9999999999", "金"};
  std::vector<Edit> done;    // the edits the history holds as done, in order
  std::vector<Edit> undone;  // those that can be redone, the next one last
  for (int step = 0; step < 400; ++step) {
    const int action = static_cast<int>(random() % 10);
    if (action < 2 && window.app.character().history().CanUndo()) {
      window.memoryWindow().RunCommand(command::kUndo);
      undone.push_back(done.back());
      done.pop_back();
    } else if (action < 4 && window.app.character().history().CanRedo()) {
      window.memoryWindow().RunCommand(command::kRedo);
      done.push_back(undone.back());
      undone.pop_back();
    } else {
      Edit edit;
      edit.kind = static_cast<int>(random() % 3);
      edit.text = texts[random() % std::size(texts)];
      const size_t before = window.app.character().history().Position();
      if (edit.kind == 0) {
        edit.row = 1 + static_cast<int>(random() % 9);
        window.stats.Edit(edit.row, 1, Gbk(edit.text));
      } else if (edit.kind == 1) {
        window.SelectItem(0);
        edit.row = 1 + static_cast<int>(random() % (window.affixes.RowCount() - 1));
        window.affixes.Edit(edit.row, 1, Gbk(edit.text));
      } else {
        edit.item = static_cast<int32_t>(random() % 2);
        window.SelectItem(edit.item);
        window.window.OpenAffixPicker();
        const AffixPickerControls& picker = window.window.pickerControls();
        picker.affixList->SetCurrentSelection(static_cast<int>(random() % 2));
        edit.text = BuildAffixText(window.app.saveEditor().GetAffixFields(
            window.app.PickerSections()[static_cast<size_t>(picker.affixList->CurrentSelection())]));
        window.app.OnInsertClicked(picker);
      }
      if (window.app.character().history().Position() != before) {  // an edit that changed nothing is none
        done.push_back(edit);
        undone.clear();
      }
    }
    JsonDocument replayed = original;
    for (const Edit& edit : done) Replay(edit, replayed, window.app.statsTable());
    ASSERT_TRUE(window.app.document().Nodes() == replayed.Nodes())
        << "step " << step << ": " << Text(window.app.document()) << "\n  replayed: " << Text(replayed);
    ASSERT_EQ(Marked(), !done.empty()) << "step " << step;
    // The grids follow the document.
    ASSERT_EQ(window.stats.CellText(1, 1), CellValue(window.app.document(), "Stats.Level"));
  }
  while (window.app.character().history().CanUndo()) window.memoryWindow().RunCommand(command::kUndo);
  EXPECT_EQ(Saved(), loaded);
  EXPECT_FALSE(Marked());
}

TEST_F(EditHistoryTest, TheMarkerFollowsSavesAndIsClearedByLoading) {
  EXPECT_FALSE(Marked());
  window.stats.Edit(1, 1, "4");
  EXPECT_TRUE(Marked());
  window.memoryWindow().RunCommand(command::kSave);  // Ctrl+S
  EXPECT_FALSE(Marked());
  EXPECT_NE(ReadFile(setup.saves + "/Hero.json").find("\"Level\":\t4"), std::string::npos);
  window.memoryWindow().RunCommand(command::kUndo);  // back before the save: differs from the file
  EXPECT_TRUE(Marked());
  window.memoryWindow().RunCommand(command::kRedo);
  EXPECT_FALSE(Marked());
  // Undone past the saved state and edited anew: no way back to the file's state by undoing.
  window.memoryWindow().RunCommand(command::kUndo);
  window.stats.Edit(2, 1, "11");
  window.memoryWindow().RunCommand(command::kUndo);
  EXPECT_TRUE(Marked());
  // Loading another character (or this one again) starts a new history.
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 1; };  // 不保存
  window.SelectCharacter("Hero");
  EXPECT_FALSE(window.app.character().history().CanUndo());
  EXPECT_FALSE(Marked());
}

}  // namespace
}  // namespace apptest
