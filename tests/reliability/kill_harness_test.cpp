// fendra-cli killed at random points: `set` and `restore` on a big save, SIGKILLed a few hundred
// times somewhere between starting and finishing. After every kill the save holds either what it
// held before or the command's result, whole; every listed backup loads strictly and holds a
// version the save really had; and the next run clears what the killed one left. Then pairs of
// `set` runs on the same save at once: both edits survive.
//
// FENDRA_KILL_SEED chooses the random points (the seed is printed); FENDRA_KILL_RUNS the count.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/backups.h"
#include "app/character_file.h"
#include "json/json_document.h"
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using apptest::Installation;
using apptest::ReadFile;
using Clock = std::chrono::steady_clock;

// About 350 KB of save, as the editor writes it: the stats and a bag of items.
std::string BigSave() {
  std::string save = R"({"Stats":{"Level":3,"Gold":0},"Bag":[)";
  for (int i = 0; i < 2500; ++i) {
    if (i > 0) save += ',';
    save += R"({"Id":)" + std::to_string(i) + R"(,"Name":"物品 )" + std::to_string(i) +
            R"(","Affixes":[{"EffectId":"Affix_Strength","Value":)" + std::to_string(i % 97) +
            R"(},{"EffectId":"Affix_Speed","Value":3}]})";
  }
  save += "]}";
  JsonDocument document;
  LoadCharacterBytes("", save, document);
  std::string pretty;
  document.ToJsonUtf8({}, {}, pretty, true);
  return pretty;
}

// Starts fendra-cli; its output goes nowhere.
pid_t Start(const std::vector<std::string>& args) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(none, 2);
    std::vector<char*> argv{const_cast<char*>(FENDRA_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(FENDRA_CLI, argv.data());
    ::_exit(127);
  }
  return child;
}

// The exit status, or -1 for a kill.
int Wait(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The save's text with Stats.Gold given another value, as the editor writes it.
std::string WithGold(const std::string& text, const std::string& gold) {
  const std::string key = "\"Gold\":\t";
  const size_t at = text.find(key);
  if (at == std::string::npos) return {};
  const size_t end = text.find_first_of(",\r\n}", at + key.size());
  return text.substr(0, at + key.size()) + gold + text.substr(end);
}

// The names in `folder` a finished run would not leave: temporary files and lock files.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && (name.ends_with(".tmp") || name.ends_with(".lock"))) names.push_back(name);
  }
  return names;
}

class KillHarness : public ::testing::Test {
 protected:
  void SetUp() override { setup.AddCharacter("Hero", BigSave()); }
  std::string Hero() const { return setup.saves + "/Hero.json"; }
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.end(), {"--saves", setup.saves, "--data", setup.program});
    return args;
  }
  Installation setup;
};

TEST_F(KillHarness, SetAndRestoreKilledAtRandomLoseNothing) {
  const char* seedText = std::getenv("FENDRA_KILL_SEED");
  const char* runsText = std::getenv("FENDRA_KILL_RUNS");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : static_cast<unsigned>(std::random_device{}());
  const int runs = runsText ? std::atoi(runsText) : kSanitized ? 60 : 200;
  std::mt19937 random(seed);
  RecordProperty("seed", std::to_string(seed));
  std::printf("kill harness: seed %u, %d runs\n", seed, runs);

  // One whole run first: the editor's text from now on, and how long a run takes.
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(Wait(Start(Args({"set", "Hero", "Stats.Gold", "1"}))), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  std::string current = ReadFile(Hero());
  std::set<uint64_t> versions = {HashBytes(BigSave()), HashBytes(current)};
  std::map<std::string, int64_t> checked;  // backups already loaded, by name and size
  int lost = 0, killed = 0, finished = 0, restores = 0;
  std::vector<std::string> failures;

  for (int run = 0; run < runs; ++run) {
    const std::vector<BackupEntry> backups = ListBackups(Hero());
    const bool restore = run % 4 == 3 && !backups.empty();
    std::vector<std::string> args;
    std::string after;
    if (restore) {
      const BackupEntry& backup = backups[random() % backups.size()];
      args = {"restore", "Hero", backup.id};
      after = ReadFile(backup.path);
      ++restores;
    } else {
      const std::string gold = std::to_string(run + 2);
      args = {"set", "Hero", "Stats.Gold", gold};
      after = WithGold(current, gold);
    }
    const pid_t child = Start(Args(args));
    const auto delay = std::uniform_int_distribution<long>(0, took.count() * 13 / 10)(random);
    const timespec pause{delay / 1000000, (delay % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    ::kill(child, SIGKILL);
    const int status = Wait(child);
    if (status == -1) ++killed;
    else ++finished;

    const std::string now = ReadFile(Hero());
    if (now == after) {
      current = now;
      versions.insert(HashBytes(now));
    } else if (now != current) {
      ++lost;
      failures.push_back("run " + std::to_string(run) + ": the save is neither before nor after");
    }
    for (const BackupEntry& entry : ListBackups(Hero())) {
      if (checked.count(entry.path) && checked[entry.path] == entry.size) continue;
      JsonDocument document;
      const LoadedCharacter read = LoadCharacter(entry.path, document);
      const std::string bytes = ReadFile(entry.path);
      if (!read.readable || read.damage.damaged() || document.NodeCount() == 0 ||
          !entry.complete || !versions.count(HashBytes(bytes))) {
        ++lost;
        failures.push_back("run " + std::to_string(run) + ": backup " + entry.id + " is not a " +
                           "whole version of the save");
      }
      checked[entry.path] = entry.size;
    }
  }
  std::printf("kill harness: %d killed, %d finished first, %d restores, %d lost\n", killed, finished,
              restores, lost);
  EXPECT_EQ(lost, 0);
  for (size_t i = 0; i < failures.size() && i < 10; ++i) ADD_FAILURE() << failures[i];
  EXPECT_GT(killed, runs / 4) << "the kills came too late to test anything";

  // A whole run clears what the killed ones left, and keeps ten backups and the original.
  ASSERT_EQ(Wait(Start(Args({"set", "Hero", "Stats.Gold", "5"}))), 0);
  EXPECT_EQ(Leftovers(setup.saves), std::vector<std::string>{});
  EXPECT_EQ(Leftovers(setup.saves + "/" + kBackupFolderName), std::vector<std::string>{});
  EXPECT_LE(ListBackups(Hero()).size(), static_cast<size_t>(kBackupsKept + 1));
}

TEST_F(KillHarness, TwoWritersAtOnceKeepBothEdits) {
  const int pairs = kSanitized ? 3 : 8;
  for (int pair = 0; pair < pairs; ++pair) {
    const std::string gold = std::to_string(1000 + pair), level = std::to_string(50 + pair);
    const pid_t first = Start(Args({"set", "Hero", "Stats.Gold", gold}));
    const pid_t second = Start(Args({"set", "Hero", "Stats.Level", level}));
    EXPECT_EQ(Wait(first), 0);
    EXPECT_EQ(Wait(second), 0);
    JsonDocument document;
    LoadCharacter(Hero(), document);
    EXPECT_EQ(document.GetValue("Stats.Gold"), gold) << "pair " << pair;
    EXPECT_EQ(document.GetValue("Stats.Level"), level) << "pair " << pair;
  }
}

}  // namespace
}  // namespace reliability

#endif  // !_WIN32
