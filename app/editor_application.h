#pragma once
// EditorApplication: the editor's window over one OpenCharacter. It keeps what belongs to a
// window (its controls, the pages' tables, the dialogs and their texts) and turns each window
// event into the model's operation, and the operation's result into what the player sees. A
// toolkit builds the windows (main_window.h wires them); nothing here knows which toolkit runs.
//
// Every failure reaches the player: a load, save, insertion or restore that cannot be done says
// why in a message of the window's language, and a save is written over a damaged save, or one
// that changed on disk, only after the player agreed. Edits not saved are guarded: switching
// characters and closing ask first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/affix_picker_panel.h"
#include "app/app_paths.h"
#include "app/character_list_panel.h"
#include "app/open_character.h"
#include "app/save_editor.h"
#include "app/saving_dialogs.h"
#include "app/texts.h"
#include "app/typed_values.h"
#include "app/window_messages.h"
#include "platform/ui.h"

class AllDataPage;
class EquipmentView;
class StatsTable;
struct ItemActionContext;
struct ItemActionResult;

// The controls of the main window the application reads and writes. MainWindow finds each one
// when it builds the window; a layout without one of them is a fault of the program.
struct MainWindowControls {
  ui::ListBox& characterList;  // 列表框1
  ui::Grid& statsGrid;         // 人物属性
  ui::ListBox& slotList;       // 装备列表
  ui::Grid& affixGrid;         // 装备属性
  ui::Window& window;          // its title carries the unsaved-edits marker
  ui::TabControl& tabs;        // 选择夹1
  ui::Button& saveButton;      // 按钮1
  ui::Button& insertAffixButton;  // 按钮2
  ui::Button& reviewButton;
  ui::Button& restoreButton;
  ui::Label& statusLine;
  ui::Label& notice;           // over the list when no character was found
  ui::Button& chooseFolderButton;
  ui::ComboBox& listOrder;
  ui::ComboBox& languages;
  ui::CheckBox& reviewFirst;   // whether saving lists the changes first
  ui::TreeView& dataTree;      // 全部数据: every value of the save
  ui::TextField& dataFind;     // its find field
  ui::Button& exportItemButton;  // 导出物品…
  ui::Button& importItemButton;  // 导入物品…
  ui::Button& copyItemButton;    // 复制到角色…
};

class EditorApplication {
 public:
  EditorApplication(AppPaths paths, ui::Dialogs& dialogs, ui::Settings& settings);
  ~EditorApplication();
  EditorApplication(const EditorApplication&) = delete;
  EditorApplication& operator=(const EditorApplication&) = delete;

  // SaveEditorWindow created: grids set up, slots listed, saves discovered, catalogue loaded,
  // texts in the interface language.
  void OnMainWindowCreated(const MainWindowControls& controls);
  // 列表框1 selection: with unsaved edits the player is asked first; a cancelled switch selects
  // the open character again. False when no character was loaded.
  bool OnCharacterSelected();
  void OnStatsCellEdited();  // 人物属性: the user finished editing a cell
  void OnSlotSelected();     // 装备列表 selection
  void OnAffixCellEdited();  // 装备属性: the user finished editing a cell
  // "保存数据" (and Ctrl+S). True when the file was written; otherwise the player was told why
  // (or declined), and *error (when given) holds the reason in English.
  bool OnSaveClicked(std::string* error = nullptr);
  void OnAffixPickerCreated(const AffixPickerControls& controls);  // fill 组合框1
  // The picker's search field changed: 组合框1 lists the matching affixes.
  void OnAffixSearchChanged(const AffixPickerControls& controls);
  // "插入": insert the chosen affix, then destroy the picker (it stays open while no character
  // is loaded). False when no affix was inserted; the player is told why.
  bool OnInsertClicked(const AffixPickerControls& controls);
  // The main window is about to close: true lets it close (nothing unsaved, or the player chose).
  bool OnCloseRequested();
  void OnUndo();
  void OnRedo();
  void OnReviewClicked();        // 查看修改
  void OnRestoreClicked();       // 恢复备份
  void OnChooseFolderClicked();  // when no character was found
  void OnListOrderChosen();
  void OnLanguageChosen();
  void OnReviewFirstToggled();
  // A window command no other control takes (F3 / Shift+F3 of the page of every value).
  void OnPageCommand(const std::string& command);
  // The window is going: the page that shows its tree goes first.
  void OnMainWindowDestroying();
  // 导出物品…, 导入物品…, 复制到角色… (item_actions.h): the selected slot's item.
  void OnExportItemClicked();
  void OnImportItemClicked();
  void OnCopyItemClicked();

  OpenCharacter& character() { return *character_; }
  JsonDocument& document() { return character_->document(); }
  SaveEditor& saveEditor() { return *saves_; }
  StatsTable& statsTable() { return *statsTable_; }
  EquipmentView& equipmentView() { return *equipmentView_; }
  AllDataPage& allDataPage() { return *allData_; }
  const AppPaths& paths() const { return paths_; }
  Language language() const { return messages_.language(); }
  bool IsModified() const { return character_->IsModified(); }
  // Whether the last cell edit (either grid) changed the document: false for a label cell, the
  // header row, a row whose path holds no node, or a value the player did not keep.
  bool LastEditApplied() const { return lastEditApplied_; }
  const SaveResult& LastSave() const { return lastSave_; }
  // The section names listed in 组合框1, in its order.
  const std::vector<std::string>& PickerSections() const { return picker_->Sections(); }

 private:
  // The character at list index `selection` opened, and shown.
  void LoadSelected(int selection);
  void ShowOpened();
  void AfterDocumentChanged();  // marker, grids, the tree
  // The page of every value shows the document as it is now.
  void RefreshAllData();
  void RefreshTitle();
  void RefreshSlotRows();
  void ApplyLanguage();
  std::string SlotName(int32_t item) const;
  std::optional<::Text> InsertBlocker(int32_t item) const;
  // Runs an item button's action on the open character and the selected slot.
  void RunItemAction(ItemActionResult (*action)(const ItemActionContext&));
  // "插入属性" enabled only where an insertion can work, its tool tip saying why not.
  void RefreshInsertButton();

  AppPaths paths_;
  ui::Settings& settings_;
  WindowMessages messages_;
  std::optional<MainWindowControls> main_;
  bool lastEditApplied_ = false;
  int openIndex_ = -1;  // the list index of the character that is open
  SaveResult lastSave_;
  // Made in this order at start, and destroyed in the same order.
  std::unique_ptr<SaveEditor> saves_;
  std::unique_ptr<EquipmentView> equipmentView_;
  std::unique_ptr<StatsTable> statsTable_;
  std::unique_ptr<OpenCharacter> character_;
  std::unique_ptr<CharacterListPanel> characterList_;
  std::unique_ptr<SavingDialogs> saving_;
  std::unique_ptr<TypedValues> typedValues_;
  std::unique_ptr<AffixPickerPanel> picker_;
  std::unique_ptr<AllDataPage> allData_;
  int allDataOpenCount_ = -1;  // the open character the page last showed
};
