/*
 * Turns the open character's save, backup-restore and change-review operations into questions,
 * messages and status lines for the player. Save checks that a character is open and modified, may
 * show the review table, then hands over to SaveAsking, which saves again with more consent each
 * time the player agrees to write over a damaged file or one changed on disk. Restore lists the
 * backups, settles unsaved edits through ResolveUnsavedEdits, asks for confirmation, and retries
 * once past a change on disk. Review reads the changes again after every revert, so its table
 * always shows the current state. The review-before-saving setting comes from the start-up paths
 * first, then from the stored settings.
 */
#include "app/saving_dialogs.h"

#include "app/backup_rows.h"
#include "app/damage_text.h"
#include "app/failure_text.h"
#include "app/node_restore.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

// Settings key under which the review-before-saving choice is stored, as "yes" or "no".
constexpr const char* kReviewBeforeSavingKey = "reviewBeforeSaving";

}  // namespace

// The base name of the loaded path, passed through WindowMessages::Shown so it can go into
// messages; every dialog here names the character this way.
std::string SavingDialogs::CharacterName() const {
  return WindowMessages::Shown(platform::FileBaseName(character_.loaded().path, false));
}

// ---- saving ------------------------------------------------------------------------------------

SaveResult SavingDialogs::Save() {
  if (!character_.IsOpen()) {
    // Without a character there is no file name: nothing could be written.
    messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleSaveFailed,
                   messages_.TextOf(::Text::kNoCharacterSelected));
    // No path and nothing else is returned: the caller only learns that no character was open.
    return SaveResult{SaveOutcome::kNoCharacter, {}, {}};
  }
  // An unmodified character is not written again; only the status line says so, and the result
  // still carries the path.
  if (!character_.IsModified()) {
    messages_.SetStatus({{::Text::kStatusNothingToSave, {}}});
    return SaveResult{SaveOutcome::kNothingToSave, character_.loaded().path, {}};
  }
  // Cancelling in the review table stops here before anything is written; with reviewing off, or
  // with no changes, ReviewBeforeSaving returns true and saving goes on.
  if (!ReviewBeforeSaving()) return SaveResult{SaveOutcome::kCancelled, character_.loaded().path, {}};
  return SaveAsking();
}

// Calls character_.Save in a loop with a SaveConsent that grows: a refusal for a damaged file or a
// change on disk becomes a question, and agreeing sets the matching flag and saves again. Any
// other outcome ends the loop; kSaved sets the status line and everything else is shown as an
// error.
SaveResult SavingDialogs::SaveAsking() {
  SaveConsent consent;
  // Converted once for display, so every message in the loop uses the same path text.
  const std::string path = WindowMessages::Shown(character_.loaded().path);
  for (;;) {
    // The first pass has no consent, so a damaged or changed file is reported instead of being
    // overwritten.
    const SaveResult result = character_.Save(consent);
    switch (result.outcome) {
      case SaveOutcome::kSaved:
        // The status gives the readable local time of the save and the path.
        messages_.SetStatus({{::Text::kStatusSaved,
                              {platform::ReadableTimeStamp(platform::LocalTimeStamp(), false), path}}});
        return result;
      case SaveOutcome::kDamaged: {
        // kNotStandard damage gets the rewritten-file wording and any other kind the damaged-file
        // wording; both are followed by DescribeDamage's explanation in the current language.
        const Damage& damage = character_.loaded().damage;
        // Any answer other than 0, Save anyway, returns the refused result unchanged.
        if (messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                          messages_.Format(damage.kind == Damage::Kind::kNotStandard
                                               ? ::Text::kRewrittenSave
                                               : ::Text::kDamagedSave,
                                           {path, DescribeDamage(damage, messages_.language())}),
                          {::Text::kSaveAnyway, ::Text::kCancel}, 1) != 0)
          return result;
        // Consent given, the next pass saves with overDamaged set.
        consent.overDamaged = true;
        continue;
      }
      case SaveOutcome::kChangedOnDisk:
        // Same pattern as the damaged case: only answer 0 goes on, and then with overChanged set.
        if (messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleChangedOnDisk,
                          messages_.Format(::Text::kChangedOnDisk, {path}),
                          {::Text::kSaveAnyway, ::Text::kCancel}, 1) != 0)
          return result;
        consent.overChanged = true;
        continue;
      default:
        break;
    }
    // Every other outcome is a failure: SaveFailureText picks the wording for the result, and
    // ExplainFailure adds the reason from result.failure and its displayed detail.
    messages_.Show(ui::MessageKind::kError, ::Text::kTitleSaveFailed,
                   messages_.Format(SaveFailureText(result),
                                    {path, ExplainFailure(result.failure,
                                                          WindowMessages::Shown(result.detail),
                                                          messages_.language())}));
    return result;
  }
}

