// What fendra-cli will not write, and what it writes only when told to: damaged and read-only
// saves, objects replaced by a value, texts that would not load again; the warnings on a stat's
// value; text GBK cannot hold; where the top level's options may stand.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

// Item 0 has one affix; Gold and Note are strings.
const std::string kHero =
    R"({"Stats":{"Level":3,"Gold":"10","Strength":7},"Note":"n","Bag":[1],)"
    R"("InventoryEquipped":[{"MagicEffects":{"Seed":1,"RolledAffixes":[)"
    R"({"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":18}]}]}}]})";

class SaveSafety : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    hero = saves / "Hero.json";
    WriteFile(hero, kHero);
    WriteFile(data / "data.ini",
              Ini({"[Affix_Fire]", "name=火焰伤害", "EffectId=Affix_Fire", "semantic=Amount"}));
    WriteFile(data / "data_.ini", Ini({"[Head]", "name=头盔", "ID=0"}));
  }
  // Whether FILE loads: a strict parse without an error.
  static bool Loads(const fs::path& file) {
    return RunCli({"json", "nodes", file.string(), "--strict"}).exitCode == 0;
  }
  std::string Get(const std::string& path, bool decode = false) const {
    std::vector<std::string> args{"json", "get", hero.string(), path};
    if (decode) args.push_back("--decode");
    const std::string out = RunCli(args).out;
    const std::vector<std::string> fields = Fields(out.substr(0, out.find('\n')));
    return fields.size() == 3 ? fields[0] + ":" + fields[2] : "<" + out + ">";
  }

  fs::path hero;
};

TEST_F(SaveSafety, AStatGivenTextOrAValuePast32BitsIsStoredWithAWarning) {
  struct Case {
    std::string path;
    std::string value;
    bool warned;
    std::string stored;  // type:value as `json get` prints them
  };
  const Case cases[] = {
      {"Stats.Strength", "12a", true, "2:12a"},  // a number given text becomes text
      {"Stats.Level", "3000000000", true, "1:3000000000"},
      {"Stats.Level", "2147483648", true, "1:2147483648"},
      {"Stats.Level", "-1", true, "1:-1"},
      {"Stats.Level", "2147483647", false, "1:2147483647"},
      {"Stats.Gold", "12a", false, "2:12a"},  // a string stays one: nothing to warn about
      {"Bag[0]", "3000000000", false, "1:3000000000"},  // a number that is no stat
  };
  for (const Case& c : cases) {
    WriteFile(hero, kHero);
    const CliResult set = Run({"set", "Hero", c.path, c.value});
    EXPECT_EQ(set.exitCode, 0) << c.path << " " << c.value << ": " << set.err;
    EXPECT_EQ(set.out, "");
    if (c.warned) {
      EXPECT_EQ(set.err.rfind("fendra-cli: warning: " + c.path, 0), 0u) << set.err;
      EXPECT_NE(set.err.find(c.value), std::string::npos) << set.err;
    } else {
      EXPECT_EQ(set.err, "") << c.path << " " << c.value;
    }
    EXPECT_EQ(Get(c.path), c.stored) << c.path << " " << c.value;
  }
}

