// The equipment page: the slot list, the affix rows of the selected item, editing their values,
// and inserting an affix from the catalogue through the picker.
#include "app/equipment_view.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// Builds one affix object's text with a fixed EffectName and a single "Amount" parameter; `value`
// goes in unquoted, so a string value must bring its own quotes, as the "7%" of item 0 does.
std::string Affix(const std::string& id, const std::string& value) {
  return R"({"EffectId":")" + id + R"(","EffectName":"N","Scaling":1,"Parameters":[{"semantic":"Amount","value":)" +
         value + "}]}";
}

// Items: 0 two affixes (one unknown to the catalogue); 1 MagicEffects with RolledAffixes as its
// only member; 2 an empty MagicEffects; 3 two members but no RolledAffixes; 4 no MagicEffects;
// 5 one affix.
const std::string kKnight =
    R"({"Stats":{"Level":5},"InventoryEquipped":[)"
    R"({"ItemId":"helm","MagicEffects":{"Seed":1,"RolledAffixes":[)" + Affix("Affix_Fire", "18") + "," +
    Affix("Mystery_Id", R"("7%")") + "]}},"
    R"({"ItemId":"vest","MagicEffects":{"RolledAffixes":[)" + Affix("Affix_Fire", "3") + "]}},"
    R"({"ItemId":"gloves","MagicEffects":{}},)"
    R"({"ItemId":"boots","MagicEffects":{"Seed":2,"Tier":1}},)"
    R"({"ItemId":"ring"},)"
    R"({"ItemId":"ring2","MagicEffects":{"Seed":3,"Tier":2,"RolledAffixes":[)" + Affix("Affix_Frost", "4") +
    "]}}]}";

// Each section becomes one slot in the list: the test expects name= as the shown text and the
// section name when name= is missing ("Hands"), and ID= as the item index with 0 when ID= is
// missing ("腰带").
const std::vector<std::string> kSlots = {
    "[Head]", "name=头盔", "ID=0", "[Chest]", "name=胸甲", "ID=1", "[Hands]", "ID=2",
    "[Feet]", "name=靴子", "ID=3", "[Ring]", "name=戒指", "ID=4", "[Ring2]", "name=戒指二", "ID=5",
    "[Belt]", "name=腰带"};

// "Plain" has no name=, so the picker shows its section name; "[Affix_Frost]" has only a name and
// an EffectId, enough for item 5's affix to be labelled 冰霜伤害.
const std::vector<std::string> kCatalogue = {
    "[Affix_Fire]", "name=火焰伤害", "EffectId=Affix_Fire", "EffectName=FireDamage",
    "parama1=Element", "parama1_value=\"Fire\"", "semantic=Amount",
    "[Plain]", "EffectId=a", "EffectName=b", "parama1=c", "parama1_value=5", "semantic=d",
    "[Affix_Frost]", "name=冰霜伤害", "EffectId=Affix_Frost"};

// Each test writes the slot list and the catalogue into the program directory, adds two characters
// and loads Knight with no slot selected yet.
class EquipmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(setup.program + "/data_.ini", IniText(kSlots));
    WriteFile(setup.program + "/data.ini", IniText(kCatalogue));
    setup.AddCharacter("Knight", kKnight);
    // Squire's item 0 holds MagicEffects with two members and an empty RolledAffixes, so selecting
    // it shows only the header row.
    setup.AddCharacter("Squire", R"({"InventoryEquipped":[{"MagicEffects":{"a":1,"RolledAffixes":[]}}]})");
    window.Create();
    window.SelectCharacter("Knight");
  }
  // The node list is the whole document, so comparing it before and after shows whether an action
  // changed anything at all.
  std::vector<JsonNode> Nodes() { return window.app.document().Nodes(); }
  std::string Value(const std::string& path) {
    return window.app.document().GetValue(path);
  }

  Installation setup;
  MainWindow window{setup.Paths()};
};

