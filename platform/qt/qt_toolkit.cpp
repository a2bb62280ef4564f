/*
 * Provides the toolkit's Qt services: message boxes and questions, folder and file choosers, a
 * dialog that picks a row from a table, Qt's own translated texts, stored settings, and window
 * building. Every shown text is passed from GBK through FromGbk. Paths cross in the local
 * file-name encoding through QFile::decodeName and QFile::encodeName, not as GBK. Dialogs are
 * parented to the most recent window that BuildWindow built without an owner. Settings are kept in
 * no object between calls: each call opens its own QSettings.
 */
#include "platform/qt/qt_toolkit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QDialogButtonBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

namespace platform::qt {

namespace {

// kInformation, and any value the switch does not name, both end at the Information icon.
QMessageBox::Icon IconOf(ui::MessageKind kind) {
  switch (kind) {
    case ui::MessageKind::kWarning:
      return QMessageBox::Warning;
    case ui::MessageKind::kError:
      return QMessageBox::Critical;
    case ui::MessageKind::kInformation:
      break;
  }
  return QMessageBox::Information;
}

}  // namespace

// The old translator is removed first, so switching languages never leaves two loaded. Any other
// code leaves none installed. If the qtbase catalogue cannot be loaded from Qt's translations
// path, nothing is installed and Qt's texts stay English.
void QtDialogs::SetLanguage(const std::string& code) {
  if (translator_) {
    QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
  }
  if (code != "zh-CN" && code != "zh-TW") return;  // Qt's own texts are English
  auto translator = std::make_unique<QTranslator>();
  const QString name = code == "zh-CN" ? "qtbase_zh_CN" : "qtbase_zh_TW";
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
  QCoreApplication::installTranslator(translator.get());
  translator_ = std::move(translator);
}

void QtDialogs::ShowMessage(ui::MessageKind kind, const std::string& title, const std::string& text) {
  QMessageBox box(IconOf(kind), FromGbk(title), FromGbk(text), QMessageBox::Ok, parent_);
  box.setObjectName("message");
  box.exec();
}

// Returns the index of the button the user clicked. Only the button at cancelButton gets
// RejectRole. Example: buttons {"Yes", "No"} with cancelButton 1; Esc presses the escape button
// "No", clickedButton is pushed[1], and the result is 1.
int QtDialogs::Ask(ui::MessageKind kind, const std::string& title, const std::string& text,
                   const std::vector<std::string>& buttons, int defaultButton, int cancelButton) {
  QMessageBox box(IconOf(kind), FromGbk(title), FromGbk(text), QMessageBox::NoButton, parent_);
  box.setObjectName("question");
  std::vector<QPushButton*> pushed;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const QMessageBox::ButtonRole role = static_cast<int>(i) == cancelButton
                                             ? QMessageBox::RejectRole
                                             : QMessageBox::AcceptRole;
    pushed.push_back(box.addButton(FromGbk(buttons[i]), role));
  }
  if (defaultButton >= 0 && static_cast<size_t>(defaultButton) < pushed.size())
    box.setDefaultButton(pushed[static_cast<size_t>(defaultButton)]);
  if (cancelButton >= 0 && static_cast<size_t>(cancelButton) < pushed.size())
    box.setEscapeButton(pushed[static_cast<size_t>(cancelButton)]);
  box.exec();
  // If no listed button was clicked, the loop finds nothing and cancelButton is returned as given,
  // even when it is out of range, such as -1.
  for (size_t i = 0; i < pushed.size(); ++i)
    if (box.clickedButton() == pushed[i]) return static_cast<int>(i);
  return cancelButton;
}

std::optional<std::string> QtDialogs::ChooseFolder(const std::string& title,
                                                   const std::string& start) {
  // An empty result from the chooser means the user cancelled.
  const QString folder = QFileDialog::getExistingDirectory(
      parent_, FromGbk(title), QFile::decodeName(QByteArray::fromStdString(start)));
  if (folder.isEmpty()) return std::nullopt;
  return QFile::encodeName(folder).toStdString();
}

namespace {

// Example: name "Saves" and filter "*.sav" give "Saves (*.sav)". The pattern itself is read as
// UTF-8, not GBK.
QString FilterOf(const std::string& filterName, const std::string& filter) {
  return FromGbk(filterName) + " (" + QString::fromStdString(filter) + ")";
}

}  // namespace

std::optional<std::string> QtDialogs::ChooseFileToSave(const std::string& title,
                                                       const std::string& folder,
                                                       const std::string& name,
                                                       const std::string& filterName,
                                                       const std::string& filter) {
  // The suggested file name is joined onto the start folder, so the chooser opens in that folder
  // with the name filled in.
  const QString start =
      QDir(QFile::decodeName(QByteArray::fromStdString(folder))).filePath(QString::fromStdString(name));
  const QString file =
      QFileDialog::getSaveFileName(parent_, FromGbk(title), start, FilterOf(filterName, filter));
  if (file.isEmpty()) return std::nullopt;
  return QFile::encodeName(file).toStdString();
}