TEST_F(SaveSafety, ADamagedSaveIsWrittenOnlyWithForce) {
  const std::string tail = "}]}}]}";
  ASSERT_EQ(kHero.substr(kHero.size() - tail.size()), tail);
  struct Damage {
    const char* what;
    std::string bytes;
    std::string reason;  // in the character commands' message
  };
  std::string noComma = kHero;
  noComma.erase(noComma.find(",\"Note\""), 1);
  const Damage damages[] = {
      {"a parse error", noComma, ", column "},
      {"cut short", kHero.substr(0, kHero.size() - tail.size()), "brackets close"},
      {"a NUL byte", kHero + std::string("\0 and more", 10), "NUL byte at byte " + std::to_string(kHero.size())},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"set", "Hero", "Stats.Level", "5"},
      {"set-affix", "Hero", "0", "1", "7"},
      {"add-affix", "Hero", "0", "Affix_Fire"},
      {"json", "set", hero.string(), "Stats.Level", "5", "--write"},
  };
  for (const Damage& damage : damages) {
    for (const std::vector<std::string>& command : commands) {
      const std::string what = std::string(damage.what) + ": " + command[0] + " " + command[1];
      fs::remove_all(saves / "editor-backups");
      WriteFile(hero, damage.bytes);
      const bool json = command[0] == "json";
      const CliResult refused = json ? RunCli(command) : Run(command);
      EXPECT_EQ(refused.exitCode, 1) << what << ": " << refused.err;
      EXPECT_EQ(refused.out, "") << what;
      EXPECT_NE(refused.err.find("damaged"), std::string::npos) << what << ": " << refused.err;
      EXPECT_NE(refused.err.find("--force"), std::string::npos) << what << ": " << refused.err;
      if (!json) {
        EXPECT_NE(refused.err.find(damage.reason), std::string::npos) << what << ": " << refused.err;
      }
      EXPECT_EQ(ReadFile(hero), damage.bytes) << what;
      EXPECT_EQ(Backups(), std::vector<std::string>{}) << what;

      std::vector<std::string> forced = command;
      forced.push_back("--force");
      const CliResult written = json ? RunCli(forced) : Run(forced);
      EXPECT_EQ(written.exitCode, 0) << what << ": " << written.err;
      EXPECT_TRUE(Loads(hero)) << what << ": " << ReadFile(hero);
      // What was read is written back, and the damaged bytes are kept.
      EXPECT_EQ(Get("InventoryEquipped[0].MagicEffects.Seed"), "1:1") << what;
      const std::vector<std::string> backups = Backups();
      ASSERT_EQ(backups.size(), 1u) << what;
      EXPECT_EQ(ReadFile(saves / "editor-backups" / backups[0]), damage.bytes) << what;
    }
  }
}

TEST_F(SaveSafety, ForceWritesALaxValueSoThatItLoadsAgain) {
  // The lax reading of a value without a comma after it keeps the rest of the line as its text:
  // written with --force, that text becomes a string any JSON reader reads.
  std::string bytes = kHero;
  bytes.replace(bytes.find("3,"), 2, "3 ");
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"set-affix", "Hero", "0", "1", "7", "--force"},
        std::vector<std::string>{"set", "Hero", "Note", "x", "--force"}}) {
    WriteFile(hero, bytes);
    const CliResult written = Run(command);
    EXPECT_EQ(written.exitCode, 0) << command[0] << ": " << written.err;
    EXPECT_TRUE(Loads(hero)) << command[0] << ": " << ReadFile(hero);
  }
  WriteFile(hero, bytes);
  const CliResult mended = Run({"set", "Hero", "Stats.Level", "4", "--force"});
  EXPECT_EQ(mended.exitCode, 0) << mended.err;
  EXPECT_TRUE(Loads(hero)) << ReadFile(hero);
  EXPECT_EQ(Get("Stats.Level"), "1:4");
}

TEST_F(SaveSafety, AReadOnlySaveIsNeverWritten) {
  MakeReadOnly(hero);
  const std::vector<std::vector<std::string>> commands = {
      {"set", "Hero", "Stats.Level", "5"},
      {"set", "Hero", "Stats.Level", "5", "--force"},
      {"set-affix", "Hero", "0", "1", "7", "--force"},
      {"add-affix", "Hero", "0", "Affix_Fire", "--force"},
      {"json", "set", hero.string(), "Stats.Level", "5", "--write"},
      {"json", "delete", hero.string(), "Bag", "--write", "--force"},
  };
  for (const std::vector<std::string>& command : commands) {
    const CliResult result = command[0] == "json" ? RunCli(command) : Run(command);
    const std::string what = ::testing::PrintToString(command);
    EXPECT_EQ(result.exitCode, 2) << what << ": " << result.err;
    EXPECT_NE(result.err.find("read-only"), std::string::npos) << what << ": " << result.err;
    EXPECT_EQ(ReadFile(hero), kHero) << what;
    EXPECT_FALSE(fs::exists(saves / "editor-backups")) << what;
  }
}