// Buttons in order: Save, Don't save, Cancel. Save returns true only if SaveAsking really saved.
// Don't save returns true and leaves the edits unsaved in memory. Cancel, or any other answer,
// returns false.
bool SavingDialogs::ResolveUnsavedEdits() {
  const int answer = messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleUnsaved,
                                   messages_.Format(::Text::kUnsavedQuestion, {CharacterName()}),
                                   {::Text::kSave, ::Text::kDontSave, ::Text::kCancel});
  if (answer == 0) return SaveAsking().saved();
  return answer == 1;
}

// ---- restoring a backup ------------------------------------------------------------------------

std::optional<std::string> SavingDialogs::Restore() {
  // A character that was never given a file has no backups to look for.
  if (!character_.IsOpen() || character_.loaded().path.empty()) {
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                   messages_.TextOf(::Text::kNoCharacterSelected));
    return std::nullopt;
  }
  // Copied before anything is restored, so the messages further down keep using this path whatever
  // the restore loads.
  const std::string path = character_.loaded().path;
  const std::vector<BackupRow> rows = character_.Backups();
  if (rows.empty()) {
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                   messages_.Format(::Text::kNoBackups, {CharacterName()}));
    return std::nullopt;
  }
  ui::TableDialog table;
  table.title = messages_.TextOf(::Text::kTitleBackups);
  table.text = messages_.Format(::Text::kBackupsText, {CharacterName()});
  // Six columns, matching the six cells each row gets below; a mark cell stays empty when its flag
  // is false.
  for (const ::Text column : {::Text::kColumnTime, ::Text::kColumnSize, ::Text::kLevel, ::Text::kGold,
                              ::Text::kColumnOriginal, ::Text::kColumnCondition})
    table.columns.push_back(messages_.TextOf(column));
  for (const BackupRow& row : rows)
    table.rows.push_back({row.entry.time, std::to_string(row.entry.size), row.level, row.gold,
                          row.entry.original ? messages_.TextOf(::Text::kOriginalMark) : std::string(),
                          row.damaged ? messages_.TextOf(::Text::kDamagedMark) : std::string()});
  table.buttons = {messages_.TextOf(::Text::kRestore), messages_.TextOf(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 1;
  const ui::TableChoice choice = messages_.ChooseFromTable(table);
  // Only button 0 with a row inside the list goes on; Cancel, closing the table or an out-of-range
  // row returns nothing.
  if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= rows.size())
    return std::nullopt;
  const BackupRow& row = rows[static_cast<size_t>(choice.row)];
  const BackupEntry& entry = row.entry;
  // An incomplete backup is refused before the player is asked anything.
  if (!entry.complete) {
    messages_.Show(ui::MessageKind::kError, ::Text::kTitleBackups,
                   messages_.Format(::Text::kBackupIncomplete, {CharacterName(), entry.time}));
    return std::nullopt;
  }
  // The restored file replaces what is open: unsaved edits are asked about first.
  if (character_.IsModified() && !ResolveUnsavedEdits()) return std::nullopt;
  // A damaged backup gets its own confirmation wording; any answer but Restore stops here.
  if (messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleBackups,
                    messages_.Format(row.damaged ? ::Text::kRestoreDamaged : ::Text::kRestoreQuestion,
                                     {CharacterName(), entry.time}),
                    {::Text::kRestore, ::Text::kCancel}) != 0)
    return std::nullopt;
  // Taken before restoring, like path, so later messages do not depend on what the restore loads.
  const std::string name = CharacterName();
  // At most two attempts. The second runs only after the player agrees to write over a file
  // changed on disk; with overChanged then true, a second kChangedOnDisk falls through to the
  // write-failed message.
  for (bool overChanged = false;;) {
    // Cleared before each attempt, so the failure read afterwards belongs to this attempt alone.
    platform::ClearFileFailure();
    const RestoreResult result = character_.Restore(entry, row.damaged, overChanged);
    const platform::FileFailure failure = platform::LastFileFailure();
    // On success the backup's time is returned for the caller to report.
    if (result.restored()) return entry.time;
    if (result.outcome == RestoreOutcome::kChangedOnDisk && !overChanged) {
      if (messages_.Ask(ui::MessageKind::kWarning, ::Text::kTitleChangedOnDisk,
                        messages_.Format(::Text::kChangedOnDisk, {WindowMessages::Shown(path)}),
                        {::Text::kSaveAnyway, ::Text::kCancel}) != 0)
        return std::nullopt;
      overChanged = true;
      continue;
    }
    if (result.outcome == RestoreOutcome::kIncomplete) {
      messages_.Show(ui::MessageKind::kError, ::Text::kTitleBackups,
                     messages_.Format(::Text::kBackupIncomplete, {name, entry.time}));
      return std::nullopt;
    }
    // Locked and read-only outcomes have their own texts; any other outcome, including a second
    // change on disk, is shown as a write failure.
    const ::Text text = result.outcome == RestoreOutcome::kLocked     ? ::Text::kLocked
                        : result.outcome == RestoreOutcome::kReadOnly ? ::Text::kReadOnly
                                                                      : ::Text::kWriteFailed;
    messages_.Show(ui::MessageKind::kError, ::Text::kTitleBackups,
                   messages_.Format(text, {WindowMessages::Shown(path),
                                           ExplainFailure(failure, WindowMessages::Shown(result.detail),
                                                          messages_.language())}));
    return std::nullopt;
  }
}

