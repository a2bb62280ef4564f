/*
 * Turns each main-window event into an operation on the open character and then brings the window
 * up to date from the result. The constructor builds the model objects (save catalogue, equipment
 * view, stats table, open character) and the panels and dialogs that hold references to them.
 * OnMainWindowCreated must run before the other handlers, because they read main_ directly. Loads,
 * undo, redo, reviews and restores end in AfterDocumentChanged, which refills the stats grid,
 * rebuilds the selected slot's affix rows, redraws the title's unsaved marker and reloads the page
 * of every value; cell edits and insertions refresh only the title and that page. openIndex_ ties
 * the list selection to the open character, and allDataOpenCount_ tells that page whether it still
 * shows the same character.
 */
#include "app/editor_application.h"

#include "app/all_data_page.h"
#include "app/damage_text.h"
#include "app/equipment_view.h"
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/locale.h"

namespace {

// Settings key of the remembered interface language: written by OnLanguageChosen, and read at
// start only when the paths name no language.
constexpr const char* kLanguageKey = "language";

}  // namespace

EditorApplication::EditorApplication(AppPaths paths, ui::Dialogs& dialogs, ui::Settings& settings)
    : paths_(std::move(paths)), settings_(settings), messages_(dialogs) {
  // An empty program folder falls back to the platform's, and OnMainWindowCreated also uses it as
  // the data folder when none was given.
  if (paths_.programFolder.empty()) paths_.programFolder = platform::ProgramFolder();
  saves_ = std::make_unique<SaveEditor>();
  equipmentView_ = std::make_unique<EquipmentView>();
  statsTable_ = std::make_unique<StatsTable>();
  character_ = std::make_unique<OpenCharacter>();
  // From here on, each object takes references to objects made above it (typedValues_ and saving_
  // to *character_, characterList_ and picker_ to *saves_), so this order of construction is
  // required.
  typedValues_ = std::make_unique<TypedValues>(*character_, messages_);
  characterList_ = std::make_unique<CharacterListPanel>(*saves_, paths_, settings_, messages_);
  saving_ = std::make_unique<SavingDialogs>(
      *character_, messages_, settings_, paths_,
      SavingDialogs::ReviewLabels{*statsTable_, *saves_, [this](int32_t item) { return SlotName(item); }});
  // The saving dialogs can change the review setting themselves, so the check box is kept in step;
  // main_ is checked because this may fire before the window exists.
  saving_->onReviewSettingChanged = [this](bool review) {
    if (main_) main_->reviewFirst.SetChecked(review);
  };
  picker_ = std::make_unique<AffixPickerPanel>(*saves_, messages_);
}

EditorApplication::~EditorApplication() {
  // Each object that holds references to others (page, picker, typed values, saving dialogs, list
  // panel) is reset before the objects it refers to, and character_ goes last.
  allData_.reset();
  picker_.reset();
  typedValues_.reset();
  saving_.reset();
  characterList_.reset();
  saves_.reset();
  equipmentView_.reset();
  statsTable_.reset();
  character_.reset();
}

// ---- start-up and the window's texts ----------------------------------------------------------

