#include "app/editor_application.h"

#include <ctime>

#include "app/backup_rows.h"
#include "app/affix_search.h"
#include "app/backups.h"
#include "app/document_diff.h"
#include "app/equipment_view.h"
#include "app/save_discovery.h"
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/locale.h"

namespace {

// Settings keys.
constexpr const char* kLanguageKey = "language";
constexpr const char* kListOrderKey = "listOrder";
constexpr const char* kCharacterFolderKey = "characterFolder";
constexpr const char* kReviewBeforeSavingKey = "reviewBeforeSaving";

constexpr ::Text kOrderTexts[] = {::Text::kOrderFile, ::Text::kOrderName, ::Text::kOrderLastPlayed};

// A native path (UTF-8) as a shown text.
std::string Shown(const std::string& path) { return platform::Utf8ToGbk(path); }

std::string ClockTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

EditorApplication::EditorApplication(AppPaths paths, ui::Dialogs& dialogs, ui::Settings& settings)
    : paths_(std::move(paths)), dialogs_(dialogs), settings_(settings) {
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

// ---- texts and dialogs ------------------------------------------------------------------------

std::string EditorApplication::Format(::Text text, const std::vector<std::string>& arguments) const {
  return ::Format(text, language_, arguments);
}

void EditorApplication::ShowMessage(ui::MessageKind kind, ::Text title, const std::string& text) {
  dialogs_.ShowMessage(kind, Text(title), text);
}

int EditorApplication::Ask(ui::MessageKind kind, ::Text title, const std::string& text,
                           const std::vector<::Text>& answers) {
  std::vector<std::string> buttons;
  for (::Text answer : answers) buttons.push_back(Text(answer));
  const int cancel = static_cast<int>(answers.size()) - 1;
  return dialogs_.Ask(kind, Text(title), text, buttons, 0, cancel);
}

void EditorApplication::SetStatus(std::vector<StatusPart> parts) {
  status_ = std::move(parts);
  std::string text;
  for (const StatusPart& part : status_)
    text += (text.empty() ? "" : "  ") + Format(part.text, part.arguments);
  if (main_.statusLine) main_.statusLine->SetText(text);
}

std::string EditorApplication::CharacterName() const {
  return Shown(platform::FileBaseName(saveEditor_->loaded.path, false));
}

std::string EditorApplication::DescribeDamage(const Damage& damage) const {
  switch (damage.kind) {
    case Damage::Kind::kParseError: {
      // The parser's message names the method that raised it on a second line: the player needs
      // the first.
      std::string message = damage.message.substr(0, damage.message.find_first_of("\r\n"));
      // The parser counts lines and columns from 0; people count from 1.
      return Format(::Text::kDamageParse,
                    {message, std::to_string(damage.line + 1), std::to_string(damage.column + 1)});
    }
    case Damage::Kind::kUnclosed:
      return Format(::Text::kDamageParse, {Text(::Text::kDamageUnclosed),
                                           std::to_string(damage.line + 1),
                                           std::to_string(damage.column + 1)});
    case Damage::Kind::kNulByte:
      return Format(::Text::kDamageNul, {std::to_string(damage.offset)});
    case Damage::Kind::kNone:
      break;
  }
  return {};
}

// ---- start-up ----------------------------------------------------------------------------------

void EditorApplication::OnMainWindowCreated(const MainWindowControls& controls) {
  main_ = controls;
  if (paths_.language) {
    language_ = *paths_.language;
  } else if (std::optional<std::string> remembered = settings_.Value(kLanguageKey)) {
    language_ = LanguageFromName(*remembered);
  } else {
    language_ = LanguageFromName(platform::SystemLocaleName());
  }
  const std::string& dataFolder = paths_.dataFolder ? *paths_.dataFolder : paths_.programFolder;
  if (main_.statsGrid) statsTable_->SetUpGrid(*main_.statsGrid, language_);
  statsTable_->AppendPaths();
  if (main_.affixGrid && main_.slotList)
    equipmentView_->SetUp(*main_.affixGrid, *main_.slotList, dataFolder, language_);
  if (main_.languages) {
    for (size_t i = 0; i < std::size(kLanguages); ++i)
      main_.languages->InsertItem(static_cast<int>(i), LanguageName(kLanguages[i]));
  }
  if (main_.listOrder) {
    int order = 0;
    if (std::optional<std::string> remembered = settings_.Value(kListOrderKey))
      order = *remembered == "name" ? 1 : *remembered == "lastPlayed" ? 2 : 0;
    for (size_t i = 0; i < std::size(kOrderTexts); ++i)
      main_.listOrder->InsertItem(static_cast<int>(i), Text(kOrderTexts[i]));
    main_.listOrder->SetCurrentSelection(order);
  }
  ListCharacters();
  saveEditor_->LoadCatalogue(dataFolder);
  ApplyLanguage();
  // A missing data file is said at once: the pages that need it would only stay empty.
  std::vector<StatusPart> missing;
  if (!saveEditor_->catalogueFound)
    missing.push_back({::Text::kCatalogueMissing, {Shown(saveEditor_->cataloguePath)}});
  if (main_.slotList && !equipmentView_->slotsFound)
    missing.push_back({::Text::kSlotsMissing,
                       {Shown(platform::WithTrailingSeparator(dataFolder) + "data_.ini")}});
  SetStatus(std::move(missing));
}

void EditorApplication::ListCharacters() {
  if (!main_.characterList) return;
  ListOrder order = ListOrder::kFile;
  if (main_.listOrder && main_.listOrder->CurrentSelection() > 0)
    order = main_.listOrder->CurrentSelection() == 1 ? ListOrder::kName : ListOrder::kLastPlayed;
  std::optional<std::string> folder = paths_.characterFolder;
  if (!folder) {
    // A folder the player chose, when it is still there.
    std::optional<std::string> chosen = settings_.Value(kCharacterFolderKey);
    if (chosen && !chosen->empty() && platform::StatusOf(*chosen) &&
        !platform::StatusOf(*chosen)->regular)
      folder = chosen;
  }
  if (folder) {
    saveEditor_->ListFolder(*main_.characterList, *folder, order);
  } else {
    SaveSearch search;
    search.programFolder = paths_.programFolder;
    const std::string home = paths_.homeFolder ? *paths_.homeFolder : platform::HomeFolder();
    search.desktopFolder = paths_.desktopFolder ? *paths_.desktopFolder
                           : paths_.homeFolder  ? platform::DesktopFolder(*paths_.homeFolder)
                                                : platform::DesktopFolder();
    // A given home stands for the whole user: the system's "Saved Games" folder is not asked.
    search.savedGamesFolder = paths_.savedGamesFolder ? *paths_.savedGamesFolder
                              : paths_.homeFolder     ? std::string()
                                                      : platform::SavedGamesFolder();
    search.steamLibraries = SteamLibrariesUnder(home);
    saveEditor_->DiscoverSaves(*main_.characterList, search, order);
  }
  const bool none = main_.characterList->ItemCount() == 0;
  if (main_.notice) {
    std::string folders;
    for (const std::string& searched : saveEditor_->searchedFolders)
      folders += (folders.empty() ? "" : "\n") + Shown(searched);
    main_.notice->SetText(none ? Format(::Text::kNoCharactersFound, {folders}) : std::string());
    main_.notice->SetVisible(none);
  }
  if (main_.chooseFolderButton) main_.chooseFolderButton->SetVisible(none);
}

void EditorApplication::ApplyLanguage() {
  RefreshTitle();
  SetStatus(status_);
  if (main_.tabs) {
    main_.tabs->SetPageCaption(0, Text(::Text::kStatsPage));
    main_.tabs->SetPageCaption(1, Text(::Text::kEquipmentPage));
  }
  if (main_.statsGrid) StatsTable::Relabel(*main_.statsGrid, language_);
  if (main_.affixGrid) {
    main_.affixGrid->SetCellText(0, 0, Text(::Text::kHeaderName));
    main_.affixGrid->SetCellText(0, 1, Text(::Text::kHeaderValue));
  }
  const std::pair<ui::Button*, ::Text> captions[] = {
      {main_.saveButton, ::Text::kSaveButton},
      {main_.insertAffixButton, ::Text::kInsertAffixButton},
      {main_.reviewButton, ::Text::kReviewButton},
      {main_.restoreButton, ::Text::kRestoreButton},
      {main_.chooseFolderButton, ::Text::kChooseFolderButton},
  };
  for (const auto& [button, text] : captions)
    if (button) button->SetCaption(Text(text));
  if (main_.listOrder) {
    const int order = main_.listOrder->CurrentSelection();
    main_.listOrder->Clear();
    for (size_t i = 0; i < std::size(kOrderTexts); ++i)
      main_.listOrder->InsertItem(static_cast<int>(i), Text(kOrderTexts[i]));
    main_.listOrder->SetCurrentSelection(order);
  }
  if (main_.languages) {
    for (size_t i = 0; i < std::size(kLanguages); ++i)
      if (kLanguages[i] == language_) main_.languages->SetCurrentSelection(static_cast<int>(i));
  }
  if (main_.notice && main_.characterList && main_.characterList->ItemCount() == 0) {
    std::string folders;
    for (const std::string& searched : saveEditor_->searchedFolders)
      folders += (folders.empty() ? "" : "\n") + Shown(searched);
    main_.notice->SetText(Format(::Text::kNoCharactersFound, {folders}));
  }
}

void EditorApplication::RefreshTitle() {
  if (!main_.window) return;
  std::string title = Text(::Text::kWindowTitle);
  if (IsModified()) title += " *";
  main_.window->SetTitle(title);
}

// ---- loading -----------------------------------------------------------------------------------

bool EditorApplication::OnCharacterSelected() {
  if (!main_.characterList) return false;
  const int selection = main_.characterList->CurrentSelection();
  if (selection < 0) return false;
  if (IsModified() && !ResolveUnsavedEdits()) {
    // The open character stays open, and selected.
    main_.characterList->SetCurrentSelection(openIndex_);
    return false;
  }
  LoadSelected(selection);
  return true;
}

void EditorApplication::LoadSelected(int selection) {
  const LoadedCharacter& loaded =
      saveEditor_->Load(main_.characterList->ItemText(selection), *document_, selection);
  openIndex_ = selection;
  history_.Clear();
  MarkSaved();
  if (main_.statsGrid) statsTable_->Fill(*main_.statsGrid, *document_);
  RefreshSlotRows();
  RefreshTitle();
  SetStatus({{::Text::kStatusOpened, {Shown(loaded.path)}}});
  if (!loaded.readable) {
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleCannotOpen,
                Format(loaded.tooLarge ? ::Text::kTooLargeToOpen : ::Text::kCannotRead,
                       {Shown(loaded.path)}));
  } else if (loaded.damage.damaged()) {
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                Format(::Text::kDamagedOnOpen, {Shown(loaded.path), DescribeDamage(loaded.damage)}));
  }
}

