/*
 * Runs the three item buttons against the open character and the character list. Each entry point
 * builds a Player, which turns Text ids into dialogs in the context's language and remembers the
 * item folder, then refuses through NoSlot when no character or slot is chosen. Export and copy
 * take the slot's item through TakeItem; import reads and checks a file, then PutIntoOpen asks
 * about a replaced item or a mismatched slot before one PutItem through the context's recorder.
 * Copy calls CopyItemToFile in a loop, asking each question it reports and calling again with that
 * consent set.
 */
#include "app/item_actions.h"

#include "app/cell_text.h"
#include "app/failure_text.h"
#include "app/item_copy.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

using Outcome = ItemActionResult::Outcome;

// The filter of both file dialogs; the default export name from DefaultItemFileName ends the same
// way.
constexpr const char* kItemFilePattern = "*.item.json";

// Paths are UTF-8 while every message text is GBK, so each path put into a message goes through
// here.
std::string Shown(const std::string& path) { return platform::Utf8ToShownGbk(path); }

// "hh:mm:ss"
std::string ClockTime() {
  const std::string stamp = platform::LocalTimeStamp();  // yyyymmdd-hhmmss
  // The date takes eight characters and the dash one, so the hour starts at index 9, the minutes
  // at 11 and the seconds at 13.
  return stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

class Player {
 public:
  explicit Player(const ItemActionContext& context) : c_(context) {}

  std::string Format(Text text, const std::vector<std::string>& arguments) const {
    return ::Format(text, c_.language, arguments);
  }
  // A dialog for a refusal or failure: kFailed shows as an error, every other outcome as a
  // warning. The status Text::kCount it returns leaves the status line silent, since the dialog
  // has said it.
  ItemActionResult Tell(Text title, Text text, const std::vector<std::string>& arguments,
                        Outcome outcome = Outcome::kRefused) const {
    c_.dialogs->ShowMessage(outcome == Outcome::kFailed ? ui::MessageKind::kError : ui::MessageKind::kWarning,
                            UiText(title, c_.language), Format(text, arguments));
    return {outcome, Text::kCount, {}};
  }
  // Yes to a question whose yes changes something; Return and Esc answer no.
  bool Agrees(Text title, Text text, const std::vector<std::string>& arguments, Text yes) const {
    // Yes is button 0 and Cancel button 1; any answer but 0 is a no.
    return c_.dialogs->Ask(ui::MessageKind::kWarning, UiText(title, c_.language), Format(text, arguments),
                           {UiText(yes, c_.language), UiText(Text::kCancel, c_.language)}, 1, 1) == 0;
  }
  // The folder the item files were last in; the desktop at first.
  std::string Folder() const {
    const std::optional<std::string> remembered = c_.settings->Value(kItemFolderKey);
    // A remembered path is used only while it still exists and is not a regular file; otherwise,
    // and with nothing remembered, the desktop is offered.
    if (remembered) {
      const std::optional<platform::FileStatus> status = platform::StatusOf(*remembered);
      if (status && !status->regular) return *remembered;
    }
    return platform::DesktopFolder();
  }
  void Remember(const std::string& file) const {
    // The folder of the chosen file is stored, not the file; export and import both do this right
    // after the choice, so a write or read that then fails still moves the folder.
    c_.settings->SetValue(kItemFolderKey, platform::ParentFolder(file));
  }

 private:
  const ItemActionContext& c_;
};

// Node 1 is the root, where an item read from a file or taken by TakeItem has its ItemId; for a
// character, pass the element's node.
std::string ItemShown(const JsonDocument& item, int32_t node = 1) {
  return CellTextOf(ItemIdOf(item, node));
}

// Why nothing can be taken from or put into the selected slot: a refusal told, or nothing.
std::optional<ItemActionResult> NoSlot(const ItemActionContext& c, const Player& player, Text title) {
  // A missing document and one with no nodes are told alike, and are checked before the slot, so
  // with neither chosen the player hears of the character.
  if (!c.document || c.document->NodeCount() == 0) return player.Tell(title, Text::kNoCharacterChosen, {});
  if (c.slot < 0) return player.Tell(title, Text::kNoSlotChosen, {});
  return std::nullopt;
}

// The item of the selected slot as an item file holds it (and its bytes); a refusal told.
std::optional<ItemActionResult> TakeItem(const ItemActionContext& c, const Player& player, Text title,
                                         std::string* bytes, JsonDocument* item) {
  switch (ItemFileBytes(*c.document, c.slot, bytes)) {
    case ItemExport::kWritten: break;
    case ItemExport::kNoInventory: return player.Tell(title, Text::kNoInventory, {c.openName});
    case ItemExport::kEmptySlot: return player.Tell(title, Text::kNoItemToExport, {c.slotName});
    case ItemExport::kNotAnItem: return player.Tell(title, Text::kNotAnItem, {c.slotName});
  }
  // The item is parsed back from the bytes just written, so it is a root of its own in the same
  // form an imported file gives; callers that need only the bytes pass null.
  if (item) *item = ReadItemFile(*bytes).item;
  return std::nullopt;
}

// Asks about a slot mismatch; true when the item is to go there.
bool MismatchAccepted(const ItemActionContext& c, const Player& player, Text title, const JsonDocument& item,
                      const std::string& section) {
  int32_t type = 0;
  const int32_t itemSlot = item.ChildNamed(1, "Slot");
  const std::string itemSlotText = itemSlot ? item.GetValue({}, itemSlot, &type) : std::string();
  // Without the slot's data_.ini section, or without an item Slot that is a string, the question
  // cannot name the item's slot and asks in general terms.
  if (section.empty() || itemSlot == 0 || type != kString)
    return player.Agrees(title, Text::kSlotUnknownQuestion, {ItemShown(item), c.slotName}, Text::kPutAnyway);
  return player.Agrees(title, Text::kSlotMismatchQuestion, {ItemShown(item), CellTextOf(itemSlotText), c.slotName},
                       Text::kPutAnyway);
}

// Puts `item` into the selected slot of the open character, asking first where that replaces an
// item or the item is for another slot.
ItemActionResult PutIntoOpen(const ItemActionContext& c, const Player& player, Text title, const JsonDocument& item) {
  // data_.ini is read again at each call; the section is "" when no section has this slot's ID.
  const std::string section = SlotOf(c.dataFolder, c.slot).section;
  const ItemPlacement placement = PlaceItem(*c.document, c.slot, section, item);
  switch (placement.block) {
    case ItemPlacement::Block::kNone: break;
    case ItemPlacement::Block::kNoInventory: return player.Tell(title, Text::kNoInventory, {c.openName});
    case ItemPlacement::Block::kPastTheEnd:
      return player.Tell(title, Text::kSlotPastTheEnd, {c.slotName, std::to_string(placement.elements)});
  }
  // Checked before any question, so putting back the item the slot already holds asks nothing,
  // records no undo step and reports unchanged.
  if (SlotHolds(*c.document, c.slot, item)) return {Outcome::kUnchanged, Text::kStatusItemUnchanged, {c.openName}};
  if (placement.replacesItem) {
    const int32_t held = c.document->ResolveNode(EquippedItemPath(c.slot));
    if (!player.Agrees(title, Text::kReplaceItemQuestion, {c.slotName, ItemShown(*c.document, held), ItemShown(item)},
                       Text::kReplace))
      return {Outcome::kCancelled, Text::kCount, {}};
  }
  // The replace question comes first; a no to either ends the import with nothing changed.
  if (placement.slotMismatch && !MismatchAccepted(c, player, title, item, section))
    return {Outcome::kCancelled, Text::kCount, {}};
  // One undoable step through the recorder.
  if (!PutItem(*c.document, c.slot, item, c.record)) return {Outcome::kFailed, Text::kCount, {}};
  return {Outcome::kDone, Text::kStatusItemImported, {ItemShown(item), c.slotName}};
}


}  // namespace

