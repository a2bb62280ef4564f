#include "app/main_window.h"

#include "app/texts.h"
#include "app/window_layouts.h"

namespace {

template <typename T>
T* Find(ui::Window& window, const char* utf8Name) {
  return window.Find<T>(ControlName(utf8Name));
}

}  // namespace

MainWindow::MainWindow(EditorApplication& app, ui::Toolkit& toolkit)
    : app_(app), toolkit_(toolkit) {
  window_ = toolkit_.BuildWindow(SaveEditorWindowLayout(), nullptr);
  ui::Window& w = *window_;
  controls_.window = &w;
  controls_.characterList = Find<ui::ListBox>(w, control::kCharacterList);
  controls_.statsGrid = Find<ui::Grid>(w, control::kStatsGrid);
  controls_.slotList = Find<ui::ListBox>(w, control::kSlotList);
  controls_.affixGrid = Find<ui::Grid>(w, control::kAffixGrid);
  controls_.tabs = Find<ui::TabControl>(w, control::kTabs);
  controls_.saveButton = Find<ui::Button>(w, control::kSaveButton);
  controls_.insertAffixButton = Find<ui::Button>(w, control::kInsertAffixButton);
  controls_.reviewButton = Find<ui::Button>(w, control::kReviewButton);
  controls_.restoreButton = Find<ui::Button>(w, control::kRestoreButton);
  controls_.statusLine = Find<ui::Label>(w, control::kStatusLine);
  controls_.notice = Find<ui::Label>(w, control::kNotice);
  controls_.chooseFolderButton = Find<ui::Button>(w, control::kChooseFolderButton);
  controls_.listOrder = Find<ui::ComboBox>(w, control::kListOrder);
  controls_.languages = Find<ui::ComboBox>(w, control::kLanguages);
  controls_.reviewFirst = Find<ui::CheckBox>(w, control::kReviewFirst);

  if (controls_.characterList) controls_.characterList->onSelected = [this] { app_.OnCharacterSelected(); };
  if (controls_.statsGrid) controls_.statsGrid->onEditFinished = [this] { app_.OnStatsCellEdited(); };
  if (controls_.slotList) controls_.slotList->onSelected = [this] { app_.OnSlotSelected(); };
  if (controls_.affixGrid) controls_.affixGrid->onEditFinished = [this] { app_.OnAffixCellEdited(); };
  if (controls_.saveButton) controls_.saveButton->onClicked = [this] { app_.OnSaveClicked(); };
  if (controls_.insertAffixButton) controls_.insertAffixButton->onClicked = [this] { OpenAffixPicker(); };
  if (controls_.reviewButton) controls_.reviewButton->onClicked = [this] { app_.OnReviewClicked(); };
  if (controls_.restoreButton) controls_.restoreButton->onClicked = [this] { app_.OnRestoreClicked(); };
  if (controls_.chooseFolderButton)
    controls_.chooseFolderButton->onClicked = [this] { app_.OnChooseFolderClicked(); };
  if (controls_.listOrder) controls_.listOrder->onSelected = [this] { app_.OnListOrderChosen(); };
  if (controls_.languages) controls_.languages->onSelected = [this] { app_.OnLanguageChosen(); };
  if (controls_.reviewFirst) controls_.reviewFirst->onToggled = [this] { app_.OnReviewFirstToggled(); };
  w.onCloseRequested = [this] {
    // The picker is modal: while it is open the main window cannot be closed from the screen,
    // but a close from outside (the system's session end) takes it along.
    return app_.OnCloseRequested();
  };
  w.onCommand = [this](const std::string& command) { RunCommand(command); };
}

MainWindow::~MainWindow() {
  // The picker goes first: its controls call into the application.
  picker_.reset();
  window_.reset();
}

void MainWindow::Initialise() { app_.OnMainWindowCreated(controls_); }

void MainWindow::Start() {
  Initialise();
  window_->Show();
}

void MainWindow::RunCommand(const std::string& command) {
  if (affixPicker()) return;  // the picker is modal
  if (command == command::kSave) app_.OnSaveClicked();
  else if (command == command::kUndo) app_.OnUndo();
  else if (command == command::kRedo) app_.OnRedo();
}

ui::Window* MainWindow::affixPicker() { return picker_ && picker_->Exists() ? picker_.get() : nullptr; }

void MainWindow::OpenAffixPicker() {
  if (affixPicker()) return;
  picker_.reset();
  picker_ = toolkit_.BuildWindow(AffixPickerWindowLayout(), window_.get());
  ui::Window& w = *picker_;
  pickerControls_ = {};
  pickerControls_.window = &w;
  pickerControls_.affixList = Find<ui::ComboBox>(w, control::kAffixList);
  pickerControls_.search = Find<ui::TextField>(w, control::kSearch);
  pickerControls_.insertButton = Find<ui::Button>(w, control::kInsertButton);
  w.SetTitle(UiText(Text::kTitleInsert, app_.language()));
  if (pickerControls_.insertButton) {
    pickerControls_.insertButton->SetCaption(UiText(Text::kInsertButton, app_.language()));
    pickerControls_.insertButton->onClicked = [this] { app_.OnInsertClicked(pickerControls_); };
  }
  if (pickerControls_.search) {
    pickerControls_.search->SetPlaceholder(UiText(Text::kSearchPlaceholder, app_.language()));
    pickerControls_.search->onChanged = [this] { app_.OnAffixSearchChanged(pickerControls_); };
    // Arrow keys choose in the list while typing; Enter inserts the choice.
    pickerControls_.search->onKey = [this](ui::Key key) {
      ui::ComboBox* list = pickerControls_.affixList;
      if (!list) return;
      const int at = list->CurrentSelection();
      if (key == ui::Key::kDown && at + 1 < list->ItemCount()) list->SetCurrentSelection(at + 1);
      else if (key == ui::Key::kUp && at > 0) list->SetCurrentSelection(at - 1);
      else if (key == ui::Key::kEnter) app_.OnInsertClicked(pickerControls_);
      else if (key == ui::Key::kEscape && picker_) picker_->Destroy();
    };
  }
  app_.OnAffixPickerCreated(pickerControls_);
  w.Show();
}
