#pragma once
// Backups of character files, kept beside them:
//
//   <character folder>/editor-backups/<name>.<yyyymmdd-hhmmss>-<nn>.json.bak
//   <character folder>/editor-backups/<name>.<yyyymmdd-hhmmss>-<nn>.original.json.bak
//
// A file is backed up before its first overwrite in a run of the program (each fendra-cli command
// is a run), and before a backup is restored over it. The newest ten complete ones are kept; the
// first complete backup of a character, the file as the game wrote it before the editor touched
// it, is marked "original" and kept for good. A name too long for the file system is shortened
// (the character's part, with a hash of the whole, so that it stays apart from the others').
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The folder, under the character folder, where backups are kept.
inline constexpr const char* kBackupFolderName = "editor-backups";
// How many backups of one character are kept besides the original.
inline constexpr int kBackupsKept = 10;

struct BackupEntry {
  std::string id;    // "yyyymmdd-hhmmss-nn": unique among the backups of one character
  std::string path;  // native
  std::string time;  // "yyyy-mm-dd hh:mm:ss", local time
  int64_t size = 0;
  bool original = false;
  // Not empty, and ending where a document ends. A backup is written whole before it gets its
  // name; one an older version was stopped in the middle of writing may not be.
  bool complete = true;
};

// The backup folder of a character file, with a trailing separator.
std::string BackupFolderOf(const std::string& characterPath);

// The backups of the character at `characterPath`, newest first.
std::vector<BackupEntry> ListBackups(const std::string& characterPath);

// The backup whose id or file name is `idOrName`; nullptr when there is none.
const BackupEntry* FindBackup(const std::vector<BackupEntry>& backups, const std::string& idOrName);

// Keeps the current bytes of `characterPath` now; does nothing when the file does not exist. False
// (with the reason in *error) when a backup was needed and could not be made.
bool BackUpNow(const std::string& characterPath, std::string* error = nullptr);

// The character files one session (the window's run, one fendra-cli command) has backed up: a file
// is backed up before its first overwrite in the session, and again whenever the session writes
// over a version of it that it did not read.
class SessionBackups {
 public:
  // Backs up `characterPath` unless this session did already.
  bool BackUpOnce(const std::string& characterPath, std::string* error = nullptr);
  // Backs it up now, whether or not this session did.
  bool BackUpNow(const std::string& characterPath, std::string* error = nullptr);

 private:
  std::set<std::string> done_;
};

// Removes the temporary files a save, restore or backup of the character at `characterPath` left
// when it was stopped (beside the file and in its backup folder). Only for the holder of the
// save's lock (save_lock.h): another writer's files are then not in the middle of being written.
int RemoveLeftoverTemporaryFiles(const std::string& characterPath);
