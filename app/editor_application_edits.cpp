// The operations that read and change the open character: loading, cell edits, undo and redo,
// and the affix picker.
#include "app/editor_application.h"

#include "app/affix_search.h"
#include "app/equipment_view.h"
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "json/json_document.h"

// ---- loading -----------------------------------------------------------------------------------

bool EditorApplication::OnCharacterSelected() {
  // Without the list control there is no selection to load.
  if (!main_.characterList) return false;
  const int selection = main_.characterList->CurrentSelection();
  if (selection < 0) return false;
  // With unsaved edits the player decides first; a cancel keeps the old character open.
  if (IsModified() && !ResolveUnsavedEdits()) {
    // The open character stays open, and selected.
    main_.characterList->SetCurrentSelection(openIndex_);
    return false;
  }
  LoadSelected(selection);
  return true;
}

void EditorApplication::LoadSelected(int selection) {
  // Load fills *document_ in place and returns what it found about the file.
  const LoadedCharacter& loaded =
      saveEditor_->Load(main_.characterList->ItemText(selection), *document_, selection);
  openIndex_ = selection;
  // Clear comes before MarkSaved, so the saved position and fingerprint are those of the freshly
  // loaded document and it counts as unmodified.
  history_.Clear();
  MarkSaved();
  if (main_.statsGrid) statsTable_->Fill(*main_.statsGrid, *document_);
  RefreshSlotRows();
  RefreshTitle();
  SetStatus({{::Text::kStatusOpened, {Shown(loaded.path)}}});
  // Only one message is shown, chosen in this order: unreadable (too large or a read error),
  // damaged, or empty.
  if (!loaded.readable) {
    ShowMessage(ui::MessageKind::kError, ::Text::kTitleCannotOpen,
                Format(loaded.tooLarge ? ::Text::kTooLargeToOpen : ::Text::kCannotRead,
                       {Shown(loaded.path)}));
  } else if (loaded.damage.damaged()) {
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                Format(::Text::kDamagedOnOpen, {Shown(loaded.path), DescribeDamage(loaded.damage)}));
  } else if (document_->NodeCount() == 0) {
    // A file of nothing (or only blanks) parses without an error: say so rather than show a
    // table of empty cells.
    ShowMessage(ui::MessageKind::kWarning, ::Text::kTitleDamaged,
                Format(::Text::kEmptyOnOpen, {Shown(loaded.path)}));
  }
}

void EditorApplication::RefreshSlotRows() {
  // The insert button is refreshed even when the rows are cleared, so its tool tip follows the
  // slot and the character.
  RefreshInsertButton();
  if (!main_.affixGrid) return;
  const int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  if (slot < 0 || !saveEditor_->characterLoaded) {
    equipmentView_->ClearRows(*main_.affixGrid);
    return;
  }
  // The load count is handed to the view so that RowsShow can later tell whether the rows on
  // screen came from this character.
  equipmentView_->ShowAffixes(*main_.affixGrid, main_.slotList->ItemData(slot), *document_,
                              *saveEditor_, saveEditor_->loadCount);
}

// ---- edits -------------------------------------------------------------------------------------

bool EditorApplication::IsModified() const {
  // Cheapest checks first: no character, or the saved position itself, means unmodified; a
  // different fingerprint proves a difference.
  if (!saveEditor_->characterLoaded || history_.Position() == savedPosition_) return false;
  if (history_.Fingerprint() != savedFingerprint_) return true;
  // Edits that cancel out (a value typed back, a change reverted in the review) leave what the
  // file holds: compared once, record by record.
  if (!compared_ || compared_->position != history_.Position() ||
      compared_->fingerprint != history_.Fingerprint())
    compared_ = Compared{history_.Position(), history_.Fingerprint(),
                         SavedDocument().Nodes() != document_->Nodes()};
  return compared_->modified;
}

void EditorApplication::MarkSaved() {
  savedPosition_ = history_.Position();
  savedFingerprint_ = history_.Fingerprint();
  // The cached comparison was against the old saved state, so it is dropped.
  compared_.reset();
}

