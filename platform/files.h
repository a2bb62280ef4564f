#pragma once
// Files as the program sees them: whole-file reads, crash-safe replacement, wildcard listing.
// Paths are std::string holding UTF-8 on every system: POSIX takes the bytes as they are, the
// Windows build converts them to UTF-16 at each call (CreateFileW, FindFirstFileExW, MoveFileExW),
// so any name the file system holds works, whatever the code page. Nothing here throws; a failure
// reason is readable text (strerror on POSIX, the system's message and its number on Windows).
#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when `path` names an existing regular file.
bool FileExists(const std::string& path);

// Reads the whole file. Empty optional when it cannot be opened or read (a missing file, a
// folder, no permission); an empty file gives an empty string.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Reads the file from start to end in blocks handed to `take` in order, through one buffer of
// `blockSize` bytes: every block but the last is exactly that long, and the last may be empty.
// False when the file cannot be opened or a read fails (as for ReadWholeFile); the blocks handed
// over before a failed read stay handed over.
bool ReadFileInBlocks(const std::string& path, size_t blockSize,
                      const std::function<void(std::string_view)>& take,
                      std::string* error = nullptr);

// Replaces (or creates) `path` with `bytes` crash-safely: the bytes go to a temporary file in the
// same folder whose name never matches "*.json" or "*.ini" (".<name>.<random>.tmp"), are flushed to
// disk (fsync; FlushFileBuffers), and the temporary file is renamed over the target (rename;
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). The target is never
// truncated first; on any failure it is left as it was, the temporary file is removed and false is
// returned with a readable reason in *error (when given). A folder in the way is not replaced.
// POSIX: a link is followed (the file it names is replaced), and the file keeps its mode, even one
// without write permission (the folder's permission decides). Windows: a file with
// FILE_ATTRIBUTE_READONLY is not replaced (false, with the reason). *diskFull (when given) says
// whether the write failed for want of space (ENOSPC or EDQUOT; ERROR_DISK_FULL).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr, bool* diskFull = nullptr);

// How ReplaceFileChecked ended.
enum class ReplaceOutcome {
  kReplaced,
  kStopped,   // the last check said no; the file was not touched
  kDiskFull,  // ENOSPC or EDQUOT; ERROR_DISK_FULL
  kFailed,
};

struct ReplaceOptions {
  // Called once the new bytes are complete and flushed, as the very last step before they take
  // the file's place; false stops the replacement (kStopped) with the reason in *why.
  std::function<bool(std::string* why)> lastCheck;
};

// ReplaceFileAtomically with a last check, and the rules a save shared with others needs: the
// replacement keeps the mode, owner and group of the file it replaces (Windows: ReplaceFileW keeps
// its attributes and security). Two cases are written in place instead (the same bytes at the same
// inode, extended first and cut to length after, then flushed), because a rename would split or
// take over the file: a file with more than one hard link (the other names would keep the old
// bytes), and a file whose owner or group this user cannot give the new file (it would change
// hands). *inPlace (when given) says which way was taken. A write in place is not crash-safe;
// callers make a complete backup first.
ReplaceOutcome ReplaceFileChecked(const std::string& path, std::string_view bytes,
                                  const ReplaceOptions& options, std::string* error = nullptr,
                                  bool* inPlace = nullptr);

// True when the running user may write the existing file `path` itself, as opposed to replacing
// it through its folder: access(W_OK) with the effective ids on POSIX; on Windows no read-only
// attribute and an open for writing that succeeds. False with the reason in *error.
bool MayWriteFile(const std::string& path, std::string* error = nullptr);

// The last `count` bytes of the file (all of it when shorter); empty optional when unreadable.
std::optional<std::string> ReadFileEnd(const std::string& path, size_t count);

// `name` when it is at most `room` bytes long; otherwise its first bytes (cut at a UTF-8
// character's start) followed by "~" and eight hex digits of a hash of the whole name, `room`
// bytes in all: names that differ stay apart, and the same name always gives the same result.
std::string ShortenedName(std::string_view name, size_t room);

// The start of the temporary files made for the file named `fileName` (no folder):
// "." + ShortenedName(fileName) + "."; a unique part and ".tmp" follow. The whole name stays
// within the 255 bytes a file name may have.
std::string TemporaryPrefix(std::string_view fileName);
// Removes from `folder` the temporary files made for `fileName` that were left behind (a write
// that was killed or lost its power): only names "<TemporaryPrefix><6 to 10 letters or
// digits>.tmp". The caller makes sure no other writer of that file is at work (its lock).
// Returns how many were removed.
int RemoveLeftoverTemporaries(const std::string& folder, std::string_view fileName);

