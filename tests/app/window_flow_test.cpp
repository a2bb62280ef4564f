// What the window tells the player and asks, without a window: unsaved edits guarded, failures
// and saves said, backups restored, the changes reviewed and reverted, the notice when nothing
// was found, names GBK cannot spell, the interface language and the list's order.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "app/backups.h"
#include "app/window_layouts.h"
#include "app_test_support.h"

namespace apptest {
namespace {

constexpr std::string_view kHero =
    R"({"Stats":{"Level":3,"Gold":500},"InventoryEquipped":[{"MagicEffects":)"
    R"({"Seed":1,"RolledAffixes":[{"EffectId":"A","Parameters":[{"value":7}]}]}},{"Plain":1}]})";
const std::vector<std::string> kSlots = {"[Weapon]", "name=武器", "ID=0", "[Ring]", "name=戒指", "ID=1"};
const std::vector<std::string> kCatalogue = {
    "[A]", "name=生命上限", "EffectId=A", "EffectName=a", "parama1=p", "parama1_value=1", "semantic=s"};

// Answers every question with the button whose caption (UTF-8) is `caption`.
std::function<int(const ui::MemoryDialogs::Shown&)> Press(const std::string& caption) {
  return [caption](const ui::MemoryDialogs::Shown& shown) {
    for (size_t i = 0; i < shown.buttons.size(); ++i)
      if (platform::GbkToUtf8(shown.buttons[i]) == caption) return static_cast<int>(i);
    ADD_FAILURE() << "no button " << caption;
    return -1;
  };
}

std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

class WindowFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(setup.program + "/data_.ini", IniText(kSlots));
    WriteFile(setup.program + "/data.ini", IniText(kCatalogue));
    setup.AddCharacter("Hero", kHero);
    setup.AddCharacter("Other", R"({"Stats":{"Level":40,"Gold":1}})");
    window.Create();
    window.SelectCharacter("Hero");
  }
  std::string Title() { return Utf8(window.memoryWindow().Title()); }
  std::string Status() { return Utf8(window.Control<ui::MemoryLabel>(control::kStatusLine).Text()); }
  std::string HeroFile() const { return platform::JoinPath(setup.saves, "Hero.json"); }

  Installation setup;
  MainWindow window{setup.Paths()};
};

TEST_F(WindowFlowTest, SwitchingWithUnsavedEditsAsksAndEachAnswerDoesWhatItSays) {
  EXPECT_EQ(Title(), "简单修改工具");
  window.stats.Edit(1, 1, "4");
  EXPECT_EQ(Title(), "简单修改工具 *");
  const int hero = window.characters.FindText("Hero");

  window.dialogs().answer = Press("取消");  // stays on Hero, edits kept
  window.SelectCharacter("Other");
  EXPECT_EQ(window.characters.CurrentSelection(), hero);
  EXPECT_EQ(window.stats.CellText(1, 1), "4");
  EXPECT_EQ(Utf8(window.shown().back().text), "“Hero”有未保存的修改。要保存吗？");

  window.dialogs().answer = Press("不保存");  // Other opens, Hero's file untouched
  window.SelectCharacter("Other");
  EXPECT_EQ(window.stats.CellText(1, 1), "40");
  EXPECT_EQ(ReadFile(HeroFile()), kHero);

  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "5");
  window.dialogs().answer = Press("保存");  // saved, then Other opens
  window.SelectCharacter("Other");
  EXPECT_EQ(window.stats.CellText(1, 1), "40");
  EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t5"), std::string::npos);
}

TEST_F(WindowFlowTest, ClosingWithUnsavedEditsAsks) {
  EXPECT_TRUE(window.app.OnCloseRequested());  // nothing to lose: no question
  EXPECT_TRUE(window.shown().empty());
  window.stats.Edit(1, 1, "4");
  window.dialogs().answer = Press("取消");
  EXPECT_FALSE(window.memoryWindow().RequestClose());
  EXPECT_TRUE(window.memoryWindow().Exists());
  window.dialogs().answer = Press("保存");
  EXPECT_TRUE(window.memoryWindow().RequestClose());
  EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
}

