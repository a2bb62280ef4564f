// Saving, backing up and restoring a character while the disk fails: the input is a save file
// and a plan of which write step fails, with which error. Whatever fails, the save on disk is
// either what it was or exactly the new text; no temporary file is left; every listed backup is
// whole and holds a version the save really had.
//
// Input: byte 0 picks the failing step of the save (0: none; n: the n-th step that writes), byte
// 1 its error, byte 2 the failing step of the restore, byte 3 its error and which backup, then
// the save file (as the game wrote it).
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/backup_rows.h"
#include "app/backups.h"
#include "app/character_file.h"
#include "fuzz/fuzz_support.h"
#include "json/json_document.h"
#include "platform/files.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/fendra-fuzz-save-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return std::string(made);
  }();
  return folder;
}

// Every file in `folder` (not the folders), by name.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && entry->d_type != DT_DIR) names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

void Clear() {
  for (const std::string& sub : {Folder() + "/editor-backups", Folder()})
    for (const std::string& name : Names(sub)) ::unlink((sub + "/" + name).c_str());
}

// Fails the `failAt`-th write step from now on with `code` (0: none).
void Arm(int failAt, int code) {
  if (failAt == 0) {
    platform::SetWriteFaultForTesting({});
    return;
  }
  platform::SetWriteFaultForTesting([failAt, code, count = 0](std::string_view) mutable {
    return ++count == failAt ? code : 0;
  });
}

int ErrorOf(uint8_t byte) {
  static constexpr int kErrors[] = {ENOSPC, EIO, EDQUOT, EACCES, EFBIG, EROFS};
  return kErrors[byte % (sizeof kErrors / sizeof kErrors[0])];
}

std::string Read(const std::string& path) { return platform::ReadWholeFile(path).value_or("<none>"); }

// Nothing of ours is left beside the save or its backups, and each backup is a version it had.
void CheckFolder(const std::string& path, const std::set<std::string>& versions) {
  for (const std::string& sub : {Folder(), Folder() + "/editor-backups"})
    for (const std::string& name : Names(sub))
      FUZZ_CHECK(name.size() < 4 || name.compare(name.size() - 4, 4, ".tmp") != 0, sub + "/" + name);
  for (const BackupEntry& entry : ListBackups(path))
    FUZZ_CHECK(versions.count(Read(entry.path)) == 1, entry.path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int saveFailAt = data[0] % 24, saveError = ErrorOf(data[1]);
  const int restoreFailAt = data[2] % 24, restoreError = ErrorOf(data[3]);
  const std::string game(reinterpret_cast<const char*>(data) + 4, size - 4);
  Clear();
  const std::string path = Folder() + "/Hero.json";
  if (!platform::WriteNewFile(path, game)) return 0;

  // A save with the player's edit, one write step failing.
  JsonDocument document;
  LoadedCharacter loaded = LoadCharacter(path, document);
  document.SetValue("Stats.Gold", {}, "12345");
  std::string text;
  document.ToJsonUtf8({}, {}, text, true);
  Arm(saveFailAt, saveError);
  const SaveResult saved = SaveCharacter(document, loaded, {true, true});
  Arm(0, 0);
  const std::string afterSave = Read(path);
  FUZZ_CHECK(afterSave == (saved.saved() ? text : game), saved.Describe());
  std::set<std::string> versions = {game, afterSave};
  CheckFolder(path, versions);

  // Putting a backup back, one write step failing.
  const std::vector<BackupEntry> backups = ListBackups(path);
  if (backups.empty()) return 0;
  const BackupEntry& entry = backups[data[3] / 8 % backups.size()];
  const std::string backup = Read(entry.path);
  Arm(restoreFailAt, restoreError);
  const RestoreResult restored = RestoreBackup(path, entry, true, true);
  Arm(0, 0);
  const std::string afterRestore = Read(path);
  FUZZ_CHECK(afterRestore == (restored.restored() ? backup : afterSave), restored.detail);
  CheckFolder(path, versions);
  return 0;
}
