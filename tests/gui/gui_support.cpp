/*
 * Builds the files and widget access that GUI tests work through. Byte helpers lay out the fixture
 * data: Hero's JSON lines and the GBK INI catalogues. EditorWorld fills a temporary program/home
 * tree, then creates toolkit, application, main window and the MainScreen wrapper in that order,
 * and Stop tears them down in reverse. DialogAnswerer polls the active modal widget every 10 ms to
 * record and answer message boxes, folder choosers and "table" dialogs. The layout checks compare
 * widget rectangles in window coordinates, and the input helpers drive the real widgets through
 * QTest events.
 */
#include "tests/gui/gui_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabBar>
#include <QMessageBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/window_layouts.h"
#include "platform/codepage.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

namespace guitest {

// The separator goes before every line but the first, so {"a","b"} gives "a\r\nb" with no trailing
// break; an empty vector gives an empty string.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// For example, Indented(2, "x") is "\t\tx".
std::string Indented(int tabs, const std::string& text) { return std::string(tabs, '\t') + text; }

// Only the first line equal to `from` is replaced and later duplicates stay; an empty `to` simply
// deletes the line.
std::vector<std::string> Replaced(std::vector<std::string> lines, const std::string& from,
                                  const std::vector<std::string>& to) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == from) {
      // Erasing and inserting at the same index keeps the position: with a three-line `to`, line i
      // becomes to[0] and the old line i+1 moves to i+3.
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), to.begin(), to.end());
      return lines;
    }
  }
  // ADD_FAILURE is non-fatal, so the test goes on with the lines unchanged.
  ADD_FAILURE() << "no line " << from;
  return lines;
}

std::string ReadBytes(const QString& path) {
  QFile file(path);
  // A file that cannot be opened yields a marker naming the path instead of an empty string, so it
  // never equals expected empty bytes.
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable: " + path.toStdString() + ">";
  return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
  // Parent folders are created first so writing into characters/ works on a fresh temporary root;
  // a failed open returns without any report.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::vector<std::string> HeroLines() {
  // Every line is built by Indented; an empty text at some depth still carries its TABs, as the
  // editor's output does.
  auto L = Indented;
  return {
      L(0, "{"),
      L(1, "\"Name\":\t\"英雄\","),
      L(1, "\"Stats\":\t"),
      L(1, "{"),
      L(2, "\"Level\":\t12,"),
      L(2, "\"CurrentXP\":\t3400,"),
      L(2, "\"PassiveSkillPoints\":\t2,"),
      L(2, "\"RemainingStatsPoints\":\t0,"),
      L(2, "\"Gold\":\t999,"),
      L(2, "\"Strength\":\t10,"),
      L(2, "\"Constitution\":\t11,"),
      L(2, "\"Power\":\t12,"),
      L(2, "\"Agility\":\t\"x\\\\y\""),
      L(1, "},"),
      L(1, "\"InventoryEquipped\":\t"),
      L(1, "["),
      L(2, ""),
      L(2, "{"),
      L(3, "\"Slot\":\t\"weapon\","),
      L(3, "\"MagicEffects\":\t"),
      L(3, "{"),
      L(4, "\"Kind\":\t1,"),
      L(4, "\"RolledAffixes\":\t"),
      L(4, "["),
      L(5, ""),
      L(5, "{"),
      L(6, "\"EffectId\":\t\"zeta\","),
      L(6, "\"EffectName\":\t\"Health\","),
      L(6, "\"Amount\":\t5,"),
      L(6, "\"Parameters\":\t"),
      L(6, "["),
      L(7, ""),
      L(7, "{"),
      L(8, "\"semantic\":\t\"Value\","),
      L(8, "\"value\":\t7"),
      L(7, "}"),
      L(6, "]"),
      L(5, "}"),
      L(4, "]"),
      L(3, "}"),
      L(2, "},"),
      L(2, ""),
      L(2, "{"),
      L(3, "\"Slot\":\t\"helm\","),
      L(3, "\"MagicEffects\":\t"),
      L(3, "{"),
      L(4, "\"Kind\":\t2,"),
      L(4, "\"RolledAffixes\":\t"),
      L(4, "["),
      L(0, ""),
      L(4, "]"),
      L(3, "}"),
      L(2, "}"),
      L(1, "]"),
      L(0, "}"),
  };
}