enum class LockOutcome { kTaken, kBusy, kFailed };

// An advisory lock on a lock file, held until it is released or destroyed (flock on POSIX,
// LockFileEx on Windows). Two holders in one process exclude each other too: callers share one.
// The lock file is there only while the lock is held: the holder removes it before it lets go,
// and a waiter that then gets the lock of a removed file tries again on the new one.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock file `lockPath` (created when missing), trying again for up to
  // `waitMilliseconds` while another holds it. kBusy when it stayed held, kFailed when the file
  // cannot be made or locked (the reason in *error).
  LockOutcome Take(const std::string& lockPath, int waitMilliseconds, std::string* error = nullptr);
  bool held() const { return handle_ != kNone; }
  void Release();

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;
  std::string path_;
};

// What the file system says about one file. `modified` counts nanoseconds since 1970 (its
// resolution is the file system's); `readOnly` is true when the file is marked read-only: no
// write permission bit at all on POSIX (as chmod a-w leaves it; the superuser, whom permissions
// do not stop, still sees the mark), FILE_ATTRIBUTE_READONLY on Windows. A file that only this
// user may not write is not marked: writing it fails on its own, with the system's reason.
struct FileStatus {
  int64_t size = 0;
  int64_t modified = 0;
  bool regular = false;
  bool readOnly = false;
  // Which file it is: device and inode on POSIX, volume serial number and file index on Windows.
  uint64_t device = 0;
  uint64_t fileId = 0;
  uint32_t links = 1;  // its hard links (names)
};

// The status of `path` (a link is followed). Empty optional when nothing is there or it cannot
// be asked about.
std::optional<FileStatus> StatusOf(const std::string& path);

// Creates the new file `path` holding `bytes`, whole or not at all: the bytes go to a temporary
// file in the same folder (named with TemporaryPrefix of `temporaryFor`, or of the file's own name
// when that is empty), are flushed to disk, and only then get the name (link; MoveFileExW without
// replacing). Fails without touching anything when the file exists already (*exists is set true
// then); the temporary file is removed again. False, with a readable reason in *error, when
// nothing was written.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                  bool* exists = nullptr, std::string_view temporaryFor = {});

// Creates `folder` and the folders above it that are missing. False, with the reason, on failure.
bool CreateFolders(const std::string& folder, std::string* error = nullptr);

// Removes the file `path`; false when it could not be removed (or was not there).
bool RemoveFile(const std::string& path);

// Renames the file `from` to `to` in the same folder, replacing nothing: false when `to` exists
// or the rename fails.
bool RenameFile(const std::string& from, const std::string& to);

// The names (without the folder) of the sub-folders of `folder`, in name order; empty when the
// folder cannot be listed.
std::vector<std::string> SubfolderNames(const std::string& folder);

// For tests and fuzzing: `hook` is asked before each step that puts bytes or a name on disk in
// the writing calls above ("create", "write", "flush", "truncate", "rename", "link"), and a step
// it answers with a code other than 0 fails with that code (an errno on POSIX, a system error
// code on Windows) as if the system had said so. An empty hook: none.
void SetWriteFaultForTesting(std::function<int(std::string_view step)> hook);

// The local time now as "yyyymmdd-hhmmss".
std::string LocalTimeStamp();
// A stamp "yyyymmdd-hhmmss" as people read it: "yyyy-mm-dd hh:mm:ss", or only "hh:mm:ss".
std::string ReadableTimeStamp(std::string_view stamp, bool withDate = true);

// Lists the regular files of one folder whose names match `pattern` (Windows wildcard rules: "*"
// any run, "?" one character, letters without regard to case; on Windows the system's own
// matching through FindFirstFileExW, on POSIX the same rules over the UTF-8 names, ASCII letters
// folded), in the order the file system returns them, without recursing. With `withPath` each
// name is prefixed by the folder (with a separator appended when missing). Runs PumpMessages
// after each name. Returns the count.
int32_t FindFiles(const std::string& folder, std::string_view pattern, bool withPath,
                  std::vector<std::string>& out);

}  // namespace platform
