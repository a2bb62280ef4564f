#pragma once
// EditorApplication: everything that lives for the whole run of the editor, and the operation each
// window event runs. The window layer (platform/qt) and fendra-cli build the controls, hand them
// over, and call the On... handlers; nothing here knows the toolkit.
//
// Start-up creates, in this order, SaveEditor (with the catalogue IniDocument), EquipmentView,
// affixIds, affixNames, StatsTable and the character document; shutdown destroys them in the same
// order. Failures are silent for the window: an operation that cannot do its work leaves the
// controls as they were (the few handlers that can fail also say why, for the CLI).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

class JsonDocument;
class SaveEditor;
class EquipmentView;
class StatsTable;

// Where the program looks; tests and the CLI point these at temporary folders.
struct AppPaths {
  // data.ini and data_.ini lie here, and location 1 of save discovery below it. Empty: the
  // folder of the running executable.
  std::string programFolder;
  std::optional<std::string> characterFolder;  // given: used instead of save discovery
  std::optional<std::string> dataFolder;       // given: data.ini and data_.ini are read from here
  // Save discovery's roots. Omitted: the user's home folder and its desktop folder. A given home
  // without a desktop folder reads that home's .config/user-dirs.dirs.
  std::optional<std::string> homeFolder;
  std::optional<std::string> desktopFolder;
  // The "Saved Games" folder (Windows' FOLDERID_SavedGames). Omitted: the system's, unless a
  // home folder is given.
  std::optional<std::string> savedGamesFolder;
};

struct MainWindowControls {
  ui::ListBox* characterList = nullptr;  // 列表框1
  ui::Grid* statsGrid = nullptr;         // 人物属性
  ui::ListBox* slotList = nullptr;       // 装备列表
  ui::Grid* affixGrid = nullptr;         // 装备属性
};

struct AffixPickerControls {
  ui::ComboBox* affixList = nullptr;  // 组合框1
  ui::Window* window = nullptr;       // AffixPickerWindow, destroyed after an insertion
};

class EditorApplication {
 public:
  explicit EditorApplication(AppPaths paths);
  ~EditorApplication();
  EditorApplication(const EditorApplication&) = delete;
  EditorApplication& operator=(const EditorApplication&) = delete;

  // SaveEditorWindow created: grids set up, stat paths recorded, slots listed, saves discovered,
  // catalogue loaded.
  void OnMainWindowCreated(const MainWindowControls& controls);
  void OnCharacterSelected();   // 列表框1 selection
  void OnStatsCellEdited();     // 人物属性: the user finished editing a cell
  void OnSlotSelected();        // 装备列表 selection
  void OnAffixCellEdited();     // 装备属性: the user finished editing a cell
  // "保存数据". False (with the reason) when nothing was written.
  bool OnSaveClicked(std::string* error = nullptr);
  // AffixPickerWindow created: fill 组合框1.
  void OnAffixPickerCreated(const AffixPickerControls& controls);
  // "插入": insert the chosen affix, then destroy the picker (it stays open while no character
  // is loaded). False when no affix was inserted.
  bool OnInsertClicked(const AffixPickerControls& controls);

  SaveEditor& saveEditor();
  EquipmentView& equipmentView();
  StatsTable& statsTable();
  JsonDocument& document();
  std::vector<std::string>& affixIds();
  std::vector<std::string>& affixNames();
  const AppPaths& paths() const { return paths_; }
  // Whether the last cell edit (either grid) changed the document: false for a label cell, the
  // header row, or a row whose path holds no node.
  bool LastEditApplied() const { return lastEditApplied_; }

 private:
  AppPaths paths_;
  MainWindowControls main_;
  bool lastEditApplied_ = false;
  // Declared in start-up order; members are destroyed in reverse, so the destructor resets
  // them explicitly in start-up order.
  std::unique_ptr<SaveEditor> saveEditor_;
  std::unique_ptr<EquipmentView> equipmentView_;
  std::unique_ptr<std::vector<std::string>> affixIds_;
  std::unique_ptr<std::vector<std::string>> affixNames_;
  std::unique_ptr<StatsTable> statsTable_;
  std::unique_ptr<JsonDocument> document_;
};