void EditorApplication::RefreshSlotRows() {
  if (!main_.affixGrid) return;
  const int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  if (slot < 0 || !saveEditor_->characterLoaded) {
    equipmentView_->ClearRows(*main_.affixGrid);
    return;
  }
  equipmentView_->ShowAffixes(*main_.affixGrid, main_.slotList->ItemData(slot), *document_,
                              *saveEditor_, saveEditor_->loadCount);
}

// ---- edits -------------------------------------------------------------------------------------

bool EditorApplication::IsModified() const {
  return saveEditor_->characterLoaded && history_.Position() != savedPosition_;
}

void EditorApplication::MarkSaved() { savedPosition_ = history_.Position(); }

bool EditorApplication::RecordEdit(int32_t root, const std::function<bool()>& edit) {
  const size_t before = history_.Position();
  const bool applied = history_.Record(*document_, root, edit);
  // An edit made after undoing past the saved state drops that state from the history: the
  // document can no longer come back to what the file holds by undoing.
  if (history_.Position() != before && savedPosition_ > before) savedPosition_ = kUnreachable;
  RefreshTitle();
  return applied;
}

void EditorApplication::OnStatsCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.statsGrid;
  if (!grid || grid->CursorColumn() != 1) return;  // labels are never written back
  const int row = grid->CursorRow();
  const std::string path = statsTable_->PathOf(row);
  if (path.empty()) return;  // the header row has no path
  const std::string text = grid->CellText(row, 1);
  const int32_t node = document_->ResolveNode(path);
  if (node == 0) return;
  const ValueHint hint = StatValueHint(*document_, path, text);
  if (hint != ValueHint::kNone) {
    const std::string label = StatsTable::LabelOf(row, language_);
    const bool notNumber = hint == ValueHint::kNotANumber;
    const int answer =
        Ask(ui::MessageKind::kWarning, ::Text::kTitleValueHint,
            Format(notNumber ? ::Text::kHintNotNumber : ::Text::kHintOutOfRange, {label, text}),
            {notNumber ? ::Text::kSaveAsText : ::Text::kKeepValue, ::Text::kCancel});
    if (answer != 0) {
      grid->SetCellText(row, 1, CellValue(*document_, path));
      return;
    }
  }
  lastEditApplied_ = RecordEdit(node, [&] { return CommitCellValue(*document_, path, text); });
  grid->SetCellText(row, 1, CellValue(*document_, path));
}

