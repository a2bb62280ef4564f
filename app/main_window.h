#pragma once
// MainWindow: the editor's main window and its affix picker, built by a toolkit from their
// layouts, with every control event wired to the EditorApplication operation it runs. The one
// wiring of the program: the Qt and Win32 windows, fendra-cli and the tests all go through it
// (the last two with the in-memory toolkit).
#include <memory>

#include "app/editor_application.h"
#include "platform/ui.h"

class MainWindow {
 public:
  // Creates the main window (hidden) and wires it; nothing runs yet.
  MainWindow(EditorApplication& app, ui::Toolkit& toolkit);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The main window's created notification: the initialisation (discovery, catalogue, texts).
  void Initialise();
  // Initialise, then show the window.
  void Start();

  ui::Window& window() { return *window_; }
  const MainWindowControls& controls() const { return controls_; }
  // "插入属性": opens the picker, unless it is open already.
  void OpenAffixPicker();
  // The picker while it is open, else nullptr.
  ui::Window* affixPicker();
  const AffixPickerControls& pickerControls() const { return pickerControls_; }

 private:
  void RunCommand(const std::string& command);

  EditorApplication& app_;
  ui::Toolkit& toolkit_;
  std::unique_ptr<ui::Window> window_;
  MainWindowControls controls_;
  std::unique_ptr<ui::Window> picker_;
  AffixPickerControls pickerControls_;
};
