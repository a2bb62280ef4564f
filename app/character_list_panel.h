#pragma once
// The character list of the main window: filling it (a folder the player chose, one given at
// start, or save discovery), its order, and the notice with 选择文件夹… shown while it is empty.
#include <optional>
#include <string>

#include "app/app_paths.h"
#include "app/save_editor.h"
#include "app/window_messages.h"
#include "platform/ui.h"

class CharacterListPanel {
 public:
  struct Controls {
    ui::ListBox& list;
    ui::ComboBox& order;
    ui::Label& notice;
    ui::Button& chooseFolder;
  };

  CharacterListPanel(SaveEditor& saves, const AppPaths& paths, ui::Settings& settings,
                     WindowMessages& messages)
      : saves_(saves), paths_(paths), settings_(settings), messages_(messages) {}

  // The order box filled (as remembered), then the list.
  void SetUp(const Controls& controls);
  // Lists the characters again, in the order chosen; the notice says where it looked when none
  // was found.
  void Fill();
  // The order box and the notice in the language now chosen.
  void Relabel();
  // The order box changed: remembered, and the list ordered anew. Returns the new list index of
  // the file `openPath` (-1 when none is open).
  int Reorder(const std::string& openPath);
  // Asks for a folder and lists its characters. False when the player chose none.
  bool ChooseFolder();

 private:
  ListOrder ChosenOrder() const;
  void ShowNotice();

  SaveEditor& saves_;
  const AppPaths& paths_;
  ui::Settings& settings_;
  WindowMessages& messages_;
  std::optional<Controls> controls_;
};
