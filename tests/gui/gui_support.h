#pragma once
// A world for one GUI test: program and character folders in a temporary folder, the editor's
// application objects and its real main window, shown on the offscreen platform.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "platform/qt/qt_toolkit.h"

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '[' << texts.join(", ").toStdString() << ']';
}

namespace guitest {

// Lines of a file joined by CR LF, the last one without a line break, as the editor saves.
std::string JoinCrLf(const std::vector<std::string>& lines);
// `tabs` TABs followed by `text`.
std::string Indented(int tabs, const std::string& text);

// `lines` with the line `from` replaced by `to` (which may be several lines, or none); a test
// failure when there is no such line.
std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::vector<std::string>& to);

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);

// The test character "Hero" exactly as the editor writes it (pretty, TABs, CR LF), so that a save
// without edits gives these bytes back. Lines are UTF-8.
std::vector<std::string> HeroLines();
// data.ini and data_.ini of the tests, GBK with CR LF.
std::string CatalogueIni();
std::string SlotsIni();

// The affix picker's widgets, found by their names.
QComboBox* PickerList(QWidget* picker);
QPushButton* PickerInsertButton(QWidget* picker);
QLineEdit* PickerSearch(QWidget* picker);

// The main window's widgets, found by their names. Converts to the window's QWidget.
class MainScreen {
 public:
  explicit MainScreen(MainWindow& window) : window_(window) {}
  QWidget* widget() const;
  operator QWidget&() const { return *widget(); }

  QListWidget* characterList() const;   // 列表框1
  QTabWidget* tabs() const;             // 选择夹1
  QTableWidget* statsGrid() const;      // 人物属性
  QListWidget* slotList() const;        // 装备列表
  QTableWidget* affixGrid() const;      // 装备属性
  QPushButton* insertAffixButton() const;  // 按钮2 "插入属性"
  QPushButton* saveButton() const;      // 按钮1 "保存数据"
  QPushButton* reviewButton() const;
  QPushButton* restoreButton() const;
  QLabel* statusLine() const;
  // The status line's whole text (the label cuts a long one in the middle; its tool tip has it all).
  QString statusText() const;
  QLabel* notice() const;
  QPushButton* chooseFolderButton() const;
  QComboBox* listOrder() const;
  QComboBox* languages() const;
  // The affix picker's dialog while it is open, else nullptr.
  QDialog* affixPicker() const;

  bool close() const { return widget()->close(); }
  // Makes the window the active one, as a window manager does when a dialog over it has gone
  // (the offscreen platform has none); its shortcuts work only then. False when it did not become
  // active.
  bool Activate() const;
  QString windowTitle() const { return widget()->windowTitle(); }
  QPixmap grab() const { return widget()->grab(); }

 private:
  template <typename T>
  T* Named(const char* utf8Name) const;
  MainWindow& window_;
};

class EditorWorld {
 public:
  EditorWorld();
  ~EditorWorld();

  // program/: data.ini, data_.ini and user/savegames/characters/ (discovery's first location);
  // home/: an empty home folder, so discovery never looks at the real one.
  QString programFolder() const;
  QString characterFolder() const;
  QString characterFile(const QString& name) const;

  // Writes the test's own catalogue, slot list and the character Hero (plus `extra` characters
  // holding Hero's bytes).
  void WriteTestFiles(const std::vector<QString>& extra = {});
  // Copies the shipped demo files instead. False when they are not in the source tree.
  bool CopyDemoFiles();

  // Creates the application objects and the main window (whose creation runs the
  // initialisation), then shows it. `characterFolder` replaces save discovery.
  // The window's language is the layout's own (Simplified Chinese) unless `language` says.
  void Start(const std::optional<QString>& characterFolder = std::nullopt,
             std::optional<Language> language = Language::kSimplifiedChinese);

  EditorApplication& app() { return *app_; }
  MainScreen& window() { return *screen_; }
  MainWindow& mainWindow() { return *window_; }
  // Whether saving lists the changes first: off unless a test turns it on before Start; on, it is
  // left to the settings as in the real editor (yes at first, until the player says otherwise).
  void ReviewBeforeSaving(bool on) { reviewBeforeSaving_ = on ? std::nullopt : std::optional(false); }
  // The settings file of this world's editor (an INI file).
  QString settingsFile() const;
  // Destroys the window (as closing it at the end of the run does), then the objects.
  void Stop();