void EditorApplication::OnSlotSelected() {
  if (!main_.slotList || !main_.affixGrid) return;
  if (main_.slotList->CurrentSelection() < 0) return;
  RefreshSlotRows();
}

void EditorApplication::OnAffixCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.affixGrid;
  if (!grid || !main_.slotList || grid->CursorColumn() != 1) return;
  // The rows shown belong to the selected slot's item; without a slot there is nothing to edit.
  const int selection = main_.slotList->CurrentSelection();
  if (selection < 0) return;
  const int32_t item = main_.slotList->ItemData(selection);
  // Rows built from another character, or another item, must not reach this document.
  if (!equipmentView_->RowsShow(item, saveEditor_->loadCount)) return;
  const int row = grid->CursorRow();
  if (row < 1) return;  // the header row holds no affix
  const std::string path = AffixValuePath(item, row - 1);
  const int32_t node = document_->ResolveNode(path);
  if (node == 0) return;
  const std::string text = grid->CellText(row, 1);
  lastEditApplied_ = RecordEdit(node, [&] { return CommitCellValue(*document_, path, text); });
  grid->SetCellText(row, 1, CellValue(*document_, path));
}

void EditorApplication::OnUndo() {
  if (!history_.Undo(*document_)) return;
  AfterDocumentChanged();
}