TEST_F(EquipmentTest, TheSlotListComesFromDataIni) {
  std::vector<std::pair<std::string, int32_t>> slots;
  for (int i = 0; i < window.slots.ItemCount(); ++i)
    slots.emplace_back(platform::GbkToUtf8(window.slots.ItemText(i)), window.slots.ItemData(i));
  // Seven sections give seven entries in file order; "腰带" has no ID and maps to item 0 like "头盔".
  EXPECT_EQ(slots, (std::vector<std::pair<std::string, int32_t>>{
                       {"头盔", 0}, {"胸甲", 1}, {"Hands", 2}, {"靴子", 3}, {"戒指", 4},
                       {"戒指二", 5}, {"腰带", 0}}));
  EXPECT_EQ(window.affixes.CellText(0, 0), Gbk("名称"));
  EXPECT_EQ(window.affixes.CellText(0, 1), Gbk("值"));
  // One row means only the header: no slot is selected, so no item's affixes are shown.
  EXPECT_EQ(window.affixes.RowCount(), 1);
}

TEST_F(EquipmentTest, AffixRowsFollowTheMembersOfMagicEffects) {
  struct Case {
    int32_t item;
    std::vector<std::string> labels;
    std::vector<std::string> values;
  };
  // The expected rows: RolledAffixes is listed only when MagicEffects has other members too, and
  // two members without RolledAffixes still give one empty row.
  const Case cases[] = {
      {0, {"火焰伤害", "Mystery_Id"}, {"18", "7%"}},  // unknown ids show raw, strings unquoted
      {1, {}, {}},                                    // one member, even RolledAffixes: nothing
      {2, {}, {}},                                    // no members
      {3, {""}, {""}},                                // two members, no RolledAffixes: one empty row
      {4, {}, {}},                                    // no MagicEffects
      {5, {"冰霜伤害"}, {"4"}},
  };
  for (const Case& c : cases) {
    window.SelectItem(c.item);
    EXPECT_EQ(MainWindow::Labels(window.affixes), c.labels) << c.item;
    EXPECT_EQ(MainWindow::Values(window.affixes), c.values) << c.item;
  }
}

// Row 0 is the header, so grid row 1 is affix 0 and row 2 is affix 1, matching
// AffixValuePath(item, row - 1).
TEST_F(EquipmentTest, AnEditWritesTheSelectedSlotsItem) {
  window.SelectItem(5);
  ASSERT_TRUE(window.affixes.Edit(1, 1, "9"));
  EXPECT_TRUE(window.app.LastEditApplied());
  int32_t type = 0;
  EXPECT_EQ(window.app.document().GetValue(AffixValuePath(5, 0), {}, &type), "9");
  // The text "9" is stored with the number type, not as a string.
  EXPECT_EQ(type, kNumber);
  EXPECT_EQ(Value(AffixValuePath(0, 0)), "18");  // item 0 untouched

  window.SelectItem(0);
  window.affixes.Edit(2, 1, "12%");
  EXPECT_EQ(Value(AffixValuePath(0, 1)), "12%");
  // From here the dialog answers 0 so that "true" is kept; it is then stored as a boolean.
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // kept as typed
  window.affixes.Edit(1, 1, "true");
  EXPECT_EQ(window.app.document().GetValue(AffixValuePath(0, 0), {}, &type), "true");
  EXPECT_EQ(type, kBoolean);
}

// A value typed into an affix gets the hints a stat gets: asked first, stored only when kept.
TEST_F(EquipmentTest, AnAffixValueTheGameMayNotReadAsksFirst) {
  struct Case {
    const char* typed;
    bool asked;
  };
  // The first three values are expected to raise a question before storing; "25" is stored at
  // once.
  const Case cases[] = {{"12a", true}, {"-5", true}, {"3000000000", true}, {"25", false}};
  window.SelectItem(0);
  for (const Case& c : cases) {
    // Cancelling first leaves 18 in place for the keep that follows, and after a kept value the
    // undo at the end puts 18 back, so each case starts from the loaded value.
    for (int answer : {1, 0}) {  // 取消, then keep it
      SCOPED_TRACE(std::string(c.typed) + (answer == 0 ? " kept" : " cancelled"));
      window.shown().clear();
      window.dialogs().answer = [answer](const ui::MemoryDialogs::Shown&) { return answer; };
      window.affixes.Edit(1, 1, c.typed);
      ASSERT_EQ(window.shown().size(), c.asked ? 1u : 0u);
      // A value is stored when no question is asked, or when the question is answered 0.
      const bool stored = !c.asked || answer == 0;
      if (c.asked) {
        EXPECT_NE(window.shown()[0].text.find(Gbk("火焰伤害")), std::string::npos);
        // The dialog's default button is the cancel one, so pressing Return stores nothing.
        EXPECT_EQ(window.shown()[0].defaultButton, 1);  // Return cancels
      }
      EXPECT_EQ(Value(AffixValuePath(0, 0)), stored ? c.typed : "18");
      EXPECT_EQ(window.affixes.CellText(1, 1), stored ? c.typed : "18");
      if (stored) window.app.OnUndo();
    }
  }
}

