// The operations that write the open character's file or replace it: saving with the player's
// consent, the unsaved-edits guard, the review of the changes, restoring a backup.
#include "app/editor_application.h"

#include "app/backup_rows.h"
#include "app/backups.h"
#include "app/document_diff.h"
#include "app/failure_text.h"
#include "app/stats_table.h"
#include "json/json_document.h"
#include "platform/files.h"

namespace {

// The settings key holding "yes" or "no"; ReviewsBeforeSaving reads it and SetReviewsBeforeSaving
// writes it.
constexpr const char* kReviewBeforeSavingKey = "reviewBeforeSaving";

// The time now as "hh:mm:ss".
std::string ClockTime() {
  const std::string stamp = platform::LocalTimeStamp();  // yyyymmdd-hhmmss
  // Cuts hh, mm and ss out of the part after the dash at index 8: a stamp ending "-143005" gives
  // "14:30:05".
  return stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

}  // namespace

// ---- saving ------------------------------------------------------------------------------------

bool EditorApplication::OnSaveClicked(std::string* error) {
  // A missing character list counts as nothing selected.
  const bool selected = main_.characterList && main_.characterList->CurrentSelection() >= 0;
  if (!saveEditor_->characterLoaded || !selected) {
    // Without a character there is no file name: saveFolder + ".json" would be written.
    lastSave_ = SaveResult{SaveOutcome::kNoCharacter, {}, {}};
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleSaveFailed,
                Text(::Text::kNoCharacterSelected));
  } else if (!IsModified()) {
    // The file holds this document already: writing it would only change its layout and add
    // a backup.
    lastSave_ = SaveResult{SaveOutcome::kNothingToSave, saveEditor_->loaded.path, {}};
    SetStatus({{::Text::kStatusNothingToSave, {}}});
  } else if (!ReviewBeforeSaving()) {
    lastSave_ = SaveResult{SaveOutcome::kCancelled, saveEditor_->loaded.path, {}};
  } else if (SaveAsking()) {
    return true;
  }
  // Every path except a completed save ends here, with lastSave_ set either by this method or by
  // SaveAsking.
  if (error) *error = lastSave_.Describe();
  return false;
}

// Calls Save again and again with a growing SaveConsent. A damaged file or one changed on disk is
// asked about once, its flag is set and the save is retried, so a file that is both needs two
// answers. Any other outcome that is not kSaved shows an error and ends the loop.
bool EditorApplication::SaveAsking() {
  SaveConsent consent;
  const std::string path = Shown(saveEditor_->loaded.path);
  for (;;) {
    lastSave_ = saveEditor_->Save(*document_, consent);
    switch (lastSave_.outcome) {
      case SaveOutcome::kSaved:
        MarkSaved();
        RefreshTitle();
        SetStatus({{::Text::kStatusSaved, {ClockTime(), path}}});
        return true;
      case SaveOutcome::kDamaged:
        // Button 0 is "Save anyway"; the default button 1 (Cancel) or any other answer gives up,
        // with lastSave_ still holding the refusal.
        if (Ask(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                Format(saveEditor_->loaded.damage.kind == Damage::Kind::kNotStandard
                           ? ::Text::kRewrittenSave
                           : ::Text::kDamagedSave,
                       {path, DescribeDamage(saveEditor_->loaded.damage)}),
                {::Text::kSaveAnyway, ::Text::kCancel}, 1) != 0)
          return false;
        consent.overDamaged = true;
        continue;
      case SaveOutcome::kChangedOnDisk:
        if (Ask(ui::MessageKind::kWarning, ::Text::kTitleChangedOnDisk,
                Format(::Text::kChangedOnDisk, {path}), {::Text::kSaveAnyway, ::Text::kCancel},
                1) != 0)
          return false;
        consent.overChanged = true;
        continue;
      // Every outcome that neither saved nor asks for consent falls through to the error message
      // below.
      default:
        break;
    }
    ::Text text = ::Text::kWriteFailed;
    switch (lastSave_.outcome) {
      case SaveOutcome::kNoCharacter: text = ::Text::kNoCharacterSelected; break;
      case SaveOutcome::kEmptyDocument: text = ::Text::kEmptyDocument; break;
      case SaveOutcome::kReadOnly: text = ::Text::kReadOnly; break;
      case SaveOutcome::kLocked: text = ::Text::kLocked; break;
      case SaveOutcome::kNotWritable: text = ::Text::kNotWritable; break;
      case SaveOutcome::kTooLarge: text = ::Text::kTooLarge; break;
      case SaveOutcome::kWouldNotLoad: text = ::Text::kWouldNotLoad; break;
      case SaveOutcome::kBackupFailed: text = ::Text::kBackupFailed; break;
      case SaveOutcome::kDiskFull: text = ::Text::kDiskFull; break;
      default: break;
    }
    // A cause the player can act on is named in their language: "no permission" alone would
    // mislead for a file the game holds, and the system's text may be English.
    const bool known = lastSave_.failure != platform::FileFailure::kNone &&
                       lastSave_.failure != platform::FileFailure::kOther;
    // Example: kReadOnly with failure kNone keeps the read-only text, but with a specific failure
    // it becomes the generic text and ExplainFailure names the cause; a backup failure keeps its
    // own text in both cases.
    if (known && text != ::Text::kBackupFailed) text = ::Text::kWriteFailed;
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleSaveFailed,
                Format(text, {path, ExplainFailure(lastSave_.failure, Shown(lastSave_.detail),
                                                   language_)}));
    return false;
  }
}