ItemActionResult ExportItem(const ItemActionContext& c) {
  const Player player(c);
  const Text title = Text::kTitleExportItem;
  if (auto refused = NoSlot(c, player, title)) return *refused;
  std::string bytes;
  JsonDocument item;
  if (auto refused = TakeItem(c, player, title, &bytes, &item)) return *refused;
  std::string section = SlotOf(c.dataFolder, c.slot).section;
  // The default file name takes the data_.ini section, or the slot list's name when data_.ini has
  // none for this slot.
  if (section.empty()) section = c.slotName;
  const std::optional<std::string> file =
      c.dialogs->ChooseFileToSave(UiText(title, c.language), player.Folder(),
                                  DefaultItemFileName(section, ItemIdOf(item)),
                                  UiText(Text::kItemFiles, c.language), kItemFilePattern);
  if (!file) return {Outcome::kCancelled, Text::kCount, {}};
  player.Remember(*file);
  std::string error;
  // Cleared first, so that LastFileFailure after a failed write tells of this write alone.
  platform::ClearFileFailure();
  if (!platform::ReplaceFileAtomically(*file, bytes, &error))
    return player.Tell(title, Text::kItemFileWriteFailed,
                       {Shown(*file), ExplainFailure(platform::LastFileFailure(), Shown(error), c.language)},
                       Outcome::kFailed);
  return {Outcome::kDone, Text::kStatusItemExported, {Shown(*file)}};
}

