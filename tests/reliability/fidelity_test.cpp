// Fidelity, judged by a standard JSON parser on the files themselves: each demo character and a
// save full of text outside GBK keep their data through load and save, and an edit changes the
// edited value and nothing else, in the data and in the node table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/character_file.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "tests/reliability/reliability_support.h"

namespace reliability {
namespace {

using apptest::AffixPicker;
using apptest::Installation;
using apptest::MainWindow;
using apptest::ReadFile;

// The nine statistics in grid row order: the engine's path and the same place as a JSON pointer.
const std::pair<const char*, const char*> kStats[] = {
    {"Stats.Level", "/Stats/Level"},
    {"Stats.CurrentXP", "/Stats/CurrentXP"},
    {"Stats.PassiveSkillPoints", "/Stats/PassiveSkillPoints"},
    {"Stats.RemainingStatsPoints", "/Stats/RemainingStatsPoints"},
    {"Stats.Gold", "/Stats/Gold"},
    {"Stats.Strength", "/Stats/Strength"},
    {"Stats.Constitution", "/Stats/Constitution"},
    {"Stats.Power", "/Stats/Power"},
    {"Stats.Agility", "/Stats/Agility"},
};

std::vector<std::string> DemoCharacters() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(std::string(FENDRA_SOURCE_DIR) + "/demo/characters", ec))
    if (entry.path().extension() == ".json") names.push_back(testsupport::Utf8(entry.path().stem()));
  std::sort(names.begin(), names.end());
  return names;
}

std::string DemoFile(const std::string& name) {
  return ReadFile(std::string(FENDRA_SOURCE_DIR) + "/demo/characters/" + name + ".json");
}

// A character with text GBK cannot hold, in names and values: an emoji, Hangul, Thai, Arabic,
// Devanagari, a combining accent, ñ, a CJK character beyond the BMP, U+FEFF, U+FFFD, text that
// arrives as \u escapes, and beside them GBK text, 誠 (whose GBK trail byte is a backslash) and
// the euro sign (a single GBK byte).
const char kWorldly[] = R"({
  "Name": "Aria 🌙 아리아",
  "Motto": "ความกล้า · شجاعة · साहस · é ñ e\u0301 𠀀 \uFEFF\uFFFD",
  "Escaped": "\u00f1\uD83C\uDF19\u4E2D",
  "Stats": {"Level": 7, "CurrentXP": "100", "PassiveSkillPoints": 0, "RemainingStatsPoints": "1",
            "Gold": 99, "Strength": 1, "Constitution": 2, "Power": "3", "Agility": 4},
  "한국어": {"誠": "誠實 €5", "🌙": ["月", "ñ", "\\\"q\""]},
  "InventoryEquipped": []
})";

class Fidelity : public ::testing::Test {
 protected:

  // Loads `name` in a fresh window, lets `edit` act on it, saves, and returns the saved bytes.
  std::string LoadEditSave(const std::string& name, const std::string& bytes,
                           const std::function<void(MainWindow&)>& edit = {}) {
    setup.AddCharacter(name, bytes);
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter(name);
    if (edit) edit(window);
    std::string error;
    EXPECT_TRUE(window.app.OnSaveClicked(&error)) << error;
    return ReadFile(setup.saves + "/" + name + ".json");
  }

  Installation setup;
};

// A file loaded as the editor loads a character.
JsonDocument Loaded(const std::string& utf8) {
  JsonDocument document;
  document.ParseText(Utf8ToGbkWithJsonEscapes(utf8));
  return document;
}

