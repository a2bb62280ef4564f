#include "app/backups.h"

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/strings.h"

namespace {

constexpr std::string_view kBackupEnd = ".json.bak";
constexpr std::string_view kOriginalEnd = ".original.json.bak";
constexpr size_t kIdLength = 18;  // yyyymmdd-hhmmss-nn
// A backup's name is its character's name, the id and the end: within the 255 bytes a file name
// may have, the character's part is shortened (ShortenedName keeps it unique).
constexpr size_t kLongestName = 255;

// The first part of the backup names of the character file `characterPath`.
std::string StemOf(const std::string& characterPath) {
  return platform::ShortenedName(platform::FileBaseName(characterPath, false),
                                 kLongestName - 1 - kIdLength - kOriginalEnd.size());
}

// Whether a backup holds a whole save as far as its end shows: not empty, and its last byte that
// is not blank closes the document. Every backup this program makes appears whole (WriteNewFile);
// one an older version was stopped in the middle of writing ends anywhere.
bool LooksComplete(const std::string& path) {
  const std::optional<std::string> end = platform::ReadFileEnd(path, 64);
  if (!end) return false;
  const size_t last = end->find_last_not_of(" \t\r\n");
  return last != std::string::npos && ((*end)[last] == '}' || (*end)[last] == ']');
}

bool IsId(std::string_view id) {
  if (id.size() != kIdLength || id[8] != '-' || id[15] != '-') return false;
  for (size_t i = 0; i < id.size(); ++i)
    if (i != 8 && i != 15 && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
  return true;
}

// The entry of a backup file name of the character `baseName`; nothing for any other file.
std::optional<BackupEntry> EntryOf(const std::string& folder, const std::string& baseName,
                                   const std::string& fileName) {
  std::string_view rest(fileName);
  if (rest.size() <= baseName.size() + 1 || rest.substr(0, baseName.size()) != baseName ||
      rest[baseName.size()] != '.')
    return std::nullopt;
  rest.remove_prefix(baseName.size() + 1);
  BackupEntry entry;
  if (rest.size() == kIdLength + kOriginalEnd.size() && rest.substr(kIdLength) == kOriginalEnd) {
    entry.original = true;
  } else if (rest.size() != kIdLength + kBackupEnd.size() || rest.substr(kIdLength) != kBackupEnd) {
    return std::nullopt;
  }
  const std::string_view id = rest.substr(0, kIdLength);
  if (!IsId(id)) return std::nullopt;
  entry.id = std::string(id);
  entry.path = folder + fileName;
  entry.time = platform::ReadableTimeStamp(id);
  if (std::optional<platform::FileStatus> status = platform::StatusOf(entry.path))
    entry.size = status->size;
  entry.complete = LooksComplete(entry.path);
  return entry;
}

// Oldest first: the id sorts by time stamp, then counter.
std::vector<BackupEntry> BackupsOldestFirst(const std::string& characterPath) {
  const std::string folder = BackupFolderOf(characterPath);
  const std::string baseName = StemOf(characterPath);
  std::vector<std::string> names;
  platform::FindFiles(folder, "*.json.bak", false, names);
  std::vector<BackupEntry> entries;
  for (const std::string& name : names)
    if (std::optional<BackupEntry> entry = EntryOf(folder, baseName, name)) entries.push_back(*entry);
  std::sort(entries.begin(), entries.end(),
            [](const BackupEntry& a, const BackupEntry& b) { return a.id < b.id; });
  return entries;
}

// Removes all but the newest kBackupsKept complete backups that are not the original. A backup
// that is not complete neither counts nor is removed: it may hold all that is left of something.
void Prune(const std::string& characterPath) {
  std::vector<BackupEntry> regular;
  for (BackupEntry& entry : BackupsOldestFirst(characterPath))
    if (!entry.original && entry.complete) regular.push_back(std::move(entry));
  for (size_t i = 0; i + kBackupsKept < regular.size(); ++i) platform::RemoveFile(regular[i].path);
}

// The name `entry` has with the original's mark (`original`) or without.
std::string Marked(const BackupEntry& entry, bool original) {
  const std::string_view from = entry.original ? kOriginalEnd : kBackupEnd;
  return entry.path.substr(0, entry.path.size() - from.size()) +
         std::string(original ? kOriginalEnd : kBackupEnd);
}

// The original is the first complete copy of the file as the game wrote it. Backups made before
// originals were marked hand the mark to their oldest complete one; so does an original that is
// not complete (an older version stopped while writing it), which keeps its place as a plain
// backup. True when a complete original is there now.
bool SettleOriginal(std::vector<BackupEntry>& existing) {
  bool complete = false;
  for (BackupEntry& entry : existing) {
    if (!entry.original) continue;
    if (entry.complete) {
      complete = true;
    } else {
      const std::string plain = Marked(entry, false);
      if (platform::RenameFile(entry.path, plain)) {
        entry.path = plain;
        entry.original = false;
      }
    }
  }
  if (complete) return true;
  for (BackupEntry& entry : existing) {
    if (entry.original || !entry.complete) continue;
    const std::string marked = Marked(entry, true);
    if (!platform::RenameFile(entry.path, marked)) return false;
    entry.path = marked;
    entry.original = true;
    return true;
  }
  return false;
}

bool WriteBackup(const std::string& characterPath, std::string* error) {
  std::optional<std::string> current = platform::ReadWholeFile(characterPath);
  if (!current) {
    platform::SetError(error, characterPath + ": cannot read the file to back it up");
    return false;
  }
  const std::string folder = BackupFolderOf(characterPath);
  if (!platform::CreateFolders(folder, error)) return false;
  std::vector<BackupEntry> existing = BackupsOldestFirst(characterPath);
  // Without a complete original, this copy is the first complete one: the game's file.
  const bool first = !SettleOriginal(existing);
  const std::string baseName = StemOf(characterPath);
  std::string failure;
  // A script saving a hundred times in one second takes every number of that second: the next
  // second has numbers of its own (waited for, at most twice).
  for (int second = 0; second < 3; ++second) {
    const std::string stamp = platform::LocalTimeStamp();
    // Counting on from the highest backup of this second: a number freed by pruning would sort
    // the new backup before the older ones, and the next pruning would delete the newest.
    int next = 1;
    for (const BackupEntry& entry : existing)
      if (entry.id.compare(0, 15, stamp) == 0)
        next = std::max(next, std::stoi(entry.id.substr(16)) + 1);
    for (int n = next; n <= 99; ++n) {
      char counter[16];
      std::snprintf(counter, sizeof counter, "-%02d", n);
      const std::string backup = folder + baseName + "." + stamp + counter +
                                 std::string(first ? kOriginalEnd : kBackupEnd);
      bool exists = false;
      // Written whole under a temporary name first: a backup killed midway is never listed.
      if (platform::WriteNewFile(backup, *current, &failure, &exists,
                                 platform::FileBaseName(characterPath, true))) {
        Prune(characterPath);
        return true;
      }
      if (!exists) {
        platform::SetError(error, folder + ": cannot write the backup: " + failure);
        return false;
      }
    }
    failure = "every backup name of " + stamp + " is taken";
    while (platform::LocalTimeStamp() == stamp)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    existing = BackupsOldestFirst(characterPath);
  }
  platform::SetError(error, folder + ": cannot write the backup: " + failure);
  return false;
}

}  // namespace

std::string BackupFolderOf(const std::string& characterPath) {
  return platform::ParentFolder(characterPath) + kBackupFolderName + platform::kPathSeparator;
}

std::vector<BackupEntry> ListBackups(const std::string& characterPath) {
  std::vector<BackupEntry> entries = BackupsOldestFirst(characterPath);
  std::reverse(entries.begin(), entries.end());
  return entries;
}

const BackupEntry* FindBackup(const std::vector<BackupEntry>& backups,
                              const std::string& idOrName) {
  for (const BackupEntry& entry : backups)
    if (entry.id == idOrName || platform::FileBaseName(entry.path, true) == idOrName) return &entry;
  return nullptr;
}

bool BackUpNow(const std::string& characterPath, std::string* error) {
  if (!platform::FileExists(characterPath)) return true;  // nothing to keep yet
  return WriteBackup(characterPath, error);
}

bool SessionBackups::BackUpOnce(const std::string& characterPath, std::string* error) {
  if (done_.count(characterPath)) return true;
  return BackUpNow(characterPath, error);
}

bool SessionBackups::BackUpNow(const std::string& characterPath, std::string* error) {
  if (!::BackUpNow(characterPath, error)) return false;
  if (platform::FileExists(characterPath)) done_.insert(characterPath);
  return true;
}

int RemoveLeftoverTemporaryFiles(const std::string& characterPath) {
  const std::string name = platform::FileBaseName(characterPath, true);
  return platform::RemoveLeftoverTemporaries(platform::ParentFolder(characterPath), name) +
         platform::RemoveLeftoverTemporaries(BackupFolderOf(characterPath), name);
}