namespace {

std::string GbkLines(const std::vector<std::string>& utf8Lines) {
  // Unlike JoinCrLf alone, a CR LF is appended after the last line too, and the whole UTF-8 text
  // is then converted by Utf8ToGbkWithQuestionMarks.
  return platform::Utf8ToGbkWithQuestionMarks(JoinCrLf(utf8Lines) + "\r\n");
}

// QFile::encodeName gives the path in the local 8-bit file name encoding, the form AppPaths takes
// as std::string.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// Deliberately not in alphabetical order; the last section has no "name".
std::string CatalogueIni() {
  // Section zeta carries the same EffectId, EffectName and Amount 5 as Hero's weapon affix;
  // alpha's parameter value is the text "true".
  return GbkLines({
      "[zeta]", "name=生命", "EffectId=zeta", "EffectName=Health", "parama1=Amount",
      "parama1_value=5", "semantic=Value",
      "[alpha]", "name=力量加成", "EffectId=alpha", "EffectName=Strength", "parama1=Percent",
      "parama1_value=true", "semantic=Scale",
      "[Gamma]", "EffectId=Gamma", "EffectName=G", "parama1=p", "parama1_value=1", "semantic=s",
  });
}

std::string SlotsIni() {
  // The section names match the Slot values in HeroLines, with IDs 0 and 1.
  return GbkLines({"[weapon]", "name=武器", "ID=0", "[helm]", "name=头盔", "ID=1"});
}

// home/Desktop exists up front because Start hands it to the application as the desktop folder;
// the QTemporaryDir removes everything when the world is destroyed.
EditorWorld::EditorWorld() { QDir(root_.path()).mkpath("home/Desktop"); }

// The destructor body runs before root_ is destroyed, so the editor objects are gone before the
// temporary folder is deleted.
EditorWorld::~EditorWorld() { Stop(); }

QString EditorWorld::programFolder() const { return root_.filePath("program"); }

QString EditorWorld::characterFolder() const {
  return root_.filePath("program/user/savegames/characters");
}

// For example, "Hero" gives <root>/program/user/savegames/characters/Hero.json.
QString EditorWorld::characterFile(const QString& name) const {
  return characterFolder() + "/" + name + ".json";
}

void EditorWorld::WriteTestFiles(const std::vector<QString>& extra) {
  WriteBytes(programFolder() + "/data.ini", CatalogueIni());
  WriteBytes(programFolder() + "/data_.ini", SlotsIni());
  const std::string hero = JoinCrLf(HeroLines());
  WriteBytes(characterFile("Hero"), hero);
  // The extra characters are byte copies of Hero under other file names; WriteBytes creates the
  // folders.
  for (const QString& name : extra) WriteBytes(characterFile(name), hero);
}

bool EditorWorld::CopyDemoFiles() {
  // FENDRA_SOURCE_DIR comes from the build; only the two INI files are required, and without a
  // characters folder entryList is empty and no characters are copied.
  const QDir demo(QString::fromUtf8(FENDRA_SOURCE_DIR) + "/demo");
  if (!demo.exists("data.ini") || !demo.exists("data_.ini")) return false;
  // Creating the character folder also creates the program folder above it, which the INI copies
  // need.
  QDir().mkpath(characterFolder());
  for (const char* ini : {"data.ini", "data_.ini"})
    QFile::copy(demo.filePath(ini), programFolder() + "/" + ini);
  const QDir characters(demo.filePath("characters"));
  for (const QString& name : characters.entryList({"*.json"}, QDir::Files))
    QFile::copy(characters.filePath(name), characterFolder() + "/" + name);
  return true;
}

void EditorWorld::Start(const std::optional<QString>& characterFolder,
                        std::optional<Language> language) {
  // An unset characterFolder leaves that AppPaths field at its default, so save discovery runs.
  AppPaths paths;
  paths.programFolder = Native(programFolder());
  paths.homeFolder = Native(root_.filePath("home"));
  // Only the desktop folder gets a trailing slash.
  paths.desktopFolder = Native(root_.filePath("home/Desktop")) + "/";
  if (characterFolder) paths.characterFolder = Native(*characterFolder);
  paths.language = language;
  paths.reviewBeforeSaving = reviewBeforeSaving_;
  // Settings of the test's own, never the user's.
  toolkit_ = std::make_unique<platform::qt::QtToolkit>(root_.filePath("settings.ini"));
  // Order matters: the application takes the toolkit's dialogs and settings, the window takes both
  // application and toolkit, and the screen wraps the window.
  app_ = std::make_unique<EditorApplication>(paths, toolkit_->dialogs(), toolkit_->settings());
  window_ = std::make_unique<MainWindow>(*app_, *toolkit_);
  screen_ = std::make_unique<MainScreen>(*window_);
  // The wait that follows ignores its result, so a window that never gets exposed only shows up in
  // later checks.
  window_->Start();
  (void)QTest::qWaitForWindowExposed(screen_->widget());
}

// This is the reverse of construction, since each object refers to the one made before it; a
// second call does nothing, because resetting a null unique_ptr is a no-op.
void EditorWorld::Stop() {
  screen_.reset();
  window_.reset();
  app_.reset();
  toolkit_.reset();
}

QString EditorWorld::settingsFile() const { return root_.filePath("settings.ini"); }

// ---- the widgets by name ----

namespace {

template <typename T>
T* Child(QWidget* parent, const char* utf8Name) {
  // findChild searches all descendants by object name; a null parent gives null, so lookups
  // through a closed picker yield null.
  return parent ? parent->findChild<T*>(QString::fromUtf8(utf8Name)) : nullptr;
}

}  // namespace

QComboBox* PickerList(QWidget* picker) { return Child<QComboBox>(picker, "组合框1"); }
QPushButton* PickerInsertButton(QWidget* picker) { return Child<QPushButton>(picker, "按钮1"); }
QLineEdit* PickerSearch(QWidget* picker) { return Child<QLineEdit>(picker, "搜索框"); }

QWidget* MainScreen::widget() const {
  // This assumes the window came from a Qt toolkit, as EditorWorld::Start arranges.
  return static_cast<platform::qt::QtWindow&>(window_.window()).widget();
}

template <typename T>
T* MainScreen::Named(const char* utf8Name) const {
  return Child<T>(widget(), utf8Name);
}

bool MainScreen::Activate() const {
  widget()->activateWindow();
  // Returns whether the window became active within QTest's default timeout.
  return QTest::qWaitForWindowActive(widget());
}

QListWidget* MainScreen::characterList() const { return Named<QListWidget>("列表框1"); }
QTabWidget* MainScreen::tabs() const { return Named<QTabWidget>("选择夹1"); }
QTableWidget* MainScreen::statsGrid() const { return Named<QTableWidget>("人物属性"); }
QListWidget* MainScreen::slotList() const { return Named<QListWidget>("装备列表"); }
QTableWidget* MainScreen::affixGrid() const { return Named<QTableWidget>("装备属性"); }
QPushButton* MainScreen::insertAffixButton() const { return Named<QPushButton>("按钮2"); }
QPushButton* MainScreen::saveButton() const { return Named<QPushButton>("按钮1"); }
QPushButton* MainScreen::reviewButton() const { return Named<QPushButton>("查看修改"); }
QPushButton* MainScreen::restoreButton() const { return Named<QPushButton>("恢复备份"); }
QLabel* MainScreen::statusLine() const { return Named<QLabel>("状态栏"); }
QString MainScreen::statusText() const { return statusLine()->toolTip(); }
QLabel* MainScreen::notice() const { return Named<QLabel>("存档提示"); }
QPushButton* MainScreen::chooseFolderButton() const { return Named<QPushButton>("选择文件夹"); }
QComboBox* MainScreen::listOrder() const { return Named<QComboBox>("列表顺序"); }
QComboBox* MainScreen::languages() const { return Named<QComboBox>("界面语言"); }

QDialog* MainScreen::affixPicker() const {
  ui::Window* picker = window_.affixPicker();
  // Null when no picker is open, or when its widget is not a QDialog.
  return picker ? qobject_cast<QDialog*>(static_cast<platform::qt::QtWindow*>(picker)->widget())
                : nullptr;
}

DialogAnswerer::DialogAnswerer() : timer_(new QTimer) {
  // The timer has no parent and is deleted by the destructor; with the timer as connection
  // context, deleting it also removes the connection before `this` goes away.
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { Poll(); });
  timer_->start(10);
}

