// A save is never damaged: texts escaped exactly once, damaged saves and saves changed on disk
// written only with the player's consent, read-only saves never written, and what opening a file
// finds out about it.
#include <sys/stat.h>

#include <filesystem>

#include "app/character_file.h"
#include "app/text_encoding.h"
#include "app_test_support.h"

namespace apptest {
namespace {

constexpr std::string_view kHero =
    R"({"Stats":{"Level":3,"Gold":"x","Power":"p"},"InventoryEquipped":[{"MagicEffects":)"
    R"({"Seed":1,"RolledAffixes":[{"EffectId":"A","Parameters":[{"value":"v"}]}]}}]})";

std::vector<std::string> SlotIni() { return {"[Weapon]", "name=武器", "ID=0"}; }

class SaveSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(setup.program + "/data_.ini", IniText(SlotIni()));
    setup.AddCharacter("Hero", kHero);
  }
  std::string HeroFile() const { return setup.saves + "/Hero.json"; }
  // A window on the saves, Hero open.
  std::unique_ptr<MainWindow> Open() {
    auto window = std::make_unique<MainWindow>(setup.Paths());
    window->Create();
    window->SelectCharacter("Hero");
    return window;
  }

  Installation setup;
};

// Each typed text goes into the document escaped once, and a cell shows it again as typed after
// save and reload; an unchanged cell leaves the document alone.
TEST_F(SaveSafetyTest, TypedTextsComeBackExactlyAfterSaveAndLoad) {
  const std::string texts[] = {R"(a"b\c)", R"(\)", R"("")", R"(C:\games\)", "tab\there",
                               "x\\u0041", "誠実", R"(\uD83D\uDE00 smile)"};
  for (const std::string& typed : texts) {
    SCOPED_TRACE(typed);
    std::unique_ptr<MainWindow> window = Open();
    window->SelectItem(0);
    ASSERT_TRUE(window->stats.Edit(5, 1, Gbk(typed)));   // 金币, a text
    ASSERT_TRUE(window->affixes.Edit(1, 1, Gbk(typed)));  // the affix value, a text
    EXPECT_EQ(platform::GbkToUtf8(window->stats.CellText(5, 1)), typed);
    ASSERT_TRUE(window->app.OnSaveClicked());
    // Typing the same again changes nothing: the cell shows what is stored, decoded.
    const std::vector<JsonNode> saved = window->app.document().Nodes();
    window->stats.Edit(5, 1, window->stats.CellText(5, 1));
    EXPECT_EQ(window->app.document().Nodes(), saved);

    std::unique_ptr<MainWindow> again = Open();
    again->SelectItem(0);
    EXPECT_EQ(platform::GbkToUtf8(again->stats.CellText(5, 1)), typed);
    EXPECT_EQ(platform::GbkToUtf8(again->affixes.CellText(1, 1)), typed);
    // The file itself parses strictly.
    JsonDocument strict;
    EXPECT_EQ(strict.ParseText(Utf8ToGbkWithJsonEscapes(ReadFile(HeroFile())), kStrict), 0);
    EXPECT_TRUE(strict.IsParseComplete());
  }
  // The escaped form in the file: once, not again on every edit.
  std::unique_ptr<MainWindow> window = Open();
  window->stats.Edit(5, 1, Gbk(R"(a"b\c)"));
  window->stats.Edit(5, 1, Gbk(R"(a"b\cx)"));
  ASSERT_TRUE(window->app.OnSaveClicked());
  EXPECT_NE(ReadFile(HeroFile()).find(R"("Gold":	"a\"b\\cx")"), std::string::npos);
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  Damage::Kind kind;
  const char* shownPart;  // in the warning when the character opens
};

std::vector<DamagedCase> DamagedCases() {
  return {
      {"a parse error", R"({"Stats":{"Level":3,"Gold":tru},"More":1})", Damage::Kind::kParseError, "第 1 行"},
      {"cut short", R"({"Stats":{"Level":3,"Gold":5},"More":[1,2)", Damage::Kind::kUnclosed, "括号"},
      {"a NUL byte", std::string(R"({"Stats":{"Level":3,"Gold":5}})") + std::string(1, '\0') + "rest",
       Damage::Kind::kNulByte, "NUL"},
      {"not standard JSON", R"({"Stats":{"Level":3,"Gold":5},"Motto":"\q"})", Damage::Kind::kNotStandard,
       "不是 JSON 的转义"},
  };
}

TEST_F(SaveSafetyTest, ADamagedSaveIsWrittenOnlyWhenThePlayerAgrees) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.name);
    setup.AddCharacter("Hero", c.bytes);
    std::unique_ptr<MainWindow> window = Open();
    EXPECT_EQ(window->app.character().loaded().damage.kind, c.kind);
    ASSERT_EQ(window->shown().size(), 1u);
    EXPECT_EQ(window->shown()[0].kind, ui::MessageKind::kWarning);
    EXPECT_NE(platform::GbkToUtf8(window->shown()[0].text).find(c.shownPart), std::string::npos)
        << platform::GbkToUtf8(window->shown()[0].text);
    window->stats.Edit(1, 1, "4");

    // 取消: nothing written.
    std::string error;
    EXPECT_FALSE(window->app.OnSaveClicked(&error));
    EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kDamaged);
    EXPECT_EQ(window->shown().back().buttons.size(), 2u);
    EXPECT_EQ(ReadFile(HeroFile()), c.bytes);
    EXPECT_TRUE(window->app.IsModified());

    // 仍然保存: what could be read is written, and the damage is gone from then on.
    window->dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
    ASSERT_TRUE(window->app.OnSaveClicked(&error)) << error;
    EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
    EXPECT_FALSE(window->app.character().loaded().damage.damaged());
    // The damaged file itself is kept as the backup.
    const std::vector<BackupEntry> backups = ListBackups(HeroFile());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadFile(backups[0].path), c.bytes);
    std::filesystem::remove_all(setup.saves + "/" + kBackupFolderName);
  }
}