TEST_F(Fidelity, LoadAndSaveKeepTheData) {
  std::vector<std::pair<std::string, std::string>> saves = {{"Worldly", kWorldly}};
  for (const std::string& name : DemoCharacters()) saves.emplace_back(name, DemoFile(name));
  ASSERT_GT(saves.size(), 1u) << "no demo characters";
  for (const auto& [name, bytes] : saves) {
    SCOPED_TRACE(name);
    const nlohmann::json original = DataOf(bytes);
    ASSERT_FALSE(original.is_discarded());
    // A save with nothing changed writes nothing, so each round changes the level.
    const auto setLevel = [](const char* level) {
      return [level](MainWindow& window) { window.stats.Edit(1, 1, level); };
    };
    const std::string saved = LoadEditSave(name, bytes, setLevel("777"));
    const nlohmann::json::json_pointer level("/Stats/Level");
    nlohmann::json expected = original;
    expected[level] = original[level].is_string() ? nlohmann::json("777") : nlohmann::json(777);
    EXPECT_EQ(DataOf(saved), expected) << saved;
    // Saved again from its own file, the level changed and changed back: the same bytes.
    EXPECT_EQ(LoadEditSave(name, LoadEditSave(name, saved, setLevel("778")), setLevel("777")), saved);
  }
}

TEST_F(Fidelity, AStatEditChangesThatValueAndNothingElse) {
  std::vector<std::pair<std::string, std::string>> saves = {{"Worldly", kWorldly}};
  for (const std::string& name : DemoCharacters()) saves.emplace_back(name, DemoFile(name));
  for (const auto& [name, bytes] : saves) {
    const nlohmann::json original = DataOf(bytes);
    const JsonDocument before = Loaded(bytes);
    for (int row = 1; row <= 9; ++row) {
      const auto [statPath, pointer] = kStats[row - 1];
      SCOPED_TRACE(name + " " + statPath);
      const std::string saved =
          LoadEditSave(name, bytes, [&](MainWindow& window) { window.stats.Edit(row, 1, "777"); });
      // A number stays a number; a number kept as a string stays a string.
      const nlohmann::json::json_pointer at(pointer);
      nlohmann::json expected = original;
      expected[at] = original[at].is_string() ? nlohmann::json("777") : nlohmann::json(777);
      EXPECT_EQ(DataOf(saved), expected);
      // In the node table: that one node's value.
      std::vector<JsonNode> table = before.Nodes();
      const int32_t k = before.FindPath(statPath);
      ASSERT_GT(k, 0);
      table[k - 1].value = "777";
      EXPECT_EQ(Loaded(saved).Nodes(), table);
    }
  }
}

TEST_F(Fidelity, AnAffixEditOrInsertionChangesThatItemOnly) {
  fs::create_directories(setup.program);
  for (const char* file : {"data.ini", "data_.ini"})
    fs::copy_file(std::string(FENDRA_SOURCE_DIR) + "/demo/" + file, setup.program + "/" + file);
  const std::string bytes = DemoFile("Aria");
  ASSERT_FALSE(bytes.empty()) << "no demo character Aria";
  const nlohmann::json original = DataOf(bytes);
  const nlohmann::json::json_pointer affixes("/InventoryEquipped/0/MagicEffects/RolledAffixes");

  // The value of the first affix of item 0.
  std::string saved = LoadEditSave("Aria", bytes, [](MainWindow& window) {
    window.SelectItem(0);
    window.affixes.Edit(1, 1, "99");
  });
  nlohmann::json expected = original;
  expected[affixes][0]["Parameters"][0]["value"] = 99;
  EXPECT_EQ(DataOf(saved), expected);

  // A catalogue affix added to item 0: one more element there, nothing else.
  saved = LoadEditSave("Aria", bytes, [](MainWindow& window) {
    window.SelectItem(0);
    AffixPicker picker;
    window.app.OnAffixPickerCreated(picker.controls());
    picker.affixList.SetCurrentSelection(0);
    ASSERT_TRUE(window.app.OnInsertClicked(picker.controls()));
  });
  nlohmann::json data = DataOf(saved);
  ASSERT_EQ(data[affixes].size(), original[affixes].size() + 1);
  data[affixes].erase(data[affixes].size() - 1);
  EXPECT_EQ(data, original);
}

}  // namespace
}  // namespace reliability