bool EditorApplication::RecordEdit(int32_t root, const std::function<bool()>& edit) {
  // Position moves only when Record keeps the edit; a failed edit, or one that changed nothing,
  // leaves it as it was.
  const size_t before = history_.Position();
  const bool applied = history_.Record(*document_, root, edit);
  // An edit made after undoing past the saved state drops that state from the history: the
  // document can no longer come back to what the file holds by undoing.
  if (history_.Position() != before && savedPosition_ > before) savedPosition_ = kUnreachable;
  // The title is refreshed even when the edit failed.
  RefreshTitle();
  return applied;
}

void EditorApplication::OnStatsCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.statsGrid;
  // Only the value column is written back; no grid means no edit.
  if (!grid || grid->CursorColumn() != 1) return;  // labels are never written back
  const int row = grid->CursorRow();
  const std::string path = statsTable_->PathOf(row);
  if (path.empty()) return;  // the header row has no path
  const std::string text = grid->CellText(row, 1);
  const int32_t node = document_->ResolveNode(path);
  // A path with no node can only be added, after the player agrees; the cell is then rewritten
  // from the document whatever the outcome.
  if (node == 0) {
    lastEditApplied_ = AddMissingStat(row, path, text);
    grid->SetCellText(row, 1, CellValue(*document_, path));
    return;
  }
  // When the player declines the hint, the cell goes back to the document's value and nothing is
  // recorded.
  if (!AcceptedAfterHint(path, text, StatsTable::LabelOf(row, language_))) {
    grid->SetCellText(row, 1, CellValue(*document_, path));
    return;
  }
  // The value's own node is the root, since the edit changes only its subtree; the lambda runs
  // inside Record.
  lastEditApplied_ = RecordEdit(node, [&] { return CommitCellValue(*document_, path, text); });
  grid->SetCellText(row, 1, CellValue(*document_, path));
}

bool EditorApplication::AddMissingStat(int row, const std::string& path, const std::string& text) {
  if (!saveEditor_->characterLoaded) return false;
  const std::string label = StatsTable::LabelOf(row, language_);
  const size_t dot = path.rfind('.');
  // The parent is the path up to the last dot, so "Stats.Gold" looks in "Stats"; a path with no
  // dot has no parent (0).
  const int32_t parent = dot == std::string::npos ? 0 : document_->ResolveNode(path.substr(0, dot));
  int32_t parentType = 0;
  if (parent != 0) document_->GetValue({}, parent, &parentType);
  // Only an object parent can take a named member; a missing parent leaves parentType at 0 and is
  // refused too.
  if (parentType != kObject) {
    // Without its object there is no telling where the game looks for it: nothing is guessed.
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleMissingValue,
                Format(::Text::kMissingValueNoPlace, {label, path}));
    return false;
  }
  // Ask returns the index of the button chosen; only 0, kAddValue, goes on.
  if (Ask(ui::MessageKind::kInformation, ::Text::kTitleMissingValue,
          Format(::Text::kMissingValueQuestion, {label, path, text}),
          {::Text::kAddValue, ::Text::kCancel}) != 0)
    return false;
  // dot is not npos here, because a path with no dot returned above with parent 0.
  const std::string name = path.substr(dot + 1);
  // Recorded at the parent, because the inserted child lies in its subtree; CommitCellValue then
  // fills the new member through the path, which now resolves.
  return RecordEdit(parent, [&] {
    return document_->InsertChild({}, parent, {}, name) != 0 &&
           CommitCellValue(*document_, path, text);
  });
}

bool EditorApplication::AcceptedAfterHint(const std::string& path, const std::string& text,
                                          const std::string& label) {
  const ValueHint hint = StatValueHint(*document_, path, text);
  // With no hint, the value is taken without asking.
  if (hint == ValueHint::kNone) return true;
  const bool notNumber = hint == ValueHint::kNotANumber;
  // Only the first button (save as text, or keep the value) accepts; any other answer declines.
  return Ask(ui::MessageKind::kWarning, ::Text::kTitleValueHint,
             Format(notNumber ? ::Text::kHintNotNumber : ::Text::kHintOutOfRange, {label, text}),
             {notNumber ? ::Text::kSaveAsText : ::Text::kKeepValue, ::Text::kCancel}, 1) == 0;
}

void EditorApplication::OnSlotSelected() {
  // Both controls are needed before rows can be shown.
  if (!main_.slotList || !main_.affixGrid) return;
  if (main_.slotList->CurrentSelection() < 0) return;
  RefreshSlotRows();
}

