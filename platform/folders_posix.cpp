// The program's folders on POSIX: /proc/self/exe, $HOME and the XDG desktop folder.
#include "platform/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

// Keeps a lone "/", so the root folder does not turn into the empty text that callers read as
// unknown.
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs text: "$HOME/Desktop" or "/abs/path";
// empty when the line is missing or malformed.
std::string DesktopFromUserDirs(const std::string& text, const std::string& home) {
  size_t start = 0;
  std::string found;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Moves past the newline before any continue below; a final line without one ends the loop
    // because start then passes the size.
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    // Only double-quoted values count; an unquoted line is skipped.
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') continue;
    line = line.substr(1, line.size() - 2);
    constexpr std::string_view kHome = "$HOME";
    // "$HOME" is replaced by the given home, so "$HOME/Desktop" with home "/h" gives "/h/Desktop";
    // any other value must be absolute or is ignored.
    if (line.substr(0, kHome.size()) == kHome) {
      found = home + std::string(line.substr(kHome.size()));
    } else if (!line.empty() && line.front() == kPathSeparator) {
      found = std::string(line);
    }
    // A later line wins, as when the file is sourced by a shell.
  }
  return found;
}

}  // namespace

std::string ProgramFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink does not terminate the text and cuts it at the buffer size, so a result filling the
    // whole buffer may be truncated; the buffer is then doubled and the call tried again.
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      std::string exe(buffer.data(), static_cast<size_t>(n));
      std::string folder = ParentFolder(exe);
      // Strips the trailing separator that ParentFolder adds, except for the root "/", which stays
      // as is.
      return folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home)
    return WithoutTrailingSeparator(home);
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return WithoutTrailingSeparator(entry->pw_dir);
  return {};
}

std::string DesktopFolder(const std::optional<std::string>& home) {
  std::string homeFolder = home ? WithoutTrailingSeparator(*home) : HomeFolder();
  if (homeFolder.empty()) return {};
  std::string config = homeFolder + "/.config";
  // XDG_CONFIG_HOME is read only when asking the system, and only when absolute; a relative value
  // keeps ~/.config.
  if (!home) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == kPathSeparator)
      config = WithoutTrailingSeparator(xdg);
  }
  std::string desktop;
  if (std::optional<std::string> text = ReadWholeFile(config + "/user-dirs.dirs"))
    desktop = DesktopFromUserDirs(*text, homeFolder);
  // A missing file, a missing line or an unusable value all fall back to <home>/Desktop.
  if (desktop.empty()) desktop = homeFolder + "/Desktop";
  return WithTrailingSeparator(desktop);
}

std::string SavedGamesFolder() { return {}; }

std::vector<std::string> SteamLibrariesUnder(const std::string& home) {
  if (home.empty()) return {};
  return {JoinPath(home, ".steam/steam/steamapps"), JoinPath(home, ".local/share/Steam/steamapps"),
          JoinPath(home, ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps")};
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Compares the texts exactly apart from one trailing separator: "a/b" and "a/b/" match, but
  // "a//b" and "a/b" do not.
  return WithTrailingSeparator(a) == WithTrailingSeparator(b);
}

}  // namespace platform
