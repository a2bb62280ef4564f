// The main window as built: title, size, controls, what it lists at start, and its fonts.
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

// One row of the layout table: the object name looked up with findChild, the exact Qt class name
// compared against the widget's meta-object, the name of its parent, the tab page it belongs to,
// its geometry in parent coordinates, and a caption that is compared only when the widget is a
// button.
struct ExpectedControl {
  const char* name;
  const char* className;
  const char* container;  // empty: the window
  int tabPage;            // page on which it shows; -1 on the window
  QRect geometry;
  const char* caption;
};

// The page controls name 选择夹1 itself as their container, so they must be direct children of the
// tab widget rather than of a page widget. Which page shows them is therefore checked by
// visibility, not by parentage.
const ExpectedControl kMainControls[] = {
    // 22 pixels shorter than the game's, for the check box under it.
    {"列表框1", "QListWidget", "", -1, {0, 0, 128, 418}, ""},
    {"保存前查看", "QCheckBox", "", -1, {4, 419, 124, 22}, "保存前查看修改"},
    {"选择夹1", "QTabWidget", "", -1, {129, 0, 383, 392}, ""},
    {"人物属性", "QTableWidget", "选择夹1", 0, {1, 25, 462, 359}, ""},
    {"装备列表", "QListWidget", "选择夹1", 1, {1, 24, 174, 238}, ""},
    {"装备属性", "QTableWidget", "选择夹1", 1, {175, 25, 200, 359}, ""},
    {"按钮2", "QPushButton", "选择夹1", 1, {7, 357, 168, 32}, "插入属性"},
    {"导出物品", "QPushButton", "选择夹1", 1, {7, 265, 168, 28}, "导出物品…"},
    {"导入物品", "QPushButton", "选择夹1", 1, {7, 295, 168, 28}, "导入物品…"},
    {"复制到角色", "QPushButton", "选择夹1", 1, {7, 325, 168, 28}, "复制到角色…"},
    {"按钮1", "QPushButton", "", -1, {128, 394, 383, 40}, "保存数据"},
    {"数据查找", "QLineEdit", "选择夹1", 2, {4, 27, 375, 22}, ""},
    {"全部数据", "QTreeView", "选择夹1", 2, {1, 52, 381, 338}, ""},
};

// Searches every descendant of the window, not just its direct children, and returns nullptr when
// no object has that UTF-8 name.
QWidget* Named(QWidget* window, const char* name) {
  return window->findChild<QWidget*>(QString::fromUtf8(name));
}

}  // namespace

// Every control in the table must exist with its exact class, parent, pixel geometry and caption.
TEST(MainWindow, HasTheTitleSizeAndControlsOfItsLayout) {
  EditorWorld world;
  world.WriteTestFiles();
  world.Start();
  QWidget& window = world.window();

  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("简单修改工具"));
  EXPECT_EQ(window.size(), QSize(521, 463));
  EXPECT_EQ(window.pos(), QPoint(50, 50));

  for (const ExpectedControl& c : kMainControls) {
    SCOPED_TRACE(c.name);
    QWidget* widget = Named(&window, c.name);
    // ASSERT rather than EXPECT, because every later line for this control dereferences the
    // pointer.
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), c.className);
    // An empty container string means the control sits directly on the window.
    QWidget* container = *c.container ? Named(&window, c.container) : &window;
    EXPECT_EQ(widget->parentWidget(), container);
    EXPECT_EQ(widget->geometry(), c.geometry);
    // qobject_cast yields null for lists, tables, the line edit and the tree, so their empty
    // captions are never compared. The check box is a QAbstractButton, so its caption is compared.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
    }
  }

  auto* tabs = qobject_cast<QTabWidget*>(Named(&window, "选择夹1"));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("人物属性"));
  EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("装备属性"));
  EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("全部数据"));
  // A page's controls show only while it is the current page.
  for (int page : {0, 1, 2, 0}) {
    tabs->setCurrentIndex(page);
    for (const ExpectedControl& c : kMainControls) {
      if (c.tabPage >= 0) {
        EXPECT_EQ(Named(&window, c.name)->isVisible(), c.tabPage == page) << c.name;
      }
    }
  }

  // 列表框1: bold, 14 pixels, a face with Simplified Chinese glyphs.
  const QFont listFont = world.window().characterList()->font();
  // QFontInfo reports the face actually resolved, not the family requested, so a fallback face
  // without Simplified Chinese glyphs fails here.
  EXPECT_EQ(listFont.weight(), QFont::Bold);
  EXPECT_EQ(listFont.pixelSize(), 14);
  EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(listFont).family())
                  .contains(QFontDatabase::SimplifiedChinese))
      << QFontInfo(listFont).family().toStdString();

  // Both grids share the same two-column layout: name, then value.
  for (QTableWidget* grid : {world.window().statsGrid(), world.window().affixGrid()}) {
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(HeaderTexts(grid), (QStringList{"名称", "值"}));
  }
}

