// fendra-editor.exe: the save editor's window on Windows, in native Win32 controls.
//
//   fendra-editor.exe [CHARACTER_FOLDER]
//
// Without an argument the character files are discovered as usual; with one, that folder is used
// instead (for saves kept elsewhere; a relative one is also looked for beside the program). data.ini
// and data_.ini are read from the executable's folder.
// A GUI program has no console: usage and argument errors are shown in a message box.
#include <windows.h>

#include <string>
#include <vector>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "platform/console.h"
#include "platform/folders.h"
#include "platform/pump.h"
#include "platform/win32/win32_controls.h"
#include "platform/win32/win32_toolkit.h"
#include "platform/win32_text.h"

namespace {

constexpr const wchar_t* kUsage =
    L"Usage: fendra-editor.exe [CHARACTER_FOLDER]\n\n"
    L"Edits Fendra character saves in a window. CHARACTER_FOLDER: the folder of the character "
    L"files (*.json) to list instead of the discovered save folder.\n\n"
    L"From a terminal, use fendra-cli.exe (fendra-cli.exe --help).";

int Tell(const std::wstring& text, UINT icon, int code) {
  MessageBoxW(nullptr, text.c_str(), L"fendra-editor", MB_OK | icon);
  return code;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Neither "C:..." nor "\\..." (nor "/..."): taken from the current folder.
bool IsRelative(const std::wstring& path) {
  const bool drive = path.size() >= 2 && path[1] == L':';
  const bool rooted = !path.empty() && (path[0] == L'\\' || path[0] == L'/');
  return !drive && !rooted;
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return path;
    if (n < full.size()) {
      full.resize(n);
      return full;
    }
    full.resize(n);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  namespace win32 = platform::win32;
  const std::vector<std::string> arguments = platform::CommandLineArguments(0, nullptr);
  AppPaths paths;  // an empty program folder means the executable's folder
  if (arguments.size() == 2 && (arguments[1] == "-h" || arguments[1] == "--help" || arguments[1] == "/?"))
    return Tell(kUsage, MB_ICONINFORMATION, 0);
  if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].rfind('-', 0) == 0))
    return Tell(kUsage, MB_ICONWARNING, 2);
  if (arguments.size() == 2) {
    // A relative folder is looked for from the current folder, then beside the program (a
    // shortcut or another folder's prompt starts it elsewhere). One found nowhere is said in the
    // window, in the player's language, and discovery lists what it finds.
    const std::wstring folder = win32::Wide(arguments[1]);
    std::vector<std::wstring> places = {FullPath(folder)};
    if (IsRelative(folder))
      places.push_back(FullPath(win32::Wide(platform::WithTrailingSeparator(platform::ProgramFolder())) + folder));
    for (const std::wstring& place : places) {
      if (IsFolder(place)) {
        paths.characterFolder = win32::Narrow(place);
        break;
      }
    }
    if (!paths.characterFolder) {
      paths.absentCharacterFolder = arguments[1];
      for (const std::wstring& place : places) paths.absentFolderLookedIn.push_back(win32::Narrow(place));
    }
  }

  win32::InstallMessagePump();
  int code = 0;
  {
    // Start-up: the application objects first, then the main window, whose creation runs the
    // initialisation. Shutdown in reverse scope order: the window, then the objects. Closing the
    // window with unsaved edits asks first.
    win32::Win32Toolkit toolkit;
    EditorApplication editor(std::move(paths), toolkit.dialogs(), toolkit.settings());
    MainWindow window(editor, toolkit);
    if (!window.window().Exists())
      return Tell(L"The window cannot be created: " + win32::Wide(win32::ErrorText(GetLastError())),
                  MB_ICONERROR, 1);
    window.Start();
    code = toolkit.Run();
  }
  platform::SetMessagePump({});
  return code;
}
