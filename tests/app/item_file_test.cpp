// Item files: an equipped item written out whole and read back into a slot, and the files that
// are refused.
#include "app/item_file.h"

#include "app/backups.h"
#include "app/edit_history.h"
#include "app/item_copy.h"
#include "app/text_encoding.h"
#include "app_test_support.h"

namespace apptest {
namespace {

// A character as its save holds it, loaded the way the editor loads it (UTF-8 -> GBK text).
JsonDocument Character(std::string_view utf8) {
  JsonDocument document;
  document.ParseText(Utf8ToGbkWithJsonEscapes(utf8), kStrict);
  EXPECT_EQ(document.GetLastError(), 0) << utf8;
  return document;
}

// Items: 0 a helm whose name holds Hangul and an emoji (outside GBK) and Chinese; 1 a null
// element (an empty slot); 2 a ring.
const char* const kHero =
    R"({"Name":"Hero","InventoryEquipped":[)"
    R"({"ItemId":"Helm_01","Slot":"Head","Quality":"Rare","ItemLevel":30,"Note":"한글 🗡 头盔 \"q\"",)"
    R"("MagicEffects":{"Seed":77,"Tier":3,"RolledAffixes":[{"EffectId":"Affix_Fire","Parameters":[{"semantic":"Amount","value":1.50}]}]}},)"
    R"(null,)"
    R"({"ItemId":"Ring_02","Slot":"Ring1","ItemLevel":12}]})";

std::string ElementText(const JsonDocument& document, int32_t slot) {
  std::string text;
  document.ToJsonText(EquippedItemPath(slot), {}, text, true);
  return text;
}

// Records an edit the way the open character does, so that the history sees exactly one step.
struct Recorder {
  EditHistory history;
  JsonDocument* document;
  int edits = 0;
  EditRecorder Record() {
    return [this](int32_t root, const std::function<bool()>& edit) {
      const bool done = history.Record(*document, root, edit);
      edits += done ? 1 : 0;
      return done;
    };
  }
};

TEST(ItemFileTest, AnItemWrittenOutAndReadBackIsTheSameBytes) {
  const JsonDocument hero = Character(kHero);
  std::string bytes;
  ASSERT_EQ(ItemFileBytes(hero, 0, &bytes), ItemExport::kWritten);
  // Text outside GBK is in the file as the save has it: escaped, never a "?".
  EXPECT_EQ(bytes.find('?'), std::string::npos);
  EXPECT_EQ(bytes.rfind("{\r\n\t\"Format\":\t\"fendra-item\",\r\n\t\"Version\":\t1,", 0), 0u) << bytes;
  EXPECT_NE(bytes.find("头盔"), std::string::npos) << "Chinese is written as UTF-8";

  ItemFileRead read = ReadItemFile(bytes);
  ASSERT_EQ(read.error, ItemFileError::kNone) << read.detail;
  // Into the other slot of another character, replacing its item, and into the same character.
  JsonDocument other = Character(
      R"({"InventoryEquipped":[{"ItemId":"Old","Slot":"Head"},{"ItemId":"Keep","Slot":"Chest"}]})");
  const std::string kept = ElementText(other, 1);
  Recorder recorder{{}, &other};
  ASSERT_TRUE(PutItem(other, 0, read.item, recorder.Record()));
  EXPECT_EQ(ElementText(other, 0), ElementText(hero, 0));
  EXPECT_EQ(ElementText(other, 1), kept);
  EXPECT_EQ(recorder.edits, 1);
  // One undo gives the old item back, record for record.
  ASSERT_TRUE(recorder.history.Undo(other));
  EXPECT_EQ(other.GetValue("InventoryEquipped[0].ItemId"), "Old");

  // Once more through a file written from the copy: nothing drifts.
  ASSERT_TRUE(recorder.history.Redo(other));
  std::string again;
  ASSERT_EQ(ItemFileBytes(other, 0, &again), ItemExport::kWritten);
  EXPECT_EQ(again, bytes);
}

TEST(ItemFileTest, OnlyAnItemWithAnItemIdIsWrittenOut) {
  const JsonDocument odd = Character(R"({"InventoryEquipped":[{"Slot":"Head"},"text",{"ItemId":[]},null,{"ItemId":7}]})");
  const std::pair<int32_t, ItemExport> cases[] = {
      {0, ItemExport::kNotAnItem}, {1, ItemExport::kNotAnItem}, {2, ItemExport::kNotAnItem},
      {3, ItemExport::kEmptySlot}, {5, ItemExport::kEmptySlot}, {4, ItemExport::kWritten},
  };
  for (const auto& [slot, expected] : cases) {
    std::string bytes;
    EXPECT_EQ(ItemFileBytes(odd, slot, &bytes), expected) << slot;
    // Whatever is written reads back.
    if (expected == ItemExport::kWritten) {
      EXPECT_EQ(ReadItemFile(bytes).error, ItemFileError::kNone);
    }
  }
  std::string bytes;
  EXPECT_EQ(ItemFileBytes(Character(R"({"Name":"x"})"), 0, &bytes), ItemExport::kNoInventory);
}

TEST(ItemFileTest, OnlyAnItemFileOfThisFormatIsRead) {
  std::string good;
  ASSERT_EQ(ItemFileBytes(Character(kHero), 2, &good), ItemExport::kWritten);
  struct Case {
    std::string bytes;
    ItemFileError error;
  };
  const Case cases[] = {
      {"", ItemFileError::kNotJson},
      {"not json at all", ItemFileError::kNotJson},
      {R"({"Format":"fendra-item","Version":1,"Item":{"ItemId":"x")", ItemFileError::kNotJson},
      {good.substr(0, good.size() / 2), ItemFileError::kNotJson},
      {std::string(R"({"Format":"fendra-item",)") + '\0' + R"("Version":1,"Item":{"ItemId":"x"}})",
       ItemFileError::kNotJson},
      {R"([{"ItemId":"x"}])", ItemFileError::kOtherFormat},
      {R"({"ItemId":"x","Slot":"Head"})", ItemFileError::kOtherFormat},  // a bare item
      {R"({"Format":"other","Version":1,"Item":{"ItemId":"x"}})", ItemFileError::kOtherFormat},
      {R"({"Format":1,"Version":1,"Item":{"ItemId":"x"}})", ItemFileError::kOtherFormat},
      {R"({"Format":"fendra-item","Version":2,"Item":{"ItemId":"x"}})", ItemFileError::kOtherVersion},
      {R"({"Format":"fendra-item","Version":"1","Item":{"ItemId":"x"}})", ItemFileError::kOtherVersion},
      {R"({"Format":"fendra-item","Item":{"ItemId":"x"}})", ItemFileError::kOtherVersion},
      {R"({"Format":"fendra-item","Version":1})", ItemFileError::kNoItem},
      {R"({"Format":"fendra-item","Version":1,"Item":[{"ItemId":"x"}]})", ItemFileError::kNoItem},
      {R"({"Format":"fendra-item","Version":1,"Item":"x"})", ItemFileError::kNoItem},
      {R"({"Format":"fendra-item","Version":1,"Item":{"Slot":"Head"}})", ItemFileError::kNoItemId},
      {R"({"Format":"fendra-item","Version":1,"Item":{"Inner":{"ItemId":"x"}}})", ItemFileError::kNoItemId},
      {R"({"Format":"fendra-item","Version":1,"Item":{"ItemId":{}}})", ItemFileError::kNoItemId},
      {std::string(static_cast<size_t>(kLargestItemFile) + 1, ' '), ItemFileError::kTooLarge},
      {good, ItemFileError::kNone},
      {"\xEF\xBB\xBF" + good, ItemFileError::kNone},  // as Notepad saves it
  };
  for (const Case& c : cases) {
    const ItemFileRead read = ReadItemFile(c.bytes);
    EXPECT_EQ(read.error, c.error) << c.bytes.substr(0, 80);
    if (c.error != ItemFileError::kNone) {
      EXPECT_EQ(read.item.NodeCount(), 0);
    }
  }
  EXPECT_EQ(ReadItemFile(R"({"Format":"fendra-item","Version":7,"Item":{}})").detail, "7");
  EXPECT_NE(ReadItemFile("{\"a\" 1}").detail.find("line 1"), std::string::npos);
}

TEST(ItemFileTest, ASlotTakesAnItemOnlyWhereTheArrayCanHoldIt) {
  const JsonDocument ring = Character(R"({"ItemId":"Ring_09","Slot":"Ring1"})");
  const JsonDocument noSlot = Character(R"({"ItemId":"Ring_09"})");
  using Block = ItemPlacement::Block;
  struct Case {
    const char* character;
    int32_t slot;
    const char* section;
    const JsonDocument* item;
    Block block;
    bool appends, replaces, mismatch;
  };
  const Case cases[] = {
      {kHero, 2, "Ring1", &ring, Block::kNone, false, true, false},
      {kHero, 0, "Head", &ring, Block::kNone, false, true, true},   // a ring into the head
      {kHero, 1, "Ring1", &ring, Block::kNone, false, false, false}, // a null element: empty
      {kHero, 3, "Ring1", &ring, Block::kNone, true, false, false},  // just past the end
      {kHero, 4, "Ring1", &ring, Block::kPastTheEnd, false, false, false},
      {kHero, 2, "", &ring, Block::kNone, false, true, true},        // a slot data_.ini does not name
      {kHero, 2, "Ring1", &noSlot, Block::kNone, false, true, true}, // an item that names no slot
      {R"({"Name":"x"})", 0, "Head", &ring, Block::kNoInventory, false, false, false},
      {R"({"InventoryEquipped":{}})", 0, "Head", &ring, Block::kNoInventory, false, false, false},
      {R"([1,2])", 0, "Head", &ring, Block::kNoInventory, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " slot " + std::to_string(c.slot));
    const ItemPlacement placement = PlaceItem(Character(c.character), c.slot, c.section, *c.item);
    EXPECT_EQ(placement.block, c.block);
    if (c.block != Block::kNone) continue;
    EXPECT_EQ(placement.appends, c.appends);
    EXPECT_EQ(placement.replacesItem, c.replaces);
    EXPECT_EQ(placement.slotMismatch, c.mismatch);
  }
}

TEST(ItemFileTest, PuttingAnItemChangesOnlyItsSlot) {
  const JsonDocument ring = Character(R"({"ItemId":"Ring_09","Slot":"Ring1"})");
  std::string head;  // the helm, untouched by every case
  Character(kHero).ToJsonText(EquippedItemPath(0), {}, head);
  const std::string newRing = R"({"ItemId":"Ring_09","Slot":"Ring1"})";
  const std::string oldRing = R"({"ItemId":"Ring_02","Slot":"Ring1","ItemLevel":12})";
  const std::string before = R"({"Name":"Hero","InventoryEquipped":[)" + head + ",null," + oldRing + "]}";
  struct Case {
    int32_t slot;
    bool put;
    std::string after;  // the character, compact
  };
  const Case cases[] = {
      {1, true, R"({"Name":"Hero","InventoryEquipped":[)" + head + "," + newRing + "," + oldRing + "]}"},
      {2, true, R"({"Name":"Hero","InventoryEquipped":[)" + head + ",null," + newRing + "]}"},
      {3, true, R"({"Name":"Hero","InventoryEquipped":[)" + head + ",null," + oldRing + "," + newRing + "]}"},
      {4, false, before},
      {-1, false, before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    JsonDocument hero = Character(kHero);
    Recorder recorder{{}, &hero};
    EXPECT_EQ(PutItem(hero, c.slot, ring, recorder.Record()), c.put);
    std::string text;
    hero.ToJsonText({}, {}, text);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(recorder.edits, c.put ? 1 : 0);
    // Undone, the character is the loaded one again.
    if (c.put) {
      ASSERT_TRUE(recorder.history.Undo(hero));
      hero.ToJsonText({}, {}, text);
      EXPECT_EQ(text, before);
    }
  }
}

TEST(ItemFileTest, TheDefaultFileNameIsSafeForAnyFolder) {
  struct Case {
    std::string slot, itemId;  // GBK
    std::string name;          // UTF-8
  };
  const Case cases[] = {
      {"Head", "Helm_Leather_03", "Head-Helm_Leather_03.item.json"},
      {"Ring1", "a/b\\c:d*e?f\"g<h>i|", "Ring1-a_b_c_d_e_f_g_h_i_.item.json"},
      {"", "..", "slot-item.item.json"},
      {"Head", "x. ", "Head-x.item.json"},
      {Gbk("头盔"), Gbk("龙鳞"), "头盔-龙鳞.item.json"},
      {"Head", "a\tb\x01", "Head-a_b_.item.json"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultItemFileName(c.slot, c.itemId), c.name) << c.itemId;
  EXPECT_LE(DefaultItemFileName("Head", std::string(300, 'x')).size(), 100u);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// Copies into a character's save file: only the slot changes, every refusal leaves the file as it
// was, and what needs the player's consent is said, not done.
class ItemCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setup.AddCharacter("Hero", kHero);
    setup.AddCharacter("Mage", kMage);
    const ItemFileRead read = ReadItemFile(HelmFile());
    ASSERT_EQ(read.error, ItemFileError::kNone);
    helm = read.item;
  }
  std::string HelmFile() {
    std::string bytes;
    ItemFileBytes(Character(kHero), 0, &bytes);
    return bytes;
  }
  std::string Path(const std::string& name) { return platform::JoinPath(setup.saves, name + ".json"); }

  static constexpr const char* kMage =
      R"({"Name":"Mage","Gold":1000,"InventoryEquipped":[{"ItemId":"Hood","Slot":"Head"},{"ItemId":"Robe","Slot":"Chest"}]})";
  Installation setup;
  JsonDocument helm;
};

TEST_F(ItemCopyTest, OnlyTheTargetSlotChanges) {
  ItemCopyConsent consent;
  consent.replaceItem = true;
  const ItemCopyResult result = CopyItemToFile(helm, 0, "Head", Path("Mage"), consent);
  ASSERT_EQ(result.outcome, ItemCopyResult::Outcome::kCopied) << static_cast<int>(result.save.outcome) << " " << result.save.Describe() << result.save.detail;
  EXPECT_EQ(result.replacedItemId, "Hood");
  // What the file holds now is the save as it was with the helm in slot 0, nothing else moved:
  // the save is written as any save is.
  JsonDocument expected = Character(kMage);
  PutItem(expected, 0, helm, [](int32_t, const std::function<bool()>& edit) { return edit(); });
  std::string bytes;
  expected.ToJsonUtf8({}, {}, bytes, true);
  EXPECT_EQ(ReadFile(Path("Mage")), bytes);
  JsonDocument mage = Character(ReadFile(Path("Mage")));
  std::string text;
  mage.ToJsonText(EquippedItemPath(0), {}, text, true);
  std::string original;
  Character(kHero).ToJsonText(EquippedItemPath(0), {}, original, true);
  EXPECT_EQ(text, original);
  // The save as it was is kept, and the source is untouched.
  ASSERT_EQ(ListBackups(Path("Mage")).size(), 1u);
  EXPECT_EQ(ReadFile(ListBackups(Path("Mage"))[0].path), kMage);
  EXPECT_EQ(ReadFile(Path("Hero")), kHero);
}

TEST_F(ItemCopyTest, WhatNeedsConsentOrCannotBeDoneWritesNothing) {
  using Outcome = ItemCopyResult::Outcome;
  setup.AddCharacter("Broken", R"({"InventoryEquipped":[{"ItemId":"Hood","Slot":"Head"})");
  setup.AddCharacter("Bare", R"({"Name":"Bare"})");
  struct Case {
    const char* name;
    int32_t slot;
    const char* section;
    ItemCopyConsent consent;
    Outcome outcome;
  };
  const ItemCopyConsent replace{true, false, {}};
  const ItemCopyConsent all{true, true, {}};
  const Case cases[] = {
      {"Mage", 0, "Head", {}, Outcome::kAskReplace},
      {"Mage", 1, "Chest", replace, Outcome::kAskMismatch},   // a helm into the chest
      {"Mage", 3, "Ring1", all, Outcome::kBlocked},          // past the end of the array
      {"Bare", 0, "Head", all, Outcome::kBlocked},           // no InventoryEquipped
      {"Broken", 0, "Head", all, Outcome::kNotSaved},        // damaged: the save's own consent
      {"Hero", 0, "Head", {}, Outcome::kUnchanged},          // the very item already there
      {"Nobody", 0, "Head", all, Outcome::kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" slot ") + std::to_string(c.slot));
    const std::string before = ReadFile(Path(c.name));
    const ItemCopyResult result = CopyItemToFile(helm, c.slot, c.section, Path(c.name), c.consent);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(ReadFile(Path(c.name)), before);
    EXPECT_TRUE(ListBackups(Path(c.name)).empty());
  }
  // The damaged save is written when the player agrees to that too.
  ItemCopyConsent damaged = all;
  damaged.save.overDamaged = true;
  EXPECT_EQ(CopyItemToFile(helm, 0, "Head", Path("Broken"), damaged).outcome, Outcome::kCopied);
}

}  // namespace
}  // namespace apptest