void EditorApplication::OnRedo() {
  if (!history_.Redo(*document_)) return;
  AfterDocumentChanged();
}

void EditorApplication::AfterDocumentChanged() {
  if (main_.statsGrid) statsTable_->Fill(*main_.statsGrid, *document_);
  RefreshSlotRows();
  RefreshTitle();
}

// ---- saving ------------------------------------------------------------------------------------

bool EditorApplication::OnSaveClicked(std::string* error) {
  const bool selected = main_.characterList && main_.characterList->CurrentSelection() >= 0;
  if (!saveEditor_->characterLoaded || !selected) {
    // Without a character there is no file name: saveFolder + ".json" would be written.
    lastSave_ = SaveResult{SaveOutcome::kNoCharacter, {}, {}};
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleSaveFailed,
                Text(::Text::kNoCharacterSelected));
  } else if (!ReviewBeforeSaving()) {
    lastSave_ = SaveResult{SaveOutcome::kCancelled, saveEditor_->loaded.path, {}};
  } else if (SaveAsking()) {
    return true;
  }
  if (error) *error = lastSave_.Describe();
  return false;
}

bool EditorApplication::SaveAsking() {
  SaveConsent consent;
  const std::string path = Shown(saveEditor_->loaded.path);
  for (;;) {
    lastSave_ = saveEditor_->Save(*document_, consent);
    switch (lastSave_.outcome) {
      case SaveOutcome::kSaved:
        MarkSaved();
        RefreshTitle();
        SetStatus({{::Text::kStatusSaved, {ClockTime(), path}}});
        return true;
      case SaveOutcome::kDamaged:
        if (Ask(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                Format(::Text::kDamagedSave,
                       {path, DescribeDamage(saveEditor_->loaded.damage)}),
                {::Text::kSaveAnyway, ::Text::kCancel}) != 0)
          return false;
        consent.overDamaged = true;
        continue;
      case SaveOutcome::kChangedOnDisk:
        if (Ask(ui::MessageKind::kWarning, ::Text::kTitleChangedOnDisk,
                Format(::Text::kChangedOnDisk, {path}), {::Text::kSaveAnyway, ::Text::kCancel}) != 0)
          return false;
        consent.overChanged = true;
        continue;
      default:
        break;
    }
    ::Text text = ::Text::kWriteFailed;
    switch (lastSave_.outcome) {
      case SaveOutcome::kNoCharacter: text = ::Text::kNoCharacterSelected; break;
      case SaveOutcome::kEmptyDocument: text = ::Text::kEmptyDocument; break;
      case SaveOutcome::kReadOnly: text = ::Text::kReadOnly; break;
      case SaveOutcome::kTooLarge: text = ::Text::kTooLarge; break;
      case SaveOutcome::kWouldNotLoad: text = ::Text::kWouldNotLoad; break;
      case SaveOutcome::kBackupFailed: text = ::Text::kBackupFailed; break;
      case SaveOutcome::kDiskFull: text = ::Text::kDiskFull; break;
      default: break;
    }
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleSaveFailed,
                Format(text, {path, Shown(lastSave_.detail)}));
    return false;
  }
}