// True means the caller may go on, either after a successful save or with the edits dropped;
// Cancel, any other answer or a failed save gives false.
bool EditorApplication::ResolveUnsavedEdits() {
  const int answer = Ask(ui::MessageKind::kWarning, ::Text::kTitleUnsaved,
                         Format(::Text::kUnsavedQuestion, {CharacterName()}),
                         {::Text::kSave, ::Text::kDontSave, ::Text::kCancel});
  if (answer == 0) return SaveAsking();
  return answer == 1;
}

// Closing goes ahead at once for an unmodified document; otherwise it goes ahead only if the
// player resolves the edits.
bool EditorApplication::OnCloseRequested() { return !IsModified() || ResolveUnsavedEdits(); }

// ---- restoring a backup ---------------------------------------------------------

void EditorApplication::OnRestoreClicked() {
  // Backups are looked up by the open file's path, so without a path there is nothing to list.
  if (!saveEditor_->characterLoaded || saveEditor_->loaded.path.empty()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                Text(::Text::kNoCharacterSelected));
    return;
  }
  const std::string path = saveEditor_->loaded.path;
  const std::vector<BackupRow> rows = DescribeBackups(path);
  if (rows.empty()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                Format(::Text::kNoBackups, {CharacterName()}));
    return;
  }
  ui::TableDialog table;
  table.title = Text(::Text::kTitleBackups);
  table.text = Format(::Text::kBackupsText, {CharacterName()});
  table.columns = {Text(::Text::kColumnTime), Text(::Text::kColumnSize), Text(::Text::kLevel),
                   Text(::Text::kGold), Text(::Text::kColumnOriginal),
                   Text(::Text::kColumnCondition)};
  for (const BackupRow& row : rows)
    table.rows.push_back({row.entry.time, std::to_string(row.entry.size), row.level, row.gold,
                          row.entry.original ? Text(::Text::kOriginalMark) : std::string(),
                          row.damaged ? Text(::Text::kDamagedMark) : std::string()});
  table.buttons = {Text(::Text::kRestore), Text(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 1;
  const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
  // Only the Restore button with a row inside the list goes on; a row index out of range is
  // treated like Cancel.
  if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= rows.size()) return;
  const BackupRow& row = rows[static_cast<size_t>(choice.row)];
  const BackupEntry& entry = row.entry;
  // An incomplete backup is refused before the player is asked about unsaved edits.
  if (!entry.complete) {
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleBackups,
                Format(::Text::kBackupIncomplete, {CharacterName(), entry.time}));
    return;
  }
  // The restored file replaces what is open: unsaved edits are asked about first.
  if (IsModified() && !ResolveUnsavedEdits()) return;
  // The damaged form of the question is used when the row is marked damaged; any answer but
  // Restore stops here.
  if (Ask(ui::MessageKind::kWarning, ::Text::kTitleBackups,
          Format(row.damaged ? ::Text::kRestoreDamaged : ::Text::kRestoreQuestion,
                 {CharacterName(), entry.time}),
          {::Text::kRestore, ::Text::kCancel}) != 0)
    return;
  // Follows the same retry pattern as SaveAsking: one "Save anyway" for a file changed on disk,
  // after which a second kChangedOnDisk is reported as a write failure.
  bool overChanged = false;
  for (;;) {
    // Clearing first makes LastFileFailure reflect only this attempt, which the error text then
    // explains.
    platform::ClearFileFailure();
    const RestoreResult result = RestoreBackup(path, entry, row.damaged, overChanged);
    const platform::FileFailure failure = platform::LastFileFailure();
    if (result.restored()) break;
    if (result.outcome == RestoreOutcome::kChangedOnDisk && !overChanged) {
      if (Ask(ui::MessageKind::kWarning, ::Text::kTitleChangedOnDisk,
              Format(::Text::kChangedOnDisk, {Shown(path)}),
              {::Text::kSaveAnyway, ::Text::kCancel}) != 0)
        return;
      overChanged = true;
      continue;
    }
    ::Text text = ::Text::kWriteFailed;
    if (result.outcome == RestoreOutcome::kLocked) text = ::Text::kLocked;
    else if (result.outcome == RestoreOutcome::kReadOnly) text = ::Text::kReadOnly;
    else if (result.outcome == RestoreOutcome::kIncomplete) text = ::Text::kBackupIncomplete;
    // The incomplete message names the character and the backup time; the others name the file and
    // the cause.
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleBackups,
                text == ::Text::kBackupIncomplete
                    ? Format(text, {CharacterName(), entry.time})
                    : Format(text, {Shown(path), ExplainFailure(failure, Shown(result.detail),
                                                                language_)}));
    return;
  }
  // The restored file is what is open now; the edits before it are gone with their history.
  LoadSelected(openIndex_);
  SetStatus({{::Text::kStatusRestored, {entry.time, Shown(path)}}});
}

