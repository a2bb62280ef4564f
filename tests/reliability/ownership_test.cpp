// Saves shared between users: the superuser's save keeps the player's owner, group and mode; a
// player who may not read a save is told so, not shown an empty character; a save the player may
// not write is not replaced through a writable folder; and one the player may write but does not
// own stays its owner's.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using apptest::Installation;
using apptest::ReadFile;

constexpr uid_t kNobody = 65534;
constexpr std::string_view kHero = R"({"Stats":{"Level":3,"Gold":10}})";

class Ownership : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to make files of other users";
    setup.AddCharacter("Hero", kHero);
    // Everyone reaches the folders; the character folder is everyone's to write.
    ::chmod(setup.root.path().c_str(), 0755);
    for (const std::string& folder : {setup.program, setup.program + "/user",
                                      setup.program + "/user/savegames"})
      ::chmod(folder.c_str(), 0755);
    ::chmod(setup.saves.c_str(), 0777);
  }
  std::string Hero() const { return setup.saves + "/Hero.json"; }
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.end(), {"--saves", setup.saves, "--data", setup.program});
    return args;
  }
  // fendra-cli run as "nobody" (-2 when that cannot be done here).
  ProgramResult AsNobody(const std::vector<std::string>& args) const {
    return RunCliIn(Args(args), [] {
      return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
             ::prctl(PR_SET_DUMPABLE, 1) == 0 && ::access(FENDRA_CLI, X_OK) == 0;
    });
  }
  void Own(uid_t uid, gid_t gid, mode_t mode) const {
    ASSERT_EQ(::chown(Hero().c_str(), uid, gid), 0);
    ASSERT_EQ(::chmod(Hero().c_str(), mode), 0);
  }
  struct stat Stat() const {
    struct stat st {};
    ::stat(Hero().c_str(), &st);
    return st;
  }

  Installation setup;
};

TEST_F(Ownership, TheSuperusersSaveKeepsOwnerGroupAndMode) {
  struct Case {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  const Case cases[] = {{kNobody, kNobody, 0600}, {0, kNobody, 0640}, {kNobody, 0, 0664}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uid << ":" << c.gid << " " << std::oct << c.mode);
    Own(c.uid, c.gid, c.mode);
    const ProgramResult set = RunCliIn(Args({"set", "Hero", "Stats.Gold", std::to_string(c.mode)}));
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(ReadFile(Hero()).find("\"Gold\":\t" + std::to_string(c.mode)), std::string::npos);
    const struct stat st = Stat();
    EXPECT_EQ(st.st_uid, c.uid);
    EXPECT_EQ(st.st_gid, c.gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
}

TEST_F(Ownership, ASaveThePlayerMayNotReadIsUnreadableNotEmpty) {
  Own(0, 0, 0600);
  const ProgramResult stats = AsNobody({"stats", "Hero"});
  if (stats.exitCode == -2) GTEST_SKIP() << "cannot run fendra-cli as another user here";
  EXPECT_EQ(stats.exitCode, 2);
  EXPECT_EQ(stats.out, "");
  EXPECT_NE(stats.err.find("cannot read (permission denied)"), std::string::npos) << stats.err;
}

TEST_F(Ownership, ASaveThePlayerMayNotWriteIsNotReplacedThroughItsFolder) {
  Own(0, 0, 0644);
  const ProgramResult set = AsNobody({"set", "Hero", "Stats.Level", "9"});
  if (set.exitCode == -2) GTEST_SKIP() << "cannot run fendra-cli as another user here";
  EXPECT_EQ(set.exitCode, 2);
  EXPECT_NE(set.err.find("you may not write this file (Permission denied)"), std::string::npos)
      << set.err;
  EXPECT_EQ(ReadFile(Hero()), kHero);
  EXPECT_EQ(Stat().st_uid, 0u);
  // Nothing of the attempt is left beside the save.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(setup.saves))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Hero.json"});
}

TEST_F(Ownership, ASaveThePlayerMayWriteButDoesNotOwnStaysItsOwners) {
  Own(0, 0, 0666);
  const ino_t inode = Stat().st_ino;
  const ProgramResult set = AsNobody({"set", "Hero", "Stats.Level", "9"});
  if (set.exitCode == -2) GTEST_SKIP() << "cannot run fendra-cli as another user here";
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_NE(ReadFile(Hero()).find("\"Level\":\t9"), std::string::npos);
  const struct stat st = Stat();
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(st.st_ino, inode);
}

}  // namespace
}  // namespace reliability

#endif  // !_WIN32