TEST_F(WindowFlowTest, SavesAndFailuresAreSaid) {
  EXPECT_EQ(Status(), "已打开 " + HeroFile());
  window.stats.Edit(1, 1, "4");
  ASSERT_TRUE(window.app.OnSaveClicked());
  EXPECT_EQ(Status().rfind("已保存 ", 0), 0u) << Status();
  EXPECT_NE(Status().find(HeroFile()), std::string::npos);
  EXPECT_TRUE(window.shown().empty());  // a save that worked needs no box

  // The file became a folder: the box says why, and the edit stays unsaved.
  window.stats.Edit(1, 1, "5");
  std::filesystem::remove(HeroFile());
  std::filesystem::create_directory(HeroFile());
  EXPECT_FALSE(window.app.OnSaveClicked());
  ASSERT_EQ(window.shown().size(), 1u);
  EXPECT_EQ(window.shown()[0].kind, ui::MessageKind::kError);
  EXPECT_EQ(Utf8(window.shown()[0].title), "未保存");
  EXPECT_NE(Utf8(window.shown()[0].text).find("原文件保持不变"), std::string::npos);
  EXPECT_EQ(Title(), "简单修改工具 *");
  EXPECT_EQ(Status().rfind("已保存 ", 0), 0u);  // still the earlier save's line
}

TEST_F(WindowFlowTest, InsertingSaysWhyNothingWasInserted) {
  window.window.OpenAffixPicker();
  EXPECT_FALSE(window.app.OnInsertClicked(window.window.pickerControls()));  // no slot chosen
  EXPECT_EQ(Utf8(window.shown().back().text), "请先在装备列表中选择一个装备栏位，再插入属性。");
  window.SelectItem(1);  // an item without MagicEffects
  window.window.OpenAffixPicker();
  EXPECT_FALSE(window.app.OnInsertClicked(window.window.pickerControls()));
  EXPECT_NE(Utf8(window.shown().back().text).find("“戒指”中的物品不带词缀"), std::string::npos);
  EXPECT_FALSE(window.app.IsModified());
}

TEST_F(WindowFlowTest, ABackupIsListedConfirmedAndRestored) {
  window.stats.Edit(1, 1, "4");
  ASSERT_TRUE(window.app.OnSaveClicked());  // backs up the game's file: the original
  std::vector<BackupEntry> backups = ListBackups(HeroFile());
  ASSERT_EQ(backups.size(), 1u);

  ui::TableDialog listed;
  window.dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    listed = table;
    return ui::TableChoice{0, 0};  // 恢复 the first row
  };
  window.dialogs().answer = Press("取消");  // not confirmed: nothing happens
  window.app.OnRestoreClicked();
  ASSERT_EQ(listed.rows.size(), 1u);
  EXPECT_EQ(listed.rows[0][0], backups[0].time);
  EXPECT_EQ(listed.rows[0][2], "3");    // level
  EXPECT_EQ(listed.rows[0][3], "500");  // gold
  EXPECT_EQ(Utf8(listed.rows[0][4]), "原始存档");
  EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);

  // Unsaved edits are asked about before the restored file replaces them.
  window.stats.Edit(1, 1, "9");
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown& shown) {
    return Utf8(shown.title) == "未保存的修改" ? 1 : 0;  // 不保存, then 恢复
  };
  window.app.OnRestoreClicked();
  EXPECT_EQ(Utf8(window.shown()[window.shown().size() - 2].title), "未保存的修改");
  EXPECT_EQ(ReadFile(HeroFile()), kHero);
  EXPECT_EQ(window.stats.CellText(1, 1), "3");  // reloaded
  EXPECT_FALSE(window.app.character().history().CanUndo());
  // The file it replaced was backed up first.
  backups = ListBackups(HeroFile());
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_NE(ReadFile(backups[0].path).find("\"Level\":\t4"), std::string::npos);
  EXPECT_TRUE(backups[1].original);
}

TEST_F(WindowFlowTest, TheReviewListsTheChangesAndRevertsOne) {
  window.stats.Edit(1, 1, "4");
  window.stats.Edit(2, 1, "9");  // 经验 is absent: nothing changes
  window.stats.Edit(5, 1, "600");
  window.SelectItem(0);
  window.window.OpenAffixPicker();
  ASSERT_TRUE(window.app.OnInsertClicked(window.window.pickerControls()));

  std::vector<std::vector<std::string>> rows;
  window.dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    rows.clear();
    for (const auto& row : table.rows) rows.push_back({Utf8(row[0]), Utf8(row[1]), Utf8(row[2])});
    // Revert 金币 the first time, then close.
    return rows.size() == 3 ? ui::TableChoice{0, 1} : ui::TableChoice{1, 0};
  };
  window.app.OnReviewClicked();
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"等级", "3", "4"},
                                                          {"生命上限（武器）", "", "100"}}));
  EXPECT_EQ(window.stats.CellText(5, 1), "500");
  // Reverting is an edit of its own: undo brings the change back.
  window.memoryWindow().RunCommand(command::kUndo);
  EXPECT_EQ(window.stats.CellText(5, 1), "600");
}