// ---- reviewing the changes ---------------------------------------------------------------------

JsonDocument EditorApplication::SavedDocument() const {
  // Rebuilds the saved contents without reading the file when possible: the current document is
  // copied and the history is replayed back to the position of the last save.
  JsonDocument saved = *document_;
  if (savedPosition_ != kUnreachable && history_.Replay(saved, savedPosition_)) return saved;
  // When that position is unreachable or the replay fails, the file at the loaded path is read
  // instead.
  LoadCharacter(saveEditor_->loaded.path, saved);
  return saved;
}

std::vector<ReviewLine> EditorApplication::Changes() const {
  if (!saveEditor_->characterLoaded) return {};
  const auto slotName = [this](int32_t item) { return SlotName(item); };
  // A save that is not standard JSON changes on saving where the player did nothing: the lines
  // compare the file as it reads with what would be written.
  if (saveEditor_->loaded.damage.kind == Damage::Kind::kNotStandard) {
    // This branch runs before the IsModified check, so an unedited non-standard file still lists
    // lines.
    JsonDocument file;
    LoadCharacterAsItReads(saveEditor_->loaded.path, file);
    return ReviewLines(file, AsWritten(*document_), *statsTable_, *saveEditor_, slotName, language_);
  }
  if (!IsModified()) return {};
  return ReviewLines(SavedDocument(), *document_, *statsTable_, *saveEditor_, slotName, language_);
}

// One row per line in the same order, so a chosen row index is also an index into lines.
ui::TableDialog EditorApplication::ReviewTable(const std::vector<ReviewLine>& lines,
                                               ::Text text) const {
  ui::TableDialog table;
  table.title = UiText(::Text::kTitleReview, language_);
  table.text = ::Format(text, language_, {CharacterName()});
  table.columns = {UiText(::Text::kColumnItem, language_), UiText(::Text::kColumnBefore, language_),
                   UiText(::Text::kColumnAfter, language_)};
  for (const ReviewLine& line : lines) table.rows.push_back({line.label, line.before, line.after});
  return table;
}