std::optional<std::string> QtDialogs::ChooseFileToOpen(const std::string& title,
                                                       const std::string& folder,
                                                       const std::string& filterName,
                                                       const std::string& filter) {
  const QString file = QFileDialog::getOpenFileName(
      parent_, FromGbk(title), QFile::decodeName(QByteArray::fromStdString(folder)),
      FilterOf(filterName, filter));
  if (file.isEmpty()) return std::nullopt;
  return QFile::encodeName(file).toStdString();
}

// Shows a read-only, row-selecting table and returns the button pressed along with the current
// row, which is -1 when there is none. Cells beyond the number of columns are dropped.
ui::TableChoice QtDialogs::ChooseFromTable(const ui::TableDialog& table) {
  QDialog dialog(parent_);
  dialog.setObjectName("table");
  dialog.setWindowTitle(FromGbk(table.title));
  auto* layout = new QVBoxLayout(&dialog);
  if (!table.text.empty()) layout->addWidget(new QLabel(FromGbk(table.text), &dialog));
  auto* grid = new QTableWidget(static_cast<int>(table.rows.size()),
                                static_cast<int>(table.columns.size()), &dialog);
  grid->setObjectName("rows");
  QStringList headers;
  for (const std::string& column : table.columns) headers << FromGbk(column);
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setTabKeyNavigation(false);
  for (size_t r = 0; r < table.rows.size(); ++r)
    for (size_t c = 0; c < table.rows[r].size() && c < table.columns.size(); ++c)
      grid->setItem(static_cast<int>(r), static_cast<int>(c),
                    new QTableWidgetItem(FromGbk(table.rows[r][c])));
  // Columns are sized to their contents first. The last column then stretches into any room left
  // over.
  grid->resizeColumnsToContents();
  grid->horizontalHeader()->setStretchLastSection(true);
  if (table.selectedRow >= 0 && static_cast<size_t>(table.selectedRow) < table.rows.size())
    grid->selectRow(table.selectedRow);
  layout->addWidget(grid);
  auto* box = new QDialogButtonBox(&dialog);
  // Stays cancelButton unless a button or a double-click replaces it.
  int pressed = table.cancelButton;
  for (size_t i = 0; i < table.buttons.size(); ++i) {
    QPushButton* button = box->addButton(FromGbk(table.buttons[i]), QDialogButtonBox::ActionRole);
    if (static_cast<int>(i) == table.defaultButton) button->setDefault(true);
    // ActionRole buttons do not close the dialog by themselves. Each one records its own index and
    // then accepts. Capturing by reference works because exec() runs to its end before this
    // function returns.
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &pressed, i] {
      pressed = static_cast<int>(i);
      dialog.accept();
    });
  }
  // A double-click acts like pressing the default button.
  QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, [&] {
    pressed = table.defaultButton;
    dialog.accept();
  });
  layout->addWidget(box);
  dialog.resize(560, 320);
  // Esc or closing the window rejects the dialog, and that overrides whatever was recorded with
  // cancelButton.
  if (dialog.exec() != QDialog::Accepted) pressed = table.cancelButton;
  return {pressed, grid->currentRow()};
}

QtSettings::QtSettings(const QString& file) : file_(file) {}

// An empty file name uses the platform's native store under the fixed organisation and application
// names; any other name is read as an INI file. A key that is missing gives nullopt.
std::optional<std::string> QtSettings::Value(const std::string& key) const {
  const QSettings settings = file_.isEmpty() ? QSettings("fendra", "fendra-editor")
                                             : QSettings(file_, QSettings::IniFormat);
  const QVariant value = settings.value(QString::fromStdString(key));
  if (!value.isValid()) return std::nullopt;
  return value.toString().toStdString();
}

// The value is written out when the QSettings object is destroyed at the end of this call.
void QtSettings::SetValue(const std::string& key, const std::string& value) {
  QSettings settings = file_.isEmpty() ? QSettings("fendra", "fendra-editor")
                                       : QSettings(file_, QSettings::IniFormat);
  settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

// An owner that is not a QtWindow becomes null through dynamic_cast. Each window built without an
// owner becomes the parent of every dialog shown after it.
std::unique_ptr<ui::Window> QtToolkit::BuildWindow(const ui::WindowLayout& layout,
                                                    ui::Window* owner) {
  auto window = std::make_unique<QtWindow>(layout, dynamic_cast<QtWindow*>(owner));
  if (!owner) dialogs_.SetParent(window->widget());
  return window;
}

}  // namespace platform::qt
