#pragma once
// A world for one GUI test: program and character folders in a temporary folder, the editor's
// application objects and its real main window, shown on the offscreen platform.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/editor_application.h"
#include "platform/qt/editor_windows.h"

class QTableWidget;
class QListWidget;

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

std::string ReadBytes(const QString& path);
void WriteBytes(const QString& path, const std::string& bytes);

// The test character "Hero" exactly as the editor writes it (pretty, TABs, CR LF), so that a save
// without edits gives these bytes back. Lines are UTF-8.
std::vector<std::string> HeroLines();
// data.ini and data_.ini of the tests, GBK with CR LF.
std::string CatalogueIni();
std::string SlotsIni();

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
  void Start(const std::optional<QString>& characterFolder = std::nullopt);

  EditorApplication& app() { return *app_; }
  platform::qt::SaveEditorWindow& window() { return *window_; }
  // Destroys the window (as closing it at the end of the run does), then the objects.
  void Stop();

 private:
  QTemporaryDir root_;
  std::unique_ptr<EditorApplication> app_;
  std::unique_ptr<platform::qt::SaveEditorWindow> window_;
};

// User actions on the real widgets.
bool ClickItem(QListWidget* list, const QString& text);
// Opens the cell's editor as a user does (current cell + edit key), replaces its text by typing
// it (key events carrying the text, so non-Latin text is typed too) and presses Return; waits
// until the editor has closed.
bool TypeIntoCell(QTableWidget* table, int tableRow, int column, const QString& text);
// Opens the cell's editor and presses Return without changing anything.
bool OpenAndLeaveCell(QTableWidget* table, int tableRow, int column);

QStringList ColumnTexts(QTableWidget* table, int column);
QStringList HeaderTexts(QTableWidget* table);
QStringList ItemTexts(QListWidget* list);

}  // namespace guitest
