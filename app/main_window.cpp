/*
 * Builds the editor's main window from its layout through the toolkit, looks up every control it
 * needs, and points each control event at the EditorApplication handler it runs. The affix picker
 * is a second window, built on demand as a child of the main window. Its controls are looked up
 * without being required, and their events also go to the application, carrying the picker's
 * control set. While the picker exists, menu commands are ignored. Destruction releases the
 * picker, tells the application, and only then drops the main window.
 */
#include "app/main_window.h"

#include <cstdio>
#include <cstdlib>

#include "app/texts.h"
#include "app/window_layouts.h"

namespace {

// Converts the UTF-8 name with ControlName for the window's typed lookup; nullptr when the layout
// has no such control of type T.
template <typename T>
T* Find(ui::Window& window, const char* utf8Name) {
  return window.Find<T>(ControlName(utf8Name));
}

// A control the application cannot do without: a layout that lacks it is a fault of the program,
// stopped at start rather than found by a player's click.
template <typename T>
T& Require(ui::Window& window, const char* utf8Name) {
  T* control = Find<T>(window, utf8Name);
  if (!control) {
    std::fprintf(stderr, "fendra-editor: the window has no control %s\n", utf8Name);
    std::abort();
  }
  return *control;
}

// The values are positional, so their order has to follow MainWindowControls member by member; the
// window itself sits fifth.
MainWindowControls ControlsOf(ui::Window& w) {
  return MainWindowControls{
      Require<ui::ListBox>(w, control::kCharacterList),
      Require<ui::Grid>(w, control::kStatsGrid),
      Require<ui::ListBox>(w, control::kSlotList),
      Require<ui::Grid>(w, control::kAffixGrid),
      w,
      Require<ui::TabControl>(w, control::kTabs),
      Require<ui::Button>(w, control::kSaveButton),
      Require<ui::Button>(w, control::kInsertAffixButton),
      Require<ui::Button>(w, control::kReviewButton),
      Require<ui::Button>(w, control::kRestoreButton),
      Require<ui::Label>(w, control::kStatusLine),
      Require<ui::Label>(w, control::kNotice),
      Require<ui::Button>(w, control::kChooseFolderButton),
      Require<ui::ComboBox>(w, control::kListOrder),
      Require<ui::ComboBox>(w, control::kLanguages),
      Require<ui::CheckBox>(w, control::kReviewFirst),
      Require<ui::TreeView>(w, control::kDataTree),
      Require<ui::TextField>(w, control::kDataFind),
      Require<ui::Button>(w, control::kExportItemButton),
      Require<ui::Button>(w, control::kImportItemButton),
      Require<ui::Button>(w, control::kCopyItemButton),
  };
}

}  // namespace

// window_ is declared before controls_ in the class, so it is built first; ControlsOf dereferences
// it. A null parent makes this a top-level window.
MainWindow::MainWindow(EditorApplication& app, ui::Toolkit& toolkit)
    : app_(app),
      toolkit_(toolkit),
      window_(toolkit_.BuildWindow(SaveEditorWindowLayout(), nullptr)),
      controls_(ControlsOf(*window_)) {
  // Every handler captures this, so the handlers may fire only while MainWindow lives; the
  // destructor drops both windows before its members go.
  MainWindowControls& c = controls_;
  c.characterList.onSelected = [this] { app_.OnCharacterSelected(); };
  c.statsGrid.onEditFinished = [this] { app_.OnStatsCellEdited(); };
  c.slotList.onSelected = [this] { app_.OnSlotSelected(); };
  c.affixGrid.onEditFinished = [this] { app_.OnAffixCellEdited(); };
  c.saveButton.onClicked = [this] { app_.OnSaveClicked(); };
  c.insertAffixButton.onClicked = [this] { OpenAffixPicker(); };
  c.reviewButton.onClicked = [this] { app_.OnReviewClicked(); };
  c.restoreButton.onClicked = [this] { app_.OnRestoreClicked(); };
  c.chooseFolderButton.onClicked = [this] { app_.OnChooseFolderClicked(); };
  c.listOrder.onSelected = [this] { app_.OnListOrderChosen(); };
  c.languages.onSelected = [this] { app_.OnLanguageChosen(); };
  c.reviewFirst.onToggled = [this] { app_.OnReviewFirstToggled(); };
  c.exportItemButton.onClicked = [this] { app_.OnExportItemClicked(); };
  c.importItemButton.onClicked = [this] { app_.OnImportItemClicked(); };
  c.copyItemButton.onClicked = [this] { app_.OnCopyItemClicked(); };
  window_->onCloseRequested = [this] {
    // The picker is modal: while it is open the main window cannot be closed from the screen,
    // but a close from outside (the system's session end) takes it along.
    return app_.OnCloseRequested();
  };
  // Commands go through RunCommand rather than straight to the application, so the picker's
  // modality applies to them too.
  window_->onCommand = [this](const std::string& command) { RunCommand(command); };
}

