/*
 * Reads each backup of a character for the restore list and puts a chosen backup in place of the
 * character file. DescribeBackups loads every listed backup to read its level and gold and to flag
 * damage. RestoreBackup keeps a fixed order: take the save's lock, clear leftover temporary files,
 * check the file may be written, read and check the backup's bytes, fingerprint the current file,
 * back it up, then replace it. Unless overChanged, a last check before the replacement compares
 * the file on disk with that fingerprint. Every refusal returns before the file is replaced.
 */
#include "app/backup_rows.h"

#include "app/character_file.h"
#include "app/save_lock.h"
#include "json/json_document.h"
#include "platform/files.h"

std::vector<BackupRow> DescribeBackups(const std::string& characterPath) {
  std::vector<BackupRow> rows;
  for (BackupEntry& entry : ListBackups(characterPath)) {
    BackupRow row;
    JsonDocument document;
    const LoadedCharacter read = LoadCharacter(entry.path, document);
    row.level = document.GetValue("Stats.Level");
    row.gold = document.GetValue("Stats.Gold");
    // A backup that cannot be read, fails to load strictly or holds no nodes still gets a row,
    // marked damaged.
    row.damaged = !read.readable || read.damage.damaged() || document.NodeCount() == 0;
    row.entry = std::move(entry);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

RestoreResult Refused(RestoreOutcome outcome, std::string detail) {
  // Every refusal's detail ends the same way, such as "x.json: the file is read-only; nothing was
  // restored".
  return RestoreResult{outcome, std::move(detail) + "; nothing was restored"};
}

}  // namespace

RestoreResult RestoreBackup(const std::string& characterPath, const BackupEntry& entry,
                            bool overDamaged, bool overChanged, SessionBackups* backups) {
  std::string reason;
  SaveLock lock;
  // Only kHeld goes on; a busy lock or a failure to take it refuses before anything is read or
  // written.
  switch (lock.Take(characterPath, &reason)) {
    case SaveLock::State::kHeld: break;
    case SaveLock::State::kBusy:
      return Refused(RestoreOutcome::kLocked,
                     characterPath + ": another editor is saving this character");
    case SaveLock::State::kFailed: return Refused(RestoreOutcome::kFailed, reason);
  }
  RemoveLeftoverTemporaryFiles(characterPath);
  const std::optional<platform::FileStatus> status = platform::StatusOf(characterPath);
  // status is empty when no character file exists, and then both write checks are skipped.
  if (status && status->readOnly)
    return Refused(RestoreOutcome::kReadOnly, characterPath + ": the file is read-only");
  if (status && !platform::MayWriteFile(characterPath, &reason))
    return Refused(RestoreOutcome::kNotWritable,
                   characterPath + ": you may not write this file (" + reason + ")");
  std::optional<std::string> bytes = platform::ReadWholeFile(entry.path);
  if (!bytes) return Refused(RestoreOutcome::kFailed, entry.path + ": cannot read the backup");
  // Checked on the bytes that will be written, not on what the list showed.
  {
    JsonDocument document;
    const LoadedCharacter backup = LoadCharacterBytes(entry.path, std::string(*bytes), document);
    // An empty backup, or one of blanks only, gives npos and is refused as incomplete, as is one
    // whose last non-blank byte is neither '}' nor ']'.
    const size_t last = bytes->find_last_not_of(" \t\r\n");
    if (last == std::string::npos || ((*bytes)[last] != '}' && (*bytes)[last] != ']'))
      return Refused(RestoreOutcome::kIncomplete, entry.path + ": the backup is not complete");
    // Damage can be overridden with overDamaged; incompleteness, checked above, never can.
    if ((backup.damage.damaged() || document.NodeCount() == 0) && !overDamaged)
      return Refused(RestoreOutcome::kDamaged,
                     entry.path + ": the backup is damaged (it does not load as a whole save); "
                                  "--force restores it");
  }
  // What is there now is kept first, and it is what may be replaced.
  LoadedCharacter current;
  current.path = characterPath;
  // Fingerprinted from the bytes and status read now, so the last check compares the file with
  // what was there before its backup was made.
  if (status) {
    std::optional<std::string> now = platform::ReadWholeFile(characterPath);
    if (!now) return Refused(RestoreOutcome::kFailed, characterPath + ": cannot read the file");
    current.fingerprint.exists = true;
    current.fingerprint.size = static_cast<int64_t>(now->size());
    current.fingerprint.hash = HashBytes(*now);
    current.fingerprint.modified = status->modified;
    current.fingerprint.device = status->device;
    current.fingerprint.fileId = status->fileId;
  }
  SessionBackups ownBackups;
  // The caller's SessionBackups records this backup when one is given; otherwise a local one is
  // used and thrown away.
  if (!(backups ? *backups : ownBackups).BackUpNow(characterPath, &reason))
    return Refused(RestoreOutcome::kFailed, reason);
  ReachSaveStep(SaveStep::kBackedUp);
  platform::ReplaceOptions options;
  // Runs at the last moment before the replacement; false stops it, which ends below as
  // kChangedOnDisk.
  options.lastCheck = [&](std::string*) {
    ReachSaveStep(SaveStep::kWritten);
    return overChanged || UnchangedOnDisk(current);
  };
  switch (platform::ReplaceFileChecked(characterPath, *bytes, options, &reason)) {
    case platform::ReplaceOutcome::kReplaced: return RestoreResult{};
    case platform::ReplaceOutcome::kStopped:
      return Refused(RestoreOutcome::kChangedOnDisk,
                     characterPath + ": the file changed on disk while the backup was put back "
                                     "(--force overwrites it)");
    // A full disk and any other failure both end as kFailed, with reason as the detail.
    case platform::ReplaceOutcome::kDiskFull:
    case platform::ReplaceOutcome::kFailed: break;
  }
  return Refused(RestoreOutcome::kFailed, reason);
}
