// export-item, import-item and copy-item: an item moves whole, only its slot changes, and every
// refusal leaves every file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/character_folder.h"
#include "tests/support/test_paths.h"

namespace cli_test {
namespace {

// Hero: 0 a helm with Hangul, an emoji and Chinese in its name (the first two outside GBK);
// 1 a chest; 2 a null element. Mage: 0 a hood, 1 a robe.
const char* const kHero =
    R"({"Name":"Hero","InventoryEquipped":[)"
    R"({"ItemId":"Helm_01","Slot":"Head","Quality":"Rare","ItemLevel":30,"Note":"한글 🗡 头盔",)"
    R"("MagicEffects":{"Seed":77,"Tier":3,"RolledAffixes":[{"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":15}]}]}},)"
    R"({"ItemId":"Vest_02","Slot":"Chest"},null]})";
const char* const kMage =
    R"({"Name":"Mage","InventoryEquipped":[{"ItemId":"Hood","Slot":"Head"},{"ItemId":"Robe","Slot":"Chest"}],"Gold":5})";

class ItemCommands : public CharacterFolder {
 protected:
  void SetUp() override {
    CharacterFolder::SetUp();
    WriteFile(data / "data_.ini",
              Ini({"[Head]", "name=头盔", "ID=0", "[Chest]", "name=胸甲", "ID=1", "[Ring1]", "name=戒指", "ID=2"}));
    WriteFile(saves / "Hero.json", kHero);
    WriteFile(saves / "Mage.json", kMage);
  }
  std::string Path(const fs::path& file) const { return testsupport::Utf8(file); }
  // The item in slot N of a saved character, as the save writes it.
  std::string SlotText(const std::string& name, int slot) const {
    const CliResult printed = RunCli({"json", "print", Path(saves / (name + ".json")),
                                      "InventoryEquipped[" + std::to_string(slot) + "]"});
    return printed.out;
  }
};

TEST_F(ItemCommands, AnExportedItemImportsAsTheSameBytes) {
  const std::string helm = SlotText("Hero", 0);
  ASSERT_NE(helm, "");
  ASSERT_EQ(Run({"export-item", "Hero", "0", Path(root / "helm.item.json")}).exitCode, 0);
  // Text outside GBK is in the file, never a "?".
  EXPECT_EQ(ReadFile(root / "helm.item.json").find('?'), std::string::npos);
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero) << "exporting writes no save";

