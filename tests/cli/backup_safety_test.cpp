// Backups a save can rely on: a backup that is not whole is marked, never restored and never
// taken for the original; rotation counts only whole ones; a killed save's temporary files are
// cleared by the next writer that holds the lock; names too long for a backup are shortened; and
// a second editor waits for the one that holds the lock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

const std::string kHero = R"({"Stats":{"Level":5,"Gold":10}})";
const std::string kDamaged = R"({"Stats":{"Level":2 "Gold":1}})";  // whole, but no valid JSON

class BackupSafety : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    WriteFile(saves / "Hero.json", kHero);
  }
  fs::path Backup(const std::string& name) const { return saves / "editor-backups" / name; }
  // The `backups` lines, as fields.
  std::vector<std::vector<std::string>> Listed(const std::string& name = "Hero") const {
    const CliResult listed = Run({"backups", name});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(listed.out)) {
      rows.push_back(Fields(line));
      EXPECT_EQ(rows.back().size(), 7u) << line;
      rows.back().resize(7);
    }
    return rows;
  }
};

TEST_F(BackupSafety, ABackupThatIsNotWholeIsMarkedNeverRestoredAndNeverTheOriginal) {
  // An original cut short by a killed write (as an older version left it), and an empty backup.
  WriteFile(Backup("Hero.20240101-090000-01.original.json.bak"), kHero.substr(0, kHero.size() / 2));
  WriteFile(Backup("Hero.20240201-090000-01.json.bak"), "");

  struct Case {
    const char* id;
    bool force;
    const char* says;
  };
  const auto expectRefused = [&](const std::vector<Case>& cases) {
    const std::vector<std::string> before = Backups();
    const std::string file = ReadFile(saves / "Hero.json");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.id) + (c.force ? " --force" : ""));
      std::vector<std::string> args = {"restore", "Hero", c.id};
      if (c.force) args.push_back("--force");
      const CliResult result = Run(args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
      EXPECT_EQ(ReadFile(saves / "Hero.json"), file);
      EXPECT_EQ(Backups(), before);
    }
  };
  for (const std::vector<std::string>& row : Listed()) {
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[6], "1") << row[0];  // damaged
  }
  expectRefused({{"20240101-090000-01", false, "not complete"},
                 {"20240101-090000-01", true, "not complete"},
                 {"20240201-090000-01", true, "not complete"}});

  // The next save keeps the first whole copy of the game's file as the original; the one cut
  // short stays, unmarked.
  ASSERT_EQ(Run({"set", "Hero", "Stats.Level", "6"}).exitCode, 0);
  std::vector<std::vector<std::string>> rows = Listed();
  ASSERT_EQ(rows.size(), 3u);
  int originals = 0;
  for (const std::vector<std::string>& row : rows) {
    if (row[5] != "1") continue;
    ++originals;
    EXPECT_EQ(row[6], "0");
    EXPECT_EQ(row[2], std::to_string(kHero.size()));
    EXPECT_EQ(row[3], "5");
  }
  EXPECT_EQ(originals, 1);
  EXPECT_TRUE(fs::exists(Backup("Hero.20240101-090000-01.json.bak")));

  // A whole backup that does not load goes back only when asked with --force.
  WriteFile(Backup("Hero.20240301-090000-01.json.bak"), kDamaged);
  EXPECT_EQ(Listed().front()[6], "0");  // the newest, made by the save
  expectRefused({{"20240301-090000-01", false, "damaged"}});
  const CliResult forced = Run({"restore", "Hero", "20240301-090000-01", "--force"});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kDamaged);
}

