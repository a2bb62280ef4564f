// The item buttons of 装备属性 in the window: export, import into the selected slot as one
// undoable edit, copy into another character's save; their questions and refusals.
#include "app/backups.h"
#include "app/item_actions.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// Hero: 0 a helm whose note holds Hangul and an emoji (outside GBK); 1 a vest; 2 null.
const char* const kHero =
    R"({"Name":"Hero","Stats":{"Level":3},"InventoryEquipped":[)"
    R"({"ItemId":"Helm_01","Slot":"Head","Note":"한글 🗡 头盔","MagicEffects":{"Seed":77,"Tier":3,)"
    R"("RolledAffixes":[{"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":15}]}]}},)"
    R"({"ItemId":"Vest_02","Slot":"Chest"},null]})";
// Mage: slot 0 a hood in Head with its own MagicEffects, slot 1 a robe. Its save is compared byte
// for byte with this text after imports and copies, so the literal must stay exactly as written.
const char* const kMage =
    R"({"Name":"Mage","Stats":{"Level":9},"InventoryEquipped":[{"ItemId":"Hood","Slot":"Head","MagicEffects":{"Seed":5,"Tier":1}},{"ItemId":"Robe","Slot":"Chest"}]})";

// Each test gets a fresh installation with the Hero and Mage saves, a temporary folder for item
// files and a window over the installation's paths. Dialogs are answered through the MemoryDialogs
// callbacks, which the tests replace as they need.
class ItemActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The three sections give the slots their shown names. The review table shows the Head name
    // converted to GBK, which is why its row expects Gbk("头盔").
    WriteFile(setup.program + "/data_.ini",
              IniText({"[Head]", "name=头盔", "ID=0", "[Chest]", "name=胸甲", "ID=1", "[Ring1]", "name=戒指", "ID=2"}));
    setup.AddCharacter("Hero", kHero);
    setup.AddCharacter("Mage", kMage);
    window.Create();
    // Every question answered "no" unless a test says otherwise.
    window.dialogs().answer = [](const ui::MemoryDialogs::Shown& shown) {
      // Returning the last button index picks "no" on a two-button question. Tests that want "yes"
      // install a callback that returns 0.
      return static_cast<int>(shown.buttons.size()) - 1;
    };
  }
  ui::MemoryButton& Button(const char* name) { return window.Control<ui::MemoryButton>(name); }
  std::string Element(int32_t slot) {
    std::string text;
    // Serializes the open character's element at EquippedItemPath(slot). Comparing these strings
    // is how the tests tell whether a slot changed or kept its exact text.
    window.app.document().ToJsonText(EquippedItemPath(slot), {}, text);
    return text;
  }
  // Reads the save from disk rather than the open document, so it shows only what has actually
  // been written.
  std::string Save(const std::string& name) { return ReadFile(platform::JoinPath(setup.saves, name + ".json")); }
  // Exports Hero's slot 0 to `file` through the button.
  void ExportHelm(const std::string& file) {
    window.SelectCharacter("Hero");
    window.SelectItem(0);
    // Every suggested name is ignored and `file` is returned, so the export always lands there.
    window.dialogs().chooseFileToSave = [file](const std::string&, const std::string&) {
      return std::optional<std::string>(file);
    };
    Button(control::kExportItemButton).Click();
    // An ASSERT in a void helper returns only from the helper; the calling test carries on after a
    // failure here.
    ASSERT_TRUE(platform::FileExists(file));
  }
  std::string Status() {
    // The label holds GBK text; converting it lets find() match UTF-8 paths and names.
    return platform::GbkToUtf8(window.Control<ui::MemoryLabel>(control::kStatusLine).Text());
  }

  Installation setup;
  TempFolder files;
  // Members are initialized in declaration order, so `setup` must stay above `window`, which is
  // built from setup.Paths().
  MainWindow window{setup.Paths()};
};

