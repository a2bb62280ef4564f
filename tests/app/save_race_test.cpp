// A save and a second writer: another program replacing or rewriting the file between the steps
// of a save (forced there by the save's step hook, not by timing), another editor holding the
// save's lock, and a save with two names.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/backups.h"
#include "app/character_file.h"
#include "app/save_lock.h"
#include "app_test_support.h"

namespace apptest {
namespace {

constexpr std::string_view kHero = R"({"Stats":{"Level":3,"Gold":10}})";
// What the game writes meanwhile: the same size as kHero, so that only the bytes tell.
constexpr std::string_view kGame = R"({"Stats":{"Level":3,"Gold":77}})";

// The game's two ways of writing: a new file renamed over the save, and the save rewritten where
// it is with its time put back (so that only the bytes differ).
void GameRenames(const std::string& file, std::string_view bytes) {
  const std::string temp = file + ".game";
  { std::ofstream(U8(temp), std::ios::binary) << bytes; }
  fs::rename(U8(temp), U8(file));
}
void GameRewritesKeepingTheTime(const std::string& file, std::string_view bytes) {
#ifdef _WIN32
  // std::filesystem sets times to the second here; the game keeps them to the system's 100 ns.
  const std::u16string units = platform::Utf8ToUtf16(file);
  const std::wstring wide(units.begin(), units.end());
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  FILETIME written;
  GetFileTime(handle, nullptr, nullptr, &written);
  DWORD done = 0;
  ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  SetFileTime(handle, nullptr, nullptr, &written);
  CloseHandle(handle);
#else
  const fs::file_time_type time = fs::last_write_time(U8(file));
  { std::ofstream(U8(file), std::ios::binary | std::ios::in) << bytes; }
  fs::last_write_time(U8(file), time);
#endif
}

// The names in the character folder that are no character file and no folder: what a save left.
std::vector<std::string> Strays(const std::string& folder) {
  std::vector<std::string> strays;
  for (const fs::directory_entry& entry : fs::directory_iterator(U8(folder)))
    if (!entry.is_directory() && entry.path().extension() != ".json")
      strays.push_back(Utf8(entry.path().filename()));
  return strays;
}

class SaveRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSaveLockWait(50);
    setup.AddCharacter("Hero", kHero);
  }
  void TearDown() override {
    SetSaveStepHook({});
    SetSaveLockWait(3000);
  }
  std::string HeroFile() const { return setup.saves + "/Hero.json"; }
  std::unique_ptr<MainWindow> OpenAndEdit() {
    auto window = std::make_unique<MainWindow>(setup.Paths());
    window->Create();
    window->SelectCharacter("Hero");
    window->stats.Edit(1, 1, "4");  // 等级
    return window;
  }
  // Runs `action` once, when a save reaches `step`.
  static void AtStep(SaveStep step, std::function<void()> action) {
    SetSaveStepHook([step, action, done = false](SaveStep reached) mutable {
      if (reached != step || done) return;
      done = true;
      action();
    });
  }

  Installation setup;
};

// Whatever the game writes, at whatever step of the save, is not written over without the
// player's word; what the game wrote is what the file holds. Writing that changes nothing is no
// change.
TEST_F(SaveRaceTest, AWriteBetweenTheStepsOfASaveIsNeverLost) {
  struct Case {
    const char* what;
    SaveStep step;
    std::function<void(const std::string&)> game;
    bool changes;
  };
  const Case cases[] = {
      {"renamed over it after the check", SaveStep::kChecked,
       [](const std::string& f) { GameRenames(f, kGame); }, true},
      {"renamed over it after the backup", SaveStep::kBackedUp,
       [](const std::string& f) { GameRenames(f, kGame); }, true},
      {"renamed over it once the new bytes are flushed", SaveStep::kWritten,
       [](const std::string& f) { GameRenames(f, kGame); }, true},
      {"rewritten in place, its time put back", SaveStep::kWritten,
       [](const std::string& f) { GameRewritesKeepingTheTime(f, kGame); }, true},
      {"the same bytes renamed over it", SaveStep::kWritten,
       [](const std::string& f) { GameRenames(f, kHero); }, true},
      {"the same bytes written in place, its time put back", SaveStep::kWritten,
       [](const std::string& f) { GameRewritesKeepingTheTime(f, kHero); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setup.AddCharacter("Hero", kHero);
    std::unique_ptr<MainWindow> window = OpenAndEdit();
    AtStep(c.step, [&] { c.game(HeroFile()); });
    window->dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 1; };  // 取消
    const bool saved = window->app.OnSaveClicked();
    SetSaveStepHook({});
    EXPECT_EQ(saved, !c.changes);
    EXPECT_EQ(Strays(setup.saves), std::vector<std::string>{});
    if (!c.changes) {
      EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
      continue;
    }
    EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kChangedOnDisk);
    EXPECT_EQ(ReadFile(HeroFile()), &c == &cases[4] ? kHero : kGame);
    // The question the window asks of any file changed on disk.
    ASSERT_FALSE(window->shown().empty());
    EXPECT_EQ(window->shown().back().title, Gbk("存档已被修改"));

    // Yes: the player's edit is written, and what the game wrote is kept as a backup.
    const std::string game = ReadFile(HeroFile());
    window->dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
    ASSERT_TRUE(window->app.OnSaveClicked());
    EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
    EXPECT_EQ(ReadFile(ListBackups(HeroFile()).front().path), game);
  }
}

