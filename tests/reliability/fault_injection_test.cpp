// Saving when the file system says no: a full disk (a small tmpfs in a mount namespace of a child
// process), a file-size limit, a folder the user may not write, and a character file replaced by
// a folder. Each time the old bytes stay whole, nothing stray is left or listed as a character,
// and fendra-cli says why with exit status 2.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

#include "app/character_file.h"
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using apptest::Installation;
using apptest::MainWindow;
using apptest::ReadFile;

// A save of about 48 KB; `set Hero Stats.Note <40 KB>` makes its new text some 90 KB.
std::string HeroSave() {
  return R"({"Name":"Hero","Stats":{"Level":3,"Gold":10,"Note":""},"Pad":")" + std::string(48000, 'p') +
         "\"}";
}
const std::string kLongNote(40000, 'n');

// Every entry of a folder, sorted; folders end in "/".
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(testsupport::Utf8(entry.path().filename()) + (entry.is_directory() ? "/" : ""));
  std::sort(names.begin(), names.end());
  return names;
}

// The backups kept in the character folder, by content.
std::vector<std::string> Backups(const std::string& saves) {
  std::vector<std::string> kept;
  const std::string folder = saves + "/" + kBackupFolderName;
  if (!fs::exists(folder)) return kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) kept.push_back(ReadFile(testsupport::Utf8(entry.path())));
  return kept;
}

class FaultInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.AddCharacter("Hero", original);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(setup.saves, fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  std::vector<std::string> SetNote() const {
    return {"set", "Hero", "Stats.Note", kLongNote, "--saves", setup.saves, "--data", setup.program};
  }
  // The old file whole, nothing but it (and the backup folder) in the character folder, and the
  // list shows the one character.
  void ExpectNothingChanged(const std::vector<std::string>& entries) const {
    EXPECT_EQ(ReadFile(setup.saves + "/Hero.json"), original);
    EXPECT_EQ(Entries(setup.saves), entries);
    const ProgramResult listed = RunCliIn({"list", "--saves", setup.saves, "--data", setup.program});
    EXPECT_EQ(listed.out, "Hero\n");
  }

  Installation setup;
  const std::string original = HeroSave();
};

// File-size limits, other users and mount namespaces are POSIX's: on Windows only the folder in
// the way is tried.
#ifndef _WIN32
TEST_F(FaultInjection, AFileSizeLimitStopsTheWritePartWay) {
  struct Case {
    rlim_t limit;
    const char* reason;
    size_t backups;  // the backup of the old bytes fits under the limit, or not
  };
  const Case cases[] = {{64 * 1024, "File too large", 1}, {16 * 1024, "backup", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    fs::remove_all(setup.saves + "/" + kBackupFolderName);
    const ProgramResult result = RunCliIn(SetNote(), [&] {
      const rlimit limit{c.limit, c.limit};
      return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    });
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(Backups(setup.saves), std::vector<std::string>(c.backups, original));
    ExpectNothingChanged({"Hero.json", std::string(kBackupFolderName) + "/"});
  }
}

TEST_F(FaultInjection, AFolderTheUserMayNotWriteKeepsTheFile) {
  // As root every folder is writable: the child gives up root for "nobody" first.
  const bool root = ::geteuid() == 0;
  // Dumpable again afterwards, so that a sanitizer's leak check may still inspect the process.
  auto asUser = [root] {
    // "nobody" must still reach fendra-cli: a build inside a private folder is out of its reach.
    return !root || (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                     ::prctl(PR_SET_DUMPABLE, 1) == 0 && ::access(FENDRA_CLI, X_OK) == 0);
  };
  fs::permissions(setup.root.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
  fs::permissions(setup.saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  // Neither the save's lock file nor a backup folder can be made: nothing is written.
  ProgramResult result = RunCliIn(SetNote(), asUser);
  if (result.exitCode == -2) GTEST_SKIP() << "cannot run fendra-cli as another user here";
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("lock file: Permission denied"), std::string::npos) << result.err;
  ExpectNothingChanged({"Hero.json"});

  // The backup folder is writable, the character folder is not: the lock beside the save cannot
  // be taken, so not even a backup is made.
  fs::permissions(setup.saves, fs::perms::owner_write, fs::perm_options::add);
  fs::create_directory(setup.saves + "/" + kBackupFolderName);
  fs::permissions(setup.saves + "/" + kBackupFolderName, fs::perms::all);
  fs::permissions(setup.saves, fs::perms::owner_write, fs::perm_options::remove);
  result = RunCliIn(SetNote(), asUser);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("Permission denied"), std::string::npos) << result.err;
  EXPECT_EQ(Backups(setup.saves), std::vector<std::string>{});
  ExpectNothingChanged({"Hero.json", std::string(kBackupFolderName) + "/"});
}

#endif  // !_WIN32

TEST_F(FaultInjection, ACharacterFileReplacedByAFolder) {
  // The editor loaded and saved Hero once (so a backup holds its first bytes); then the file
  // became a folder. The next save fails and touches neither the folder nor the backup.
  MainWindow window(setup.Paths());
  window.Create();
  window.SelectCharacter("Hero");
  window.stats.Edit(1, 1, "4");
  ASSERT_TRUE(window.app.OnSaveClicked());
  const std::string file = setup.saves + "/Hero.json";
  fs::remove(file);
  fs::create_directory(file);
  apptest::WriteFile(file + "/inside.txt", "mine");
  window.stats.Edit(1, 1, "5");
  std::string error;
  EXPECT_FALSE(window.app.OnSaveClicked(&error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(Entries(file), std::vector<std::string>{"inside.txt"});
  EXPECT_EQ(ReadFile(file + "/inside.txt"), "mine");
  EXPECT_EQ(Backups(setup.saves), std::vector<std::string>{original});
  EXPECT_EQ(Entries(setup.saves), (std::vector<std::string>{"Hero.json/", std::string(kBackupFolderName) + "/"}));

  // Nobody lists the folder as a character, and the CLI refuses it by name and as FILE.
  MainWindow again(setup.Paths());
  again.Create();
  EXPECT_EQ(again.characters.ItemCount(), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"list", "--saves", setup.saves},
      {"set", "Hero", "Stats.Level", "6", "--saves", setup.saves},
      {"json", "set", file, "Stats.Level", "6", "--write"},
  };
  EXPECT_EQ(RunCliIn(commands[0]).out, "");
  for (size_t i = 1; i < commands.size(); ++i) {
    const ProgramResult result = RunCliIn(commands[i]);
    EXPECT_EQ(result.exitCode, 2) << commands[i][0];
    EXPECT_NE(result.err, "") << commands[i][0];
  }
  EXPECT_EQ(Entries(file), std::vector<std::string>{"inside.txt"});
}

// --- A full disk -------------------------------------------------------------------------------
#ifndef _WIN32

// In the child: a user and mount namespace of its own, with a small tmpfs at `mountPoint`.
// Returns "" or why it cannot be had here.
std::string MountSmallDisk(const std::string& mountPoint, size_t bytes) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  auto put = [](const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
  };
  if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return "cannot map the user";
  ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    return std::string("mount: ") + std::strerror(errno);
  return "";
}

// Fills the file system of `folder` until `keep` bytes are left free.
bool FillUpTo(const std::string& folder, uint64_t keep) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return false;
  const uint64_t available = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  if (available < keep) return false;
  const std::string filler(available - keep, 'f');
  return platform::ReplaceFileAtomically(folder + "/filler", filler);
}