// A save the engine reads but that is not standard JSON: the review lists each value saving
// would write differently from the file, untouched ones included, and saving asks first.
TEST_F(SaveSafetyTest, TheReviewListsWhatSavingWouldRewrite) {
  const std::string bytes =
      "{\"Stats\":{\"Level\":3,\"Gold\":5},\"Name\":\"R\xE9nger\",\"Motto\":\"\\q\",\"Same\":\"\\u0041\"}";
  setup.AddCharacter("Hero", bytes);
  std::unique_ptr<MainWindow> window = Open();
  ASSERT_EQ(window->app.character().loaded().damage.kind, Damage::Kind::kNotStandard);
  std::vector<std::vector<std::string>> rows;
  window->dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    rows.clear();
    for (const auto& row : table.rows) rows.push_back({platform::GbkToUtf8(row[0]), platform::GbkToUtf8(row[1]), platform::GbkToUtf8(row[2])});
    return ui::TableChoice{1, 0};
  };
  window->app.OnReviewClicked();  // nothing edited yet
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"Name", "R\\xE9nger", "R\\uFFFDnger"},
                                                          {"Motto", "\\q", "\\\\q"}}));
  window->stats.Edit(1, 1, "4");
  window->app.OnReviewClicked();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"等级", "3", "4"}));

  std::string error;
  EXPECT_FALSE(window->app.OnSaveClicked(&error));
  EXPECT_NE(platform::GbkToUtf8(window->shown().back().text).find("不标准的 JSON"), std::string::npos)
      << platform::GbkToUtf8(window->shown().back().text);
  EXPECT_EQ(ReadFile(HeroFile()), bytes);
}