TEST_F(WindowFlowTest, SavingCanListTheChangesFirstUntilToldNotTo) {
  MainWindow asking(setup.Paths(), MainWindow::kReviewAsRemembered);
  asking.Create();
  asking.SelectCharacter("Hero");
  asking.stats.Edit(1, 1, "4");
  int lists = 0;
  int button = 2;
  asking.dialogs().chooseFromTable = [&](const ui::TableDialog&) {
    ++lists;
    return ui::TableChoice{button, -1};
  };
  EXPECT_FALSE(asking.app.OnSaveClicked());  // 取消
  EXPECT_EQ(ReadFile(HeroFile()), kHero);
  ui::MemoryCheckBox& reviewFirst = asking.Control<ui::MemoryCheckBox>(control::kReviewFirst);
  EXPECT_TRUE(reviewFirst.Checked());
  EXPECT_EQ(Utf8(reviewFirst.Caption()), "保存前查看修改");
  button = 1;  // 保存且不再询问
  EXPECT_TRUE(asking.app.OnSaveClicked());
  EXPECT_FALSE(reviewFirst.Checked());
  asking.stats.Edit(1, 1, "5");
  EXPECT_TRUE(asking.app.OnSaveClicked());
  EXPECT_EQ(lists, 2);

  // Turned back on in the window: the next save lists the changes again, and so does the next run.
  reviewFirst.Click();
  EXPECT_EQ(asking.toolkit.settings().Value("reviewBeforeSaving"), "yes");
  asking.stats.Edit(1, 1, "6");
  button = 0;  // 保存
  EXPECT_TRUE(asking.app.OnSaveClicked());
  EXPECT_EQ(lists, 3);
}

TEST_F(WindowFlowTest, TheLanguageChangesEveryCaptionAndIsRemembered) {
  ui::MemoryComboBox& languages = window.Control<ui::MemoryComboBox>(control::kLanguages);
  ASSERT_EQ(languages.ItemCount(), 3);
  ASSERT_TRUE(languages.Choose(2));  // English
  EXPECT_EQ(Title(), "Simple Save Editor");
  EXPECT_EQ(Utf8(window.Control<ui::MemoryTabControl>(control::kTabs).PageCaption(1)), "Equipment");
  EXPECT_EQ(Utf8(window.stats.CellText(1, 0)), "Level");
  EXPECT_EQ(Utf8(window.stats.CellText(0, 1)), "Value");
  EXPECT_EQ(Utf8(window.Control<ui::MemoryButton>(control::kSaveButton).Caption()), "Save");
  EXPECT_EQ(window.toolkit.settings().Value("language"), "en");
  ASSERT_TRUE(languages.Choose(1));  // 繁體中文
  EXPECT_EQ(Title(), "簡單修改工具");
  EXPECT_EQ(Utf8(window.stats.CellText(5, 0)), "金幣");
  // The save's own texts are never translated.
  EXPECT_EQ(window.stats.CellText(1, 1), "3");
}

TEST(WindowLanguage, TheSystemsLanguageChoosesTheFirstTime) {
  const std::pair<const char*, Language> cases[] = {
      {"zh_CN.UTF-8", Language::kSimplifiedChinese}, {"zh_TW.UTF-8", Language::kTraditionalChinese},
      {"zh-Hant-HK", Language::kTraditionalChinese}, {"en_GB.UTF-8", Language::kEnglish},
      {"de_DE", Language::kEnglish},                 {"C", Language::kSimplifiedChinese},
      {"", Language::kSimplifiedChinese},           {"zh-TW", Language::kTraditionalChinese}};
  for (const auto& [name, language] : cases) EXPECT_EQ(LanguageFromName(name), language) << name;
}

TEST(WindowNotice, NoCharactersSaysWhereItLookedAndAChosenFolderIsRemembered) {
  Installation setup;
  WriteFile(setup.root / "elsewhere/Far.json", R"({"Stats":{"Level":8}})");
  MainWindow window(setup.Paths());
  window.Create();
  ui::MemoryLabel& notice = window.Control<ui::MemoryLabel>(control::kNotice);
  ui::MemoryButton& choose = window.Control<ui::MemoryButton>(control::kChooseFolderButton);
  EXPECT_TRUE(notice.visible);
  EXPECT_TRUE(choose.visible);
  EXPECT_NE(Utf8(notice.Text()).find(setup.saves), std::string::npos) << Utf8(notice.Text());
  EXPECT_NE(Utf8(notice.Text()).find(platform::NativeSeparators("Saved Games/fendra/savegames/characters")),
            std::string::npos);

  window.dialogs().chooseFolder = [&](const std::string&) { return setup.root / "elsewhere"; };
  choose.Click();
  EXPECT_EQ(window.characters.ItemCount(), 1);
  EXPECT_FALSE(notice.visible);
  EXPECT_EQ(window.toolkit.settings().Value("characterFolder"), setup.root / "elsewhere");
  window.SelectCharacter("Far");
  EXPECT_EQ(window.stats.CellText(1, 1), "8");
}

