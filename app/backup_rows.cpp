#include "app/backup_rows.h"

#include "app/character_file.h"
#include "json/json_document.h"
#include "platform/files.h"

std::vector<BackupRow> DescribeBackups(const std::string& characterPath) {
  std::vector<BackupRow> rows;
  for (BackupEntry& entry : ListBackups(characterPath)) {
    BackupRow row;
    JsonDocument document;
    LoadCharacter(entry.path, document);
    row.level = document.GetValue("Stats.Level");
    row.gold = document.GetValue("Stats.Gold");
    row.entry = std::move(entry);
    rows.push_back(std::move(row));
  }
  return rows;
}

bool RestoreBackup(const std::string& characterPath, const BackupEntry& entry, std::string* error) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(characterPath);
  if (status && status->readOnly) {
    if (error) *error = characterPath + ": the file is read-only; nothing was restored";
    return false;
  }
  std::optional<std::string> bytes = platform::ReadWholeFile(entry.path);
  if (!bytes) {
    if (error) *error = entry.path + ": cannot read the backup; nothing was restored";
    return false;
  }
  if (!BackUpNow(characterPath, error)) return false;
  return platform::ReplaceFileAtomically(characterPath, *bytes, error);
}