void EditorApplication::OnMainWindowCreated(const MainWindowControls& controls) {
  main_.emplace(controls);
  // The language comes from, in this order: the one given in the paths, the one remembered in the
  // settings, and the system locale's name.
  if (paths_.language) {
    messages_.SetLanguage(*paths_.language);
  } else if (std::optional<std::string> remembered = settings_.Value(kLanguageKey)) {
    messages_.SetLanguage(LanguageFromName(*remembered));
  } else {
    messages_.SetLanguage(LanguageFromName(platform::SystemLocaleName()));
  }
  messages_.SetStatusLine(main_->statusLine);
  // With no data folder given, the catalogue and the slot file are looked for in the program
  // folder.
  const std::string& dataFolder = paths_.dataFolder ? *paths_.dataFolder : paths_.programFolder;
  statsTable_->SetUpGrid(main_->statsGrid, language());
  statsTable_->AppendPaths();
  equipmentView_->SetUp(main_->affixGrid, main_->slotList, dataFolder, language());
  // The combo lists kLanguages in its own order, so combo index i means kLanguages[i] here, in
  // ApplyLanguage and in OnLanguageChosen.
  for (size_t i = 0; i < std::size(kLanguages); ++i)
    main_->languages.InsertItem(static_cast<int>(i), LanguageName(kLanguages[i]));
  characterList_->SetUp({main_->characterList, main_->listOrder, main_->notice, main_->chooseFolderButton});
  // The page is made only now because it needs the tree and find controls; until then allData_ is
  // null, which RefreshAllData and OnPageCommand check.
  allData_ = std::make_unique<AllDataPage>(document(), main_->dataTree, main_->dataFind, language());
  saves_->LoadCatalogue(dataFolder);
  // Runs after the catalogue is loaded and the panels are set up, since it relabels them and reads
  // the saving dialogs' review setting.
  ApplyLanguage();
  // A missing data file is said at once: the pages that need it would only stay empty.
  std::vector<WindowMessages::StatusPart> missing;
  // One status part for each missing data file; when both are found, the vector passed on is
  // empty.
  if (!saves_->catalogueFound)
    missing.push_back({::Text::kCatalogueMissing, {WindowMessages::Shown(saves_->cataloguePath)}});
  if (!equipmentView_->slotsFound)
    missing.push_back({::Text::kSlotsMissing,
                       {WindowMessages::Shown(platform::WithTrailingSeparator(dataFolder) + "data_.ini")}});
  messages_.SetStatus(std::move(missing));
  // A character folder that was asked for but not found is reported with every place that was
  // searched.
  if (paths_.absentCharacterFolder) {
    std::string places;
    for (const std::string& place : paths_.absentFolderLookedIn)
      places += (places.empty() ? "" : "\n") + WindowMessages::Shown(place);
    messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleCannotOpen,
                   messages_.Format(::Text::kFolderNotFound,
                                    {WindowMessages::Shown(*paths_.absentCharacterFolder), places}));
  }
}

// Sets every text the window shows in the current language; it runs at start and again after each
// language change.
void EditorApplication::ApplyLanguage() {
  RefreshTitle();
  messages_.RestateStatus();
  // Tab captions go by page index: 0 stats, 1 equipment, 2 all data.
  main_->tabs.SetPageCaption(0, messages_.TextOf(::Text::kStatsPage));
  main_->tabs.SetPageCaption(1, messages_.TextOf(::Text::kEquipmentPage));
  main_->tabs.SetPageCaption(2, messages_.TextOf(::Text::kAllDataPage));
  if (allData_) allData_->SetLanguage(language());
  StatsTable::Relabel(main_->statsGrid, language());
  // Row 0 of the affix grid is its header; the affix rows start at row 1.
  main_->affixGrid.SetCellText(0, 0, messages_.TextOf(::Text::kHeaderName));
  main_->affixGrid.SetCellText(0, 1, messages_.TextOf(::Text::kHeaderValue));
  const std::pair<ui::Button*, ::Text> captions[] = {
      {&main_->saveButton, ::Text::kSaveButton},
      {&main_->insertAffixButton, ::Text::kInsertAffixButton},
      {&main_->reviewButton, ::Text::kReviewButton},
      {&main_->restoreButton, ::Text::kRestoreButton},
      {&main_->chooseFolderButton, ::Text::kChooseFolderButton},
      {&main_->exportItemButton, ::Text::kExportItemButton},
      {&main_->importItemButton, ::Text::kImportItemButton},
      {&main_->copyItemButton, ::Text::kCopyItemButton},
  };
  for (const auto& [button, text] : captions) button->SetCaption(messages_.TextOf(text));
  main_->reviewFirst.SetCaption(messages_.TextOf(::Text::kReviewBeforeSavingOption));
  main_->reviewFirst.SetChecked(saving_->ReviewsBeforeSaving());
  characterList_->Relabel();
  // Selects the combo entry of the current language; a language not in kLanguages leaves the
  // selection as it was.
  for (size_t i = 0; i < std::size(kLanguages); ++i)
    if (kLanguages[i] == language()) main_->languages.SetCurrentSelection(static_cast<int>(i));
}

void EditorApplication::RefreshTitle() {
  // Callable before the window exists (through IsModified paths or the saving dialogs), in which
  // case there is no title to set.
  if (!main_) return;
  std::string title = messages_.TextOf(::Text::kWindowTitle);
  if (IsModified()) title += " *";
  main_->window.SetTitle(title);
}

