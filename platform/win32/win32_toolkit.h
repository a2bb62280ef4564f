#pragma once
// The ui toolkit on native Win32: windows from layouts (win32_window.h), modal dialogs (message
// boxes, questions as task dialogs with the program's own captions, the shell's folder chooser,
// a table to choose a row from), and settings in the registry under
// HKEY_CURRENT_USER\Software\Fendra\Editor (REG_SZ values, names and texts in UTF-16).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win32/win32_window.h"

namespace platform::win32 {

// The window class of the table dialog; its list view has the id kTableListId, its buttons the
// ids kTableFirstButtonId + their index.
inline constexpr const wchar_t* kTableDialogClass = L"FendraTableDialog";
inline constexpr int kTableListId = 50;
inline constexpr int kTableFirstButtonId = 100;
// The ids of a question's buttons: kAskFirstButtonId + their index.
inline constexpr int kAskFirstButtonId = 100;

class Win32Dialogs : public ui::Dialogs {
 public:
  // `owner` gives the window the dialogs belong to when one opens (they are modal to it).
  explicit Win32Dialogs(std::function<HWND()> owner) : owner_(std::move(owner)) {}
  void ShowMessage(ui::MessageKind kind, const std::string& title, const std::string& text) override;
  int Ask(ui::MessageKind kind, const std::string& title, const std::string& text,
          const std::vector<std::string>& buttons, int defaultButton, int cancelButton) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& start) override;
  ui::TableChoice ChooseFromTable(const ui::TableDialog& dialog) override;
  std::optional<std::string> ChooseFileToSave(const std::string& title, const std::string& folder,
                                              const std::string& name, const std::string& filterName,
                                              const std::string& filter) override;
  std::optional<std::string> ChooseFileToOpen(const std::string& title, const std::string& folder,
                                              const std::string& filterName,
                                              const std::string& filter) override;

 private:
  std::function<HWND()> owner_;
};

class Win32Settings : public ui::Settings {
 public:
  // Values under HKEY_CURRENT_USER\`key` (tests keep theirs apart).
  explicit Win32Settings(std::wstring key = L"Software\\Fendra\\Editor") : key_(std::move(key)) {}
  std::optional<std::string> Value(const std::string& key) const override;
  void SetValue(const std::string& key, const std::string& value) override;

 private:
  std::wstring key_;
};

class Win32Toolkit : public ui::Toolkit {
 public:
  // `quitOnClose`: closing a window without an owner ends the message loop (WM_QUIT); tests,
  // which build and close many windows in one run, turn it off. Initialises COM for the folder
  // chooser on this thread.
  explicit Win32Toolkit(bool quitOnClose = true, std::wstring settingsKey = L"Software\\Fendra\\Editor");
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  std::unique_ptr<ui::Window> BuildWindow(const ui::WindowLayout& layout, ui::Window* owner) override;
  ui::Dialogs& dialogs() override { return dialogs_; }
  ui::Settings& settings() override { return settings_; }

  // For the message loop: shortcuts and keyboard navigation of the window a message is for.
  // True when handled (the message must not be dispatched).
  bool PreTranslate(MSG* msg);
  // Runs the message loop until WM_QUIT; returns its exit code.
  int Run();

 private:
  // The newest window of this toolkit that still exists and takes input: dialogs belong to it.
  HWND ActiveWindow() const;

  bool quitOnClose_;
  bool comInitialised_ = false;
  Win32Dialogs dialogs_;
  Win32Settings settings_;
};

}  // namespace platform::win32
