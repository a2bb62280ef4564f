/*
 * Makes one attempt at copying an item into another character's file: size check, lock, read,
 * placement, questions, edit and save, in that order. Each call starts afresh with its own
 * OpenCharacter, so the caller retries with more consent by calling again.
 */
#include "app/item_copy.h"

#include "app/open_character.h"
#include "json/json_document.h"

ItemCopyResult CopyItemToFile(const JsonDocument& item, int32_t slot, std::string_view slotSection,
                              const std::string& path, const ItemCopyConsent& consent) {
  using Outcome = ItemCopyResult::Outcome;
  ItemCopyResult result;
  // The size is checked before the lock file is made.
  if (!CharacterFileFits(path, &result.error)) {
    result.outcome = Outcome::kUnreadable;
    return result;
  }
  // Held from the read to the replace: a second editor cannot save in between.
  OpenCharacter target;
  switch (target.HoldLock(path, &result.error)) {
    case SaveLock::State::kHeld: break;
    case SaveLock::State::kBusy: result.outcome = Outcome::kLocked; return result;
    case SaveLock::State::kFailed: result.outcome = Outcome::kLockFailed; return result;
  }
  const LoadedCharacter& loaded = target.Open(path);
  const JsonDocument& character = target.document();
  if (!loaded.readable) {
    result.outcome = Outcome::kUnreadable;
    // `error` is English, so the fallback is too.
    result.error = loaded.readError.empty() ? "it cannot be read" : loaded.readError;
    return result;
  }
  result.placement = PlaceItem(character, slot, slotSection, item);
  if (result.placement.block != ItemPlacement::Block::kNone) {
    result.outcome = Outcome::kBlocked;
    return result;
  }
  // Filled before the other checks so that a replace question can name what it replaces; stays ""
  // for an append.
  if (!result.placement.appends)
    result.replacedItemId = ItemIdOf(character, character.ResolveNode(EquippedItemPath(slot)));
  // The very item again: the file would be written with the bytes it holds.
  if (SlotHolds(character, slot, item)) {
    result.outcome = Outcome::kUnchanged;
    return result;
  }
  if (result.placement.replacesItem && !consent.replaceItem) {
    result.outcome = Outcome::kAskReplace;
    return result;
  }
  if (result.placement.slotMismatch && !consent.slotMismatch) {
    result.outcome = Outcome::kAskMismatch;
    return result;
  }
  // The edit goes through the target's Record so that its Save sees the change.
  const bool changed = PutItem(target.document(), slot, item,
                               [&](int32_t root, const std::function<bool()>& edit) {
                                 return target.Record(root, edit);
                               });
  if (!changed) {
    // PutItem refusing after PlaceItem allowed it leaves `placement.block` at kNone.
    result.outcome = Outcome::kBlocked;
    return result;
  }
  result.save = target.Save(consent.save);
  // A saved file keeps the default kCopied.
  if (result.save.outcome == SaveOutcome::kNothingToSave) result.outcome = Outcome::kUnchanged;
  else if (!result.save.saved()) result.outcome = Outcome::kNotSaved;
  return result;
}
