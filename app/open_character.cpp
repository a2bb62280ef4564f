#include "app/open_character.h"

#include <limits>

#include "app/document_diff.h"
#include "app/equipment_view.h"
#include "app/save_editor.h"

// ---- opening -----------------------------------------------------------------------------------

const LoadedCharacter& OpenCharacter::Open(const std::string& path) {
  // A lock held for the character open before belongs to it, not to this one.
  if (lock_.held() && loaded_.path != path) lock_.Release();
  open_ = true;
  ++openCount_;
  loaded_ = LoadCharacter(path, document_);
  history_.Clear();
  MarkSaved();
  return loaded_;
}

SaveLock::State OpenCharacter::HoldLock(const std::string& path, std::string* error) {
  return lock_.Take(path, error);
}

// ---- edits -------------------------------------------------------------------------------------

bool OpenCharacter::Record(int32_t root, const std::function<bool()>& edit) {
  const size_t before = history_.Position();
  const bool applied = history_.Record(document_, root, edit);
  // An edit made after undoing past the saved state drops that state from the history: the
  // document can no longer come back to what the file holds by undoing.
  if (history_.Position() != before && savedPosition_ > before) savedPosition_ = kUnreachable;
  return applied;
}

ValueHint OpenCharacter::HintFor(const std::string& path, const std::string& text) const {
  return StatValueHint(document_, path, text);
}

OpenCharacter::SetOutcome OpenCharacter::SetValue(const std::string& path, const std::string& text) {
  const int32_t node = document_.ResolveNode(path);
  if (node == 0) return SetOutcome::kNoNode;
  const bool applied = Record(node, [&] { return CommitCellValue(document_, path, text); });
  return applied ? SetOutcome::kApplied : SetOutcome::kUnchanged;
}

bool OpenCharacter::AddMember(const std::string& objectPath, const std::string& name,
                              const std::string& text) {
  const int32_t parent = objectPath.empty() ? 0 : document_.ResolveNode(objectPath);
  int32_t type = 0;
  if (parent != 0) document_.GetValue({}, parent, &type);
  if (type != kObject || document_.ResolveNode(objectPath + "." + name) != 0) return false;
  return Record(parent, [&] {
    return document_.InsertChild({}, parent, {}, name) != 0 &&
           CommitCellValue(document_, objectPath + "." + name, text);
  });
}

OpenCharacter::InsertBlock OpenCharacter::AffixInsertBlock(int32_t item) const {
  int32_t type = 0;
  int32_t node = 0;
  document_.GetValue(AffixesPath(item), {}, &type, false, &node);
  // The affix list, beside the other members an item with affixes has (equipment_view.h).
  if (node != 0 && type == kArray && document_.ChildCount(EffectsPath(item)) >= 2)
    return InsertBlock::kNone;
  if (document_.ResolveNode("InventoryEquipped[" + std::to_string(item) + "]") == 0)
    return InsertBlock::kNoItem;
  return InsertBlock::kTakesNoAffixes;
}

bool OpenCharacter::InsertAffix(int32_t item, const AffixFields& fields) {
  if (AffixInsertBlock(item) != InsertBlock::kNone) return false;
  const int32_t array = document_.ResolveNode(AffixesPath(item));
  return Record(array, [&] { return ::InsertAffix(document_, item, fields); });
}

bool OpenCharacter::Undo() { return history_.Undo(document_); }
bool OpenCharacter::Redo() { return history_.Redo(document_); }

// ---- what differs from the file ----------------------------------------------------------------

void OpenCharacter::MarkSaved() {
  savedPosition_ = history_.Position();
  savedFingerprint_ = history_.Fingerprint();
  compared_.reset();
}

bool OpenCharacter::IsModified() const {
  if (!open_ || history_.Position() == savedPosition_) return false;
  if (history_.Fingerprint() != savedFingerprint_) return true;
  // Edits that cancel out (a value typed back, a change reverted in the review) leave what the
  // file holds: compared once, record by record.
  if (!compared_ || compared_->position != history_.Position() ||
      compared_->fingerprint != history_.Fingerprint())
    compared_ = Compared{history_.Position(), history_.Fingerprint(),
                         SavedDocument().Nodes() != document_.Nodes()};
  return compared_->modified;
}

JsonDocument OpenCharacter::SavedDocument() const {
  JsonDocument saved = document_;
  if (savedPosition_ != kUnreachable && history_.Replay(saved, savedPosition_)) return saved;
  LoadCharacter(loaded_.path, saved);
  return saved;
}

std::optional<OpenCharacter::Comparison> OpenCharacter::Compare() const {
  if (!open_) return std::nullopt;
  // A save that is not standard JSON changes on saving where the player did nothing: the file as
  // it reads against what would be written.
  if (loaded_.damage.kind == Damage::Kind::kNotStandard) {
    Comparison comparison;
    LoadCharacterAsItReads(loaded_.path, comparison.before);
    comparison.after = AsWritten(document_);
    return comparison;
  }
  if (!IsModified()) return std::nullopt;
  return Comparison{SavedDocument(), document_};
}

bool OpenCharacter::RevertAdded(const std::string& path) {
  const int32_t node = document_.ResolveNode(path);
  if (node == 0) return false;
  const int32_t parent = document_.GetAncestor({}, node, 1);
  if (parent == 0) return false;
  return Record(parent, [&] { return document_.DeleteNode({}, node); });
}

bool OpenCharacter::RevertChanged(const std::string& path) {
  const int32_t node = document_.ResolveNode(path);
  if (node == 0) return false;
  // The record the file holds, whole: its value and its type as they were.
  const JsonDocument saved = SavedDocument();
  const int32_t was = saved.ResolveNode(path);
  if (was == 0) return false;
  const std::vector<JsonNode> record = SubtreeRecords(saved, was);
  return Record(node, [&] {
    ReplaceRecords(document_, node, SubtreeRecords(document_, node).size(), record);
    return true;
  });
}

// ---- the file ----------------------------------------------------------------------------------

SaveResult OpenCharacter::Save(SaveConsent consent) {
  if (!open_ || loaded_.path.empty()) return SaveResult{SaveOutcome::kNoCharacter, {}, {}};
  // The file holds this document already: writing it would only change its layout and add a
  // backup.
  if (!IsModified()) return SaveResult{SaveOutcome::kNothingToSave, loaded_.path, {}};
  const SaveResult result = SaveCharacter(document_, loaded_, consent, &backups_);
  if (result.saved()) MarkSaved();
  return result;
}

std::vector<BackupRow> OpenCharacter::Backups() const {
  if (!open_ || loaded_.path.empty()) return {};
  return DescribeBackups(loaded_.path);
}

RestoreResult OpenCharacter::Restore(const BackupEntry& entry, bool overDamaged, bool overChanged) {
  const std::string path = loaded_.path;
  const RestoreResult result = RestoreBackup(path, entry, overDamaged, overChanged, &backups_);
  // The restored file is what is open now; the edits before it are gone with their history.
  if (result.restored()) Open(path);
  return result;
}
