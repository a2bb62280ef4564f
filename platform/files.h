#pragma once
// Files as the program sees them: whole-file reads, crash-safe replacement, wildcard listing.
// Paths are std::string holding UTF-8 on every system: POSIX takes the bytes as they are, the
// Windows build converts them to UTF-16 at each call (CreateFileW, FindFirstFileExW, MoveFileExW),
// so any name the file system holds works, whatever the code page. Nothing here throws; a failure
// reason is readable text (strerror on POSIX, the system's message and its number on Windows).
#include <cstdint>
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
                      const std::function<void(std::string_view)>& take);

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
};

// The status of `path` (a link is followed). Empty optional when nothing is there or it cannot
// be asked about.
std::optional<FileStatus> StatusOf(const std::string& path);

// Creates the new file `path` holding `bytes` (O_EXCL; CREATE_NEW) and flushes it to disk. Fails
// without touching anything when the file exists already (*exists is set true then); a partly
// written file is removed again. False, with a readable reason in *error, when nothing was written.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                  bool* exists = nullptr);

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

// The local time now as "yyyymmdd-hhmmss".
std::string LocalTimeStamp();

// Lists the regular files of one folder whose names match `pattern` (Windows wildcard rules: "*"
// any run, "?" one character, letters without regard to case; on Windows the system's own
// matching through FindFirstFileExW, on POSIX the same rules over the UTF-8 names, ASCII letters
// folded), in the order the file system returns them, without recursing. With `withPath` each
// name is prefixed by the folder (with a separator appended when missing). Runs PumpMessages
// after each name. Returns the count.
int32_t FindFiles(const std::string& folder, std::string_view pattern, bool withPath,
                  std::vector<std::string>& out);

}  // namespace platform
