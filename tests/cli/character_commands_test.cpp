// fendra-cli's character commands on a temporary character folder: what they print, the bytes
// they write, the backup they keep, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/character_folder.h"

namespace {

using namespace cli_test;

// Pretty JSON as the editor writes it, from (indentation, text) lines.
std::string Pretty(const std::vector<std::pair<int, std::string>>& lines) {
  std::string text;
  for (const auto& [tabs, line] : lines) {
    if (!text.empty()) text += "\r\n";
    text += std::string(static_cast<size_t>(tabs), '\t') + line;
  }
  return text;
}

const std::string kHero =
    R"({"Stats":{"Level":3,"Gold":"10"},"InventoryEquipped":[)"
    R"({"MagicEffects":{"Seed":1,"RolledAffixes":[{"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":18}]}]}},)"
    R"({"MagicEffects":{"RolledAffixes":[]}}]})";

// kHero as saved, with the first affix's value and the lines of any affix added after it.
std::string HeroSaved(const std::string& level, const std::string& gold, const std::string& value,
                      const std::vector<std::pair<int, std::string>>& added = {}) {
  std::vector<std::pair<int, std::string>> lines = {
      {0, "{"}, {1, "\"Stats\":\t"}, {1, "{"}, {2, "\"Level\":\t" + level + ","},
      {2, "\"Gold\":\t" + gold}, {1, "},"}, {1, "\"InventoryEquipped\":\t"}, {1, "["},
      {2, ""}, {2, "{"}, {3, "\"MagicEffects\":\t"}, {3, "{"}, {4, "\"Seed\":\t1,"},
      {4, "\"RolledAffixes\":\t"}, {4, "["}, {5, ""}, {5, "{"},
      {6, "\"EffectId\":\t\"Affix_Fire\","}, {6, "\"Parameters\":\t"}, {6, "["}, {7, ""},
      {7, "{"}, {8, "\"semantic\":\t\"Amount\","}, {8, "\"value\":\t" + value}, {7, "}"},
      {6, "]"}};
  lines.push_back({5, added.empty() ? "}" : "},"});
  lines.insert(lines.end(), added.begin(), added.end());
  const std::vector<std::pair<int, std::string>> tail = {
      {4, "]"}, {3, "}"}, {2, "},"}, {2, ""}, {2, "{"}, {3, "\"MagicEffects\":\t"}, {3, "{"},
      {4, "\"RolledAffixes\":\t"}, {4, "["}, {0, ""}, {4, "]"}, {3, "}"}, {2, "}"}, {1, "]"}, {0, "}"}};
  lines.insert(lines.end(), tail.begin(), tail.end());
  return Pretty(lines);
}

class CharacterCommands : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    WriteFile(saves / "Hero.json", kHero);
    WriteFile(saves / testsupport::U8("勇者.json"), R"({"Stats":{"Level":"七"}})");
    WriteFile(data / "data.ini",
              Ini({"[Affix_Fire]", "name=火焰伤害", "EffectId=Affix_Fire", "EffectName=FireDamage",
                   "parama1=Element", "parama1_value=\"Fire\"", "semantic=Amount", "[Bare]"
                   , "EffectId=b"}));
    WriteFile(data / "data_.ini", Ini({"[Head]", "name=头盔", "ID=0", "[Chest]", "name=胸甲", "ID=1"}));
  }

  std::vector<std::string> ListedNames() {
    CliResult listed = Run({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> names = Lines(listed.out);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CharacterCommands, ListAndStatsPrintWhatTheWindowShows) {
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hero", "勇者"}));
  CliResult stats = Run({"stats", "Hero"});
  EXPECT_EQ(stats.exitCode, 0) << stats.err;
  EXPECT_EQ(stats.out,
            "等级\t3\n经验\t\n技能点\t\n属性点\t\n金币\t10\n力量\t\n体质\t\n能力\t\n敏捷\t\n");
  // Options stand between and after the arguments; a Chinese name and value pass the terminal
  // in UTF-8.
  CliResult chinese = RunCli({"stats", "--saves", saves.string(), "勇者", "--data", data.string()});
  EXPECT_EQ(chinese.exitCode, 0) << chinese.err;
  EXPECT_EQ(chinese.out.substr(0, chinese.out.find('\n')), "等级\t七");
}

TEST_F(CharacterCommands, SetWritesTheEditedCharacterAndKeepsABackup) {
  CliResult set = Run({"set", "Hero", "Stats.Level", "4", "Stats.Gold", "12a"});
  EXPECT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(ReadFile(saves / "Hero.json"), HeroSaved("4", "\"12a\"", "18"));
  std::vector<std::string> backups = Backups();
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFile(saves / "editor-backups" / backups[0]), kHero);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hero", "勇者"}));  // the backup is not listed
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Hero.json", "editor-backups", "勇者.json"}));

  // A string stays a string; Chinese text arrives as the same characters in UTF-8.
  EXPECT_EQ(Run({"set", "勇者", "Stats.Level", "八"}).exitCode, 0);
  EXPECT_EQ(ReadFile(saves / testsupport::U8("勇者.json")),
            Pretty({{0, "{"}, {1, "\"Stats\":\t"}, {1, "{"}, {2, "\"Level\":\t\"八\""}, {1, "}"}, {0, "}"}}));
}

TEST_F(CharacterCommands, AffixCommandsEditTheItemAndSave) {
  CliResult affixes = Run({"affixes", "Hero", "0"});
  EXPECT_EQ(affixes.exitCode, 0) << affixes.err;
  EXPECT_EQ(affixes.out, "火焰伤害\t18\n");
  EXPECT_EQ(Run({"affixes", "Hero", "1"}).out, "");  // one member in MagicEffects: no rows
  EXPECT_EQ(Run({"affixes", "Hero", "7"}).out, "");  // no such item, no slot for it either

  CliResult setAffix = Run({"set-affix", "Hero", "0", "1", "77"});
  EXPECT_EQ(setAffix.exitCode, 0) << setAffix.err;
  EXPECT_EQ(setAffix.out, "");
  EXPECT_EQ(ReadFile(saves / "Hero.json"), HeroSaved("3", "\"10\"", "77"));

  CliResult add = Run({"add-affix", "Hero", "0", "Affix_Fire"});
  EXPECT_EQ(add.exitCode, 0) << add.err;
  EXPECT_EQ(add.out, "火焰伤害\t100\n");
  EXPECT_EQ(ReadFile(saves / "Hero.json"),
            HeroSaved("3", "\"10\"", "77",
                      {{5, ""}, {5, "{"}, {6, "\"EffectId\":\t\"Affix_Fire\","},
                       {6, "\"EffectName\":\t\"FireDamage\","}, {6, "\"Element\":\t\"Fire\","},
                       {6, "\"Parameters\":\t"}, {6, "["}, {7, ""}, {7, "{"},
                       {8, "\"semantic\":\t\"Amount\","}, {8, "\"value\":\t100"}, {7, "}"},
                       {6, "]"}, {5, "}"}}));
  EXPECT_EQ(Run({"affixes", "Hero", "0"}).out, "火焰伤害\t77\n火焰伤害\t100\n");
  EXPECT_EQ(Backups().size(), 2u);  // each command is a run of its own
}

// A value the game may not read as meant is warned about, as in the window, and stored as typed:
// an affix's value as a stat's, and a stat the save holds as text.
TEST_F(CharacterCommands, ValuesTheGameMayNotReadAreWarnedAboutAndStoredAsTyped) {
  struct Case {
    std::vector<std::string> command;
    const char* warning;
    std::string saved;
  };
  const Case cases[] = {
      {{"set-affix", "Hero", "0", "1", "12a"}, "is not one", HeroSaved("3", "\"10\"", "\"12a\"")},
      {{"set-affix", "Hero", "0", "1", "-5"}, "outside what the game stores", HeroSaved("3", "\"10\"", "-5")},
      {{"set-affix", "Hero", "0", "1", "3000000000"}, "outside what the game stores",
       HeroSaved("3", "\"10\"", "3000000000")},
      {{"set", "Hero", "Stats.Gold", "3000000000"}, "outside what the game stores",
       HeroSaved("3", "\"3000000000\"", "18")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command.back());
    WriteFile(saves / "Hero.json", kHero);
    const CliResult result = Run(c.command);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), c.saved);
  }
}