void EditorApplication::OnLanguageChosen() {
  const int choice = main_->languages.CurrentSelection();
  // A cleared or out-of-range selection changes nothing.
  if (choice < 0 || static_cast<size_t>(choice) >= std::size(kLanguages)) return;
  messages_.SetLanguage(kLanguages[choice]);
  // Stored by its code, so the next start finds it under kLanguageKey.
  settings_.SetValue(kLanguageKey, std::string(LanguageCode(language())));
  ApplyLanguage();
}

// ---- the character list ------------------------------------------------------------------------

void EditorApplication::OnChooseFolderClicked() {
  // The list now shows another folder, so the open character has no list index; OnSaveClicked then
  // sees no selection and refuses to guess the file.
  if (characterList_->ChooseFolder()) openIndex_ = -1;
}

void EditorApplication::OnListOrderChosen() {
  // The open character's path lets the panel report its index in the new order (an empty path when
  // none is open); openIndex_ takes whatever index Reorder returns.
  openIndex_ = characterList_->Reorder(openIndex_ >= 0 ? character_->loaded().path : std::string());
}

bool EditorApplication::OnCharacterSelected() {
  const int selection = main_->characterList.CurrentSelection();
  if (selection < 0) return false;
  // With unsaved edits the player decides first; a cancel leaves the old character open.
  if (IsModified() && !saving_->ResolveUnsavedEdits()) {
    // The open character stays open, and selected.
    main_->characterList.SetCurrentSelection(openIndex_);
    return false;
  }
  LoadSelected(selection);
  return true;
}

void EditorApplication::LoadSelected(int selection) {
  character_->Open(saves_->CharacterPath(main_->characterList.ItemText(selection), selection));
  openIndex_ = selection;
  ShowOpened();
}

void EditorApplication::ShowOpened() {
  const LoadedCharacter& loaded = character_->loaded();
  // The grids are refilled before any message box, so the window behind it already shows the
  // opened file.
  AfterDocumentChanged();
  messages_.SetStatus({{::Text::kStatusOpened, {WindowMessages::Shown(loaded.path)}}});
  const std::string path = WindowMessages::Shown(loaded.path);
  // Only one message is shown, chosen in this order: unreadable (too large or a read error),
  // damaged, or empty.
  if (!loaded.readable) {
    messages_.Show(ui::MessageKind::kError, ::Text::kTitleCannotOpen,
                   messages_.Format(loaded.tooLarge ? ::Text::kTooLargeToOpen : ::Text::kCannotRead, {path}));
  } else if (loaded.damage.damaged()) {
    messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                   messages_.Format(::Text::kDamagedOnOpen,
                                    {path, DescribeDamage(loaded.damage, language())}));
  } else if (document().NodeCount() == 0) {
    // A file of nothing (or only blanks) parses without an error: say so rather than show a
    // table of empty cells.
    messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                   messages_.Format(::Text::kEmptyOnOpen, {path}));
  }
}

// ---- the two tables ----------------------------------------------------------------------------

void EditorApplication::AfterDocumentChanged() {
  statsTable_->Fill(main_->statsGrid, document());
  RefreshSlotRows();
  RefreshTitle();
  RefreshAllData();
}

void EditorApplication::RefreshAllData() {
  if (!allData_) return;
  // Reload gets true only while the open count equals the one the page last showed: if the page
  // showed count 2 and a load raised it to 3, Reload gets false; the count is then remembered.
  allData_->Reload(character_->openCount() == allDataOpenCount_);
  allDataOpenCount_ = character_->openCount();
}

void EditorApplication::OnPageCommand(const std::string& command) {
  if (allData_) allData_->RunCommand(command);
}

// The page goes first, before the window's controls it holds references to; afterwards
// RefreshAllData and OnPageCommand skip it.
void EditorApplication::OnMainWindowDestroying() { allData_.reset(); }

