// fendra-cli backups | restore | diff on a temporary character folder: the backups listed, a
// backup put back (and the file it replaces kept), and the values that differ.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

const std::string kHero = R"({"Stats":{"Level":5,"Gold":10,"Name":"中"},"Bag":[1,2]})";

// Backups written by hand, as the editor names them: one an original, two in the same second,
// and files beside them that are not Hero's backups.
const std::string kOriginal = R"({"Stats":{"Level":1,"Gold":5}})";
const std::string kSecond = R"({"Stats":{"Level":2}})";
const std::string kNewest = R"({"Stats":{"Level":"七","Gold":"x\"y"}})";
const std::string kOriginalName = "Hero.20240101-090000-01.original.json.bak";
const std::string kSecondName = "Hero.20240301-120000-01.json.bak";
const std::string kNewestName = "Hero.20240301-120000-02.json.bak";

class BackupCommands : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    WriteFile(saves / "Hero.json", kHero);
  }
  void WriteBackups() {
    const fs::path folder = saves / "editor-backups";
    WriteFile(folder / kOriginalName, kOriginal);
    WriteFile(folder / kSecondName, kSecond);
    WriteFile(folder / kNewestName, kNewest);
    // Another character whose name starts with Hero's, and names that are no backup's.
    WriteFile(folder / "Heroine.20240401-000000-01.json.bak", kHero);
    WriteFile(folder / "Hero.2024-0401.json.bak", kHero);
    WriteFile(folder / "Hero.20240401-000000-01.json", kHero);
  }
};

TEST_F(BackupCommands, BackupsListsNewestFirstWithTheOriginalMarked) {
  CliResult none = Run({"backups", "Hero"});
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out, "");

  WriteBackups();
  const CliResult listed = Run({"backups", "Hero"});
  EXPECT_EQ(listed.exitCode, 0) << listed.err;
  // Level and gold as the backup stores them: a string stays escaped; an absent one is empty.
  EXPECT_EQ(listed.out,
            "20240301-120000-02\t2024-03-01 12:00:00\t" + std::to_string(kNewest.size()) +
                "\t七\tx\\\"y\t0\t0\n"
                "20240301-120000-01\t2024-03-01 12:00:00\t" + std::to_string(kSecond.size()) +
                "\t2\t\t0\t0\n"
                "20240101-090000-01\t2024-01-01 09:00:00\t" + std::to_string(kOriginal.size()) +
                "\t1\t5\t1\t0\n");
  EXPECT_EQ(Run({"backups", "../saves/Hero"}).exitCode, 2);
}