bool EditorApplication::ResolveUnsavedEdits() {
  const int answer = Ask(ui::MessageKind::kWarning, ::Text::kTitleUnsaved,
                         Format(::Text::kUnsavedQuestion, {CharacterName()}),
                         {::Text::kSave, ::Text::kDontSave, ::Text::kCancel});
  if (answer == 0) return SaveAsking();
  return answer == 1;
}

bool EditorApplication::OnCloseRequested() { return !IsModified() || ResolveUnsavedEdits(); }

// ---- the affix picker --------------------------------------------------------------------------

void EditorApplication::OnAffixPickerCreated(const AffixPickerControls& controls) {
  if (affixIds_->empty()) {
    saveEditor_->ListAffixes(*affixIds_, *affixNames_);
    affixSearch_ = std::make_unique<AffixSearch>(*affixIds_, *affixNames_);
  }
  FillPicker(controls, {});
}

void EditorApplication::OnAffixSearchChanged(const AffixPickerControls& controls) {
  FillPicker(controls, controls.search ? controls.search->Text() : std::string());
}

void EditorApplication::FillPicker(const AffixPickerControls& controls, const std::string& query) {
  pickerSections_.clear();
  if (controls.affixList) controls.affixList->Clear();
  if (!affixSearch_) affixSearch_ = std::make_unique<AffixSearch>(*affixIds_, *affixNames_);
  for (const int32_t i : affixSearch_->Find(query)) {
    const size_t at = static_cast<size_t>(i);
    if (controls.affixList)
      controls.affixList->InsertItem(static_cast<int>(pickerSections_.size()), (*affixNames_)[at]);
    pickerSections_.push_back((*affixIds_)[at]);
  }
  if (controls.affixList && !pickerSections_.empty()) controls.affixList->SetCurrentSelection(0);
}

std::string EditorApplication::SlotName(int32_t item) const {
  if (main_.slotList) {
    for (int i = 0; i < main_.slotList->ItemCount(); ++i)
      if (main_.slotList->ItemData(i) == item) return main_.slotList->ItemText(i);
  }
  return std::to_string(item);
}

bool EditorApplication::OnInsertClicked(const AffixPickerControls& controls) {
  if (!saveEditor_->characterLoaded) {
    // The picker stays open: the player may close it and choose a character.
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                Text(::Text::kNoCharacterForInsert));
    return false;
  }
  const int choice = controls.affixList ? controls.affixList->CurrentSelection() : -1;
  if (choice < 0 || static_cast<size_t>(choice) >= pickerSections_.size()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                saveEditor_->catalogueFound
                    ? Format(::Text::kCatalogueEmpty, {Shown(saveEditor_->cataloguePath)})
                    : Format(::Text::kCatalogueMissing, {Shown(saveEditor_->cataloguePath)}));
    return false;
  }
  bool inserted = false;
  const int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  if (slot < 0 || !main_.affixGrid) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert, Text(::Text::kNoSlotSelected));
  } else {
    const int32_t item = main_.slotList->ItemData(slot);
    const std::string& section = pickerSections_[static_cast<size_t>(choice)];
    const int32_t array = document_->ResolveNode(AffixesPath(item));
    if (array != 0) {
      inserted = RecordEdit(array, [&] {
        return equipmentView_->InsertAffix(section, item, *main_.affixGrid, *document_,
                                           *saveEditor_);
      });
    }
    if (!inserted)
      ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                  Format(::Text::kNoAffixList, {SlotName(item)}));
  }
  if (controls.window) controls.window->Destroy();
  return inserted;
}