void EditorApplication::RefreshSlotRows() {
  // The insert button is refreshed even when the rows are cleared, so its tool tip follows the
  // slot and the character.
  RefreshInsertButton();
  const int slot = main_->slotList.CurrentSelection();
  if (slot < 0 || !character_->IsOpen()) {
    equipmentView_->ClearRows(main_->affixGrid);
    return;
  }
  // The open count is handed to the view so that RowsShow can later tell whether the rows on
  // screen came from this character.
  equipmentView_->ShowAffixes(main_->affixGrid, main_->slotList.ItemData(slot), document(), *saves_,
                              character_->openCount());
}

void EditorApplication::OnSlotSelected() {
  // A cleared selection leaves the rows that are shown.
  if (main_->slotList.CurrentSelection() >= 0) RefreshSlotRows();
}

void EditorApplication::OnStatsCellEdited() {
  // Reset first so that each early return below reports that nothing was applied.
  lastEditApplied_ = false;
  ui::Grid& grid = main_->statsGrid;
  if (grid.CursorColumn() != 1) return;  // labels are never written back
  const int row = grid.CursorRow();
  const std::string path = statsTable_->PathOf(row);
  if (path.empty()) return;  // the header row has no path
  const std::string text = grid.CellText(row, 1);
  const std::string label = StatsTable::LabelOf(row, language());
  // A path with no node goes to AddMissing, which may add the value; any other path is committed
  // in place.
  lastEditApplied_ = document().ResolveNode(path) == 0 ? typedValues_->AddMissing(path, text, label)
                                                       : typedValues_->Commit(path, text, label);
  // The cell is always rewritten from the document, so a rejected or reformatted entry shows what
  // the document really holds.
  grid.SetCellText(row, 1, CellValue(document(), path));
  RefreshTitle();
  // The title is refreshed on every edit, but the page of every value is reloaded only when the
  // document changed.
  if (lastEditApplied_) RefreshAllData();
}

void EditorApplication::OnAffixCellEdited() {
  lastEditApplied_ = false;
  ui::Grid& grid = main_->affixGrid;
  // The rows shown belong to the selected slot's item; without a slot there is nothing to edit.
  const int selection = main_->slotList.CurrentSelection();
  if (grid.CursorColumn() != 1 || selection < 0) return;
  const int32_t item = main_->slotList.ItemData(selection);
  // Rows built from another character, or another item, must not reach this document.
  if (!equipmentView_->RowsShow(item, character_->openCount())) return;
  const int row = grid.CursorRow();
  if (row < 1) return;  // the header row holds no affix
  // Grid row 1 is affix 0, so row 3 edits the affix at index 2.
  const std::string path = AffixValuePath(item, row - 1);
  // A path with no node leaves the cell as typed and the document untouched.
  if (document().ResolveNode(path) == 0) return;
  const std::string text = grid.CellText(row, 1);
  lastEditApplied_ = typedValues_->Commit(path, text, grid.CellText(row, 0));
  grid.SetCellText(row, 1, CellValue(document(), path));
  RefreshTitle();
  if (lastEditApplied_) RefreshAllData();
}

void EditorApplication::OnUndo() {
  // Refreshes only when there was something to undo.
  if (character_->Undo()) AfterDocumentChanged();
}

void EditorApplication::OnRedo() {
  if (character_->Redo()) AfterDocumentChanged();
}

// ---- inserting an affix ------------------------------------------------------------------------

std::string EditorApplication::SlotName(int32_t item) const {
  // main_ is checked on each pass, so without a window the loop is skipped and item 7 is named
  // "7".
  for (int i = 0; main_ && i < main_->slotList.ItemCount(); ++i)
    if (main_->slotList.ItemData(i) == item) return main_->slotList.ItemText(i);
  return std::to_string(item);
}

std::optional<::Text> EditorApplication::InsertBlocker(int32_t item) const {
  switch (character_->AffixInsertBlock(item)) {
    case OpenCharacter::InsertBlock::kNone: return std::nullopt;
    case OpenCharacter::InsertBlock::kNoItem: return ::Text::kNoItemInSlot;
    // kTakesNoAffixes falls through to the return below, which also covers any other value of the
    // enum.
    case OpenCharacter::InsertBlock::kTakesNoAffixes: break;
  }
  return ::Text::kItemTakesNoAffixes;
}

