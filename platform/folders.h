#pragma once
// The folders the program looks in, and the path pieces save discovery takes apart. Paths are
// native (UTF-8 bytes on POSIX) and use the native separator "/". Nothing here throws.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

// The folder of the running executable, without a trailing separator; empty when unknown.
std::string ProgramFolder();

// The user's home folder ($HOME, else the password database), without a trailing separator;
// empty when unknown.
std::string HomeFolder();

// The user's desktop folder with a trailing separator: XDG_DESKTOP_DIR of user-dirs.dirs, else
// <home>/Desktop. Empty when there is no home folder. With `home` given, that folder's
// .config/user-dirs.dirs is read and the environment is not consulted (tests use it).
std::string DesktopFolder(const std::optional<std::string>& home = {});

// `path` with a separator appended when it does not end in one (an empty path stays empty).
std::string WithTrailingSeparator(std::string_view path);

// The folder that contains `path`, with a trailing separator: "a/b/c" and "a/b/c/" give "a/b/";
// a path without a separator gives the empty text.
std::string ParentFolder(std::string_view path);

// The last component of `path` without its extension (from its last dot), or whole with
// `keepExtension`. A path ending in a separator gives the empty text. As on Windows, a space after
// the last dot means there is no extension.
std::string FileBaseName(std::string_view path, bool keepExtension = false);

}  // namespace platform
