#pragma once
// Item files: one equipped item (an element of InventoryEquipped) in a small UTF-8 JSON file of
// our own, so that it can be kept, shared and put into another character whole.
//
//   {"Format": "fendra-item", "Version": 1, "Item": { ...the element as the save holds it... }}
//
// The item is written by the same writer as a save (pretty, GBK text converted to UTF-8), so text
// the save holds as \uXXXX escapes (characters outside GBK) is written and read back unchanged.
// docs/item-file.md describes the format.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "json/json_document.h"

inline constexpr const char* kItemFileFormat = "fendra-item";
inline constexpr int32_t kItemFileVersion = 1;
// An item file is small; one past this is no item file of ours (and is not read whole).
inline constexpr int64_t kLargestItemFile = int64_t{16} << 20;  // 16 MiB

// "InventoryEquipped[N]": the element slot N shows (N is the slot's "ID" in data_.ini).
std::string EquippedItemPath(int32_t slot);

// The slot whose "ID" in <dataFolder>/data_.ini is N: its section and its display name (GBK), the
// first such section as the slot list shows them; both empty when data_.ini names none.
struct SlotNames {
  std::string section;
  std::string name;
};
SlotNames SlotOf(const std::string& dataFolder, int32_t slot);

// ---- export ----
enum class ItemExport {
  kWritten,      // `bytes` holds the file
  kNoInventory,  // the character has no InventoryEquipped array
  kEmptySlot,    // no element at that index, or a null one
  kNotAnItem,    // the element is no object with an ItemId: no item file could read it back
};
// The item file of the element in slot N of `character`.
ItemExport ItemFileBytes(const JsonDocument& character, int32_t slot, std::string* bytes);

// "<slot>-<ItemId>.item.json" made safe as a file name on Windows and Linux: `slot` and `itemId`
// are GBK texts; characters a file name cannot hold become "_". UTF-8.
std::string DefaultItemFileName(std::string_view slot, std::string_view itemId);

// ---- import ----
enum class ItemFileError {
  kNone,
  kTooLarge,      // larger than kLargestItemFile
  kNotJson,       // `detail`: where and why the text does not read (GBK parser message)
  kOtherFormat,   // no "Format": "fendra-item" at the top
  kOtherVersion,  // `detail`: the version the file names
  kNoItem,        // no "Item", or it is not an object
  kNoItemId,      // the item has no "ItemId"
};
struct ItemFileRead {
  ItemFileError error = ItemFileError::kNone;
  std::string detail;  // English
  int32_t line = 0;    // kNotJson: where reading stopped, counted from 1 (0: not known)
  int32_t column = 0;
  JsonDocument item;  // the item object as its root, the text as a save loaded from it holds it
};
// Reads the bytes of an item file (UTF-8).
ItemFileRead ReadItemFile(std::string_view bytes);

// ---- putting an item into a slot ----
struct ItemPlacement {
  enum class Block {
    kNone,
    kNoInventory,  // the character has no InventoryEquipped array
    kPastTheEnd,   // the slot is past the element after the last one
  };
  Block block = Block::kNone;
  int32_t elements = 0;       // how many elements InventoryEquipped holds
  bool appends = false;       // the slot is the index just past the last element: appended
  bool replacesItem = false;  // the slot holds an element that is not null: it is replaced
  // The item's "Slot" is not `slotSection` (the slot's section in data_.ini), or either is
  // unknown, so that whether it fits cannot be told.
  bool slotMismatch = false;
};
// Where `item` would go in slot N of `character`. An empty slot is an index with a null element,
// or the index just past the last element (the item is appended there); an index further on
// would need elements in between that the game never wrote, so it is refused.
ItemPlacement PlaceItem(const JsonDocument& character, int32_t slot, std::string_view slotSection,
                        const JsonDocument& item);

// Runs `edit` as one undoable edit of the subtree of node `root` (OpenCharacter::Record).
using EditRecorder = std::function<bool(int32_t root, const std::function<bool()>& edit)>;
// Puts `item` into slot N of `character` as one edit through `record`: it replaces the element,
// or is appended when the slot is the index just past the last one. False, nothing changed, when
// PlaceItem blocks it.
bool PutItem(JsonDocument& character, int32_t slot, const JsonDocument& item,
             const EditRecorder& record);

// Whether slot N of `character` holds `item` already, record for record as it would be written.
bool SlotHolds(const JsonDocument& character, int32_t slot, const JsonDocument& item);

// The item's "ItemId" as written in the save (escaped form, no quotes); "" when it has none.
std::string ItemIdOf(const JsonDocument& item, int32_t node = 1);