void EditorApplication::RefreshInsertButton() {
  const int slot = main_->slotList.CurrentSelection();
  // Without a character or a slot the button says what to choose first when clicked.
  std::optional<::Text> blocker;
  // Without a character or a slot, blocker stays empty and the button stays enabled; a click then
  // explains what to choose first.
  if (character_->IsOpen() && slot >= 0) blocker = InsertBlocker(main_->slotList.ItemData(slot));
  main_->insertAffixButton.SetEnabled(!blocker);
  main_->insertAffixButton.SetToolTip(
      blocker ? messages_.Format(*blocker, {main_->slotList.ItemText(slot)}) : std::string());
}

void EditorApplication::OnAffixPickerCreated(const AffixPickerControls& controls) {
  picker_->Fill(controls);
}

void EditorApplication::OnAffixSearchChanged(const AffixPickerControls& controls) {
  picker_->Fill(controls);
}

bool EditorApplication::OnInsertClicked(const AffixPickerControls& controls) {
  if (!character_->IsOpen()) {
    // The picker stays open: the player may close it and choose a character.
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                   messages_.TextOf(::Text::kNoCharacterForInsert));
    return false;
  }
  const std::optional<std::string> section = picker_->Chosen(controls);
  // With no affix chosen the picker stays open.
  if (!section) return false;
  bool inserted = false;
  const int slot = main_->slotList.CurrentSelection();
  if (slot < 0) {
    messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                   messages_.TextOf(::Text::kNoSlotSelected));
  } else {
    const int32_t item = main_->slotList.ItemData(slot);
    const std::optional<::Text> blocker = InsertBlocker(item);
    // The && means InsertAffix is called only when nothing blocks the item.
    inserted = !blocker && character_->InsertAffix(item, saves_->GetAffixFields(*section));
    if (inserted) {
      // The new row is added to the grid directly, showing the affix's name with 100 in its value
      // cell, rather than rebuilding all the rows.
      main_->affixGrid.AppendRow(saves_->AffixName(*section));
      main_->affixGrid.SetCellText(main_->affixGrid.RowCount() - 1, 1, "100");
      RefreshTitle();
      RefreshAllData();
    } else {
      messages_.Show(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                     messages_.Format(blocker ? *blocker : ::Text::kNoAffixList, {SlotName(item)}));
    }
  }
  // Once a character is open and an affix is chosen, the picker closes whether the insertion
  // worked or not.
  if (controls.window) controls.window->Destroy();
  return inserted;
}

// ---- saving, the review and the backups --------------------------------------------------------

bool EditorApplication::OnSaveClicked(std::string* error) {
  // No list selection while a character is open means the list shows another folder. With no
  // character open, Save is left to report that.
  if (main_->characterList.CurrentSelection() < 0 && character_->IsOpen()) {
    // The list shows another folder now: which file is meant is not on screen.
    messages_.Show(ui::MessageKind::kWarning, ::Text::kTitleSaveFailed,
                   messages_.TextOf(::Text::kNoCharacterSelected));
    // lastSave_ is set on both branches, so LastSave always describes this click.
    lastSave_ = SaveResult{SaveOutcome::kNoCharacter, {}, {}};
  } else {
    lastSave_ = saving_->Save();
  }
  RefreshTitle();
  if (lastSave_.saved()) return true;
  // The reason is written only on failure, and only when the caller asked for it.
  if (error) *error = lastSave_.Describe();
  return false;
}

// With no unsaved edits the window closes without asking.
bool EditorApplication::OnCloseRequested() { return !IsModified() || saving_->ResolveUnsavedEdits(); }

void EditorApplication::OnReviewClicked() {
  // The review gets AfterDocumentChanged to call, so any change it makes to the document reaches
  // the grids and the title.
  saving_->Review([this] { AfterDocumentChanged(); });
}

void EditorApplication::OnRestoreClicked() {
  const std::optional<std::string> restored = saving_->Restore();
  // Nothing restored means nothing to show.
  if (!restored) return;
  ShowOpened();
  // Set after ShowOpened, so the restored status, naming the backup and the character's file,
  // replaces the opened status.
  messages_.SetStatus({{::Text::kStatusRestored, {*restored, WindowMessages::Shown(character_->loaded().path)}}});
}

void EditorApplication::OnReviewFirstToggled() {
  // The check box's state becomes the saving dialogs' review setting.
  saving_->SetReviewsBeforeSaving(main_->reviewFirst.Checked());
}