ItemActionResult ImportItem(const ItemActionContext& c) {
  const Player player(c);
  const Text title = Text::kTitleImportItem;
  if (auto refused = NoSlot(c, player, title)) return *refused;
  const std::optional<std::string> file =
      c.dialogs->ChooseFileToOpen(UiText(title, c.language), player.Folder(),
                                  UiText(Text::kItemFiles, c.language), kItemFilePattern);
  if (!file) return {Outcome::kCancelled, Text::kCount, {}};
  player.Remember(*file);
  const std::string shown = Shown(*file);
  // A file far larger than any item is not read whole.
  const std::optional<platform::FileStatus> status = platform::StatusOf(*file);
  // When StatusOf gives nothing, both checks are passed by and ReadWholeFile decides.
  if (status && status->size > kLargestItemFile) return player.Tell(title, Text::kItemFileTooLarge, {shown});
  // A FIFO would block the read for ever.
  if (status && !status->regular) return player.Tell(title, Text::kItemFileUnreadable, {shown});
  const std::optional<std::string> bytes = platform::ReadWholeFile(*file);
  if (!bytes) return player.Tell(title, Text::kItemFileUnreadable, {shown});
  // ReadItemFile checks the size again on the bytes actually read, which covers a file that grew
  // after StatusOf.
  const ItemFileRead read = ReadItemFile(*bytes);
  switch (read.error) {
    case ItemFileError::kNone: break;
    case ItemFileError::kTooLarge: return player.Tell(title, Text::kItemFileTooLarge, {shown});
    case ItemFileError::kNotJson:
      // Line and column count from 1; for a NUL byte they stay 0.
      return player.Tell(title, Text::kItemFileNotJson,
                         {shown, std::to_string(read.line), std::to_string(read.column)});
    case ItemFileError::kOtherFormat: return player.Tell(title, Text::kItemFileOtherFormat, {shown});
    case ItemFileError::kOtherVersion:
      return player.Tell(title, Text::kItemFileOtherVersion, {shown, platform::Utf8ToGbkWithQuestionMarks(read.detail)});
    case ItemFileError::kNoItem: return player.Tell(title, Text::kItemFileNoItem, {shown});
    case ItemFileError::kNoItemId: return player.Tell(title, Text::kItemFileNoItemId, {shown});
  }
  return PutIntoOpen(c, player, title, read.item);
}

