#pragma once
// Copying an equipped item into another character's save file: the file is read, locked, changed
// in one slot and saved the way every save is (its own backup, the check against changes on disk,
// nothing written that would not load again). Nothing is asked here: what needs the player's
// consent comes back as the outcome, and the caller asks and copies again with the consent given.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/character_file.h"
#include "app/item_file.h"

class JsonDocument;

struct ItemCopyConsent {
  bool replaceItem = false;  // the slot holds an item: it is replaced
  bool slotMismatch = false; // the item's Slot does not name the slot (or cannot be told)
  SaveConsent save;          // over a damaged save, or one changed on disk
};

struct ItemCopyResult {
  enum class Outcome {
    kCopied,        // saved
    kUnchanged,     // the slot holds this very item already: nothing written
    kUnreadable,    // the file cannot be read, or is too large (`error`)
    kLocked,        // another editor is saving it
    kLockFailed,    // the lock file cannot be made (`error`)
    kBlocked,       // `placement.block` says why the slot cannot take an item
    kAskReplace,    // consent needed: the slot holds `replacedItemId`
    kAskMismatch,   // consent needed: the item's Slot does not fit
    kNotSaved,      // `save` says why
  };
  Outcome outcome = Outcome::kCopied;
  ItemPlacement placement;
  std::string replacedItemId;  // the ItemId the slot held (escaped form), "" when empty
  SaveResult save;
  std::string error;  // English
};

// Puts `item` (an item object as its root) into slot N of the character file at `path`;
// `slotSection` is the slot's section in data_.ini (GBK, "" when it has none).
ItemCopyResult CopyItemToFile(const JsonDocument& item, int32_t slot, std::string_view slotSection,
                              const std::string& path, const ItemCopyConsent& consent);
