// "保存数据": the bytes written, what is never written, the backup, a write that fails half way,
// and load -> save of every demo character.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "app/character_file.h"
#include "app/text_encoding.h"
#include "app_test_support.h"

namespace apptest {
namespace {

std::vector<std::string> JsonFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  platform::FindFiles(folder, "*.json", false, found);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> AllEntriesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(U8(folder)))
    names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

class SavingTest : public ::testing::Test {
 protected:
  Installation setup;
};

TEST_F(SavingTest, WritesThePrettyTextAsUtf8WithoutAByteOrderMark) {
  setup.AddCharacter("Hero", "\xEF\xBB\xBF{\"x\":1}");  // replaced below; a BOM is not kept
  setup.AddCharacter("Hero", R"({"Name":"勇者","Stats":{"Level":3,"Tags":["a",true,null]}})");
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "4");
  ASSERT_TRUE(window.app.OnSaveClicked());
  EXPECT_EQ(ReadFile(setup.saves + "/Hero.json"),
            "{\r\n"
            "\t\"Name\":\t\"勇者\",\r\n"
            "\t\"Stats\":\t\r\n"
            "\t{\r\n"
            "\t\t\"Level\":\t4,\r\n"
            "\t\t\"Tags\":\t\r\n"
            "\t\t[\r\n"
            "\t\t\t\"a\",\r\n"
            "\t\t\ttrue,\r\n"
            "\t\t\tnull\r\n"
            "\t\t]\r\n"
            "\t}\r\n"
            "}");
  // Saving changes neither the document nor the grid; saved again, it has nothing to write.
  EXPECT_EQ(window.stats.CellText(1, 1), "4");
  EXPECT_FALSE(window.app.OnSaveClicked());
  EXPECT_EQ(window.app.LastSave().outcome, SaveOutcome::kNothingToSave);
}

TEST_F(SavingTest, NothingIsWrittenWithoutALoadedCharacterOrData) {
  setup.AddCharacter("Hero", R"({"Stats":{"Level":3}})");
  setup.AddCharacter("Empty", "");
  MainWindow window(setup.Paths());
  window.Create();
  std::string error;
  EXPECT_FALSE(window.app.OnSaveClicked(&error));  // nothing selected yet
  EXPECT_FALSE(error.empty());

  // A file that vanished, or was empty, loads as nothing: saving must not write that nothing.
  fs::remove(setup.saves + "/Hero.json");
  window.SelectCharacter("Hero");
  EXPECT_FALSE(window.app.OnSaveClicked(&error));
  EXPECT_FALSE(fs::exists(setup.saves + "/Hero.json"));
  window.SelectCharacter("Empty");
  EXPECT_FALSE(window.app.OnSaveClicked());
  EXPECT_EQ(ReadFile(setup.saves + "/Empty.json"), "");
  EXPECT_EQ(AllEntriesIn(setup.saves), std::vector<std::string>{"Empty.json"});
}

TEST_F(SavingTest, ClosingWithoutSavingWritesNothing) {
  const std::string original = R"({"Stats":{"Level":3}})";
  const std::string catalogue = IniText({"[A]", "name=甲", "noise line"});
  setup.AddCharacter("Hero", original);
  WriteFile(setup.program + "/data.ini", catalogue);
  {
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Hero");
    window.stats.Edit(1, 1, "4");
  }
  EXPECT_EQ(ReadFile(setup.saves + "/Hero.json"), original);
  EXPECT_EQ(ReadFile(setup.program + "/data.ini"), catalogue);  // read, never written back
}

TEST_F(SavingTest, TheFirstOverwriteKeepsABackupThatIsNeverListed) {
  const std::string original = "{\"Stats\":{\"Level\":3}}";
  setup.AddCharacter("Hero", original);
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "4");
  ASSERT_TRUE(window.app.OnSaveClicked());
  window.stats.Edit(1, 1, "5");
  ASSERT_TRUE(window.app.OnSaveClicked());  // same run: no second backup

  std::string backups = setup.saves + "/" + kBackupFolderName;
  std::vector<std::string> kept = AllEntriesIn(backups);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(backups + "/" + kept[0]), original);
  EXPECT_EQ(kept[0].rfind("Hero.", 0), 0u);
  EXPECT_EQ(kept[0].substr(kept[0].size() - 9), ".json.bak");

  MainWindow again(setup.Paths());
  again.Create();
  EXPECT_EQ(again.characters.ItemCount(), 1);
  EXPECT_EQ(JsonFilesIn(setup.saves), std::vector<std::string>{"Hero.json"});
}