// Three edits that reach no affix value: the label column, the header row, and the placeholder row
// of item 3; the document must be unchanged after all three.
TEST_F(EquipmentTest, EditsWithoutAnAffixChangeNothing) {
  window.SelectItem(0);
  std::vector<JsonNode> before = Nodes();
  window.affixes.Edit(1, 0, "renamed");  // the label column
  EXPECT_FALSE(window.app.LastEditApplied());
  window.affixes.Edit(0, 1, "1");  // the header row
  EXPECT_FALSE(window.app.LastEditApplied());
  window.SelectItem(3);
  window.affixes.Edit(1, 1, "1");  // the empty row of an item without RolledAffixes
  EXPECT_FALSE(window.app.LastEditApplied());
  EXPECT_EQ(Nodes(), before);
}

// A fresh window has no selected slot; the appended row gives the grid a value cell, but the edit
// still has no item to write to.
TEST_F(EquipmentTest, WithoutASelectedSlotThereIsNoRowToCommit) {
  MainWindow fresh(setup.Paths());
  fresh.Create();
  fresh.SelectCharacter("Knight");
  fresh.affixes.AppendRow("typed into a grid that shows nothing");
  std::vector<JsonNode> before = fresh.app.document().Nodes();
  fresh.affixes.Edit(1, 1, "1");
  EXPECT_FALSE(fresh.app.LastEditApplied());
  EXPECT_EQ(fresh.app.document().Nodes(), before);
}

// The rows on screen are always the loaded character's: another character's rows would send an
// edit to a different affix of this one.
TEST_F(EquipmentTest, LoadingAnotherCharacterRebuildsTheRowsOfTheSelectedSlot) {
  // Switching to Squire and back must rebuild the rows from the character now loaded, not keep
  // Knight's rows from before.
  window.SelectItem(0);
  EXPECT_EQ(MainWindow::Values(window.affixes), (std::vector<std::string>{"18", "7%"}));
  window.SelectCharacter("Squire");
  EXPECT_EQ(window.affixes.RowCount(), 1);  // Squire's item 0 has no affixes
  window.SelectCharacter("Knight");
  EXPECT_EQ(MainWindow::Values(window.affixes), (std::vector<std::string>{"18", "7%"}));

  // Rows built from an earlier load never reach the document now open.
  window.app.equipmentView().ShowAffixes(window.affixes, 0, window.app.document(),
                                         window.app.saveEditor(), window.app.character().openCount() - 1);
  const std::vector<JsonNode> before = window.app.document().Nodes();
  window.affixes.Edit(1, 1, "1");
  EXPECT_FALSE(window.app.LastEditApplied());
  EXPECT_EQ(window.app.document().Nodes(), before);
}

// Without data_.ini the slot list stays empty and the grid keeps only its header.
TEST(EquipmentSlots, NoDataIniLeavesTheListEmpty) {
  Installation setup;
  MainWindow window(setup.Paths());
  window.Create();
  EXPECT_EQ(window.slots.ItemCount(), 0);
  EXPECT_EQ(window.affixes.RowCount(), 1);
}

// --- the affix picker and "插入" ----------------------------------------------------------

TEST_F(EquipmentTest, ThePickerListsTheCatalogueOnce) {
  // Two pickers are filled in turn; each must hold the catalogue once, not doubled by the second
  // fill, with the first entry selected.
  AffixPicker first;
  window.app.OnAffixPickerCreated(first.controls());
  AffixPicker second;
  window.app.OnAffixPickerCreated(second.controls());
  for (AffixPicker* picker : {&first, &second}) {
    std::vector<std::string> names;
    for (int i = 0; i < picker->affixList.ItemCount(); ++i)
      names.push_back(platform::GbkToUtf8(picker->affixList.ItemText(i)));
    EXPECT_EQ(names, (std::vector<std::string>{"火焰伤害", "Plain", "冰霜伤害"}));
    EXPECT_EQ(picker->affixList.CurrentSelection(), 0);
  }
  // PickerSections maps a list index back to its section name, the key the insert uses to read the
  // template.
  EXPECT_EQ(window.app.PickerSections(),
            (std::vector<std::string>{"Affix_Fire", "Plain", "Affix_Frost"}));
}