DialogAnswerer::~DialogAnswerer() { delete timer_; }

void DialogAnswerer::Poll() {
  // One modal is handled per tick: message boxes first, then file dialogs, then dialogs named
  // "table"; any other modal is left alone.
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    if (!box->isVisible()) return;
    // Everything is recorded before answering, so the accessors list every box, however it was
    // answered.
    texts_ << box->text();
    titles_ << box->windowTitle();
    icons_.push_back(box->icon());
    QStringList captions;
    for (QAbstractButton* button : box->buttons()) captions << button->text();
    buttons_.push_back(captions);
    geometries_.push_back(box->frameGeometry());
    // Without an `answer` function the wanted text is empty, which falls through to the escape
    // button.
    const QString wanted = answer ? answer(box->text()) : QString();
    if (wanted == kPressReturn) {
      QTest::keyClick(box, Qt::Key_Return);
      if (box->isVisible()) box->reject();  // Return pressed nothing: taken as Esc
      return;
    }
    // The first button whose text equals `wanted` exactly is clicked.
    for (QAbstractButton* button : box->buttons()) {
      if (!wanted.isEmpty() && button->text() == wanted) {
        button->click();
        return;
      }
    }
    // With no match: the escape button as Esc would press it, else the first button, else reject.
    if (QAbstractButton* escape = box->escapeButton()) {
      escape->click();
    } else if (!box->buttons().isEmpty()) {
      box->buttons().first()->click();
    } else {
      box->reject();
    }
    return;
  }
  if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
    if (!chooser->isVisible()) return;
    folderChoosers_ << chooser->windowTitle();
    if (!folder) {
      chooser->reject();
      return;
    }
    // As a user who went to the folder and pressed Choose.
    chooser->setDirectory(*folder);
    // A direct invocation runs the accept slot at once, so the visibility check just after it
    // tells whether the chosen folder was accepted.
    QMetaObject::invokeMethod(chooser, "accept", Qt::DirectConnection);
    if (chooser->isVisible()) chooser->reject();  // the folder is not there: cancelled
    return;
  }
  auto* dialog = qobject_cast<QDialog*>(modal);
  // Only dialogs with object name "table" are answered here; the affix picker and any other modal
  // dialog stay untouched.
  if (!dialog || !dialog->isVisible() || dialog->objectName() != "table") return;
  SeenTable seen;
  seen.title = dialog->windowTitle();
  if (auto* label = dialog->findChild<QLabel*>()) seen.text = label->text();
  if (auto* rows = dialog->findChild<QTableWidget*>("rows")) {
    for (int c = 0; c < rows->columnCount(); ++c) seen.columns << rows->horizontalHeaderItem(c)->text();
    for (int r = 0; r < rows->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < rows->columnCount(); ++c)
        cells << (rows->item(r, c) ? rows->item(r, c)->text() : QString());
      seen.rows.push_back(cells);
    }
    // currentRow is -1 when no row is current.
    seen.selectedRow = rows->currentRow();
  }
  // findChildren is recursive, so buttons inside nested containers are found too.
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  for (QPushButton* button : buttons) seen.buttons << button->text();
  tables_.push_back(seen);
  // The callback may select a row before returning a button text; `seen` was already stored, so it
  // keeps the state at opening.
  const QString wanted = table ? table(dialog) : QString();
  for (QPushButton* button : buttons) {
    if (!wanted.isEmpty() && button->text() == wanted) {
      button->click();
      return;
    }
  }
  // No matching button, or no callback: the dialog is rejected, like closing it.
  dialog->reject();
}

