#pragma once
// The folders the program looks in, and the path pieces save discovery takes apart. Paths are
// std::string holding UTF-8 on every system (platform/ converts them to UTF-16 at each Windows
// call). The separator is "/" on POSIX; on Windows "\" and "/" are both accepted and the program
// builds paths with "\" (kPathSeparator). Nothing here throws.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }
#else
inline constexpr char kPathSeparator = '/';
inline constexpr bool IsPathSeparator(char c) { return c == '/'; }
#endif

// The folder of the running executable (/proc/self/exe; GetModuleFileNameW), without a trailing
// separator; empty when unknown.
std::string ProgramFolder();

// The user's home folder, without a trailing separator; empty when unknown. POSIX: $HOME, else
// the password database. Windows: the profile folder (FOLDERID_Profile, C:\Users\<name>).
std::string HomeFolder();

// The user's desktop folder with a trailing separator; empty when unknown. POSIX:
// XDG_DESKTOP_DIR of user-dirs.dirs, else <home>/Desktop. Windows: FOLDERID_Desktop. With
// `home` given, the desktop of that home is taken and the system is not asked (tests use it):
// POSIX reads that home's .config/user-dirs.dirs, Windows gives <home>\Desktop\.
std::string DesktopFolder(const std::optional<std::string>& home = {});

// The user's "Saved Games" folder with a trailing separator: FOLDERID_SavedGames on Windows
// (it may lie elsewhere than beside the desktop: a moved or synchronised profile). Empty when
// unknown, and always on POSIX, which has no such folder.
std::string SavedGamesFolder();

// The "steamapps" folders of the usual Steam installations under `home`, whose Proton prefixes
// hold the saves of a game run on Linux: native, the ~/.local/share one, and Flatpak. None on
// Windows, where the game writes to the profile itself.
std::vector<std::string> SteamLibrariesUnder(const std::string& home);

// Whether two paths name the same folder as the system compares them: "/" and "\" alike on
// Windows, and ASCII letters without regard to case there.
bool SameFolder(const std::string& a, const std::string& b);

// `path` with a separator appended when it does not end in one (an empty path stays empty).
std::string WithTrailingSeparator(std::string_view path);

// `path` with every separator written as kPathSeparator.
std::string NativeSeparators(std::string_view path);

// `folder`, a separator when it lacks one, and `relative` ("a/b/" written with "/" in the
// program) with native separators: "C:\x" + "user/saves/" gives "C:\x\user\saves\" on Windows.
std::string JoinPath(std::string_view folder, std::string_view relative);

// The folder that contains `path`, with a trailing separator: "a/b/c" and "a/b/c/" give "a/b/";
// a path without a separator gives the empty text.
std::string ParentFolder(std::string_view path);

// The last component of `path` without its extension (from its last dot), or whole with
// `keepExtension`. A path ending in a separator gives the empty text. As on Windows, a space after
// the last dot means there is no extension.
std::string FileBaseName(std::string_view path, bool keepExtension = false);

}  // namespace platform