// The nodes of the subtree at `path`, depths made relative, the top node's name and parent type
// blanked: comparable with a document parsed on its own.
std::vector<JsonNode> Subtree(const JsonDocument& document, const std::string& path) {
  std::vector<JsonNode> nodes;
  document.GetSubtreeNodes(path, {}, nodes);
  if (nodes.empty()) return nodes;
  int32_t top = nodes.front().depth;
  for (JsonNode& node : nodes) node.depth -= top - 1;
  // In the document the root is named like "[1]" and has a parent; a parsed document's root has
  // neither, so both are blanked.
  nodes.front().name.clear();
  nodes.front().parentType = 0;
  return nodes;
}

// Applies to a standalone parse the same root blanking that Subtree applies, so the two node lists
// compare equal field by field.
std::vector<JsonNode> Parsed(const std::string& text) {
  JsonDocument document;
  document.ParseText(text);
  std::vector<JsonNode> nodes = document.Nodes();
  if (!nodes.empty()) {
    nodes.front().name.clear();
    nodes.front().parentType = 0;
  }
  return nodes;
}

// Item 5 already has one affix, so the new one is appended as [1]; "Plain" gives EffectId a,
// EffectName b, a parameter c of 5, and Parameters with semantic d and value 100.
TEST_F(EquipmentTest, InsertBuildsTheAffixFromTheTemplate) {
  window.SelectItem(5);
  AffixPicker picker;
  window.app.OnAffixPickerCreated(picker.controls());
  picker.affixList.SetCurrentSelection(1);  // "Plain": a, b, c, 5, d
  ASSERT_TRUE(window.app.OnInsertClicked(picker.controls()));
  // A successful insert closes the picker.
  EXPECT_FALSE(picker.window.Exists());

  const std::vector<JsonNode> expected = {
      {"", "{ 4 }", 1, kObject, 0},        {"EffectId", "a", 2, kString, 4},
      {"EffectName", "b", 2, kString, 4},  {"c", "5", 2, kNumber, 4},
      {"Parameters", "[ 1 ]", 2, kArray, 4}, {"[0]", "{ 2 }", 3, kObject, 5},
      {"semantic", "d", 4, kString, 4},    {"value", "100", 4, kNumber, 4},
  };
  EXPECT_EQ(Subtree(window.app.document(), AffixesPath(5) + "[1]"), expected);
  EXPECT_EQ(window.app.document().ChildCount(AffixesPath(5)), 2);
  // The new row shows "Plain", the section name, because that section has no name=.
  EXPECT_EQ(MainWindow::Labels(window.affixes), (std::vector<std::string>{"冰霜伤害", "Plain"}));
  EXPECT_EQ(MainWindow::Values(window.affixes), (std::vector<std::string>{"4", "100"}));
  EXPECT_EQ(window.app.document().ChildCount(AffixesPath(0)), 2);  // item 0 untouched

  // Showing the item again reads the new affix back from the document.
  window.SelectItem(5);
  EXPECT_EQ(MainWindow::Values(window.affixes), (std::vector<std::string>{"4", "100"}));
}

// Items 1 to 4 have no RolledAffixes the insert can use; each attempt returns false, closes the
// picker and leaves both the document and the grid as they were.
TEST_F(EquipmentTest, InsertThatFindsNoPlaceChangesNothingAndCloses) {
  for (int32_t item : {1, 2, 3, 4}) {  // one member, empty, no RolledAffixes, no MagicEffects
    window.SelectItem(item);
    std::vector<JsonNode> before = Nodes();
    int rows = window.affixes.RowCount();
    AffixPicker picker;
    window.app.OnAffixPickerCreated(picker.controls());
    EXPECT_FALSE(window.app.OnInsertClicked(picker.controls())) << item;
    EXPECT_FALSE(picker.window.Exists()) << item;
    EXPECT_EQ(Nodes(), before) << item;
    EXPECT_EQ(window.affixes.RowCount(), rows) << item;
  }
}