TEST_F(FaultInjection, AFullDiskStopsTheWritePartWay) {
  // Free space for: the backup and a part of the new text; then for nothing at all.
  struct Case {
    uint64_t keep;
    const char* label;
  };
  const uint64_t page = 4096;
  const uint64_t backupPages = (original.size() + page - 1) / page * page;
  const Case cases[] = {{backupPages + 16 * page, "backup fits"}, {2 * page, "nothing fits"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string disk = setup.root / ("disk-" + std::to_string(c.keep));
    const std::string report = setup.root / ("report-" + std::to_string(c.keep));
    fs::create_directories(disk);
    const pid_t child = ::fork();
    if (child == 0) {
      std::ofstream out(report, std::ios::binary);
      const std::string why = MountSmallDisk(disk, 1024 * 1024);
      if (!why.empty()) {
        out << "skip\n" << why << std::flush;
        ::_exit(0);
      }
      // The installation's character folder, now on the small disk.
      const std::string saves = disk + "/saves";
      fs::create_directories(saves);
      apptest::WriteFile(saves + "/Hero.json", original);
      if (!FillUpTo(disk, c.keep)) {
        out << "skip\ncannot fill the disk" << std::flush;
        ::_exit(0);
      }
      const ProgramResult cli = RunCliIn(
          {"set", "Hero", "Stats.Note", kLongNote, "--saves", saves, "--data", setup.program});
      // The editor itself, in this process.
      AppPaths paths = setup.Paths();
      paths.characterFolder = saves;
      MainWindow window(paths);
      window.Create();
      window.SelectCharacter("Hero");
      window.stats.Edit(1, 1, "4");
      std::string error;
      const bool saved = window.app.OnSaveClicked(&error);
      std::vector<std::string> entries = Entries(saves);
      entries.erase(std::remove(entries.begin(), entries.end(), std::string("filler")), entries.end());
      const ProgramResult listed = RunCliIn({"list", "--saves", saves});
      out << "ran\n"
          << cli.exitCode << "\n"
          << (cli.err.find("No space left on device") != std::string::npos) << "\n"
          << saved << "\n"
          << (error.find("No space left on device") != std::string::npos) << "\n"
          << (ReadFile(saves + "/Hero.json") == original) << "\n"
          << ::testing::PrintToString(entries) << "\n"
          << ::testing::PrintToString(Backups(saves) == std::vector<std::string>(Backups(saves).size(), original))
          << "\n"
          << listed.out << std::flush;
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string got = ReadFile(report);
    if (got.rfind("skip\n", 0) == 0) GTEST_SKIP() << "no small file system here: " << got.substr(5);
    // The CLI's exit and reason, the editor's result and reason, the old bytes, the folder, the
    // backups (none, or the old bytes), the list.
    EXPECT_EQ(got, "ran\n2\n1\n0\n1\n1\n" +
                       ::testing::PrintToString(std::vector<std::string>{"Hero.json", "editor-backups/"}) +
                       "\ntrue\nHero\n");
  }
}

#endif  // !_WIN32

}  // namespace
}  // namespace reliability
