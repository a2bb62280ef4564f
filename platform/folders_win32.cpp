// The program's folders on Windows: the module file name and the shell's known folders.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <vector>

#include "platform/folders.h"
#include "platform/win32_handles.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

std::string WithoutTrailingSeparator(std::string path) {
  // "C:\" keeps its separator: "C:" alone names the current folder of drive C.
  while (path.size() > 1 && IsPathSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}

// A known folder of the current user, without a trailing separator; empty when the shell has
// none (the create flag is not given: a missing folder is not made).
std::string KnownFolder(REFKNOWNFOLDERID id) {
  win32::ScopedCoTaskMemory<wchar_t*> path;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, path.Receive())) && path.valid())
    folder = WithoutTrailingSeparator(win32::Narrow(path.get()));
  return folder;
}

}  // namespace

std::string ProgramFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      std::string folder = ParentFolder(win32::Narrow(std::wstring_view(buffer.data(), n)));
      return WithoutTrailingSeparator(folder);
    }
    buffer.resize(buffer.size() * 2);  // the name was cut off
  }
}

std::string HomeFolder() { return KnownFolder(FOLDERID_Profile); }

std::string DesktopFolder(const std::optional<std::string>& home) {
  if (home) {
    const std::string folder = WithoutTrailingSeparator(*home);
    return folder.empty() ? std::string() : JoinPath(folder, "Desktop/");
  }
  return WithTrailingSeparator(KnownFolder(FOLDERID_Desktop));
}

std::string SavedGamesFolder() { return WithTrailingSeparator(KnownFolder(FOLDERID_SavedGames)); }

std::vector<std::string> SteamLibrariesUnder(const std::string&) { return {}; }

bool SameFolder(const std::string& a, const std::string& b) {
  std::string x = WithTrailingSeparator(NativeSeparators(a));
  std::string y = WithTrailingSeparator(NativeSeparators(b));
  for (std::string* text : {&x, &y})
    for (char& c : *text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return x == y;
}

}  // namespace platform