TEST_F(BackupSafety, RotationKeepsTheNewestTenWholeBackups) {
  WriteFile(Backup("Hero.20240101-000000-01.original.json.bak"), kHero);
  for (int i = 1; i <= 12; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Hero.20240102-0000%02d-01.json.bak", i);
    WriteFile(Backup(name), kHero);
  }
  // The newest two were cut short.
  WriteFile(Backup("Hero.20240103-000000-01.json.bak"), kHero.substr(0, 9));
  WriteFile(Backup("Hero.20240103-000000-02.json.bak"), "");

  ASSERT_EQ(Run({"set", "Hero", "Stats.Level", "6"}).exitCode, 0);
  // Told apart by what they hold: the whole ones are Hero as it was.
  int whole = 0, cut = 0, original = 0;
  for (const std::string& name : Backups()) {
    if (name.find(".original.") != std::string::npos) ++original;
    else if (ReadFile(Backup(name)) == kHero) ++whole;
    else ++cut;
  }
  EXPECT_EQ(whole, 10);
  EXPECT_EQ(cut, 2);
  EXPECT_EQ(original, 1);
  for (const std::vector<std::string>& row : Listed())
    EXPECT_EQ(row[6], row[2] == std::to_string(kHero.size()) ? "0" : "1") << row[0];
}

TEST_F(BackupSafety, TheNextWriterClearsWhatAKilledSaveLeft) {
  // A killed save's temporary files, and names that only look like them.
  const std::vector<std::string> ours = {".Hero.json.a1B2c3.tmp", ".Hero.json.0123456789.tmp",
                                         "editor-backups/.Hero.json.Zz9Yy8.tmp"};
  const std::vector<std::string> others = {
      ".Hero.json.tmp",        ".Heroine.json.a1B2c3.tmp", "Hero.json.a1B2c3.tmp",
      ".Hero.json.a1B2c3.tmp.part", ".Hero.json.a-b_c3.tmp", ".Hero.json.abc.tmp",
      "editor-backups/.Other.json.a1B2c3.tmp"};
  const auto leave = [&] {
    for (const std::string& name : ours) WriteFile(saves / name, "half a save");
    for (const std::string& name : others) WriteFile(saves / name, "not ours");
  };
  leave();
  {
    // Another editor at work: its files are left alone.
    platform::FileLock other;
    ASSERT_EQ(other.Take(testsupport::Utf8(saves / ".Hero.json.lock"), 0), platform::LockOutcome::kTaken);
    const CliResult waited = Run({"set", "Hero", "Stats.Level", "6", "--force"});
    EXPECT_EQ(waited.exitCode, 1);
    EXPECT_NE(waited.err.find("another editor is saving this character"), std::string::npos)
        << waited.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
    for (const std::string& name : ours) EXPECT_TRUE(fs::exists(saves / name)) << name;
  }
  ASSERT_EQ(Run({"set", "Hero", "Stats.Level", "6"}).exitCode, 0);
  for (const std::string& name : ours) EXPECT_FALSE(fs::exists(saves / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(saves / name)) << name;

  // A restore clears them too.
  leave();
  const std::vector<std::vector<std::string>> rows = Listed();
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(Run({"restore", "Hero", rows.back()[0]}).exitCode, 0);
  for (const std::string& name : ours) EXPECT_FALSE(fs::exists(saves / name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(fs::exists(saves / name)) << name;
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
}

TEST_F(BackupSafety, ALongNameIsSavedAndKeepsItsOwnBackups) {
  // 251 and 230 bytes with ".json"; the first two share all but their last letter.
  const std::vector<std::string> names = {std::string(246, 'a'), std::string(245, 'a') + "b",
                                          std::string(75, 'x') + "勇者的存档档案" + std::string(129, 'y')};
  for (const std::string& name : names) WriteFile(saves / testsupport::U8(name + ".json"), kHero);
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    for (const char* level : {"6", "7"}) {
      const CliResult set = Run({"set", name, "Stats.Level", level});
      ASSERT_EQ(set.exitCode, 0) << set.err;
    }
    const std::vector<std::vector<std::string>> rows = Listed(name);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][3], "6");
    EXPECT_EQ(rows[1][3], "5");
    EXPECT_EQ(rows[1][5], "1");
    EXPECT_EQ(Run({"restore", name, rows[1][0]}).exitCode, 0);
    EXPECT_EQ(ReadFile(saves / testsupport::U8(name + ".json")), kHero);
  }
  for (const std::string& file : Backups()) EXPECT_LE(file.size(), 255u) << file;
  EXPECT_EQ(Backups().size(), 3 * names.size());
}

}  // namespace