// ---- backups, folders, order, language ---------------------------------------------------------

void EditorApplication::OnRestoreClicked() {
  if (!saveEditor_->characterLoaded || saveEditor_->loaded.path.empty()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                Text(::Text::kNoCharacterSelected));
    return;
  }
  const std::string path = saveEditor_->loaded.path;
  const std::vector<BackupRow> rows = DescribeBackups(path);
  if (rows.empty()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleBackups,
                Format(::Text::kNoBackups, {CharacterName()}));
    return;
  }
  ui::TableDialog table;
  table.title = Text(::Text::kTitleBackups);
  table.text = Format(::Text::kBackupsText, {CharacterName()});
  table.columns = {Text(::Text::kColumnTime), Text(::Text::kColumnSize), Text(::Text::kLevel),
                   Text(::Text::kGold), Text(::Text::kColumnOriginal)};
  for (const BackupRow& row : rows)
    table.rows.push_back({row.entry.time, std::to_string(row.entry.size), row.level, row.gold,
                          row.entry.original ? Text(::Text::kOriginalMark) : std::string()});
  table.buttons = {Text(::Text::kRestore), Text(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 1;
  const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
  if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= rows.size()) return;
  const BackupEntry& entry = rows[static_cast<size_t>(choice.row)].entry;
  // The restored file replaces what is open: unsaved edits are asked about first.
  if (IsModified() && !ResolveUnsavedEdits()) return;
  if (Ask(ui::MessageKind::kWarning, ::Text::kTitleBackups,
          Format(::Text::kRestoreQuestion, {CharacterName(), entry.time}),
          {::Text::kRestore, ::Text::kCancel}) != 0)
    return;
  std::string error;
  if (!RestoreBackup(path, entry, &error)) {
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleBackups,
                Format(::Text::kWriteFailed, {Shown(path), Shown(error)}));
    return;
  }
  // The restored file is what is open now; the edits before it are gone with their history.
  LoadSelected(openIndex_);
  SetStatus({{::Text::kStatusRestored, {entry.time, Shown(path)}}});
}

void EditorApplication::OnChooseFolderClicked() {
  const std::string start = paths_.homeFolder ? *paths_.homeFolder : platform::HomeFolder();
  std::optional<std::string> folder =
      dialogs_.ChooseFolder(Text(::Text::kTitleChooseFolder), start);
  if (!folder || folder->empty()) return;
  settings_.SetValue(kCharacterFolderKey, *folder);
  if (main_.characterList) main_.characterList->Clear();
  openIndex_ = -1;
  ListCharacters();
  SetStatus({{::Text::kStatusFolderChosen, {Shown(*folder)}}});
}

void EditorApplication::OnListOrderChosen() {
  if (!main_.listOrder || !main_.characterList) return;
  const int choice = main_.listOrder->CurrentSelection();
  const ListOrder order = choice == 1 ? ListOrder::kName
                          : choice == 2 ? ListOrder::kLastPlayed
                                        : ListOrder::kFile;
  settings_.SetValue(kListOrderKey, choice == 1 ? "name" : choice == 2 ? "lastPlayed" : "file");
  const std::string open = openIndex_ >= 0 ? saveEditor_->loaded.path : std::string();
  saveEditor_->Reorder(*main_.characterList, order);
  openIndex_ = open.empty() ? -1 : saveEditor_->ListIndexOf(open);
  main_.characterList->SetCurrentSelection(openIndex_);
}

void EditorApplication::OnLanguageChosen() {
  if (!main_.languages) return;
  const int choice = main_.languages->CurrentSelection();
  if (choice < 0 || static_cast<size_t>(choice) >= std::size(kLanguages)) return;
  language_ = kLanguages[choice];
  settings_.SetValue(kLanguageKey, std::string(LanguageCode(language_)));
  ApplyLanguage();
}

// ---- reviewing the changes ---------------------------------------------------------------------

