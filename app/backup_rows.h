#pragma once
// What the restore dialog and `fendra-cli backups` show of each backup, and restoring one.
#include <string>
#include <vector>

#include "app/backups.h"

struct BackupRow {
  BackupEntry entry;
  std::string level;  // Stats.Level as the file holds it (GBK); empty when it has none
  std::string gold;   // Stats.Gold
};

// The backups of the character at `characterPath`, newest first, each read for its level and gold.
std::vector<BackupRow> DescribeBackups(const std::string& characterPath);

// Puts backup `entry` in the place of the character file: the current file is backed up first,
// then replaced crash-safely by the backup's bytes. A read-only character file is not replaced.
// False, with the English reason in *error, when nothing was changed.
bool RestoreBackup(const std::string& characterPath, const BackupEntry& entry,
                   std::string* error = nullptr);