// An empty save (the game cut off while writing, say) is said to be empty when it is read, and
// never written over.
TEST_F(SaveSafety, AnEmptySaveIsToldAndNeverWritten) {
  for (const std::string bytes : {"", " \r\n"}) {
    WriteFile(hero, bytes);
    const CliResult shown = Run({"stats", "Hero"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("the save is empty"), std::string::npos) << shown.err;
    const CliResult set = Run({"set", "Hero", "Stats.Level", "5", "--force"});
    EXPECT_NE(set.exitCode, 0);
    EXPECT_NE(set.err.find("the save is empty"), std::string::npos) << set.err;
    EXPECT_EQ(ReadFile(hero), bytes);
  }
}

TEST_F(SaveSafety, SettingAnObjectOrAnArrayNeedsForce) {
  struct Case {
    std::vector<std::string> pairs;
    std::string reason;
  };
  const Case refusals[] = {
      {{"Stats", "5"}, "an object"},
      {{"Bag", "5"}, "an array"},
      {{"InventoryEquipped[0]", "x"}, "an object"},
      // One refused pair: the pairs before it are not written either.
      {{"Stats.Level", "9", "Stats", "5"}, "an object"},
  };
  for (const Case& c : refusals) {
    std::vector<std::string> args{"set", "Hero"};
    args.insert(args.end(), c.pairs.begin(), c.pairs.end());
    const CliResult result = Run(args);
    EXPECT_EQ(result.exitCode, 1) << c.pairs[0];
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--force"), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(hero), kHero) << c.pairs[0];
  }
  EXPECT_FALSE(fs::exists(saves / "editor-backups"));

  const CliResult object = Run({"set", "Hero", "Stats", "5", "--force"});
  EXPECT_EQ(object.exitCode, 0) << object.err;
  EXPECT_EQ(Get("Stats"), "1:5");
  const CliResult array = Run({"set", "Hero", "Bag", "x", "--force"});
  EXPECT_EQ(array.exitCode, 0) << array.err;
  EXPECT_EQ(Get("Bag"), "2:x");
  EXPECT_TRUE(Loads(hero));
}

TEST_F(SaveSafety, TextGbkCannotHoldIsStoredEscapedAndReadsBackTheSame) {
  struct Case {
    std::string value;
    std::string stored;  // in the file, between the quotes
  };
  const Case cases[] = {
      {"한글", "\\uD55C\\uAE00"},
      {"😀 ok", "\\uD83D\\uDE00 ok"},                 // beyond U+FFFF: a surrogate pair
      {"中한\"\\", "中\\uD55C\\\"\\\\"},              // with GBK text and escapes around it
  };
  for (const Case& c : cases) {
    WriteFile(hero, kHero);
    const CliResult set = Run({"set", "Hero", "Stats.Gold", c.value});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(ReadFile(hero).find("\"Gold\":\t\"" + c.stored + "\""), std::string::npos)
        << c.value << "\n" << ReadFile(hero);
    EXPECT_TRUE(Loads(hero));
    EXPECT_EQ(Lines(Run({"stats", "Hero"}).out).at(4), "金币\t" + c.value);
    EXPECT_EQ(Get("Stats.Gold", true), "2:" + c.value);

    // The same through the JSON engine's setter.
    const CliResult json = RunCli({"json", "set", hero.string(), "Note", c.value, "--write"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(ReadFile(hero).find("\"Note\":\t\"" + c.stored + "\""), std::string::npos)
        << c.value << "\n" << ReadFile(hero);
    EXPECT_EQ(Get("Note", true), "2:" + c.value);
  }
  // Without --decode the stored text is printed, escapes and all.
  EXPECT_EQ(Get("Note"), "2:" + cases[2].stored);
}

TEST_F(SaveSafety, TheFoldersMayBeGivenBeforeOrAfterTheCommand) {
  const std::string s = saves.string();
  const std::string d = data.string();
  // affixes reads both folders: the character from --saves, the affix names from --data.
  const std::vector<std::vector<std::string>> orders = {
      {"--saves", s, "--data", d, "affixes", "Hero", "0"},
      {"affixes", "Hero", "0", "--saves", s, "--data", d},
      {"--saves", s, "affixes", "Hero", "0", "--data", d},
      {"--data", d, "affixes", "Hero", "--saves", s, "0"},
      {"affixes", "--data", d, "Hero", "--saves", s, "0"},
  };
  for (const std::vector<std::string>& args : orders) {
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exitCode, 0) << ::testing::PrintToString(args) << ": " << result.err;
    EXPECT_EQ(result.out, "火焰伤害\t18\n") << ::testing::PrintToString(args);
  }
  const CliResult set = RunCli({"--saves", s, "set", "Hero", "Stats.Level", "--data", d, "8"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(Get("Stats.Level"), "1:8");
  const CliResult before = RunCli({"--saves", s, "--data", d, "backups", "Hero"});
  EXPECT_EQ(Lines(before.out).size(), 1u) << before.out << before.err;
}

TEST_F(SaveSafety, AJsonWriteNeverLeavesAFileThatFailsToLoad) {
  const std::string file = (root / "edit.json").string();
  const std::string bytes = R"({"o":{},"a":"1"})";
  // Texts the engine once stored as given: a quote or a lone backslash ending a name, a word as a
  // number or a boolean, an unescaped quote in a string. A forced type that does not fit is
  // refused (exit 1, nothing written); the rest is written so that it loads again.
  struct Case {
    std::vector<std::string> edit;
    int exitCode;
  };
  const Case cases[] = {
      {{"insert", file, "o", "--name", "x\"y"}, 0},
      {{"insert", file, "", "--name", "k\\"}, 0},
      {{"set", file, "a", "abc", "--type", "1"}, 1},
      {{"set", file, "a", "1e5", "--type", "1"}, 1},
      {{"set", file, "a", "yes", "--type", "3"}, 1},
      {{"set", file, "a", "x\"y", "--escape", "0"}, 0},
      {{"rename", file, "a", "q\"r", "--escape", "0"}, 0},
  };
  for (const Case& c : cases) {
    for (const bool force : {false, true}) {
      WriteFile(file, bytes);
      std::vector<std::string> edit = c.edit;
      edit.insert(edit.begin(), "json");
      edit.push_back("--write");
      if (force) edit.push_back("--force");
      const CliResult result = RunCli(edit);
      const std::string what = ::testing::PrintToString(edit);
      EXPECT_EQ(result.exitCode, c.exitCode) << what << ": " << result.err;
      if (c.exitCode != 0) {
        EXPECT_EQ(ReadFile(file), bytes) << what;
      }
      EXPECT_TRUE(Loads(file)) << what << ": " << ReadFile(file);
    }
  }
  // Escaped as JSON needs them, they are written.
  WriteFile(file, bytes);
  const CliResult name = RunCli({"json", "insert", file, "", "--name", "k\\\\", "--write"});
  EXPECT_EQ(name.exitCode, 0) << name.err;
  const CliResult value = RunCli({"json", "set", file, "a", "x\"y", "--write"});
  EXPECT_EQ(value.exitCode, 0) << value.err;
  EXPECT_TRUE(Loads(file)) << ReadFile(file);
  EXPECT_EQ(RunCli({"json", "get", file, "a", "--decode"}).out, "2\t3\tx\"y\n");
}

}  // namespace