// Where no affix can go, "插入属性" is disabled and says why; reached anyway, the message says
// it in the player's words.
TEST_F(EquipmentTest, InsertIsDisabledWhereNoAffixCanGoAndSaysWhy) {
  // Bare has only item 0, so any slot with a higher ID points at an item the character lacks.
  setup.AddCharacter("Bare", R"({"InventoryEquipped":[{"MagicEffects":{"Seed":1,"RolledAffixes":[]}}]})");
  auto& insertAffix = window.Control<ui::MemoryButton>(control::kInsertAffixButton);
  // For each slot the tooltip and the message use the slot's shown name: "Hands" falls back to the
  // section name.
  const std::pair<int32_t, std::string> blocked[] = {
      {2, "“Hands”中的物品不带词缀"},   // an empty MagicEffects
      {3, "“靴子”中的物品不带词缀"},    // no RolledAffixes
      {4, "“戒指”中的物品不带词缀"},    // no MagicEffects
  };
  window.SelectItem(0);
  EXPECT_TRUE(insertAffix.enabled);
  EXPECT_EQ(insertAffix.toolTip, "");
  for (const auto& [item, why] : blocked) {
    SCOPED_TRACE(item);
    window.SelectItem(item);
    EXPECT_FALSE(insertAffix.enabled);
    EXPECT_NE(platform::GbkToUtf8(insertAffix.toolTip).find(why), std::string::npos)
        << platform::GbkToUtf8(insertAffix.toolTip);
    window.shown().clear();
    AffixPicker picker;
    window.app.OnAffixPickerCreated(picker.controls());
    EXPECT_FALSE(window.app.OnInsertClicked(picker.controls()));
    ASSERT_EQ(window.shown().size(), 1u);
    const std::string message = platform::GbkToUtf8(window.shown()[0].text);
    EXPECT_NE(message.find(why), std::string::npos) << message;
    // The message names no JSON key, only the slot and what it lacks.
    EXPECT_EQ(message.find("MagicEffects"), std::string::npos) << message;
  }
  // A slot whose item the character does not have.
  MainWindow bare(setup.Paths());
  bare.Create();
  bare.SelectCharacter("Bare");
  auto& bareInsert = bare.Control<ui::MemoryButton>(control::kInsertAffixButton);
  // The 靴子 slot has ID 3, beyond Bare's single item, which gives the empty-slot reason instead of
  // the no-affix one.
  bare.SelectItem(3);
  EXPECT_FALSE(bareInsert.enabled);
  EXPECT_NE(platform::GbkToUtf8(bareInsert.toolTip).find("“靴子”栏位没有装备物品"), std::string::npos)
      << platform::GbkToUtf8(bareInsert.toolTip);
  bare.SelectItem(0);
  EXPECT_TRUE(bareInsert.enabled);
}

// A search that finds nothing says so, not that the catalogue is empty, and 插入 waits for a match.
TEST_F(EquipmentTest, APickerSearchThatFindsNothingSaysSo) {
  window.SelectItem(0);
  window.window.OpenAffixPicker();
  ui::MemoryWindow* picker = window.toolkit.WindowNamed("AffixPickerWindow");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(platform::GbkToUtf8(picker->Title()), "插入属性");
  auto& search = *picker->Find<ui::MemoryTextField>(ControlName(control::kSearch));
  auto& insert = *picker->Find<ui::MemoryButton>(ControlName(control::kInsertButton));
  EXPECT_TRUE(insert.enabled);
  // A filter that matches nothing disables 插入 and puts the reason in its tooltip; pressing Enter
  // then shows the same reason as a message.
  search.Type("zzz");
  EXPECT_FALSE(insert.enabled);
  const std::string why = "没有与“zzz”相符的词缀";
  EXPECT_NE(platform::GbkToUtf8(insert.toolTip).find(why), std::string::npos);
  search.Press(ui::Key::kEnter);
  ASSERT_EQ(window.shown().size(), 1u);
  EXPECT_NE(platform::GbkToUtf8(window.shown()[0].text).find(why), std::string::npos);
  // Clearing the search brings the full list back, re-enables the button and empties the tooltip.
  search.Type("");
  EXPECT_TRUE(insert.enabled);
  EXPECT_EQ(insert.toolTip, "");
}

// With a character loaded but no slot selected, the insert fails and still closes the picker.
TEST_F(EquipmentTest, InsertWithoutASlotInsertsNothingAndCloses) {
  MainWindow fresh(setup.Paths());
  fresh.Create();
  fresh.SelectCharacter("Knight");
  std::vector<JsonNode> before = fresh.app.document().Nodes();
  AffixPicker picker;
  fresh.app.OnAffixPickerCreated(picker.controls());
  EXPECT_FALSE(fresh.app.OnInsertClicked(picker.controls()));
  EXPECT_FALSE(picker.window.Exists());
  EXPECT_EQ(fresh.app.document().Nodes(), before);
}