// Undoes one review line: an inserted affix is deleted whole, an added value is deleted from its
// parent, and a changed value gets the saved record back. It returns false when a node is not
// found, when the kind is none of these, or when the recorded edit fails.
bool EditorApplication::Revert(const ReviewLine& line) {
  const std::string& path = line.change.path;
  if (!line.insertedElement.empty()) {
    // The whole inserted affix goes; its array is the edit's subtree.
    const size_t bracket = line.insertedElement.rfind('[');
    // The path up to the last '[' names the array: "X.RolledAffixes[3]" resolves
    // "X.RolledAffixes".
    const int32_t array = document_->ResolveNode(line.insertedElement.substr(0, bracket));
    if (array == 0) return false;
    return RecordEdit(array, [&] { return document_->DeleteNode(line.insertedElement, {}); });
  }
  const int32_t node = document_->ResolveNode(path);
  if (node == 0) return false;
  if (line.change.kind == ValueChange::Kind::kAdded) {
    // The direct parent (one level up) is the recorded subtree, since the deletion changes it.
    const int32_t parent = document_->GetAncestor({}, node, 1);
    if (parent == 0) return false;
    return RecordEdit(parent, [&] { return document_->DeleteNode({}, node); });
  }
  // Any other kind of change is not reverted here.
  if (line.change.kind != ValueChange::Kind::kChanged) return false;
  // The record the file holds, whole: its value and its type as they were.
  const JsonDocument saved = SavedDocument();
  const int32_t was = saved.ResolveNode(path);
  if (was == 0) return false;
  // These are the records of the whole saved subtree, so nested members and the value's type come
  // back too.
  const std::vector<JsonNode> record = SubtreeRecords(saved, was);
  return RecordEdit(node, [&] {
    // The current node's whole subtree, counted by its records, is replaced by the saved records.
    ReplaceRecords(*document_, node, SubtreeRecords(*document_, node).size(), record);
    return true;
  });
}

void EditorApplication::OnReviewClicked() {
  // Each pass recomputes the lines, so after a revert the table shows what is left, and selected
  // keeps the chosen row.
  for (int selected = 0;;) {
    const std::vector<ReviewLine> lines = Changes();
    if (lines.empty()) {
      ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleReview, Text(::Text::kNoChanges));
      return;
    }
    ui::TableDialog table = ReviewTable(lines, ::Text::kReviewText);
    // Clamped to the last row: reverting row 4 of 5 leaves 4 lines, and min(4, 3) selects row 3.
    table.selectedRow = std::min(selected, static_cast<int>(lines.size()) - 1);
    table.buttons = {Text(::Text::kRevertSelected), Text(::Text::kClose)};
    // Close is both the default and the cancel button, so the default answer leaves without
    // reverting anything.
    table.defaultButton = 1;
    table.cancelButton = 1;
    const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
    if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= lines.size())
      return;
    // A failed revert ends the review without calling AfterDocumentChanged.
    if (!Revert(lines[static_cast<size_t>(choice.row)])) return;
    AfterDocumentChanged();
    selected = choice.row;
  }
}

// A value given at start wins. Otherwise the stored setting decides: only "no" turns the review
// off, so an absent or any other value means review.
bool EditorApplication::ReviewsBeforeSaving() const {
  if (paths_.reviewBeforeSaving) return *paths_.reviewBeforeSaving;
  const std::optional<std::string> remembered = settings_.Value(kReviewBeforeSavingKey);
  return !remembered || *remembered != "no";
}

// Persists the choice and sets the checkbox to match when the checkbox exists.
void EditorApplication::SetReviewsBeforeSaving(bool review) {
  settings_.SetValue(kReviewBeforeSavingKey, review ? "yes" : "no");
  // The player's choice now stands over what the program was started with.
  if (paths_.reviewBeforeSaving) paths_.reviewBeforeSaving = review;
  if (main_.reviewFirst) main_.reviewFirst->SetChecked(review);
}

void EditorApplication::OnReviewFirstToggled() {
  if (main_.reviewFirst) SetReviewsBeforeSaving(main_.reviewFirst->Checked());
}

// True lets the save go on. With review off or no lines there is no dialog; otherwise Save or
// "Save and don't ask again" proceed, while Cancel stops.
bool EditorApplication::ReviewBeforeSaving() {
  if (!ReviewsBeforeSaving()) return true;
  const std::vector<ReviewLine> lines = Changes();
  if (lines.empty()) return true;
  ui::TableDialog table = ReviewTable(lines, ::Text::kReviewBeforeSaving);
  table.buttons = {Text(::Text::kSave), Text(::Text::kSaveAndDontAskAgain), Text(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 2;
  const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
  // "Save and don't ask again" turns the review off for later saves and still saves this time.
  if (choice.button == 1) SetReviewsBeforeSaving(false);
  return choice.button == 0 || choice.button == 1;
}
