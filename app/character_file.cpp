#include "app/character_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

std::set<std::string>& BackedUpThisRun() {
  static std::set<std::string> paths;
  return paths;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// "<baseName>.<yyyymmdd-hhmmss>-<nn>.json.bak": the part after the base name.
bool IsBackupSuffix(std::string_view suffix) {
  constexpr std::string_view kEnd = ".json.bak";
  if (suffix.size() != 1 + 15 + 3 + kEnd.size() || suffix[0] != '.' || suffix[9] != '-' ||
      suffix[16] != '-' || suffix.substr(19) != kEnd)
    return false;
  for (size_t i : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18})
    if (!std::isdigit(static_cast<unsigned char>(suffix[i]))) return false;
  return true;
}

// The backups of one character in `folder`, file names only, oldest first (the time stamp and
// counter sort them).
std::vector<std::string> BackupNames(const std::string& folder, const std::string& baseName) {
  std::vector<std::string> all;
  platform::FindFiles(folder, "*.json.bak", false, all);
  std::vector<std::string> names;
  for (std::string& name : all) {
    if (name.size() > baseName.size() && name.compare(0, baseName.size(), baseName) == 0 &&
        IsBackupSuffix(std::string_view(name).substr(baseName.size())))
      names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

void PruneBackups(const std::string& folder, const std::string& baseName) {
  std::vector<std::string> names = BackupNames(folder, baseName);
  for (size_t i = 0; i + kBackupsKept < names.size(); ++i)
    platform::RemoveFile(folder + names[i]);
}

// The highest nn of the backups "<prefix>nn.json.bak" in `folder`; 0 when there is none.
int HighestCounter(const std::string& folder, const std::string& baseName,
                   const std::string& stamp) {
  int highest = 0;
  const std::string prefix = baseName + "." + stamp + "-";
  for (const std::string& name : BackupNames(folder, baseName)) {
    if (name.compare(0, prefix.size(), prefix) == 0)
      highest = std::max(highest, std::stoi(name.substr(prefix.size(), 2)));
  }
  return highest;
}

// Keeps the current bytes of `path` before its first overwrite in this run.
bool BackUpOnce(const std::string& path, std::string* error) {
  if (BackedUpThisRun().count(path)) return true;
  if (!platform::FileExists(path)) return true;  // nothing to keep yet
  std::optional<std::string> current = platform::ReadWholeFile(path);
  if (!current) {
    SetError(error, path + ": cannot read the file to back it up");
    return false;
  }
  const std::string folder =
      platform::ParentFolder(path) + kBackupFolderName + platform::kPathSeparator;
  if (!platform::CreateFolders(folder, error)) return false;
  const std::string baseName = platform::FileBaseName(path, false);
  const std::string stamp = platform::LocalTimeStamp();
  std::string failure;
  // Counting on from the highest backup of this second: a number freed by pruning would sort the
  // new backup before the older ones, and the next pruning would delete the newest.
  for (int n = HighestCounter(folder, baseName, stamp) + 1; n <= 99; ++n) {
    char counter[16];
    std::snprintf(counter, sizeof counter, "-%02d", n);
    const std::string backup = folder + baseName + "." + stamp + counter + ".json.bak";
    bool exists = false;
    if (platform::WriteNewFile(backup, *current, &failure, &exists)) {
      BackedUpThisRun().insert(path);
      PruneBackups(folder, baseName);
      return true;
    }
    if (!exists) break;
  }
  SetError(error, folder + ": cannot write the backup: " + failure);
  return false;
}

}  // namespace

bool CharacterFileFits(const std::string& path, std::string* error) {
  const std::optional<platform::FileStatus> status = platform::StatusOf(path);
  if (!status || status->size <= kLargestCharacterFile) return true;
  SetError(error, path + ": " + std::to_string(status->size) +
                      " bytes is too large; character files are read up to 1 GiB (" +
                      std::to_string(kLargestCharacterFile) + " bytes)");
  return false;
}

std::string LoadCharacterText(const std::string& path) {
  if (!CharacterFileFits(path)) return {};
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  return bytes ? Utf8ToAnsi(*bytes) : std::string();
}

bool SaveCharacterFile(const std::string& path, const JsonDocument& document, std::string* error) {
  if (document.NodeCount() == 0) {
    SetError(error, path + ": the character holds no data; nothing was written");
    return false;
  }
  // The pretty text is at most each node's name and value, its indentation three times over (its
  // line, a nested bracket's line, the closing line) and some punctuation. Past the limit it is
  // not even built: 200,000 nested brackets would take tens of gigabytes.
  uint64_t bound = 0;
  for (const JsonNode& node : document.Nodes())
    bound += node.name.size() + node.value.size() + 3 * static_cast<uint64_t>(node.depth) + 24;
  const std::string tooLarge = path + ": the saved text would be larger than 1 GiB, more than " +
                               "the editor reads back; nothing was written";
  if (bound > static_cast<uint64_t>(kLargestCharacterFile)) {
    SetError(error, tooLarge);
    return false;
  }
  // The pretty text converted to UTF-8 as it is written: the GBK text is never held whole.
  std::string bytes;
  document.ToJsonUtf8({}, {}, bytes, true);
  if (bytes.size() > static_cast<uint64_t>(kLargestCharacterFile)) {
    SetError(error, tooLarge);
    return false;
  }
  if (!BackUpOnce(path, error)) return false;
  return platform::ReplaceFileAtomically(path, bytes, error);
}

void ResetBackupsOfThisRun() { BackedUpThisRun().clear(); }