TEST_F(CharacterCommands, RefusalsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
      {{"set", "Hero", "Stats.Level", "4", "Stats.Nope", "1"}, 1},  // an absent path
      {{"set", "Hero", "Stats.Level"}, 2},                         // a PATH without VALUE
      {{"set-affix", "Hero", "0", "2", "5"}, 1},                   // no second affix row
      {{"set-affix", "Hero", "1", "1", "5"}, 1},
      {{"add-affix", "Hero", "1", "Affix_Fire"}, 1},  // MagicEffects with one member
      {{"add-affix", "Hero", "5", "Affix_Fire"}, 1},  // no such item
      {{"add-affix", "Hero", "0", "Nothing"}, 2},     // not in the catalogue
      {{"set", "../saves/Hero", "Stats.Level", "4"}, 2},
      {{"set", "sub/Hero", "Stats.Level", "4"}, 2},
      {{"set", "..", "Stats.Level", "4"}, 2},
      {{"set", "Nobody", "Stats.Level", "4"}, 2},
      {{"set", "editor-backups", "Stats.Level", "4"}, 2},
      {{"stats", "Hero.json"}, 2},
      {{"affixes", "Hero", "-1"}, 2},
  };
  fs::create_directories(saves / "sub");
  WriteFile(saves / "sub/Hero.json", kHero);
  for (const Case& c : cases) {
    CliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << ": " << result.err;
    EXPECT_EQ(result.out, "") << c.args[0];
    EXPECT_FALSE(result.err.empty()) << c.args[0];
  }
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
  EXPECT_EQ(ReadFile(saves / "sub/Hero.json"), kHero);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Hero.json", "sub", "勇者.json"}));
}