TEST_F(SavingTest, TheNewestTenBackupsAndTheOriginalAreKept) {
  setup.AddCharacter("Hero", "{\"Stats\":{\"Level\":0}}");
  for (int run = 1; run <= 12; ++run) {
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Hero");
    window.stats.Edit(1, 1, std::to_string(run));
    ASSERT_TRUE(window.app.OnSaveClicked());
  }
  // The newest first: levels 11 down to 2, then the original the game wrote (level 0); the one
  // of level 1 is gone, even when all runs fall into the same second.
  const std::vector<BackupEntry> kept = ListBackups(setup.saves + "/Hero.json");
  ASSERT_EQ(kept.size(), 11u);
  EXPECT_EQ(AllEntriesIn(setup.saves + "/" + kBackupFolderName).size(), 11u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_FALSE(kept[i].original);
    EXPECT_NE(ReadFile(kept[i].path).find("\t" + std::to_string(11 - i)), std::string::npos) << i;
  }
  EXPECT_TRUE(kept[10].original);
  EXPECT_EQ(ReadFile(kept[10].path), "{\"Stats\":{\"Level\":0}}");
  EXPECT_NE(kept[10].path.find(".original.json.bak"), std::string::npos);
}

// A script that saves a hundred times in one second takes every backup number of that second;
// the next save still gets its backup (in the next second), not a refusal without a reason.
TEST_F(SavingTest, ABackupIsMadeWhenEveryNumberOfTheSecondIsTaken) {
  setup.AddCharacter("Hero", "{\"Stats\":{\"Level\":0}}");
  const std::string folder = setup.saves + "/" + kBackupFolderName;
  fs::create_directories(U8(folder));
  const std::string stamp = platform::LocalTimeStamp();
  for (int n = 1; n <= 99; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "/Hero.%s-%02d%s", stamp.c_str(), n,
                  n == 1 ? ".original.json.bak" : ".json.bak");
    WriteFile(folder + name, "{\"Stats\":{\"Level\":0}}");
  }
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "5");
  std::string error;
  ASSERT_TRUE(window.app.OnSaveClicked(&error)) << error;
  const std::vector<BackupEntry> kept = ListBackups(setup.saves + "/Hero.json");
  ASSERT_FALSE(kept.empty());
  EXPECT_NE(kept.front().id.compare(0, 15, stamp), 0) << kept.front().id;
}

