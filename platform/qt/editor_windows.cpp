/*
 * Builds the Qt save-editor window and the affix picker from their layouts, wraps the named
 * widgets in ui adapters, and connects widget signals and adapter callbacks to EditorApplication
 * handlers. Each constructor hands its adapters to the application only after all the wiring is
 * done. The editor window owns its adapters and creates the picker as a child widget on demand,
 * tracked through picker_, and OpenAffixPicker makes a new picker only when none exists.
 */
#include "platform/qt/editor_windows.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cstdio>
#include <string>

#include "app/window_layouts.h"
#include "platform/qt/window_builder.h"

namespace platform::qt {

namespace {

// Looks a control up by its UTF-8 layout name; qobject_cast gives nullptr when the name is absent
// or the widget has another type.
template <typename T>
T* Control(const QHash<QString, QWidget*>& controls, const char* utf8Name) {
  return qobject_cast<T*>(controls.value(QString::fromUtf8(utf8Name)));
}

}  // namespace

// ---- SaveEditorWindow ----

SaveEditorWindow::SaveEditorWindow(EditorApplication& app, QWidget* parent)
    : QWidget(parent), app_(app) {
  const QHash<QString, QWidget*> controls = BuildWindow(this, SaveEditorWindowLayout());
  // The names must match the layout's control names exactly, or Control returns nullptr.
  characterList_ = std::make_unique<QtListBox>(Control<QListWidget>(controls, "列表框1"));
  tabs_ = Control<QTabWidget>(controls, "选择夹1");
  statsGrid_ = std::make_unique<QtGrid>(Control<QTableWidget>(controls, "人物属性"));
  slotList_ = std::make_unique<QtListBox>(Control<QListWidget>(controls, "装备列表"));
  affixGrid_ = std::make_unique<QtGrid>(Control<QTableWidget>(controls, "装备属性"));
  insertAffixButton_ = Control<QPushButton>(controls, "按钮2");
  saveButton_ = Control<QPushButton>(controls, "按钮1");

  statsGrid_->widget()->setColumnWidth(0, 150);
  affixGrid_->widget()->setColumnWidth(0, 110);

  // The callbacks are attached before the controls are handed to the application at the end of the
  // constructor.
  characterList_->onSelected = [this] { app_.OnCharacterSelected(); };
  statsGrid_->onEditFinished = [this] { app_.OnStatsCellEdited(); };
  slotList_->onSelected = [this] { app_.OnSlotSelected(); };
  affixGrid_->onEditFinished = [this] { app_.OnAffixCellEdited(); };
  connect(saveButton_, &QPushButton::clicked, this, [this] { Save(); });
  connect(insertAffixButton_, &QPushButton::clicked, this, [this] { OpenAffixPicker(); });

  // The struct carries raw pointers to adapters that this window owns, so they are valid only as
  // long as the window is.
  MainWindowControls handed;
  handed.characterList = characterList_.get();
  handed.statsGrid = statsGrid_.get();
  handed.slotList = slotList_.get();
  handed.affixGrid = affixGrid_.get();
  app_.OnMainWindowCreated(handed);
}

SaveEditorWindow::~SaveEditorWindow() {
  // The picker is a child: it goes with this window, before the adapters it calls into.
  delete picker_.data();
}

QListWidget* SaveEditorWindow::characterList() const { return characterList_->widget(); }
QTabWidget* SaveEditorWindow::tabs() const { return tabs_; }
QTableWidget* SaveEditorWindow::statsGrid() const { return statsGrid_->widget(); }
QListWidget* SaveEditorWindow::slotList() const { return slotList_->widget(); }
QTableWidget* SaveEditorWindow::affixGrid() const { return affixGrid_->widget(); }
QPushButton* SaveEditorWindow::insertAffixButton() const { return insertAffixButton_; }
QPushButton* SaveEditorWindow::saveButton() const { return saveButton_; }

AffixPickerWindow* SaveEditorWindow::affixPicker() const {
  // A null picker_, or a picker that no longer Exists(), counts as none, so a closed picker can be
  // replaced.
  return picker_ && picker_->Exists() ? picker_.data() : nullptr;
}

void SaveEditorWindow::OpenAffixPicker() {
  if (affixPicker()) return;
  // Parented to this window; the destructor deletes it explicitly, before the adapters it calls
  // into are destroyed.
  picker_ = new AffixPickerWindow(app_, this);
  picker_->show();
}

void SaveEditorWindow::Save() {
  std::string error;
  // The window shows no message; a terminal that started the editor learns why nothing was written.
  if (!app_.OnSaveClicked(&error) && !error.empty())
    std::fprintf(stderr, "fendra-editor: %s\n", error.c_str());
}

// ---- AffixPickerWindow ----

AffixPickerWindow::AffixPickerWindow(EditorApplication& app, QWidget* parent)
    : QDialog(parent), app_(app), window_(this) {
  const QHash<QString, QWidget*> controls = BuildWindow(this, AffixPickerWindowLayout());
  affixList_ = std::make_unique<QtComboBox>(Control<QComboBox>(controls, "组合框1"));
  insertButton_ = Control<QPushButton>(controls, "按钮1");
  // Application-modal: while the picker is shown, input to the editor window is blocked.
  setWindowModality(Qt::ApplicationModal);

  AffixPickerControls handed;
  handed.affixList = affixList_.get();
  // window_ was constructed from this dialog, and the application receives its address.
  handed.window = &window_;
  // The lambda copies handed, and the connection is tied to this dialog, so it cannot fire after
  // the dialog is gone.
  connect(insertButton_, &QPushButton::clicked, this, [this, handed] { app_.OnInsertClicked(handed); });
  app_.OnAffixPickerCreated(handed);
}

AffixPickerWindow::~AffixPickerWindow() = default;

QComboBox* AffixPickerWindow::affixList() const { return affixList_->widget(); }
QPushButton* AffixPickerWindow::insertButton() const { return insertButton_; }

}  // namespace platform::qt