void EditorApplication::OnAffixCellEdited() {
  lastEditApplied_ = false;
  ui::Grid* grid = main_.affixGrid;
  // Only the value column is written back, and only when both controls exist.
  if (!grid || !main_.slotList || grid->CursorColumn() != 1) return;
  // The rows shown belong to the selected slot's item; without a slot there is nothing to edit.
  const int selection = main_.slotList->CurrentSelection();
  if (selection < 0) return;
  const int32_t item = main_.slotList->ItemData(selection);
  // Rows built from another character, or another item, must not reach this document.
  if (!equipmentView_->RowsShow(item, saveEditor_->loadCount)) return;
  const int row = grid->CursorRow();
  if (row < 1) return;  // the header row holds no affix
  // Grid row 1 is affix 0, so row 3 edits the affix at index 2.
  const std::string path = AffixValuePath(item, row - 1);
  const int32_t node = document_->ResolveNode(path);
  if (node == 0) return;
  const std::string text = grid->CellText(row, 1);
  // When the player declines the hint, the cell goes back to the document's value.
  if (!AcceptedAfterHint(path, text, grid->CellText(row, 0))) {
    grid->SetCellText(row, 1, CellValue(*document_, path));
    return;
  }
  // The affix value's node is the root, so the history keeps only its subtree's records.
  lastEditApplied_ = RecordEdit(node, [&] { return CommitCellValue(*document_, path, text); });
  grid->SetCellText(row, 1, CellValue(*document_, path));
}

void EditorApplication::OnUndo() {
  // False means nothing to undo, and the window is left as it is.
  if (!history_.Undo(*document_)) return;
  AfterDocumentChanged();
}

void EditorApplication::OnRedo() {
  // False means nothing to redo.
  if (!history_.Redo(*document_)) return;
  AfterDocumentChanged();
}

void EditorApplication::AfterDocumentChanged() {
  if (main_.statsGrid) statsTable_->Fill(*main_.statsGrid, *document_);
  RefreshSlotRows();
  RefreshTitle();
}

// ---- the affix picker --------------------------------------------------------------------------

void EditorApplication::OnAffixPickerCreated(const AffixPickerControls& controls) {
  // The catalogue's affixes are listed the first time the picker opens; while the catalogue yields
  // none, this is tried again at each opening.
  if (affixIds_->empty()) {
    saveEditor_->ListAffixes(*affixIds_, *affixNames_);
    affixSearch_ = std::make_unique<AffixSearch>(*affixIds_, *affixNames_);
  }
  FillPicker(controls, {});
}

void EditorApplication::OnAffixSearchChanged(const AffixPickerControls& controls) {
  // Without a search field the query is empty.
  FillPicker(controls, controls.search ? controls.search->Text() : std::string());
}

void EditorApplication::FillPicker(const AffixPickerControls& controls, const std::string& query) {
  // pickerSections_ runs parallel to the list: entry k of the list shows the name of section
  // pickerSections_[k], which OnInsertClicked reads through the selected index.
  pickerSections_.clear();
  if (controls.affixList) controls.affixList->Clear();
  // Built here when the search changes before OnAffixPickerCreated made it.
  if (!affixSearch_) affixSearch_ = std::make_unique<AffixSearch>(*affixIds_, *affixNames_);
  // Find gives indices into affixIds_ and affixNames_, which share one order.
  for (const int32_t i : affixSearch_->Find(query)) {
    const size_t at = static_cast<size_t>(i);
    if (controls.affixList)
      controls.affixList->InsertItem(static_cast<int>(pickerSections_.size()), (*affixNames_)[at]);
    pickerSections_.push_back((*affixIds_)[at]);
  }
  // The first match is preselected, so a click on insert needs no choice.
  if (controls.affixList && !pickerSections_.empty()) controls.affixList->SetCurrentSelection(0);
  if (controls.insertButton) {
    controls.insertButton->SetEnabled(!pickerSections_.empty());
    // With no match the button is disabled and its tool tip says why.
    controls.insertButton->SetToolTip(pickerSections_.empty() ? NothingToPick(controls) : std::string());
  }
}