JsonDocument EditorApplication::SavedDocument() const {
  JsonDocument saved = *document_;
  if (savedPosition_ != kUnreachable && history_.Replay(saved, savedPosition_)) return saved;
  LoadCharacter(saveEditor_->loaded.path, saved);
  return saved;
}

std::vector<ReviewLine> EditorApplication::Changes() const {
  if (!saveEditor_->characterLoaded || !IsModified()) return {};
  return ReviewLines(SavedDocument(), *document_, *statsTable_, *saveEditor_,
                     [this](int32_t item) { return SlotName(item); }, language_);
}

ui::TableDialog EditorApplication::ReviewTable(const std::vector<ReviewLine>& lines,
                                               ::Text text) const {
  ui::TableDialog table;
  table.title = UiText(::Text::kTitleReview, language_);
  table.text = ::Format(text, language_, {CharacterName()});
  table.columns = {UiText(::Text::kColumnItem, language_), UiText(::Text::kColumnBefore, language_),
                   UiText(::Text::kColumnAfter, language_)};
  for (const ReviewLine& line : lines) table.rows.push_back({line.label, line.before, line.after});
  return table;
}

bool EditorApplication::Revert(const ReviewLine& line) {
  const std::string& path = line.change.path;
  if (!line.insertedElement.empty()) {
    // The whole inserted affix goes; its array is the edit's subtree.
    const size_t bracket = line.insertedElement.rfind('[');
    const int32_t array = document_->ResolveNode(line.insertedElement.substr(0, bracket));
    if (array == 0) return false;
    return RecordEdit(array, [&] { return document_->DeleteNode(line.insertedElement, {}); });
  }
  const int32_t node = document_->ResolveNode(path);
  if (node == 0) return false;
  if (line.change.kind == ValueChange::Kind::kAdded) {
    const int32_t parent = document_->GetAncestor({}, node, 1);
    if (parent == 0) return false;
    return RecordEdit(parent, [&] { return document_->DeleteNode({}, node); });
  }
  if (line.change.kind != ValueChange::Kind::kChanged) return false;
  // The record the file holds, whole: its value and its type as they were.
  const JsonDocument saved = SavedDocument();
  const int32_t was = saved.ResolveNode(path);
  if (was == 0) return false;
  const std::vector<JsonNode> record = SubtreeRecords(saved, was);
  return RecordEdit(node, [&] {
    ReplaceRecords(*document_, node, SubtreeRecords(*document_, node).size(), record);
    return true;
  });
}

void EditorApplication::OnReviewClicked() {
  for (int selected = 0;;) {
    const std::vector<ReviewLine> lines = Changes();
    if (lines.empty()) {
      ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleReview, Text(::Text::kNoChanges));
      return;
    }
    ui::TableDialog table = ReviewTable(lines, ::Text::kReviewText);
    table.selectedRow = std::min(selected, static_cast<int>(lines.size()) - 1);
    table.buttons = {Text(::Text::kRevertSelected), Text(::Text::kClose)};
    table.defaultButton = 1;
    table.cancelButton = 1;
    const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
    if (choice.button != 0 || choice.row < 0 || static_cast<size_t>(choice.row) >= lines.size())
      return;
    if (!Revert(lines[static_cast<size_t>(choice.row)])) return;
    AfterDocumentChanged();
    selected = choice.row;
  }
}

bool EditorApplication::ReviewBeforeSaving() {
  bool ask = true;
  if (paths_.reviewBeforeSaving) ask = *paths_.reviewBeforeSaving;
  else if (std::optional<std::string> remembered = settings_.Value(kReviewBeforeSavingKey))
    ask = *remembered != "no";
  if (!ask) return true;
  const std::vector<ReviewLine> lines = Changes();
  if (lines.empty()) return true;
  ui::TableDialog table = ReviewTable(lines, ::Text::kReviewBeforeSaving);
  table.buttons = {Text(::Text::kSave), Text(::Text::kSaveAndDontAskAgain), Text(::Text::kCancel)};
  table.defaultButton = 0;
  table.cancelButton = 2;
  const ui::TableChoice choice = dialogs_.ChooseFromTable(table);
  if (choice.button == 1) settings_.SetValue(kReviewBeforeSavingKey, "no");
  return choice.button == 0 || choice.button == 1;
}