TEST_F(EquipmentTest, InsertIsIgnoredWithoutACharacterOrAnAffix) {
  MainWindow fresh(setup.Paths());
  fresh.Create();
  AffixPicker picker;
  fresh.app.OnAffixPickerCreated(picker.controls());
  EXPECT_FALSE(fresh.app.OnInsertClicked(picker.controls()));
  // Without a loaded character the insert is refused before anything else, and the picker stays
  // open.
  EXPECT_TRUE(picker.window.Exists());  // no character yet: the picker stays open

  // Removing data.ini before the window is created leaves the catalogue empty: the list has no
  // entries and no selection (-1).
  fs::remove(setup.program + "/data.ini");
  MainWindow empty(setup.Paths());
  empty.Create();
  empty.SelectCharacter("Knight");
  empty.SelectItem(0);
  std::vector<JsonNode> before = empty.app.document().Nodes();
  AffixPicker none;
  empty.app.OnAffixPickerCreated(none.controls());
  EXPECT_EQ(none.affixList.ItemCount(), 0);
  EXPECT_EQ(none.affixList.CurrentSelection(), -1);
  EXPECT_FALSE(empty.app.OnInsertClicked(none.controls()));
  EXPECT_TRUE(none.window.Exists());
  EXPECT_EQ(empty.app.document().Nodes(), before);
  // Three rows: the header and item 0's two affixes, which still show their raw ids without a
  // catalogue.
  EXPECT_EQ(empty.affixes.RowCount(), 3);
}

// Each malformed section must still insert; the inserted subtree must equal what parsing
// BuildAffixText's output gives, and the value cell shows 100.
TEST(AffixTemplate, FieldsThatBreakItInsertWhatTheLaxParseMakes) {
  struct Case {
    const char* label;
    std::vector<std::string> section;
  };
  const Case cases[] = {
      {"empty parama1_value", {"EffectId=e", "EffectName=n", "parama1=p", "parama1_value=", "semantic=s"}},
      {"a quote in a name", {"EffectId=e", "EffectName=say \"hi\"", "parama1=p", "parama1_value=1", "semantic=s"}},
      {"no fields at all", {"name=空"}},
      {"a field that holds a placeholder", {"EffectId=x parama_5", "EffectName=n", "parama1=p",
                                            "parama1_value=[1,2]", "semantic=S"}},
  };
  for (const Case& c : cases) {
    Installation setup;
    std::vector<std::string> ini = {"[X]"};
    ini.insert(ini.end(), c.section.begin(), c.section.end());
    WriteFile(setup.program + "/data.ini", IniText(ini));
    WriteFile(setup.program + "/data_.ini", IniText({"[Slot]", "ID=0"}));
    setup.AddCharacter("Hero", R"({"InventoryEquipped":[{"MagicEffects":{"Seed":1,"RolledAffixes":[]}}]})");
    MainWindow window(setup.Paths());
    window.Create();
    window.SelectCharacter("Hero");
    window.SelectItem(0);
    AffixPicker picker;
    window.app.OnAffixPickerCreated(picker.controls());
    ASSERT_TRUE(window.app.OnInsertClicked(picker.controls())) << c.label;
    // The same template text is built again here so that the expected nodes come from the same lax
    // parse as the insert.
    std::string text = BuildAffixText(window.app.saveEditor().GetAffixFields("X"));
    EXPECT_EQ(Subtree(window.app.document(), AffixesPath(0) + "[0]"), Parsed(text)) << c.label;
    EXPECT_EQ(MainWindow::Values(window.affixes), std::vector<std::string>{"100"}) << c.label;
  }
}

// parama_5 in the EffectId becomes "S", the semantic field; the EffectName "parama_1" comes out
// unchanged; the value "7" is written as a bare number after the key "p".
TEST(AffixTemplate, PlaceholdersAreReplacedInOrderEachEverywhere) {
  AffixFields fields{"id parama_5", "parama_1", "p", "7", "S"};
  EXPECT_EQ(BuildAffixText(fields),
            R"({"EffectId":"id S","EffectName":"parama_1","p":7,"Parameters":[{"semantic":"S","value":100}]})");
}

}  // namespace
}  // namespace apptest
