#pragma once
// OpenCharacter: one character file opened for editing, with no window. It owns the document, the
// record of the file it was read from (fingerprint, damage), the undo history, which history
// position the file holds, the save's lock while it is held, and the backups made in this session.
//
// The window (EditorApplication) and each fendra-cli character command run the same operations on
// it; they differ only in how they ask the player and how they say the outcome. Every operation
// returns what happened, never asks: a save that needs consent returns the reason, and the caller
// asks and saves again with the consent given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/backup_rows.h"
#include "app/backups.h"
#include "app/character_file.h"
#include "app/edit_history.h"
#include "app/save_lock.h"
#include "app/value_commit.h"
#include "json/json_document.h"

struct AffixFields;

class OpenCharacter {
 public:
  // Reads the file at `path` (native) as the editor opens it (LoadCharacter); the history starts
  // empty. What was read, and whether it was damaged, is in the result. Nothing open before is
  // kept, not even its edits: the caller asks about them first.
  const LoadedCharacter& Open(const std::string& path);
  bool IsOpen() const { return open_; }
  const LoadedCharacter& loaded() const { return loaded_; }
  // Counts the opens: what was shown of one open never reaches the document of another.
  int openCount() const { return openCount_; }
  const JsonDocument& document() const { return document_; }
  // For edits made through Record and for reading; any other change is not undoable.
  JsonDocument& document() { return document_; }

  // ---- edits: each one an undoable step ----
  // Runs `edit`, which changes nothing outside the subtree of node `root`, as one undoable edit.
  bool Record(int32_t root, const std::function<bool()>& edit);
  // What a typed value for the node at `path` deserves before it is stored (value_commit.h).
  ValueHint HintFor(const std::string& path, const std::string& text) const;
  enum class SetOutcome { kApplied, kUnchanged, kNoNode };
  // Stores the typed `text` at `path` as a cell stores it (CommitCellValue).
  SetOutcome SetValue(const std::string& path, const std::string& text);
  // Adds member `name` with the typed `text` to the object at `objectPath`; false when that is
  // no object (nothing is guessed) or the member is there already.
  bool AddMember(const std::string& objectPath, const std::string& name, const std::string& text);
  // Why an affix cannot be inserted into equipped item `item`, or nothing when it can.
  enum class InsertBlock { kNone, kNoItem, kTakesNoAffixes };
  InsertBlock AffixInsertBlock(int32_t item) const;
  // Appends the affix built from `fields` to item `item`'s RolledAffixes.
  bool InsertAffix(int32_t item, const AffixFields& fields);
  bool Undo();
  bool Redo();
  bool CanUndo() const { return history_.CanUndo(); }
  bool CanRedo() const { return history_.CanRedo(); }
  const EditHistory& history() const { return history_; }

  // ---- what differs from the file ----
  // Whether the document differs from what the file holds (as loaded or last saved).
  bool IsModified() const;
  // The document as the file holds it, rebuilt from the history; read from the file when the
  // history cannot reach it.
  JsonDocument SavedDocument() const;
  // The two documents a review compares: what the file holds and what saving would write. For a
  // save that is not standard JSON, the file as it reads against the document as written (saving
  // changes what the player never touched); otherwise nothing when nothing differs.
  struct Comparison {
    JsonDocument before;
    JsonDocument after;
  };
  std::optional<Comparison> Compare() const;
  // Puts the value at `path` back as the file holds it, as one undoable edit: a changed value gets
  // its old record, an added member or element goes (`insertedElement`: a whole inserted element).
  bool RevertChanged(const std::string& path);
  bool RevertAdded(const std::string& path);

  // ---- the file ----
  // Takes the save's lock for as long as this character stays open (a command that writes holds
  // it from reading to replacing); saving and restoring take it for their own time otherwise.
  SaveLock::State HoldLock(const std::string& path, std::string* error = nullptr);
  // Writes the document over the file (SaveCharacter) with the consents given. kNoCharacter when
  // nothing is open, kNothingToSave (nothing written) when the file holds this document already.
  SaveResult Save(SaveConsent consent = {});
  std::vector<BackupRow> Backups() const;
  // Puts a backup in the file's place (RestoreBackup) and opens the restored file: the edits
  // before it go with their history.
  RestoreResult Restore(const BackupEntry& entry, bool overDamaged, bool overChanged);

 private:
  void MarkSaved();

  bool open_ = false;
  int openCount_ = 0;
  LoadedCharacter loaded_;
  JsonDocument document_;
  EditHistory history_;
  // The history position of the document the file holds; kUnreachable once no undo or redo can
  // bring that document back.
  static constexpr size_t kUnreachable = static_cast<size_t>(-1);
  size_t savedPosition_ = 0;
  uint64_t savedFingerprint_ = 0;  // the history's Fingerprint of the document the file holds
  // The last full comparison with the file's document: at which history position and fingerprint
  // it was made, and whether they differed.
  struct Compared {
    size_t position = 0;
    uint64_t fingerprint = 0;
    bool modified = true;
  };
  mutable std::optional<Compared> compared_;
  SaveLock lock_;
  std::string lockedPath_;  // the file lock_ is the lock of, while it is held
  SessionBackups backups_;
};