 private:
  QTemporaryDir root_;
  std::unique_ptr<platform::qt::QtToolkit> toolkit_;
  std::unique_ptr<EditorApplication> app_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<MainScreen> screen_;
  std::optional<bool> reviewBeforeSaving_ = false;
};

// What a table dialog showed when it opened.
struct SeenTable {
  QString title;
  QString text;
  QStringList columns;
  std::vector<QStringList> rows;
  QStringList buttons;
  int selectedRow = -1;
};

// Answers the modal dialogs the window opens while it lives: each message box or question is
// recorded and answered by pressing the button whose text `answer` gives (empty: the dialog's
// escape button, as Esc would; kPressReturn: the Return key), a table dialog by `table` (nothing given: closed), a folder
// chooser by `folder` (nothing given: cancelled).
class DialogAnswerer {
 public:
  // An answer that presses Return in the question instead of a button.
  static inline const QString kPressReturn = QStringLiteral("<Return>");

  DialogAnswerer();
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  std::function<QString(const QString& text)> answer;
  // Given the table dialog (its rows in a QTableWidget named "rows"), the text of the button to
  // press after it selected a row.
  std::function<QString(QDialog* dialog)> table;
  // The folder a folder chooser is answered with, as a user would pick it.
  std::optional<QString> folder;
  // The texts of the message boxes and questions seen so far, their titles, icons and buttons.
  const QStringList& Texts() const { return texts_; }
  const QStringList& Titles() const { return titles_; }
  const std::vector<QMessageBox::Icon>& Icons() const { return icons_; }
  const std::vector<QStringList>& Buttons() const { return buttons_; }
  // Where each of them was on the screen as it was answered.
  const std::vector<QRect>& Geometries() const { return geometries_; }
  // The table dialogs seen so far, as they opened.
  const std::vector<SeenTable>& Tables() const { return tables_; }
  // The titles of the folder choosers seen so far.
  const QStringList& FolderChoosers() const { return folderChoosers_; }

 private:
  void Poll();
  QTimer* timer_;
  QStringList texts_;
  QStringList titles_;
  std::vector<QMessageBox::Icon> icons_;
  std::vector<QStringList> buttons_;
  std::vector<QRect> geometries_;
  std::vector<SeenTable> tables_;
  QStringList folderChoosers_;
};

// Where each control of the main window's layout is, by name (window coordinates).
std::vector<std::pair<QString, QRect>> ControlGeometries(MainScreen& window);

// What keeps the main window from being whole and readable as it is shown now: a control outside
// its container, visible controls over one another, a caption wider than its control or a font
// taller than it. Empty when there is nothing; each fault is one readable line.
QStringList LayoutFaults(MainScreen& window);

// The shown texts of the main window and its open picker with the widget showing each: title,
// tabs, grid headers and labels, buttons, combo box items, the picker's list and search hint.
std::vector<std::pair<QWidget*, QString>> ShownCaptions(MainScreen& window);

// A modal dialog no DialogAnswerer answers (a test that did not expect it) would stop the run
// until ctest's time-out: after a few seconds it fails the test running and is closed. Started
// once, after the application object, by each GUI test binary.
void GuardAgainstUnansweredDialogs();

// Whether `font` has a glyph for every character of `text`; the first one it lacks goes to
// *missing. Missing glyphs still render (as boxes or nothing), so a look at a picture misses them.
bool FontCovers(const QFont& font, const QString& text, QString* missing);

// User actions on the real widgets.
bool ClickItem(QListWidget* list, const QString& text);
// Opens the cell's editor as a user does (current cell + edit key), replaces its text by typing
// it (key events carrying the text, so non-Latin text is typed too) and presses Return; waits
// until the editor has closed.
bool TypeIntoCell(QTableWidget* table, int tableRow, int column, const QString& text);
// Opens the cell's editor and presses Return without changing anything.
bool OpenAndLeaveCell(QTableWidget* table, int tableRow, int column);

// Clicks row `row` of a table dialog's table, as a user choosing it.
bool ClickRow(QDialog* tableDialog, int row);

QStringList ColumnTexts(QTableWidget* table, int column);
QStringList HeaderTexts(QTableWidget* table);
QStringList ItemTexts(QListWidget* list);

}  // namespace guitest
