#pragma once
// What the restore dialog and `fendra-cli backups` show of each backup, and restoring one.
#include <string>
#include <vector>

#include "app/backups.h"

struct BackupRow {
  BackupEntry entry;
  std::string level;  // Stats.Level as the file holds it (GBK); empty when it has none
  std::string gold;   // Stats.Gold
  // It does not load strictly (or holds no document, or cannot be read): restoring it would put
  // a damaged save in place.
  bool damaged = false;
};

// The backups of the character at `characterPath`, newest first, each read for its level and gold.
std::vector<BackupRow> DescribeBackups(const std::string& characterPath);

enum class RestoreOutcome {
  kRestored,
  kIncomplete,     // the backup is not complete (BackupEntry::complete) or empty: never restored
  kDamaged,        // the backup does not load strictly, and no consent was given
  kLocked,         // another editor process is writing the character
  kReadOnly,       // the character file is read-only
  kNotWritable,    // the running user may not write the character file
  kChangedOnDisk,  // the file changed after it was backed up, and no consent was given
  kFailed,         // it could not be read, backed up or written
};

struct RestoreResult {
  RestoreOutcome outcome = RestoreOutcome::kRestored;
  std::string detail;  // the English reason
  bool restored() const { return outcome == RestoreOutcome::kRestored; }
};

// Puts backup `entry` in the place of the character file, under the save's lock: the current
// file is backed up first, then replaced as a save replaces it (platform::ReplaceFileChecked) as
// long as it still holds what was backed up at the last moment. A backup that is not complete is never
// put in place; one that does not load strictly only with `overDamaged`; `overChanged` writes
// over a file that changed after its backup was made. Nothing is changed unless restored().
// The backup of the current file is recorded in `backups` when given.
RestoreResult RestoreBackup(const std::string& characterPath, const BackupEntry& entry,
                            bool overDamaged = false, bool overChanged = false,
                            SessionBackups* backups = nullptr);