// Another editor holds the save's lock: nothing is written, not even a backup, and the player is
// told why. While a save runs, its lock is held at every step.
TEST_F(SaveRaceTest, EditorsTakeTurnsOnASave) {
  std::unique_ptr<MainWindow> window = OpenAndEdit();
  {
    platform::FileLock other;
    ASSERT_EQ(other.Take(LockPathOf(HeroFile()), 0), platform::LockOutcome::kTaken);
    EXPECT_FALSE(window->app.OnSaveClicked());
    EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kLocked);
    EXPECT_EQ(ReadFile(HeroFile()), kHero);
    EXPECT_TRUE(ListBackups(HeroFile()).empty());
    ASSERT_FALSE(window->shown().empty());
    EXPECT_NE(platform::GbkToUtf8(window->shown().back().text).find("另一个编辑器正在保存"),
              std::string::npos);
  }
  std::vector<SaveStep> busy;
  SetSaveStepHook([&](SaveStep step) {
    platform::FileLock other;
    if (other.Take(LockPathOf(HeroFile()), 0) == platform::LockOutcome::kBusy) busy.push_back(step);
  });
  ASSERT_TRUE(window->app.OnSaveClicked());
  EXPECT_EQ(busy, (std::vector<SaveStep>{SaveStep::kChecked, SaveStep::kBackedUp, SaveStep::kWritten}));
  // Let go afterwards, and its file gone with it.
  platform::FileLock after;
  EXPECT_EQ(after.Take(LockPathOf(HeroFile()), 0), platform::LockOutcome::kTaken);
  after.Release();
  EXPECT_EQ(Strays(setup.saves), std::vector<std::string>{});
}

// A save with two names (hard links) is written where it is, after its backup: both names see
// the edit and stay one file.
TEST_F(SaveRaceTest, ASaveWithTwoNamesStaysOneFile) {
  const std::string other = setup.root / "elsewhere.json";
  std::error_code linked;
  fs::create_hard_link(U8(HeroFile()), U8(other), linked);
  if (linked) GTEST_SKIP() << "no hard links here: " << linked.message();
  const std::optional<platform::FileStatus> before = platform::StatusOf(HeroFile());
  std::unique_ptr<MainWindow> window = OpenAndEdit();
  ASSERT_TRUE(window->app.OnSaveClicked());
  const std::string saved = ReadFile(HeroFile());
  EXPECT_NE(saved.find("\"Level\":\t4"), std::string::npos);
  EXPECT_EQ(ReadFile(other), saved);
  const std::optional<platform::FileStatus> after = platform::StatusOf(HeroFile());
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->fileId, before->fileId);
  EXPECT_EQ(after->links, 2u);
  ASSERT_EQ(ListBackups(HeroFile()).size(), 1u);
  EXPECT_EQ(ReadFile(ListBackups(HeroFile()).front().path), kHero);
  // And a shorter text leaves nothing of the longer one behind.
  window->app.document().SetValue("Stats.Gold", {}, "1");
  window->stats.Edit(1, 1, "5");
  ASSERT_TRUE(window->app.OnSaveClicked());
  JsonDocument reread;
  EXPECT_FALSE(LoadCharacter(other, reread).damage.damaged());
  EXPECT_EQ(ReadFile(other), ReadFile(HeroFile()));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Each step that writes failing in turn (the backup's and the save's): the save is what it was or
// the new text, nothing is left beside it, and a backup is listed only whole.
TEST_F(SaveRaceTest, AFailingWriteStepLeavesNoHalfFile) {
  int steps = 0;
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE(failAt);
    fs::remove_all(U8(setup.saves));
    setup.AddCharacter("Hero", kHero);
    std::unique_ptr<MainWindow> window = OpenAndEdit();
    int count = 0;
    platform::SetWriteFaultForTesting(
        [&](std::string_view) { return ++count == failAt ? ENOSPC : 0; });
    const bool saved = window->app.OnSaveClicked();
    platform::SetWriteFaultForTesting({});
    const std::string now = ReadFile(HeroFile());
    EXPECT_EQ(now.find("\"Level\":\t4") != std::string::npos, saved);
    if (!saved) {
      EXPECT_EQ(now, kHero);
    }
    EXPECT_EQ(Strays(setup.saves), std::vector<std::string>{});
    for (const BackupEntry& entry : ListBackups(HeroFile())) EXPECT_EQ(ReadFile(entry.path), kHero);
    if (count < failAt) break;  // every step went through: all were tried
    steps = failAt;
  }
  EXPECT_GE(steps, 6);  // the backup's and the save's create, write, flush; link; rename
}

}  // namespace
}  // namespace apptest

#ifdef _WIN32
namespace apptest {
namespace {

std::wstring WideOf(const std::string& utf8) {
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

// The replacement keeps the attributes the player gave the save (ReplaceFileW), and a save
// another program holds open without sharing its writing is not written.
TEST_F(SaveRaceTest, WindowsKeepsTheAttributesAndAsksForAnOpenForWriting) {
  const std::wstring hero = WideOf(HeroFile());
  ASSERT_TRUE(SetFileAttributesW(hero.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  std::unique_ptr<MainWindow> window = OpenAndEdit();
  ASSERT_TRUE(window->app.OnSaveClicked());
  EXPECT_NE(ReadFile(HeroFile()).find("\"Level\":\t4"), std::string::npos);
  EXPECT_TRUE(GetFileAttributesW(hero.c_str()) & FILE_ATTRIBUTE_HIDDEN);

  const std::string saved = ReadFile(HeroFile());
  HANDLE held = CreateFileW(hero.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  window->stats.Edit(1, 1, "5");
  EXPECT_FALSE(window->app.OnSaveClicked());
  EXPECT_EQ(window->app.LastSave().outcome, SaveOutcome::kNotWritable);
  CloseHandle(held);
  EXPECT_EQ(ReadFile(HeroFile()), saved);
  EXPECT_EQ(Strays(setup.saves), std::vector<std::string>{});
}

}  // namespace
}  // namespace apptest
#endif  // _WIN32