// File-size limits (setrlimit in a forked child) are POSIX's; Windows has none to set.
#ifndef _WIN32
// Runs one save in a child process whose files may not grow beyond `limit` bytes; returns the
// child's exit status: 0 saved, 1 refused (the reason was given), anything else a crash.
int SaveUnderFileSizeLimit(const Installation& setup, rlim_t limit) {
  pid_t child = ::fork();
  if (child == 0) {
    MainWindow window(setup.Paths());
    window.Create();
    window.characters.Select(0);
    window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // keep it
    window.stats.Edit(1, 1, std::string(4000, '7'));  // the new text outgrows the limit
    rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    std::string error;
    bool saved = window.app.OnSaveClicked(&error);
    ::_exit(saved ? 0 : error.empty() ? 3 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(SavingTest, AFailingWriteLeavesThePreviousFileWhole) {
  const std::string original = "{\"Stats\":{\"Level\":3},\"Pad\":\"" + std::string(500, 'p') + "\"}";
  setup.AddCharacter("Hero", original);
  // The backup (the old bytes) fits under the limit, the new text does not.
  EXPECT_EQ(SaveUnderFileSizeLimit(setup, 2000), 1);
  EXPECT_EQ(ReadFile(setup.saves + "/Hero.json"), original);
  EXPECT_EQ(AllEntriesIn(setup.saves), (std::vector<std::string>{"Hero.json", kBackupFolderName}));
  // Not even the backup fits: refused before anything is replaced, no crash.
  fs::remove_all(setup.saves + "/" + kBackupFolderName);
  EXPECT_EQ(SaveUnderFileSizeLimit(setup, 100), 1);
  EXPECT_EQ(ReadFile(setup.saves + "/Hero.json"), original);
  EXPECT_EQ(JsonFilesIn(setup.saves), std::vector<std::string>{"Hero.json"});
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(window.characters.ItemCount(), 1);
}

#endif  // !_WIN32

// A user and character folder no code page spells: listed, loaded, edited, saved and backed up.
TEST_F(SavingTest, ACharacterFolderNoCodePageSpells) {
  const std::string saves = setup.root / "Łukasz/김민준";
  const std::string file = platform::JoinPath(saves, "星月.json");
  WriteFile(file, R"({"Stats":{"Level":3}})");
  AppPaths paths = setup.Paths();
  paths.characterFolder = saves;
  MainWindow window(paths);
  window.Create();
  ASSERT_EQ(window.characters.ItemCount(), 1);
  window.SelectCharacter("星月");
  EXPECT_EQ(window.stats.CellText(1, 1), "3");
  window.stats.Edit(1, 1, "4");
  std::string error;
  ASSERT_TRUE(window.app.OnSaveClicked(&error)) << error;
  EXPECT_EQ(ReadFile(file), "{\r\n\t\"Stats\":\t\r\n\t{\r\n\t\t\"Level\":\t4\r\n\t}\r\n}");
  const std::vector<std::string> backups =
      AllEntriesIn(platform::JoinPath(saves, kBackupFolderName));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].rfind("星月.", 0), 0u);
  EXPECT_EQ(JsonFilesIn(saves), std::vector<std::string>{"星月.json"});
}

// A save the user marked read-only stays as it is, and the player hears why.
TEST_F(SavingTest, AReadOnlySaveIsNotReplaced) {
  const std::string original = R"({"Stats":{"Level":3}})";
  setup.AddCharacter("Hero", original);
  const std::string file = platform::JoinPath(setup.saves, "Hero.json");
  fs::permissions(U8(file), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "4");
  std::string error;
  EXPECT_FALSE(window.app.OnSaveClicked(&error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(file), original);
  EXPECT_EQ(JsonFilesIn(setup.saves), std::vector<std::string>{"Hero.json"});
  fs::permissions(U8(file), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(window.app.OnSaveClicked(&error)) << error;
}

// Every node as the editor holds it after loading `path`.
std::vector<JsonNode> Loaded(const std::string& path) {
  JsonDocument document;
  document.ParseText(LoadCharacterText(path));
  return document.Nodes();
}

TEST_F(SavingTest, EveryDemoCharacterSurvivesLoadAndSave) {
  std::string demo = std::string(FENDRA_SOURCE_DIR) + "/demo/characters";
  std::vector<std::string> names = JsonFilesIn(demo);
  ASSERT_FALSE(names.empty()) << "no demo characters in " << demo;
  fs::create_directories(setup.saves);
  for (const std::string& name : names)
    fs::copy_file(U8(demo + "/" + name), U8(setup.saves + "/" + name), fs::copy_options::overwrite_existing);
  MainWindow window(setup.Paths());
  window.Create();
  ASSERT_EQ(window.characters.ItemCount(), static_cast<int>(names.size()));
  for (int i = 0; i < window.characters.ItemCount(); ++i) {
    window.characters.Select(i);
    std::string path = window.app.saveEditor().ListedFiles()[static_cast<size_t>(i)];
    std::vector<JsonNode> before = Loaded(path);
    ASSERT_GT(before.size(), 1u) << path;
    // The button has nothing to save without an edit: the writer it runs is asked directly.
    LoadedCharacter loaded = window.app.character().loaded();
    ASSERT_TRUE(SaveCharacter(window.app.document(), loaded).saved()) << path;
    std::string first = ReadFile(path);
    EXPECT_EQ(Loaded(path), before) << path;
    EXPECT_NE(first.substr(0, 3), "\xEF\xBB\xBF");
    ASSERT_TRUE(SaveCharacter(window.app.document(), loaded).saved());
    EXPECT_EQ(ReadFile(path), first) << "a second save changes nothing: " << path;
  }
  // The character whose name GBK cannot spell keeps it, as the JSON escape of the same text.
  std::string aria = ReadFile(setup.saves + "/Aria.json");
  EXPECT_NE(aria.find(R"("Aria \uD83C\uDF19")"), std::string::npos);
  EXPECT_NE(aria.find(R"("Never say \"retreat\"\\back")"), std::string::npos);
  EXPECT_NE(ReadFile(setup.saves + "/Borin.json").find("\"铁匠之子\""), std::string::npos);
}

}  // namespace
}  // namespace apptest
