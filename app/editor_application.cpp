#include "app/editor_application.h"

#include "app/equipment_view.h"
#include "app/save_discovery.h"
#include "app/save_editor.h"
#include "app/stats_table.h"
#include "json/json_document.h"
#include "platform/folders.h"

EditorApplication::EditorApplication(AppPaths paths) : paths_(std::move(paths)) {
  if (paths_.programFolder.empty()) paths_.programFolder = platform::ProgramFolder();
  saveEditor_ = std::make_unique<SaveEditor>();
  equipmentView_ = std::make_unique<EquipmentView>();
  affixIds_ = std::make_unique<std::vector<std::string>>();
  affixNames_ = std::make_unique<std::vector<std::string>>();
  statsTable_ = std::make_unique<StatsTable>();
  document_ = std::make_unique<JsonDocument>();
}

EditorApplication::~EditorApplication() {
  saveEditor_.reset();
  equipmentView_.reset();
  affixIds_.reset();
  affixNames_.reset();
  statsTable_.reset();
  document_.reset();
}

SaveEditor& EditorApplication::saveEditor() { return *saveEditor_; }
EquipmentView& EditorApplication::equipmentView() { return *equipmentView_; }
StatsTable& EditorApplication::statsTable() { return *statsTable_; }
JsonDocument& EditorApplication::document() { return *document_; }
std::vector<std::string>& EditorApplication::affixIds() { return *affixIds_; }
std::vector<std::string>& EditorApplication::affixNames() { return *affixNames_; }

void EditorApplication::OnMainWindowCreated(const MainWindowControls& controls) {
  main_ = controls;
  const std::string& dataFolder = paths_.dataFolder ? *paths_.dataFolder : paths_.programFolder;
  if (main_.statsGrid) statsTable_->SetUpGrid(*main_.statsGrid);
  statsTable_->AppendPaths();
  if (main_.affixGrid && main_.slotList)
    equipmentView_->SetUp(*main_.affixGrid, *main_.slotList, dataFolder);
  if (main_.characterList) {
    if (paths_.characterFolder) {
      saveEditor_->ListFolder(*main_.characterList, *paths_.characterFolder);
    } else {
      SaveSearch search;
      search.programFolder = paths_.programFolder;
      std::string home = paths_.homeFolder ? *paths_.homeFolder : platform::HomeFolder();
      search.desktopFolder = paths_.desktopFolder ? *paths_.desktopFolder
                             : paths_.homeFolder  ? platform::DesktopFolder(*paths_.homeFolder)
                                                  : platform::DesktopFolder();
      // A given home stands for the whole user: the system's "Saved Games" folder is not asked.
      search.savedGamesFolder = paths_.savedGamesFolder ? *paths_.savedGamesFolder
                                : paths_.homeFolder     ? std::string()
                                                        : platform::SavedGamesFolder();
      search.steamLibraries = SteamLibrariesUnder(home);
      saveEditor_->DiscoverSaves(*main_.characterList, search);
    }
  }
  saveEditor_->LoadCatalogue(dataFolder);
}

void EditorApplication::OnCharacterSelected() {
  if (!main_.characterList) return;
  int selection = main_.characterList->CurrentSelection();
  if (selection < 0) return;
  saveEditor_->Load(main_.characterList->ItemText(selection), *document_, selection);
  if (main_.statsGrid) statsTable_->Fill(*main_.statsGrid, *document_);
}

void EditorApplication::OnStatsCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.statsGrid;
  if (!grid || grid->CursorColumn() != 1) return;  // labels are never written back
  int row = grid->CursorRow();
  lastEditApplied_ = statsTable_->Commit(row, grid->CellText(row, 1), *document_);
}

void EditorApplication::OnSlotSelected() {
  if (!main_.slotList || !main_.affixGrid) return;
  int selection = main_.slotList->CurrentSelection();
  if (selection < 0) return;
  equipmentView_->ShowAffixes(*main_.affixGrid, main_.slotList->ItemData(selection), *document_,
                              *saveEditor_);
}

void EditorApplication::OnAffixCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.affixGrid;
  if (!grid || !main_.slotList || grid->CursorColumn() != 1) return;
  // The rows shown belong to the selected slot's item; without a slot there is nothing to edit.
  int selection = main_.slotList->CurrentSelection();
  if (selection < 0) return;
  int row = grid->CursorRow();
  lastEditApplied_ = equipmentView_->CommitValue(main_.slotList->ItemData(selection), row,
                                                 grid->CellText(row, 1), *document_);
}

bool EditorApplication::OnSaveClicked(std::string* error) {
  if (!main_.characterList) {
    if (error) *error = "there is no character list; nothing was written";
    return false;
  }
  return saveEditor_->Save(*main_.characterList, *document_, error);
}

void EditorApplication::OnAffixPickerCreated(const AffixPickerControls& controls) {
  if (affixIds_->empty()) saveEditor_->ListAffixes(*affixIds_, *affixNames_);
  if (!controls.affixList) return;
  for (size_t i = 0; i < affixNames_->size(); ++i)
    controls.affixList->InsertItem(static_cast<int>(i), (*affixNames_)[i]);
  if (!affixNames_->empty()) controls.affixList->SetCurrentSelection(0);
}

bool EditorApplication::OnInsertClicked(const AffixPickerControls& controls) {
  if (!saveEditor_->characterLoaded) return false;  // the picker stays open
  int choice = controls.affixList ? controls.affixList->CurrentSelection() : -1;
  if (choice < 0 || static_cast<size_t>(choice) >= affixIds_->size()) return false;
  bool inserted = false;
  int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  if (slot >= 0 && main_.affixGrid) {
    inserted = equipmentView_->InsertAffix((*affixIds_)[static_cast<size_t>(choice)],
                                           main_.slotList->ItemData(slot), *main_.affixGrid,
                                           *document_, *saveEditor_);
  }
  if (controls.window) controls.window->Destroy();
  return inserted;
}