TEST_F(ItemActionsTest, AnExportedItemImportsAsOneUndoableChange) {
  const std::string file = files / "Head-Helm_01.item.json";
  std::string offered;
  window.dialogs().chooseFileToSave = [&](const std::string&, const std::string& name) {
    offered = name;
    return std::optional<std::string>(file);
  };
  window.SelectCharacter("Hero");
  window.SelectItem(0);
  const std::string helm = Element(0);
  Button(control::kExportItemButton).Click();
  // The offered name is the slot, a dash, the ItemId and ".item.json": "Head" + "-" + "Helm_01".
  EXPECT_EQ(offered, "Head-Helm_01.item.json");
  EXPECT_NE(Status().find(file), std::string::npos) << Status();

  window.SelectCharacter("Mage");
  window.SelectItem(0);
  const std::string hood = Element(0);
  std::string startedIn;
  window.dialogs().chooseFileToOpen = [&](const std::string& folder) {
    startedIn = folder;
    return std::optional<std::string>(file);
  };
  // The slot holds the hood: asked first, and "no" changes nothing.
  Button(control::kImportItemButton).Click();
  // The open dialog starts in the folder of the last export, given with a trailing separator.
  EXPECT_EQ(startedIn, platform::WithTrailingSeparator(files.path())) << "the folder of the export is remembered";
  // The replace question names the item the slot holds now.
  EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find("Hood"), std::string::npos);
  EXPECT_EQ(Element(0), hood);
  EXPECT_FALSE(window.app.IsModified());

  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  Button(control::kImportItemButton).Click();
  // Equal text means the note with Hangul and an emoji came through the file unchanged.
  EXPECT_EQ(Element(0), helm) << "the same bytes as in the character it came from";
  // A title ending in " *" marks unsaved changes.
  EXPECT_EQ(window.memoryWindow().Title().substr(window.memoryWindow().Title().size() - 2), " *");
  EXPECT_EQ(Save("Mage"), kMage) << "an import is an edit: nothing is written until saved";

  // 查看修改 lists it as one change: the slot, the item before and after.
  std::vector<std::vector<std::string>> rows;
  window.dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    rows = table.rows;
    // Pressing the cancel button with row -1 closes the review without choosing anything.
    return ui::TableChoice{table.cancelButton, -1};
  };
  window.app.OnReviewClicked();
  ASSERT_EQ(rows.size(), 1u);
  // One row: the slot's shown name in GBK, the ItemId before, the ItemId after.
  EXPECT_EQ(rows[0], (std::vector<std::string>{Gbk("头盔"), "Hood", "Helm_01"}));

  // One undo gives the hood back; redo the helm; saved, the file holds the helm.
  window.app.OnUndo();
  EXPECT_EQ(Element(0), hood);
  // Undoing back to the loaded state counts as unmodified again.
  EXPECT_FALSE(window.app.IsModified());
  window.app.OnRedo();
  EXPECT_EQ(Element(0), helm);
  ASSERT_TRUE(window.app.OnSaveClicked());
  std::string written;
  // The expected bytes use the same UTF-8 pretty serialization that a save writes.
  window.app.document().ToJsonUtf8({}, {}, written, true);
  EXPECT_EQ(Save("Mage"), written);
  // Exporting from Hero wrote only the item file, never Hero's save.
  EXPECT_EQ(Save("Hero"), kHero);
}

TEST_F(ItemActionsTest, AFileThatIsNoItemChangesNothing) {
  // Each pair is the file's bytes and a fragment the refusal must contain: not JSON, another
  // format, version 2, an Item that is no object, and an Item without an ItemId.
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "JSON"},
      {R"({"Format":"other","Version":1,"Item":{"ItemId":"x"}})", "不是本工具"},
      {R"({"Format":"fendra-item","Version":2,"Item":{"ItemId":"x"}})", "第 2 版"},
      {R"({"Format":"fendra-item","Version":1,"Item":5})", "没有物品对象"},
      {R"({"Format":"fendra-item","Version":1,"Item":{"Slot":"Head"}})", "没有 ItemId"},
  };
  window.SelectCharacter("Mage");
  window.SelectItem(0);
  // Answering "yes" to everything means only the file's refusal can explain an unchanged slot.
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };  // yes to anything
  const std::string file = files / "bad.item.json";
  window.dialogs().chooseFileToOpen = [&](const std::string&) { return std::optional<std::string>(file); };
  for (const auto& [bytes, message] : cases) {
    WriteFile(file, bytes);
    const size_t before = window.shown().size();
    Button(control::kImportItemButton).Click();
    ASSERT_GT(window.shown().size(), before);
    EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find(message), std::string::npos)
        << platform::GbkToUtf8(window.shown().back().text);
    EXPECT_FALSE(window.app.IsModified()) << bytes;
    // No undo step exists either, not even an empty one.
    EXPECT_FALSE(window.app.character().CanUndo());
  }
  // A file that is not there, and nothing chosen at all.
  window.dialogs().chooseFileToOpen = [&](const std::string&) {
    return std::optional<std::string>(files / "none.item.json");
  };
  Button(control::kImportItemButton).Click();
  EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find("无法读取"), std::string::npos);
  window.dialogs().chooseFileToOpen = nullptr;
  Button(control::kImportItemButton).Click();
  EXPECT_FALSE(window.app.IsModified());
}