  const CliResult imported = Run({"import-item", "Mage", "0", Path(root / "helm.item.json"), "--force"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(SlotText("Mage", 0), helm);
  EXPECT_EQ(SlotText("Mage", 1), R"({"ItemId":"Robe","Slot":"Chest"})");
  EXPECT_EQ(Backups().size(), 1u);
  // Exported again from the character it went into: the very same file.
  ASSERT_EQ(Run({"export-item", "Mage", "0", "-"}).out, ReadFile(root / "helm.item.json"));
}

TEST_F(ItemCommands, AnEmptySlotTakesAnItemWithoutAQuestion) {
  const std::string ring = R"({"ItemId":"Ring_5","Slot":"Ring1"})";
  WriteFile(root / "ring.item.json", R"({"Format":"fendra-item","Version":1,"Item":)" + ring + "}");
  // A null element, and the index just past the last element (appended).
  for (const std::string name : {"Hero", "Mage"}) {
    const CliResult imported = Run({"import-item", name, "2", Path(root / "ring.item.json")});
    EXPECT_EQ(imported.exitCode, 0) << name << imported.err;
    EXPECT_EQ(SlotText(name, 2), ring) << name;
  }
  EXPECT_EQ(SlotText("Mage", 1), R"({"ItemId":"Robe","Slot":"Chest"})");
}

TEST_F(ItemCommands, ACopyChangesOnlyTheTargetsSlot) {
  const std::string helm = SlotText("Hero", 0);
  const CliResult copied = Run({"copy-item", "Hero", "0", "Mage", "--force"});
  ASSERT_EQ(copied.exitCode, 0) << copied.err;
  EXPECT_EQ(copied.out, "");
  EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
  // Mage is its save as it was, with the helm in slot 0 and nothing else different.
  const CliResult diff = Run({"diff", "Mage"});
  for (const std::string& line : Lines(diff.out))
    EXPECT_EQ(line.rfind("InventoryEquipped[0]", 0), 0u) << line;
  EXPECT_FALSE(Lines(diff.out).empty());
  EXPECT_EQ(SlotText("Mage", 0), helm);
  EXPECT_EQ(SlotText("Mage", 1), R"({"ItemId":"Robe","Slot":"Chest"})");
  const std::vector<std::string> gold = Lines(RunCli({"json", "get", Path(saves / "Mage.json"), "Gold"}).out);
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_EQ(Fields(gold[0]).back(), "5");
  EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(ItemCommands, RefusalsChangeNothing) {
  WriteFile(root / "helm.item.json", "");
  ASSERT_EQ(Run({"export-item", "Hero", "0", Path(root / "helm.item.json"), "--force"}).exitCode, 0);
  const std::string helmFile = ReadFile(root / "helm.item.json");
  WriteFile(root / "ring.item.json",
            R"({"Format":"fendra-item","Version":1,"Item":{"ItemId":"Ring_5","Slot":"Ring1"}})");
  // An item without an ItemId, and an element that is no object: nothing an item file could hold.
  WriteFile(saves / "Odd.json", R"({"InventoryEquipped":[{"Slot":"Head"},"text"]})");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // a part of what standard error says
  };
  const std::string item = Path(root / "x.item.json");
  const Case cases[] = {
      // Files that are no item file of ours.
      {{"import-item", "Mage", "0", item}, 2, "cannot read"},
      {{"import-item", "Mage", "0", "-"}, 1, "not JSON"},
      {{"import-item", "Mage", "0", Path(saves / "Mage.json")}, 1, "not an item file"},
      // Questions the window asks are refused without --force.
      {{"import-item", "Mage", "0", Path(root / "helm.item.json")}, 1, "holds Hood"},
      {{"import-item", "Hero", "2", Path(root / "helm.item.json")}, 1, "not \"Ring1\""},
      {{"copy-item", "Hero", "0", "Mage"}, 1, "holds Hood"},
      // Slots that cannot take it, or hold nothing to take.
      {{"import-item", "Mage", "3", Path(root / "ring.item.json"), "--force"}, 1, "past the end"},
      {{"export-item", "Hero", "2", Path(root / "x.item.json")}, 1, "holds no item"},
      {{"export-item", "Mage", "5", "-"}, 1, "holds no item"},
      {{"export-item", "Odd", "0", "-"}, 1, "no item with an ItemId"},
      {{"copy-item", "Odd", "1", "Mage", "--force"}, 1, "no item with an ItemId"},
      {{"copy-item", "Hero", "2", "Mage", "--force"}, 1, "holds no item"},
      {{"export-item", "Hero", "0", Path(root / "helm.item.json")}, 1, "exists"},
      {{"copy-item", "Hero", "0", "Nobody", "--force"}, 2, "no character"},
      {{"import-item", "../Mage", "0", Path(root / "ring.item.json")}, 2, "not a character name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(saves / "Hero.json"), kHero);
    EXPECT_EQ(ReadFile(saves / "Mage.json"), kMage);
    EXPECT_EQ(ReadFile(root / "helm.item.json"), helmFile);
    EXPECT_FALSE(fs::exists(root / "x.item.json"));
    EXPECT_TRUE(Backups().empty());
  }
  // Each kind of file that is not an item, through standard input.
  const std::pair<std::string, std::string> files[] = {
      {"{", "not JSON"},
      {R"({"Format":"fendra-item","Version":9,"Item":{"ItemId":"x"}})", "version 9"},
      {R"({"Format":"fendra-item","Version":1,"Item":[]})", "no item object"},
      {R"({"Format":"fendra-item","Version":1,"Item":{"Slot":"Head"}})", "no ItemId"},
  };
  for (const auto& [bytes, message] : files) {
    std::vector<std::string> args = {"import-item", "Mage", "0", "-", "--force", "--saves",
                                     Path(saves), "--data", Path(data)};
    const CliResult result = RunCli(args, bytes);
    EXPECT_EQ(result.exitCode, 1) << bytes;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(ReadFile(saves / "Mage.json"), kMage);
  }
}

}  // namespace
}  // namespace cli_test