ItemActionResult CopyItem(const ItemActionContext& c) {
  const Player player(c);
  const Text title = Text::kTitleCopyItem;
  if (auto refused = NoSlot(c, player, title)) return *refused;
  std::string bytes;
  JsonDocument item;
  if (auto refused = TakeItem(c, player, title, &bytes, &item)) return *refused;
  // Every other character of the list.
  std::vector<size_t> others;
  // Both lists are bounded, so a name list shorter than the file list drops the extra files; a
  // blank file and the open character's own path, compared as text, are left out.
  for (size_t i = 0; i < c.files.size() && i < c.names.size(); ++i)
    if (!c.files[i].empty() && c.files[i] != c.openPath) others.push_back(i);
  if (others.empty()) return player.Tell(title, Text::kNoOtherCharacter, {});
  ui::TableDialog table;
  table.title = UiText(title, c.language);
  table.text = player.Format(Text::kCopyItemText, {ItemShown(item), c.slotName});
  table.columns = {UiText(Text::kColumnCharacter, c.language)};
  // Rows follow `others` in order, so row r is character others[r].
  for (const size_t i : others) table.rows.push_back({c.names[i]});
  table.buttons = {UiText(Text::kCopy, c.language), UiText(Text::kCancel, c.language)};
  table.defaultButton = 0;
  table.cancelButton = 1;
  table.selectedRow = 0;
  const ui::TableChoice choice = c.dialogs->ChooseFromTable(table);
  // Only the Copy button with a row in range goes on; a closed dialog or no selection cancels.
  if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= others.size())
    return {Outcome::kCancelled, Text::kCount, {}};
  const std::string& path = c.files[others[static_cast<size_t>(choice.row)]];
  const std::string& name = c.names[others[static_cast<size_t>(choice.row)]];

  const std::string section = SlotOf(c.dataFolder, c.slot).section;
  // Starts with no consent. Each yes below sets one flag and the loop calls CopyItemToFile again
  // from the start, so the target is checked, locked and read afresh each time while earlier
  // consents carry over.
  ItemCopyConsent consent;
  for (;;) {
    const ItemCopyResult copy = CopyItemToFile(item, c.slot, section, path, consent);
    using Copy = ItemCopyResult::Outcome;
    switch (copy.outcome) {
      case Copy::kCopied:
        return {Outcome::kDone, Text::kStatusItemCopied, {ItemShown(item), name, ClockTime()}};
      case Copy::kUnchanged: return {Outcome::kUnchanged, Text::kStatusItemUnchanged, {name}};
      case Copy::kUnreadable:
      case Copy::kLockFailed:
        return player.Tell(title, Text::kCopyTargetUnreadable, {Shown(path), Shown(copy.error)}, Outcome::kFailed);
      case Copy::kLocked: return player.Tell(title, Text::kLocked, {Shown(path)}, Outcome::kFailed);
      case Copy::kBlocked:
        // Every other block, kNoInventory or the kNone that a refused PutItem leaves, is told as
        // no inventory.
        if (copy.placement.block == ItemPlacement::Block::kPastTheEnd)
          return player.Tell(title, Text::kSlotPastTheEnd, {c.slotName, std::to_string(copy.placement.elements)});
        return player.Tell(title, Text::kNoInventory, {name});
      case Copy::kAskReplace:
        if (!player.Agrees(title, Text::kReplaceItemQuestion,
                           {c.slotName, CellTextOf(copy.replacedItemId), ItemShown(item)}, Text::kReplace))
          return {Outcome::kCancelled, Text::kCount, {}};
        consent.replaceItem = true;
        continue;
      case Copy::kAskMismatch:
        if (!MismatchAccepted(c, player, title, item, section)) return {Outcome::kCancelled, Text::kCount, {}};
        consent.slotMismatch = true;
        continue;
      // kNotSaved leaves the switch for the save outcome checks below; every other case has
      // returned or continued.
      case Copy::kNotSaved: break;
    }
    // A damaged save and one changed on disk each ask once; a yes sets the matching save consent
    // and tries again.
    if (copy.save.outcome == SaveOutcome::kDamaged) {
      if (!player.Agrees(title, Text::kCopyTargetDamaged, {name}, Text::kSaveAnyway))
        return {Outcome::kCancelled, Text::kCount, {}};
      consent.save.overDamaged = true;
      continue;
    }
    if (copy.save.outcome == SaveOutcome::kChangedOnDisk) {
      if (!player.Agrees(title, Text::kChangedOnDisk, {Shown(path)}, Text::kSaveAnyway))
        return {Outcome::kCancelled, Text::kCount, {}};
      consent.save.overChanged = true;
      continue;
    }
    // Any other save outcome ends the copy; SaveFailureText gives the general write message when
    // ExplainFailure will name a known cause.
    return player.Tell(Text::kTitleSaveFailed, SaveFailureText(copy.save),
                       {Shown(path), ExplainFailure(copy.save.failure, Shown(copy.save.detail), c.language)},
                       Outcome::kFailed);
  }
}