TEST_F(ItemActionsTest, ASlotItDoesNotNameIsAskedAbout) {
  const std::string file = files / "helm.item.json";
  // ExportHelm leaves Hero open with slot 0 selected; the import then goes into slot 2.
  ExportHelm(file);
  window.dialogs().chooseFileToOpen = [&](const std::string&) { return std::optional<std::string>(file); };
  // Hero's slot 2 is null: empty, so only the slot is asked about.
  window.SelectItem(2);
  std::vector<std::string> asked;
  window.dialogs().answer = [&](const ui::MemoryDialogs::Shown& shown) {
    asked.push_back(platform::GbkToUtf8(shown.text));
    // Each question's text is recorded and "no" is answered. An empty slot raises no replace
    // question, so exactly one question must come, quoting the item's own slot "Head".
    return 1;
  };
  Button(control::kImportItemButton).Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("“Head”"), std::string::npos) << asked[0];
  // The element text still starts with "null": the slot stayed empty after "no".
  EXPECT_EQ(Element(2).rfind("null", 0), 0u) << Element(2);
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  Button(control::kImportItemButton).Click();
  EXPECT_EQ(ItemIdOf(window.app.document(), window.app.document().ResolveNode(EquippedItemPath(2))), "Helm_01");
}

TEST_F(ItemActionsTest, ACopyChangesOnlyTheOtherCharactersSlot) {
  window.SelectCharacter("Hero");
  window.SelectItem(0);
  const std::string helm = Element(0);
  std::vector<std::vector<std::string>> offered;
  window.dialogs().chooseFromTable = [&](const ui::TableDialog& table) {
    offered = table.rows;
    // Picks row 0, the only character offered, with button 0.
    return ui::TableChoice{0, 0};
  };
  Button(control::kCopyItemButton).Click();  // the replace question: no
  // Hero is open, so only the other characters are offered.
  EXPECT_EQ(offered, (std::vector<std::vector<std::string>>{{"Mage"}})) << "the open one is not offered";
  EXPECT_EQ(Save("Mage"), kMage);
  window.dialogs().answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
  Button(control::kCopyItemButton).Click();
  EXPECT_NE(Status().find("Mage"), std::string::npos) << Status();
  // Mage's save: the helm in slot 0, the rest as it was; its old file kept as a backup.
  JsonDocument mage;
  // Mage is reloaded from disk because the copy goes into its file, not into an open document.
  LoadCharacter(platform::JoinPath(setup.saves, "Mage.json"), mage);
  std::string slot0;
  mage.ToJsonText(EquippedItemPath(0), {}, slot0);
  EXPECT_EQ(slot0, helm);
  const std::vector<BackupEntry> backups = ListBackups(platform::JoinPath(setup.saves, "Mage.json"));
  // Exactly one backup, holding Mage's former bytes.
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(ReadFile(backups[0].path), kMage);
  JsonDocument expected;
  LoadCharacter(backups[0].path, expected);
  // Everything outside slot 0 must read the same as in the backup.
  const std::vector<std::string> others = {"Name", "Stats", "InventoryEquipped[1]"};
  for (const std::string& path : others) {
    std::string was;
    std::string is;
    expected.ToJsonText(path, {}, was);
    mage.ToJsonText(path, {}, is);
    EXPECT_EQ(is, was) << path;
  }
  EXPECT_EQ(Save("Hero"), kHero);
  // The copy wrote only Mage's file and left the open Hero with no pending edit.
  EXPECT_FALSE(window.app.IsModified()) << "the open character is not changed";
}

TEST_F(ItemActionsTest, NothingToTakeIsSaid) {
  // The save chooser would hand out a path. Its file must never appear, which shows that each
  // refusal comes before any write.
  window.dialogs().chooseFileToSave = [&](const std::string&, const std::string&) {
    return std::optional<std::string>(files / "x.item.json");
  };
  // No character, then no slot, then an empty slot.
  Button(control::kExportItemButton).Click();
  EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find("角色"), std::string::npos);
  window.SelectCharacter("Hero");
  Button(control::kCopyItemButton).Click();
  // With a character but no slot selected, copying is refused as well.
  EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find("栏位"), std::string::npos);
  window.SelectItem(2);
  Button(control::kExportItemButton).Click();
  // A null element counts as an empty slot and holds nothing to export.
  EXPECT_NE(platform::GbkToUtf8(window.shown().back().text).find("没有物品"), std::string::npos);
  EXPECT_FALSE(platform::FileExists(files / "x.item.json"));
}

}  // namespace
}  // namespace apptest
