#pragma once
// Files as the program sees them: whole-file reads, crash-safe replacement, wildcard listing.
// Paths are native (UTF-8 bytes on POSIX). Nothing here throws.
#include <cstdint>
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

// Replaces (or creates) `path` with `bytes` crash-safely: the bytes go to a temporary file in the
// same folder whose name never matches "*.json" or "*.ini" (".<name>.<random>.tmp"), are flushed to
// disk, and the temporary file is renamed over the target. The target is never truncated first;
// on any failure it is left as it was, the temporary file is removed and false is returned with a
// readable reason in *error (when given).
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr);

// Lists the regular files of one folder whose names match `pattern` (Windows wildcard rules: "*"
// any run, "?" one character, case-insensitive for ASCII letters), in the order the file system
// returns them, without recursing. With `withPath` each name is prefixed by the folder (with a
// separator appended when missing). Runs PumpMessages after each name. Returns the count.
int32_t FindFiles(const std::string& folder, std::string_view pattern, bool withPath,
                  std::vector<std::string>& out);

}  // namespace platform
