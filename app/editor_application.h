#pragma once
// EditorApplication: everything that lives for the whole run of the editor, and the operation each
// window event runs. A toolkit builds the windows (main_window.h wires them); nothing here knows
// which toolkit runs.
//
// Start-up creates, in this order, SaveEditor (with the catalogue IniDocument), EquipmentView,
// affixIds, affixNames, StatsTable and the character document; shutdown destroys them in the same
// order.
//
// Every failure reaches the player: a load, save, insertion or restore that cannot be done says
// why in a message of the window's language (the dialogs given at construction), and a save is
// written over a damaged save, or one that changed on disk, only after the player agreed. Edits
// not saved are guarded: switching characters and closing ask first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/change_review.h"
#include "app/character_file.h"
#include "app/edit_history.h"
#include "app/save_editor.h"
#include "app/texts.h"
#include "platform/ui.h"

class AffixSearch;
class JsonDocument;
class EquipmentView;
class StatsTable;

// Where the program looks; tests and the CLI point these at temporary folders.
struct AppPaths {
  // data.ini and data_.ini lie here, and location 1 of save discovery below it. Empty: the
  // folder of the running executable.
  std::string programFolder;
  std::optional<std::string> characterFolder;  // given: used instead of save discovery
  // A character folder asked for (on the command line) that is not there: said at start, and
  // save discovery runs instead. The places it was looked for follow, one a line.
  std::optional<std::string> absentCharacterFolder;
  std::vector<std::string> absentFolderLookedIn;
  std::optional<std::string> dataFolder;       // given: data.ini and data_.ini are read from here
  // Save discovery's roots. Omitted: the user's home folder and its desktop folder. A given home
  // without a desktop folder reads that home's .config/user-dirs.dirs.
  std::optional<std::string> homeFolder;
  std::optional<std::string> desktopFolder;
  // The interface language. Omitted: the one remembered in the settings, else the system's.
  std::optional<Language> language;
  // Whether saving first lists the changes it writes. Omitted: as remembered (yes at first).
  std::optional<bool> reviewBeforeSaving;
  // The "Saved Games" folder (Windows' FOLDERID_SavedGames). Omitted: the system's, unless a
  // home folder is given.
  std::optional<std::string> savedGamesFolder;
};

// The controls of the main window the application reads and writes (any may be null).
struct MainWindowControls {
  ui::ListBox* characterList = nullptr;  // 列表框1
  ui::Grid* statsGrid = nullptr;         // 人物属性
  ui::ListBox* slotList = nullptr;       // 装备列表
  ui::Grid* affixGrid = nullptr;         // 装备属性
  ui::Window* window = nullptr;          // its title carries the unsaved-edits marker
  ui::TabControl* tabs = nullptr;        // 选择夹1
  ui::Button* saveButton = nullptr;      // 按钮1
  ui::Button* insertAffixButton = nullptr;  // 按钮2
  ui::Button* reviewButton = nullptr;
  ui::Button* restoreButton = nullptr;
  ui::Label* statusLine = nullptr;
  ui::Label* notice = nullptr;           // over the list when no character was found
  ui::Button* chooseFolderButton = nullptr;
  ui::ComboBox* listOrder = nullptr;
  ui::ComboBox* languages = nullptr;
  ui::CheckBox* reviewFirst = nullptr;   // whether saving lists the changes first
};

struct AffixPickerControls {
  ui::ComboBox* affixList = nullptr;  // 组合框1
  ui::Window* window = nullptr;       // AffixPickerWindow, destroyed after an insertion
  ui::TextField* search = nullptr;
  ui::Button* insertButton = nullptr;  // 按钮1
};

class EditorApplication {
 public:
  EditorApplication(AppPaths paths, ui::Dialogs& dialogs, ui::Settings& settings);
  ~EditorApplication();
  EditorApplication(const EditorApplication&) = delete;
  EditorApplication& operator=(const EditorApplication&) = delete;

  // SaveEditorWindow created: grids set up, stat paths recorded, slots listed, saves discovered,
  // catalogue loaded, texts in the interface language.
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
  // AffixPickerWindow created: fill 组合框1.
  void OnAffixPickerCreated(const AffixPickerControls& controls);
  // The picker's search field changed: 组合框1 lists the matching affixes.
  void OnAffixSearchChanged(const AffixPickerControls& controls);
  // "插入": insert the chosen affix, then destroy the picker (it stays open while no character
  // is loaded). False when no affix was inserted; the player is told why.
  bool OnInsertClicked(const AffixPickerControls& controls);
  // The main window is about to close: true lets it close (nothing unsaved, or the player chose).
  bool OnCloseRequested();
  void OnUndo();
  void OnRedo();
  void OnReviewClicked();       // 查看修改
  void OnRestoreClicked();      // 恢复备份
  void OnChooseFolderClicked();  // when no character was found
  void OnListOrderChosen();
  void OnLanguageChosen();
  void OnReviewFirstToggled();