// ---- reviewing the changes ---------------------------------------------------------------------

std::vector<ReviewLine> SavingDialogs::Changes() const {
  // When Compare gives nothing the list is empty, and both Review and ReviewBeforeSaving treat
  // that as no changes.
  const std::optional<OpenCharacter::Comparison> comparison = character_.Compare();
  if (!comparison) return {};
  return ReviewLines(comparison->before, comparison->after, labels_.stats, labels_.catalogue,
                     labels_.slotName, messages_.language());
}

// Shared by Review and ReviewBeforeSaving: the same three columns (label, before, after), with
// `text` choosing the explanation. The buttons are left to the caller.
ui::TableDialog SavingDialogs::ReviewTable(const std::vector<ReviewLine>& lines, ::Text text) const {
  ui::TableDialog table;
  table.title = messages_.TextOf(::Text::kTitleReview);
  table.text = messages_.Format(text, {CharacterName()});
  table.columns = {messages_.TextOf(::Text::kColumnItem), messages_.TextOf(::Text::kColumnBefore),
                   messages_.TextOf(::Text::kColumnAfter)};
  for (const ReviewLine& line : lines) table.rows.push_back({line.label, line.before, line.after});
  return table;
}

// Order matters: an inserted element is removed whole before the change's kind is looked at. Added
// paths are removed and changed ones put back. Anything else is treated as removed and rebuilt
// from the saved document by RestoreRemovedNode.
bool SavingDialogs::Revert(const ReviewLine& line) {
  // An inserted affix goes whole.
  if (!line.insertedElement.empty()) return character_.RevertAdded(line.insertedElement);
  if (line.change.kind == ValueChange::Kind::kAdded) return character_.RevertAdded(line.change.path);
  if (line.change.kind == ValueChange::Kind::kChanged) return character_.RevertChanged(line.change.path);
  return RestoreRemovedNode(character_.document(), character_.SavedDocument(), line.change.path,
                            [this](int32_t root, const std::function<bool()>& edit) {
                              // Running the edit through character_.Record makes the rebuilt node
                              // an ordinary recorded edit of the open character.
                              return character_.Record(root, edit);
                            });
}