TEST_F(BackupCommands, EachWritingRunKeepsABackupAndTheFirstIsTheOriginal) {
  ASSERT_EQ(Run({"set", "Hero", "Stats.Level", "6"}).exitCode, 0);
  ASSERT_EQ(Run({"set", "Hero", "Stats.Level", "7"}).exitCode, 0);
  const CliResult listed = Run({"backups", "Hero"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  const std::vector<std::string> lines = Lines(listed.out);
  ASSERT_EQ(lines.size(), 2u) << listed.out;
  const std::vector<std::string> newest = Fields(lines[0]);
  const std::vector<std::string> first = Fields(lines[1]);
  ASSERT_EQ(newest.size(), 7u);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_GT(newest[0], first[0]);
  EXPECT_EQ(std::vector<std::string>(newest.begin() + 3, newest.end()),
            (std::vector<std::string>{"6", "10", "0", "0"}));
  EXPECT_EQ(std::vector<std::string>(first.begin() + 2, first.end()),
            (std::vector<std::string>{std::to_string(kHero.size()), "5", "10", "1", "0"}));
  // The time is the id's: yyyymmdd-hhmmss-nn -> yyyy-mm-dd hh:mm:ss.
  const std::string& id = first[0];
  EXPECT_EQ(first[1], id.substr(0, 4) + "-" + id.substr(4, 2) + "-" + id.substr(6, 2) + " " +
                          id.substr(9, 2) + ":" + id.substr(11, 2) + ":" + id.substr(13, 2));
  // The original holds the file as it was before the editor first wrote it.
  EXPECT_EQ(ReadFile(saves / "editor-backups" / ("Hero." + id + ".original.json.bak")), kHero);
}

TEST_F(BackupCommands, RestorePutsTheBackupBackAndKeepsTheFileItReplaces) {
  struct Case {
    std::string backup;
    std::string bytes;
  };
  const Case cases[] = {
      {"20240301-120000-01", kSecond},  // by id
      {kOriginalName, kOriginal},       // by file name
      {"20240301-120000-02", kNewest},
  };
  WriteBackups();
  std::string current = kHero;
  for (const Case& c : cases) {
    const std::vector<std::string> before = Backups();
    const CliResult restored = Run({"restore", "Hero", c.backup});
    EXPECT_EQ(restored.exitCode, 0) << c.backup << ": " << restored.err;
    EXPECT_EQ(restored.out, "");
    EXPECT_EQ(ReadFile(saves / "Hero.json"), c.bytes) << c.backup;
    // One backup more: the newest, holding what the file held before.
    const std::vector<std::string> after = Backups();
    ASSERT_EQ(after.size(), before.size() + 1) << c.backup;
    const std::string newest = Fields(Lines(Run({"backups", "Hero"}).out).at(0)).at(0);
    EXPECT_EQ(ReadFile(saves / "editor-backups" / ("Hero." + newest + ".json.bak")), current)
        << c.backup;
    current = c.bytes;
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Hero.json", "editor-backups"}));
}

TEST_F(BackupCommands, RestoreOfNoSuchBackupOrOverAReadOnlySaveChangesNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string reason;
  };
  const Case cases[] = {
      {{"restore", "Hero", "20990101-000000-01"}, 1, "no backup"},
      {{"restore", "Hero", "Heroine.20240401-000000-01.json.bak"}, 1, "no backup"},  // not Hero's
      {{"restore", "Hero", "Hero.2024-0401.json.bak"}, 1, "no backup"},
      {{"restore", "Hero", "../Hero.json"}, 1, "no backup"},
      {{"restore", "Hero", "editor-backups/" + kSecondName}, 1, "no backup"},
      {{"restore", "Hero", ""}, 1, "no backup"},
      {{"restore", "Nobody", "20240301-120000-01"}, 2, "no character"},
      {{"restore", "Hero"}, 2, "BACKUP"},
  };
  WriteBackups();
  const std::vector<std::string> backups = Backups();
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << what << ": " << result.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero) << what;
    EXPECT_EQ(Backups(), backups) << what;
  }

  // A read-only save is not replaced, and no backup is made for it, with --force as without.
  MakeReadOnly(saves / "Hero.json");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"restore", "Hero", "20240301-120000-01"},
        std::vector<std::string>{"restore", "Hero", "20240301-120000-01", "--force"}}) {
    const CliResult result = Run(args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("read-only"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
    EXPECT_EQ(Backups(), backups);
  }
}

TEST_F(BackupCommands, RestoreMendsADamagedSave) {
  // Putting a backup back is how a damaged save is mended: no --force needed, and the damaged
  // bytes are kept as a backup.
  const std::string damaged = R"({"Stats":{"Level":5,)";
  WriteFile(saves / "Hero.json", damaged);
  WriteBackups();
  const CliResult result = Run({"restore", "Hero", "20240301-120000-01"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kSecond);
  const std::string newest = Fields(Lines(Run({"backups", "Hero"}).out).at(0)).at(0);
  EXPECT_EQ(ReadFile(saves / "editor-backups" / ("Hero." + newest + ".json.bak")), damaged);
}

TEST_F(BackupCommands, DiffPrintsTheValuesThatDiffer) {
  const fs::path other = root / "other.json";
  WriteFile(other, R"({"Stats":{"Level":5,"Gold":"10","Old":1,"Name":"星"},"Bag":[1,2]})");
  const fs::path folder = saves / "editor-backups";
  WriteFile(folder / kOriginalName, kHero);  // the same as the character
  WriteFile(folder / kNewestName, R"({"Stats":{"Level":4,"Gold":10,"Name":"中"},"Bag":[1]})");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // path<TAB>before (the backup or FILE)<TAB>after (the character): the changed and added values
  // in the character's order, then the removed ones.
  const std::string againstNewest = "Stats.Level\t4\t5\nBag[1]\t\t2\n";
  const Case cases[] = {
      {{"diff", "Hero"}, 1, againstNewest},  // the newest backup
      {{"diff", "Hero", "20240301-120000-02"}, 1, againstNewest},
      {{"diff", "Hero", kNewestName}, 1, againstNewest},
      {{"diff", "Hero", "20240101-090000-01"}, 0, ""},
      {{"diff", "Hero", (saves / "Hero.json").string()}, 0, ""},
      // A value of another type differs though its text does not.
      {{"diff", "Hero", other.string()}, 1, "Stats.Gold\t10\t10\nStats.Name\t星\t中\nStats.Old\t1\t\n"},
      {{"diff", "Hero", (root / "absent.json").string()}, 2, ""},
      {{"diff", "Hero", "20990101-000000-01"}, 2, ""},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
    EXPECT_EQ(result.out, c.out) << what;
    EXPECT_EQ(result.err.empty(), c.exitCode != 2) << what << ": " << result.err;
  }
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);

  // Without a backup there is nothing to compare with by default.
  fs::remove_all(folder);
  const CliResult none = Run({"diff", "Hero"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_NE(none.err.find("no backups"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