namespace {

// The controls of the main window's layout, in layout order, with their names.
std::vector<std::pair<QString, QWidget*>> LayoutControls(MainScreen& window) {
  std::vector<std::pair<QString, QWidget*>> controls;
  // Controls whose name is not found keep a null pointer, which LayoutFaults reports as missing.
  for (const ui::ControlLayout& c : SaveEditorWindowLayout().controls) {
    const QString name = platform::qt::FromGbk(c.name);
    controls.emplace_back(name, window.widget()->findChild<QWidget*>(name));
  }
  return controls;
}

QRect InWindow(QWidget* widget, QWidget* window) {
  // mapTo requires `window` to be an ancestor of `widget`.
  return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// The part of `widget` its containers leave visible, in window coordinates.
QRect VisiblePart(QWidget* widget, QWidget* window) {
  // Example: a widget at (10,10 300x50) inside a page at (0,0 200x100) keeps (10,10 190x50).
  QRect part = InWindow(widget, window);
  for (QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    part &= InWindow(up, window);
  return part & window->rect();
}

QString Describe(const QRect& r) {
  // For example, (10,20 30x40).
  return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

std::vector<std::pair<QString, QRect>> ControlGeometries(MainScreen& window) {
  std::vector<std::pair<QString, QRect>> geometries;
  for (const auto& [name, widget] : LayoutControls(window))
    geometries.emplace_back(name, widget ? InWindow(widget, window.widget()) : QRect());
  return geometries;
}

QStringList LayoutFaults(MainScreen& window) {
  QWidget* top = window.widget();
  QStringList faults;
  // What the player sees of each control; a tab control shows its tabs (its pane belongs to the
  // controls of its pages).
  std::vector<std::pair<QString, QRect>> pieces;
  for (const auto& [name, widget] : LayoutControls(window)) {
    if (!widget) {
      faults << name + ": missing";
      continue;
    }
    // Hidden controls skip every check, including the overlap test.
    if (!widget->isVisible()) continue;
    QWidget* container = widget->parentWidget();
    const QRect area = InWindow(widget, top);
    auto* grid = qobject_cast<QTableWidget*>(widget);
    if (!InWindow(container, top).contains(area)) {
      // The stats grid is wider than its page by design, and the page clips it: what must show is
      // the label column and enough of the value column to read a value.
      const QRect seen = VisiblePart(widget, top);
      // Example: with 300 px visible, a 15 px visible scroll bar and column 1 starting at 150,
      // 150+100 <= 285 holds, so no fault is reported.
      const bool valuesShow =
          grid && grid->columnViewportPosition(1) + 100 <=
              seen.width() - (grid->verticalScrollBar()->isVisible() ? grid->verticalScrollBar()->width() : 0);
      if (!grid || !valuesShow)
        faults << name + ": " + Describe(area) + " is not inside its container " +
                      Describe(InWindow(container, top));
    }
    const QFontMetrics metrics(widget->font());
    // Reports a text whose advance exceeds the width, or a font line taller than the height.
    const auto fits = [&](const QString& what, const QString& text, int width, int height) {
      if (metrics.horizontalAdvance(text) > width || metrics.height() > height)
        faults << QString("%1: \"%2\" needs %3x%4, has %5x%6")
                      .arg(name, text)
                      .arg(metrics.horizontalAdvance(text))
                      .arg(metrics.height())
                      .arg(width)
                      .arg(height) +
                      (what.isEmpty() ? QString() : " (" + what + ")");
    };
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Buttons leave 8 px across and 2 px down for their frame, combo boxes 28 px for the arrow,
      // and grid labels in column 0 leave 6 px.
      fits({}, button->text(), button->width() - 8, button->height() - 2);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // The text beside the drop-down arrow.
      for (int i = 0; i < combo->count(); ++i)
        fits("item", combo->itemText(i), combo->width() - 28, combo->height() - 2);
    } else if (grid) {
      for (int row = 0; row < grid->rowCount(); ++row)
        if (const QTableWidgetItem* item = grid->item(row, 0))
          fits("label", item->text(), grid->columnWidth(0) - 6, grid->rowHeight(row));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      QTabBar* bar = tabs->tabBar();
      for (int i = 0; i < bar->count(); ++i) {
        const QRect tab(bar->mapTo(top, bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        // A tab is cut when its text plus 8 px of padding is wider than its tab rectangle.
        if (bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + 8 > bar->tabRect(i).width())
          faults << name + ": tab \"" + bar->tabText(i) + "\" is cut";
        pieces.emplace_back(name + " tab " + bar->tabText(i), tab & VisiblePart(bar, top));
      }
      // The tab widget itself is never added as a piece, so its pane does not count as overlapping
      // the controls of its pages.
      continue;
    }
    pieces.emplace_back(name, VisiblePart(widget, top));
  }
  // The notice and its button lie over the empty character list by design.
  const QStringList overList = {QString::fromUtf8("存档提示"), QString::fromUtf8("选择文件夹")};
  const QString list = QString::fromUtf8("列表框1");
  // Each unordered pair is compared once.
  for (size_t i = 0; i < pieces.size(); ++i) {
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      const auto& [a, ra] = pieces[i];
      const auto& [b, rb] = pieces[j];
      if ((a == list && overList.contains(b)) || (b == list && overList.contains(a))) continue;
      // Frames may share a line or two of their borders; more than that hides something.
      const QRect both = ra & rb;
      // Only an intersection wider and taller than 2 px counts; frames sharing a 2 px border strip
      // pass.
      if (both.width() > 2 && both.height() > 2)
        faults << a + " " + Describe(ra) + " and " + b + " " + Describe(rb) + " overlap";
    }
  }
  return faults;
}

std::vector<std::pair<QWidget*, QString>> ShownCaptions(MainScreen& window) {
  // The window title is paired with the window widget itself.
  std::vector<std::pair<QWidget*, QString>> shown = {{window.widget(), window.windowTitle()}};
  for (QPushButton* button : {window.saveButton(), window.insertAffixButton(), window.reviewButton(),
                              window.restoreButton(), window.chooseFolderButton()})
    shown.emplace_back(button, button->text());
  QTabBar* bar = window.tabs()->tabBar();
  for (int i = 0; i < bar->count(); ++i) shown.emplace_back(bar, bar->tabText(i));
  for (QTableWidget* grid : {window.statsGrid(), window.affixGrid()}) {
    for (const QString& text : HeaderTexts(grid)) shown.emplace_back(grid->horizontalHeader(), text);
    for (const QString& text : ColumnTexts(grid, 0)) shown.emplace_back(grid, text);
  }
  for (QComboBox* combo : {window.listOrder(), window.languages()})
    for (int i = 0; i < combo->count(); ++i) shown.emplace_back(combo, combo->itemText(i));
  // The picker's texts are listed only while it is open.
  if (QDialog* picker = window.affixPicker()) {
    for (int i = 0; i < PickerList(picker)->count(); ++i)
      shown.emplace_back(PickerList(picker), PickerList(picker)->itemText(i));
    shown.emplace_back(PickerInsertButton(picker), PickerInsertButton(picker)->text());
    shown.emplace_back(PickerSearch(picker), PickerSearch(picker)->placeholderText());
  }
  return shown;
}

void GuardAgainstUnansweredDialogs() {
  constexpr qint64 kPatience = 5000;  // ms; an answerer answers within one of its 10 ms polls
  struct Watch {
    QPointer<QWidget> seen;
    QElapsedTimer since;
  };
  // The watch state lives in a shared_ptr captured by the lambda; the timer is parented to qApp
  // and runs for the whole binary.
  auto watch = std::make_shared<Watch>();
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [watch] {
    QWidget* modal = QApplication::activeModalWidget();
    // The affix picker is modal too, and tests leave it open on purpose.
    if (!modal || !modal->isVisible() || qobject_cast<QDialog*>(modal) == nullptr ||
        modal->objectName() == "AffixPickerWindow") {
      watch->seen = nullptr;
      return;
    }
    // The tick that first sees a modal starts its clock; QPointer turns null when a dialog is
    // deleted, so a new dialog counts as new.
    if (watch->seen != modal) {
      watch->seen = modal;
      watch->since.start();
      return;
    }
    // At a 200 ms tick, a dialog fails between 5000 and about 5200 ms after it was first seen.
    if (watch->since.elapsed() < kPatience) return;
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "a dialog nobody answered: " << modal->metaObject()->className() << " \""
                  << modal->windowTitle().toStdString() << "\" "
                  << (box ? box->text().toStdString() : std::string());
    // The reset lets the next dialog start its own clock.
    watch->seen = nullptr;
    static_cast<QDialog*>(modal)->reject();
  });
  timer->start(200);
}

bool FontCovers(const QFont& font, const QString& text, QString* missing) {
  const QFontMetrics metrics(font);
  // Iterating UCS-4 code points treats a surrogate pair as one character; the first missing one is
  // appended to *missing, and empty text returns true.
  for (const uint ucs4 : text.toUcs4()) {
    if (!metrics.inFontUcs4(ucs4)) {
      *missing += QString::fromUcs4(reinterpret_cast<const char32_t*>(&ucs4), 1);
      return false;
    }
  }
  return true;
}

bool ClickItem(QListWidget* list, const QString& text) {
  // Only the first exact match is clicked, at the centre of its visual rectangle; false when there
  // is none or the click left it unselected.
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
  return found[0]->isSelected();
}

namespace {

QLineEdit* OpenEditor(QTableWidget* table, int tableRow, int column) {
  table->setFocus();
  table->setCurrentCell(tableRow, column);
  // F2 is the edit key; the editor is looked up as a QLineEdit under the viewport, and null means
  // none opened.
  QTest::keyClick(table, Qt::Key_F2);
  return table->viewport()->findChild<QLineEdit*>();
}

bool PressReturnAndWait(QLineEdit* editor) {
  QPointer<QLineEdit> watched(editor);
  // A QPointer detects the editor's deletion; false when it still exists after QTest's default
  // timeout.
  QTest::keyClick(editor, Qt::Key_Return);
  // The delegate commits and closes one event-loop turn after Return.
  return QTest::qWaitFor([&] { return watched.isNull(); });
}

}  // namespace

bool TypeIntoCell(QTableWidget* table, int tableRow, int column, const QString& text) {
  QLineEdit* editor = OpenEditor(table, tableRow, column);
  if (!editor) return false;
  // Ctrl+A selects the old text so the typed characters replace it.
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  for (const QChar c : text) {
    // An ASCII character carries its upper-case code as key, since Qt::Key_A equals 'A', so 'b' is
    // Key_B with text "b"; other characters go as Key_unknown with their text.
    const Qt::Key key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, editor, key, QString(c), Qt::NoModifier);
  }
  // A mismatch returns false before Return is pressed, leaving the editor open.
  if (editor->text() != text) return false;
  return PressReturnAndWait(editor);
}

bool OpenAndLeaveCell(QTableWidget* table, int tableRow, int column) {
  QLineEdit* editor = OpenEditor(table, tableRow, column);
  return editor && PressReturnAndWait(editor);
}

bool ClickRow(QDialog* tableDialog, int row) {
  auto* rows = tableDialog->findChild<QTableWidget*>("rows");
  // An out-of-range row returns false without a click.
  if (!rows || row < 0 || row >= rows->rowCount()) return false;
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    rows->visualRect(rows->model()->index(row, 0)).center());
  return rows->currentRow() == row;
}

QStringList ColumnTexts(QTableWidget* table, int column) {
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QTableWidgetItem* item = table->item(row, column);
    // Empty cells give empty strings, so positions still match rows.
    texts << (item ? item->text() : QString());
  }
  return texts;
}

QStringList HeaderTexts(QTableWidget* table) {
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column)
    texts << table->horizontalHeaderItem(column)->text();
  return texts;
}

QStringList ItemTexts(QListWidget* list) {
  QStringList texts;
  // The texts come in list order.
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

}  // namespace guitest