// Reloads the changes on every pass, since a revert changes the list. The loop ends when no
// changes remain, on Close, or on an out-of-range row.
void SavingDialogs::Review(const std::function<void()>& changed) {
  for (int selected = 0;;) {
    const std::vector<ReviewLine> lines = Changes();
    if (lines.empty()) {
      messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleReview,
                     messages_.TextOf(::Text::kNoChanges));
      return;
    }
    ui::TableDialog table = ReviewTable(lines, ::Text::kReviewText);
    // Keeps the selection on the row last chosen, clamped when the list got shorter: with 3 lines
    // and selected 5, row 2 is selected.
    table.selectedRow = std::min(selected, static_cast<int>(lines.size()) - 1);
    table.buttons = {messages_.TextOf(::Text::kRevertSelected), messages_.TextOf(::Text::kClose)};
    // Close is both the default and the cancel button, so confirming or dismissing the table
    // leaves without reverting.
    table.defaultButton = 1;
    table.cancelButton = 1;
    const ui::TableChoice choice = messages_.ChooseFromTable(table);
    if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= lines.size())
      return;
    // A change that cannot go back on its own is said so; the list stays open.
    if (Revert(lines[static_cast<size_t>(choice.row)])) changed();
    else messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleReview,
                        messages_.TextOf(::Text::kReviewCannotRevert));
    // The next pass reselects this row even though the list was rebuilt.
    selected = choice.row;
  }
}

// A value given at start-up in paths_ wins. Otherwise the stored setting is used, where only "no"
// turns reviewing off, so a missing or any other value means yes.
bool SavingDialogs::ReviewsBeforeSaving() const {
  if (paths_.reviewBeforeSaving) return *paths_.reviewBeforeSaving;
  const std::optional<std::string> remembered = settings_.Value(kReviewBeforeSavingKey);
  return !remembered || *remembered != "no";
}

void SavingDialogs::SetReviewsBeforeSaving(bool review) {
  // Stored for later runs in every case.
  settings_.SetValue(kReviewBeforeSavingKey, review ? "yes" : "no");
  // The player's choice now stands over what the program was started with.
  if (paths_.reviewBeforeSaving) paths_.reviewBeforeSaving = review;
  // The callback is optional; when unset, nothing else follows the change.
  if (onReviewSettingChanged) onReviewSettingChanged(review);
}

// True lets Save go on. Nothing is shown when reviewing is off or nothing changed. Otherwise Save
// and Save-and-don't-ask-again both return true, the second also turning the setting off; Cancel
// or closing returns false.
bool SavingDialogs::ReviewBeforeSaving() {
  if (!ReviewsBeforeSaving()) return true;
  const std::vector<ReviewLine> lines = Changes();
  if (lines.empty()) return true;
  ui::TableDialog table = ReviewTable(lines, ::Text::kReviewBeforeSaving);
  table.buttons = {messages_.TextOf(::Text::kSave), messages_.TextOf(::Text::kSaveAndDontAskAgain),
                   messages_.TextOf(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 2;
  const ui::TableChoice choice = messages_.ChooseFromTable(table);
  if (choice.button == 1) SetReviewsBeforeSaving(false);
  return choice.button == 0 || choice.button == 1;
}