  SaveEditor& saveEditor();
  EquipmentView& equipmentView();
  StatsTable& statsTable();
  JsonDocument& document();
  std::vector<std::string>& affixIds();
  std::vector<std::string>& affixNames();
  const AppPaths& paths() const { return paths_; }
  Language language() const { return language_; }
  EditHistory& history() { return history_; }
  // Whether the document differs from the file it was loaded from (or last saved to).
  bool IsModified() const;
  // Whether the last cell edit (either grid) changed the document: false for a label cell, the
  // header row, a row whose path holds no node, or a value the player did not keep.
  bool LastEditApplied() const { return lastEditApplied_; }
  // The outcome of the last save.
  const SaveResult& LastSave() const { return lastSave_; }
  // The section names listed in 组合框1, in its order (a search lists some of affixIds).
  const std::vector<std::string>& PickerSections() const { return pickerSections_; }
  // Undo history, the unsaved marker and the status line after the document was changed from
  // outside the handlers (the CLI's set): `root` is the node whose subtree `edit` changes.
  bool RecordEdit(int32_t root, const std::function<bool()>& edit);

 private:
  // A native path (UTF-8) as a shown text.
  static std::string Shown(const std::string& path);
  std::string Text(::Text text) const { return UiText(text, language_); }
  std::string Format(::Text text, const std::vector<std::string>& arguments) const;
  void ShowMessage(ui::MessageKind kind, ::Text title, const std::string& text);
  // Asks with the given answers; returns the index of the answer (the last one on cancel).
  // Return presses `defaultAnswer`; a question whose first answer overwrites or keeps something
  // risky passes the last (the safe one).
  int Ask(ui::MessageKind kind, ::Text title, const std::string& text,
          const std::vector<::Text>& answers, int defaultAnswer = 0);

  // Asks about a typed value the game may not read as meant (value_commit.h); true when it is
  // to be stored. `label` names the value to the player.
  bool AcceptedAfterHint(const std::string& path, const std::string& text, const std::string& label);
  // A value typed into the statistic of `row`, which the save lacks: offers to add it to its
  // object. True when it was added (an edit like any other).
  bool AddMissingStat(int row, const std::string& path, const std::string& text);
  void ListCharacters();
  void LoadSelected(int selection);
  void AfterDocumentChanged();  // marker, grids
  void RefreshTitle();
  void RefreshSlotRows();
  // One message of the status line, kept as its text and arguments so that a change of language
  // says it again in the new one.
  struct StatusPart {
    ::Text text;
    std::vector<std::string> arguments;
  };
  // Shows the parts, one after the other; no parts clear the line.
  void SetStatus(std::vector<StatusPart> parts);
  void ApplyLanguage();
  void MarkSaved();
  std::string DescribeDamage(const Damage& damage) const;
  std::string CharacterName() const;
  // Saves with the player's consent asked where it is needed; tells the player the outcome.
  bool SaveAsking();
  // The document as the file holds it (the loaded or last saved state), rebuilt from the history;
  // read from the file when the history cannot reach it.
  JsonDocument SavedDocument() const;
  std::vector<ReviewLine> Changes() const;
  ui::TableDialog ReviewTable(const std::vector<ReviewLine>& lines, ::Text text) const;
  // Puts one reviewed value back as the file holds it (an inserted affix goes); an undoable edit.
  bool Revert(const ReviewLine& line);
  // With the review before saving on: lists the changes and asks. False when the player cancelled.
  bool ReviewBeforeSaving();
  // Whether saving lists the changes first: as given, else as remembered (yes at first).
  bool ReviewsBeforeSaving() const;
  void SetReviewsBeforeSaving(bool review);
  // With unsaved edits, asks save / don't save / cancel: true when the caller may go on.
  bool ResolveUnsavedEdits();
  std::string SlotName(int32_t item) const;
  // Why no affix can be inserted into equipped item `item` (a text taking the slot's name), or
  // nothing when it can.
  std::optional<::Text> InsertBlocker(int32_t item) const;
  // "插入属性" enabled only where an insertion can work, its tool tip saying why not.
  void RefreshInsertButton();
  // Why the picker lists nothing to insert: no catalogue, an empty one, or a search that matched
  // nothing.
  std::string NothingToPick(const AffixPickerControls& controls) const;
  void FillPicker(const AffixPickerControls& controls, const std::string& query);

  AppPaths paths_;
  ui::Dialogs& dialogs_;
  ui::Settings& settings_;
  Language language_ = Language::kSimplifiedChinese;
  MainWindowControls main_;
  bool lastEditApplied_ = false;
  int openIndex_ = -1;  // the list index of the character that is open
  SaveResult lastSave_;
  std::vector<StatusPart> status_;
  EditHistory history_;
  // The history position of the document the file holds; kUnreachable once no undo or redo can
  // bring that document back.
  static constexpr size_t kUnreachable = static_cast<size_t>(-1);
  size_t savedPosition_ = 0;
  uint64_t savedFingerprint_ = 0;  // the history's Fingerprint of the document the file holds
  // The last full comparison with the file's document: at which history position and
  // fingerprint it was made, and whether they differed.
  struct Compared {
    size_t position = 0;
    uint64_t fingerprint = 0;
    bool modified = true;
  };
  mutable std::optional<Compared> compared_;
  std::vector<std::string> pickerSections_;
  std::unique_ptr<AffixSearch> affixSearch_;  // the catalogue prepared for the picker's search
  // Declared in start-up order; members are destroyed in reverse, so the destructor resets
  // them explicitly in start-up order.
  std::unique_ptr<SaveEditor> saveEditor_;
  std::unique_ptr<EquipmentView> equipmentView_;
  std::unique_ptr<std::vector<std::string>> affixIds_;
  std::unique_ptr<std::vector<std::string>> affixNames_;
  std::unique_ptr<StatsTable> statsTable_;
  std::unique_ptr<JsonDocument> document_;
};
