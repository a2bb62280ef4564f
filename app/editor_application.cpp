#include "app/editor_application.h"

#include "app/affix_search.h"
#include "app/equipment_view.h"
#include "app/save_discovery.h"
#include "app/standard_json_check.h"
#include "app/stats_table.h"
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

constexpr ::Text kOrderTexts[] = {::Text::kOrderFile, ::Text::kOrderName, ::Text::kOrderLastPlayed};

}  // namespace

std::string EditorApplication::Shown(const std::string& path) {
  return platform::Utf8ToShownGbk(path);
}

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
                           const std::vector<::Text>& answers, int defaultAnswer) {
  std::vector<std::string> buttons;
  for (::Text answer : answers) buttons.push_back(Text(answer));
  const int cancel = static_cast<int>(answers.size()) - 1;
  return dialogs_.Ask(kind, Text(title), text, buttons, defaultAnswer, cancel);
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
    case Damage::Kind::kNotStandard:
      return Format(::Text::kDamageNotStandard,
                    {Text(FaultText(static_cast<StandardJsonCheck::Fault>(damage.code))),
                     std::to_string(damage.line + 1), std::to_string(damage.column + 1)});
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
  if (paths_.absentCharacterFolder) {
    std::string places;
    for (const std::string& place : paths_.absentFolderLookedIn)
      places += (places.empty() ? "" : "\n") + Shown(place);
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleCannotOpen,
                Format(::Text::kFolderNotFound, {Shown(*paths_.absentCharacterFolder), places}));
  }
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
    search.steamLibraries = platform::SteamLibrariesUnder(home);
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
  dialogs_.SetLanguage(std::string(LanguageCode(language_)));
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
  if (main_.reviewFirst) {
    main_.reviewFirst->SetCaption(Text(::Text::kReviewBeforeSavingOption));
    main_.reviewFirst->SetChecked(ReviewsBeforeSaving());
  }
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