// The list must hold exactly the base names of the *.json files in the character folder, in any
// order, so both lists are sorted before they are compared.
TEST(MainWindow, ListsTheDemoCharacters) {
  EditorWorld world;
  ASSERT_TRUE(world.CopyDemoFiles()) << "demo files missing";
  world.Start();

  QStringList expected;
  // chopped(5) drops the five characters of ".json", so "Hero.json" becomes "Hero".
  for (const QString& file : QDir(world.characterFolder()).entryList({"*.json"}, QDir::Files))
    expected << file.chopped(5);
  // Without this guard, an empty folder would pass with two empty lists.
  ASSERT_FALSE(expected.isEmpty());
  QStringList listed = ItemTexts(world.window().characterList());
  listed.sort();
  expected.sort();
  EXPECT_EQ(listed, expected);
  // The demo slot list is there too.
  EXPECT_GT(world.window().slotList()->count(), 0);
}

// The saves written to the discovered folder ("Hero" and "Other") and the non-JSON notes.txt are
// all left out. Only Faraway.json in the folder given to Start is listed.
TEST(MainWindow, AFolderGivenAtStartReplacesSaveDiscovery) {
  EditorWorld world;
  world.WriteTestFiles({"Other"});
  const QString elsewhere = world.programFolder() + "/elsewhere";
  WriteBytes(elsewhere + "/Faraway.json", JoinCrLf(HeroLines()));
  WriteBytes(elsewhere + "/notes.txt", "not a character");

  world.Start(elsewhere);
  EXPECT_EQ(ItemTexts(world.window().characterList()), QStringList{"Faraway"});
  ASSERT_TRUE(ClickItem(world.window().characterList(), "Faraway"));
  // Row 0, column 1 is the level, which HeroLines sets to 12; this shows the listed entry really
  // opens the file from the given folder.
  EXPECT_EQ(world.window().statsGrid()->item(0, 1)->text(), "12");
}

// Answering 不保存 lets close() succeed after exactly one question. The file keeps its bytes, and no
// backup folder is created.
TEST(MainWindow, ClosingAfterEditsLeavesTheFileUnchanged) {
  EditorWorld world;
  world.WriteTestFiles();
  const std::string before = ReadBytes(world.characterFile("Hero"));
  world.Start();
  ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(world.window().statsGrid(), 4, 1, "123456"));

  DialogAnswerer answerer;
  answerer.answer = [](const QString&) { return QString::fromUtf8("不保存"); };
  EXPECT_TRUE(world.window().close());
  EXPECT_EQ(answerer.Texts().size(), 1);
  // The bytes are compared only after the world is stopped, so anything written during shutdown is
  // included in the check.
  world.Stop();
  EXPECT_EQ(ReadBytes(world.characterFile("Hero")), before);
  EXPECT_FALSE(QDir(world.characterFolder()).exists("editor-backups"));
}

// Missing glyphs still render (as boxes or nothing) and still "pass" a look at the window, so
// every Chinese text on screen is checked against the font of the widget showing it.
TEST(MainWindow, TheFontsInUseCoverEveryCaption) {
  // The check itself can fail: no font has a glyph for a noncharacter.
  QString missing;
  EXPECT_FALSE(FontCovers(QApplication::font(), QString::fromUcs4(U"\U0010FFFE", 1), &missing));

  EditorWorld world;
  world.WriteTestFiles({"星辰"});
  world.Start();
  ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
  auto& window = world.window();
  // Each text is paired with the widget that paints it: tab texts with the tab bar, and header
  // texts with the horizontal header, since these may use fonts of their own.
  std::vector<std::pair<QWidget*, QString>> shown = {
      {window.widget(), window.windowTitle()},
      {window.saveButton(), window.saveButton()->text()},
      {window.insertAffixButton(), window.insertAffixButton()->text()},
  };
  QTabBar* bar = window.tabs()->tabBar();
  for (int i = 0; i < bar->count(); ++i) shown.emplace_back(bar, bar->tabText(i));
  for (QListWidget* list : {window.characterList(), window.slotList()})
    for (const QString& text : ItemTexts(list)) shown.emplace_back(list, text);
  for (QTableWidget* grid : {window.statsGrid(), window.affixGrid()}) {
    for (const QString& text : HeaderTexts(grid)) shown.emplace_back(grid->horizontalHeader(), text);
    for (const QString& text : ColumnTexts(grid, 0)) shown.emplace_back(grid, text);
  }
  // The picker only exists after the insert button is clicked; its entries and its insert button
  // are checked as well.
  QTest::mouseClick(window.insertAffixButton(), Qt::LeftButton);
  QDialog* picker = window.affixPicker();
  ASSERT_NE(picker, nullptr);
  for (int i = 0; i < PickerList(picker)->count(); ++i)
    shown.emplace_back(PickerList(picker), PickerList(picker)->itemText(i));
  shown.emplace_back(PickerInsertButton(picker), PickerInsertButton(picker)->text());

  int chinese = 0;
  for (const auto& [widget, text] : shown) {
    QString gap;
    EXPECT_TRUE(FontCovers(widget->font(), text, &gap))
        << text.toStdString() << " lacks " << gap.toStdString() << " in "
        << QFontInfo(widget->font()).family().toStdString();
    // A bool adds 0 or 1, so this counts characters in the CJK Unified Ideographs block U+4E00 to
    // U+9FFF.
    for (const QChar c : text) chinese += c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
  }
  EXPECT_GT(chinese, 30);  // the texts checked are the Chinese ones
}