TEST(WindowList, NamesGbkCannotSpellAreShownAsTheyAre) {
  Installation setup;
  for (const char* name : {"한글", "😀", "한국", "Hero"})
    setup.AddCharacter(name, std::string(R"({"Stats":{"Level":)") + std::to_string(std::strlen(name)) + "}}");
  MainWindow window(setup.Paths());
  window.Create();
  std::set<std::string> shown;
  for (int i = 0; i < window.characters.ItemCount(); ++i) {
    shown.insert(window.characters.ShownName(i));
    window.characters.Select(i);
    // Each opens its own file: the level is the name's length in bytes.
    EXPECT_EQ(window.stats.CellText(1, 1), std::to_string(window.characters.ShownName(i).size()));
  }
  EXPECT_EQ(shown, (std::set<std::string>{"한글", "😀", "한국", "Hero"}));

  // The status line and the questions name them as they are, not as "??".
  window.SelectCharacter("Hero");
  for (const char* name : {"한글", "😀"}) {
    SCOPED_TRACE(name);
    for (int i = 0; i < window.characters.ItemCount(); ++i)
      if (window.characters.ShownName(i) == name) window.characters.Select(i);
    const std::string status =
        platform::ShownGbkToUtf8(window.Control<ui::MemoryLabel>(control::kStatusLine).Text());
    EXPECT_NE(status.find(std::string(name) + ".json"), std::string::npos) << status;
    window.stats.Edit(1, 1, "99");
    window.shown().clear();
    window.memoryWindow().RequestClose();  // asks about the unsaved edit, and is cancelled
    ASSERT_EQ(window.shown().size(), 1u);
    const std::string question = platform::ShownGbkToUtf8(window.shown()[0].text);
    EXPECT_NE(question.find(std::string("“") + name + "”"), std::string::npos) << question;
    window.app.OnUndo();
  }
}

// Shown texts carry what GBK cannot spell; every other GBK text reads as before.
TEST(ShownText, CharactersGbkCannotSpellSurviveAndGbkTextIsUntouched) {
  for (const char* utf8 : {"한글.json", "星月 😀 Łukasz", "plain", "\uf8f5 and \ufffd", ""}) {
    const std::string shown = platform::Utf8ToShownGbk(utf8);
    EXPECT_EQ(platform::ShownGbkToUtf8(shown), utf8);
  }
  // GBK's own 0xFF, and bytes after it that are no escape, read as GbkToUtf8 reads them.
  for (std::string gbk : {std::string("a\xFF"), std::string("\xFF\xFFx"), Gbk("星") + "\xFF" + Gbk("月"),
                          std::string("\xFF\xE4\xB8\x80")}) {  // 0xFF + UTF-8 of 一, which GBK spells
    EXPECT_EQ(platform::ShownGbkToUtf8(gbk), platform::GbkToUtf8(gbk));
  }
}

TEST(WindowList, TheOrderCanBeByNameOrLastPlayed) {
  Installation setup;
  setup.AddCharacter("Beta", "{}");
  setup.AddCharacter("Alpha", "{}");
  setup.AddCharacter("Gamma", "{}");
  const auto stamp = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(setup.saves + "/Alpha.json", stamp - std::chrono::hours(2));
  std::filesystem::last_write_time(setup.saves + "/Beta.json", stamp - std::chrono::hours(1));
  std::filesystem::last_write_time(setup.saves + "/Gamma.json", stamp - std::chrono::hours(3));
  MainWindow window(setup.Paths());
  window.Create();
  ui::MemoryComboBox& order = window.Control<ui::MemoryComboBox>(control::kListOrder);
  auto names = [&] {
    std::vector<std::string> listed;
    for (int i = 0; i < window.characters.ItemCount(); ++i) listed.push_back(window.characters.ItemText(i));
    return listed;
  };
  window.SelectCharacter("Gamma");
  order.Choose(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(window.characters.CurrentSelection(), 2);  // the open character stays selected
  order.Choose(2);
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Alpha", "Gamma"}));
  EXPECT_EQ(window.toolkit.settings().Value("listOrder"), "lastPlayed");
}

}  // namespace
}  // namespace apptest