MainWindow::~MainWindow() {
  // The picker goes first: its controls call into the application.
  picker_.reset();
  // So does the page of every value, whose rows the tree shows.
  app_.OnMainWindowDestroying();
  // The main window goes last because it is the picker's parent.
  window_.reset();
}

void MainWindow::Initialise() { app_.OnMainWindowCreated(controls_); }

void MainWindow::Start() {
  Initialise();
  window_->Show();
}

// Save, undo and redo are handled here; every other command string goes to the application as a
// page command.
void MainWindow::RunCommand(const std::string& command) {
  if (affixPicker()) return;  // the picker is modal
  if (command == command::kSave) app_.OnSaveClicked();
  else if (command == command::kUndo) app_.OnUndo();
  else if (command == command::kRedo) app_.OnRedo();
  else app_.OnPageCommand(command);
}

// picker_ can still hold a window that was destroyed (Escape does that), so Exists decides; a
// destroyed picker reads as closed.
ui::Window* MainWindow::affixPicker() { return picker_ && picker_->Exists() ? picker_.get() : nullptr; }

void MainWindow::OpenAffixPicker() {
  if (affixPicker()) return;
  // Releases a picker left over from an earlier Escape before its replacement is built.
  picker_.reset();
  picker_ = toolkit_.BuildWindow(AffixPickerWindowLayout(), window_.get());
  ui::Window& w = *picker_;
  // Cleared so that no pointer from an earlier picker survives; any lookup below may yield
  // nullptr, and each wiring checks for it.
  pickerControls_ = {};
  pickerControls_.window = &w;
  pickerControls_.affixList = Find<ui::ComboBox>(w, control::kAffixList);
  pickerControls_.search = Find<ui::TextField>(w, control::kSearch);
  pickerControls_.insertButton = Find<ui::Button>(w, control::kInsertButton);
  w.SetTitle(UiText(Text::kTitleInsert, app_.language()));
  if (pickerControls_.insertButton) {
    pickerControls_.insertButton->SetCaption(UiText(Text::kInsertButton, app_.language()));
    // pickerControls_ is passed at click time, so the handler sees the picker that is open then.
    pickerControls_.insertButton->onClicked = [this] { app_.OnInsertClicked(pickerControls_); };
  }
  if (pickerControls_.search) {
    pickerControls_.search->SetPlaceholder(UiText(Text::kSearchPlaceholder, app_.language()));
    pickerControls_.search->onChanged = [this] { app_.OnAffixSearchChanged(pickerControls_); };
    // Arrow keys choose in the list while typing; Enter inserts the choice.
    pickerControls_.search->onKey = [this](ui::Key key) {
      ui::ComboBox* list = pickerControls_.affixList;
      if (!list) return;
      // Selection moves stay inside the list: with three items and selection 2, Down does nothing;
      // at 0, Up does nothing.
      const int at = list->CurrentSelection();
      if (key == ui::Key::kDown && at + 1 < list->ItemCount()) list->SetCurrentSelection(at + 1);
      else if (key == ui::Key::kUp && at > 0) list->SetCurrentSelection(at - 1);
      else if (key == ui::Key::kEnter) app_.OnInsertClicked(pickerControls_);
      else if (key == ui::Key::kEscape && picker_) picker_->Destroy();
    };
  }
  // The application hears of the picker only after its controls are wired, and before it is shown.
  app_.OnAffixPickerCreated(pickerControls_);
  w.Show();
}
