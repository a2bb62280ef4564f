#pragma once
// A window of the ui layer in native Win32, built from its layout: an overlapped top-level window
// for a window without an owner, an owned popup that disables its owner while it lives (modal)
// for one with an owner. The client area has the layout's size (times the screen's scale). Each
// control is a child window of the top-level window, with its adapter; controls on a tab page sit
// over the tab control (their positions are relative to it) and show while their page does.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"
#include "platform/win32_handles.h"
#include "platform/win32/win32_controls.h"

namespace platform::win32 {

class Win32Window : public ui::Window {
 public:
  // `quitOnClose`: a window without an owner posts WM_QUIT when it is destroyed (the program's
  // message loop then ends).
  Win32Window(const ui::WindowLayout& layout, Win32Window* owner, bool quitOnClose);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void Show() override;
  bool Exists() const override;
  // Closes the window without asking; safe inside the window's own event handlers (the window is
  // hidden at once and destroyed when its message comes round).
  void Destroy() override;
  void SetTitle(const std::string& title) override;
  ui::Control* FindControl(const std::string& name) override;

  // The top-level window (nullptr once it is gone).
  HWND hwnd() const { return hwnd_; }
  // Shortcuts and keyboard navigation (Tab, Enter on a button) for a message the loop took:
  // true when it was handled and must not be dispatched.
  bool PreTranslate(MSG* msg);

  // The window of a top-level window this class created, or nullptr.
  static Win32Window* Of(HWND hwnd);
  // Registers the window classes of this file (once).
  static void RegisterClasses();
  // The scale of layout pixels on this screen (its DPI / 96).
  static double Scale();
  // The window font: the dialog face at the system's message-font size.
  static LOGFONTW BaseFont();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CloseNow();
  void AbandonEdits();
  void ShowPage(const std::string& tabControl, int page);
  void RaiseOverlays(const std::vector<std::pair<HWND, const ui::ControlLayout*>>& created);

  HWND hwnd_ = nullptr;
  HWND owner_ = nullptr;
  ScopedAccelerators accelerators_;
  std::vector<std::string> commands_;  // by accelerator id - kFirstCommand
  std::map<std::string, std::unique_ptr<ui::Control>> controls_;
  std::map<std::string, std::vector<Win32ControlBase*>> pages_;  // controls by tab control
  std::vector<ScopedFont> fonts_;
  bool quitOnClose_ = false;
  bool closed_ = false;
  bool destroying_ = false;
};

}  // namespace platform::win32