std::string EditorApplication::NothingToPick(const AffixPickerControls& controls) const {
  // The reason is picked in this order: catalogue missing, catalogue empty, no affix matching the
  // search text.
  if (!saveEditor_->catalogueFound)
    return Format(::Text::kCatalogueMissing, {Shown(saveEditor_->cataloguePath)});
  if (affixIds_->empty()) return Format(::Text::kCatalogueEmpty, {Shown(saveEditor_->cataloguePath)});
  return Format(::Text::kNoAffixMatches, {controls.search ? controls.search->Text() : std::string()});
}

std::optional<::Text> EditorApplication::InsertBlocker(int32_t item) const {
  int32_t type = 0;
  int32_t node = 0;
  // GetValue reports the affix list's type and node; node stays 0 when the path does not resolve.
  document_->GetValue(AffixesPath(item), {}, &type, false, &node);
  // The affix list, beside the other members an item with affixes has (equipment_view.h).
  if (node != 0 && type == kArray && document_->ChildCount(EffectsPath(item)) >= 2)
    return std::nullopt;
  // The affix list is missing or wrong: an absent slot entry means no item; otherwise the item
  // takes no affixes.
  if (document_->ResolveNode("InventoryEquipped[" + std::to_string(item) + "]") == 0)
    return ::Text::kNoItemInSlot;
  return ::Text::kItemTakesNoAffixes;
}

void EditorApplication::RefreshInsertButton() {
  if (!main_.insertAffixButton) return;
  const int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  // Without a character or a slot the button says what to choose first when clicked.
  std::optional<::Text> blocker;
  // Without a character or a slot, blocker stays empty and the button stays enabled; a click then
  // explains what to choose first.
  if (saveEditor_->characterLoaded && slot >= 0) blocker = InsertBlocker(main_.slotList->ItemData(slot));
  main_.insertAffixButton->SetEnabled(!blocker);
  main_.insertAffixButton->SetToolTip(
      blocker ? Format(*blocker, {main_.slotList->ItemText(slot)}) : std::string());
}

std::string EditorApplication::SlotName(int32_t item) const {
  if (main_.slotList) {
    // Without the list, or with the item not in it, the item is named by its number: item 7
    // becomes "7".
    for (int i = 0; i < main_.slotList->ItemCount(); ++i)
      if (main_.slotList->ItemData(i) == item) return main_.slotList->ItemText(i);
  }
  return std::to_string(item);
}

bool EditorApplication::OnInsertClicked(const AffixPickerControls& controls) {
  // The picker stays open when no character is loaded or no affix is chosen; past these checks it
  // is always destroyed.
  if (!saveEditor_->characterLoaded) {
    // The picker stays open: the player may close it and choose a character.
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                Text(::Text::kNoCharacterForInsert));
    return false;
  }
  const int choice = controls.affixList ? controls.affixList->CurrentSelection() : -1;
  // An index beyond pickerSections_ (or no list at all) counts as no choice, and the message says
  // why.
  if (choice < 0 || static_cast<size_t>(choice) >= pickerSections_.size()) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert, NothingToPick(controls));
    return false;
  }
  bool inserted = false;
  const int slot = main_.slotList ? main_.slotList->CurrentSelection() : -1;
  // A missing affix grid is reported like a missing slot, since the insertion writes its new row
  // there.
  if (slot < 0 || !main_.affixGrid) {
    ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert, Text(::Text::kNoSlotSelected));
  } else {
    const int32_t item = main_.slotList->ItemData(slot);
    const std::string& section = pickerSections_[static_cast<size_t>(choice)];
    const std::optional<::Text> blocker = InsertBlocker(item);
    if (!blocker) {
      // The affix array is the root, because the inserted element lands in its subtree; the view
      // inserts into both the grid and the document inside Record.
      const int32_t array = document_->ResolveNode(AffixesPath(item));
      inserted = RecordEdit(array, [&] {
        return equipmentView_->InsertAffix(section, item, *main_.affixGrid, *document_,
                                           *saveEditor_);
      });
    }
    // A blocked item is explained by its blocker; otherwise the insertion failed, and kNoAffixList
    // is shown.
    if (!inserted)
      ShowMessage(ui::MessageKind::kInformation, ::Text::kTitleInsert,
                  Format(blocker ? *blocker : ::Text::kNoAffixList, {SlotName(item)}));
  }
  if (controls.window) controls.window->Destroy();
  return inserted;
}