// An empty file parses without an error; opening it says that the save is empty instead of
// showing a table of empty cells, and saving still refuses to write it.
TEST_F(SaveSafetyTest, AnEmptySaveIsToldOnOpenAndNeverWritten) {
  for (const std::string bytes : {"", " \r\n"}) {
    setup.AddCharacter("Hero", bytes);
    std::unique_ptr<MainWindow> window = Open();
    EXPECT_FALSE(window->app.character().loaded().damage.damaged());
    ASSERT_EQ(window->shown().size(), 1u);
    EXPECT_EQ(window->shown()[0].kind, ui::MessageKind::kWarning);
    EXPECT_NE(platform::GbkToUtf8(window->shown()[0].text).find("存档是空的"), std::string::npos)
        << platform::GbkToUtf8(window->shown()[0].text);
    // Unedited, the button has nothing to save; the writer behind it refuses the empty document
    // whatever asks it.
    EXPECT_FALSE(window->app.OnSaveClicked());
    EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kNothingToSave);
    LoadedCharacter loaded = window->app.character().loaded();
    EXPECT_EQ(SaveCharacter(window->app.document(), loaded).outcome, SaveOutcome::kEmptyDocument);
    EXPECT_EQ(ReadFile(HeroFile()), bytes);
  }
}

TEST_F(SaveSafetyTest, ASaveChangedOnDiskIsOverwrittenOnlyWhenThePlayerAgrees) {
  std::unique_ptr<MainWindow> window = Open();
  window->stats.Edit(1, 1, "4");
  // The game writes the character meanwhile; the same size, to show the bytes are compared.
  const std::string newer(kHero.begin(), kHero.end());
  std::string game = newer;
  game.replace(game.find("\"Level\":3"), 9, "\"Level\":7");
  WriteFile(HeroFile(), game);

  EXPECT_FALSE(window->app.OnSaveClicked());
  EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kChangedOnDisk);
  EXPECT_EQ(ReadFile(HeroFile()), game);

  window->dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  ASSERT_TRUE(window->app.OnSaveClicked());
  EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
  // Saved once, the file is what was written: the next save does not ask.
  window->dialogs().answer = nullptr;
  window->stats.Edit(1, 1, "5");
  EXPECT_TRUE(window->app.OnSaveClicked());
}

TEST_F(SaveSafetyTest, AReadOnlySaveIsNeverWritten) {
  std::unique_ptr<MainWindow> window = Open();
  window->stats.Edit(1, 1, "4");
  ASSERT_EQ(::chmod(HeroFile().c_str(), 0444), 0);
  window->dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // agrees to all
  std::string error;
  EXPECT_FALSE(window->app.OnSaveClicked(&error));
  EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kReadOnly);
  EXPECT_NE(error.find("read-only"), std::string::npos);
  EXPECT_EQ(window->shown().back().kind, ui::MessageKind::kError);
  EXPECT_NE(platform::GbkToUtf8(window->shown().back().text).find("只读"), std::string::npos);
  EXPECT_EQ(ReadFile(HeroFile()), kHero);
  EXPECT_TRUE(window->app.IsModified());
  EXPECT_FALSE(std::filesystem::exists(setup.saves + "/" + kBackupFolderName));
  ::chmod(HeroFile().c_str(), 0644);
}

// Opening a whole save parses it once, strictly; the document is what the lax parse would give.
TEST(LoadCharacter, AWholeSaveReadsAsTheLaxParseWouldRead) {
  std::vector<std::string> texts = {
      R"({"a":[1,{"b":null}],"c":"x\"y"})", R"([1,2.5,-3e+2,true,false,null,"\u00e9"])",
      R"( {"deep":[[[[{}]]]]} )", R"("just a string")", "{}"};
  const std::filesystem::path corpus =
      std::filesystem::path(FENDRA_CORPUS_DIR) / "JSONTestSuite" / "test_parsing";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(corpus, ec))
    if (entry.path().filename().string().rfind("y_", 0) == 0)
      texts.push_back(platform::ReadWholeFile(entry.path().string()).value_or(""));
  for (const std::string& text : texts) {
    JsonDocument lax;
    lax.ParseText(Utf8ToGbkWithJsonEscapes(text));
    JsonDocument opened;
    const LoadedCharacter loaded = LoadCharacterBytes("x.json", text, opened);
    EXPECT_EQ(opened.Nodes(), lax.Nodes()) << text;
    if (!loaded.damage.damaged()) {
      EXPECT_TRUE(opened.IsParseComplete()) << text;
    }
  }
}

}  // namespace
}  // namespace apptest