TEST_F(CharacterCommands, AFailedSaveSaysWhyAndExitsTwo) {
  WriteFile(saves / "editor-backups", "a file where the backup folder should be");
  CliResult set = Run({"set", "Hero", "Stats.Level", "4"});
  EXPECT_EQ(set.exitCode, 2);
  EXPECT_NE(set.err.find("backup"), std::string::npos) << set.err;
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
}

TEST_F(CharacterCommands, SlotsAndCatalogueListTheIniFiles) {
  CliResult slots = Run({"slots"});
  EXPECT_EQ(slots.exitCode, 0);
  EXPECT_EQ(slots.out, "0\t头盔\n1\t胸甲\n");
  EXPECT_EQ(slots.err, "");
  CliResult catalogue = Run({"catalogue"});
  EXPECT_EQ(catalogue.exitCode, 0);
  EXPECT_EQ(catalogue.out, "Affix_Fire\t火焰伤害\nBare\tBare\n");
  EXPECT_EQ(catalogue.err, "");

  // Lone LF line ends: the format reads one line and finds nothing, and says so.
  WriteFile(data / "data_.ini", Ini({"[Head]", "name=头盔", "ID=0"}, "\n"));
  WriteFile(data / "data.ini", Ini({"[Affix_Fire]", "name=火焰伤害"}, "\n"));
  slots = Run({"slots"});
  EXPECT_EQ(slots.exitCode, 0);
  EXPECT_EQ(slots.out, "");
  EXPECT_NE(slots.err.find("data_.ini"), std::string::npos) << slots.err;
  catalogue = Run({"catalogue"});
  EXPECT_EQ(catalogue.out, "");
  EXPECT_NE(catalogue.err.find("data.ini"), std::string::npos) << catalogue.err;
}

// The picker's search from the terminal, on the demo catalogue: the rows it keeps are the
// catalogue's own, in the catalogue's order.
TEST(CatalogueFind, FindsByNameIdentifierAndPinyin) {
  const std::string demo = std::string(FENDRA_SOURCE_DIR) + "/demo";
  ASSERT_TRUE(fs::exists(demo + "/data.ini")) << "no demo in " << demo;
  const CliResult all = RunCli({"catalogue", "--data", demo});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const std::vector<std::string> rows = Lines(all.out);
  ASSERT_EQ(rows.size(), 14u) << all.out;
  const auto rowOf = [&](const std::string& id) {
    for (const std::string& row : rows)
      if (row.rfind(id + '\t', 0) == 0) return row + '\n';
    return "<no row " + id + ">\n";
  };
  struct Case {
    std::string query;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"sm", {"Affix_MaxHealth", "Affix_LifeSteal"}},  // the initials of 生命
      {"shengming", {"Affix_MaxHealth", "Affix_LifeSteal"}},
      {"smsx", {"Affix_MaxHealth"}},                   // 生命上限, all four initials
      {"mingshang", {"Affix_MaxHealth"}},              // from any syllable on
      {"SHENG ming", {"Affix_MaxHealth", "Affix_LifeSteal"}},  // case and spaces do not count
      {"生命", {"Affix_MaxHealth", "Affix_LifeSteal"}},
      {"上限", {"Affix_MaxHealth", "Affix_MaxMana"}},
      {"maxh", {"Affix_MaxHealth"}},                   // the identifier, without case
      {"Affix_Fi", {"Affix_FireDamage"}},
      {"hengming", {}},                                // not from a syllable's start
      {"smx", {}},
  };
  for (const Case& c : cases) {
    const CliResult found = RunCli({"catalogue", "--find", c.query, "--data", demo});
    std::string expected;
    for (const std::string& id : c.ids) expected += rowOf(id);
    EXPECT_EQ(found.exitCode, 0) << c.query << ": " << found.err;
    EXPECT_EQ(found.out, expected) << c.query;
  }
  EXPECT_EQ(RunCli({"catalogue", "--find", "", "--data", demo}).out, all.out);
}

TEST(CharacterCommandsInstalled, TheBuildLaysTheDemoBesideTheProgram) {
  fs::path bin = fs::path(FENDRA_CLI).parent_path();
  ASSERT_TRUE(fs::exists(bin / "user/savegames/characters/Aria.json")) << "no demo in " << bin;
  CliResult listed = RunCli({"list"});
  EXPECT_EQ(listed.exitCode, 0);
  for (const char* name : {"Aria\n", "Borin\n", "星月\n"})
    EXPECT_NE(listed.out.find(name), std::string::npos) << listed.out;
  CliResult catalogue = RunCli({"catalogue"});
  EXPECT_GE(std::count(catalogue.out.begin(), catalogue.out.end(), '\n'), 12);
  CliResult slots = RunCli({"slots"});
  EXPECT_GE(std::count(slots.out.begin(), slots.out.end(), '\n'), 8);
  CliResult stats = RunCli({"stats", "Aria"});
  EXPECT_EQ(stats.out.substr(0, stats.out.find('\n')), "等级\t23");
  EXPECT_EQ(RunCli({"affixes", "Aria", "0"}).out, "敏捷提升\t6\n生命上限\t40\n");
}

}  // namespace
