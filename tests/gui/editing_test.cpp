// Editing through the window: the stats grid, the equipment page, the affix picker, saving.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

// The world writes its test files and starts the window before each test; no character is selected
// until a test clicks one.
class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.WriteTestFiles({"Other"});
    world_.Start();
  }

  MainScreen& window() { return world_.window(); }
  // The Hero character's file as raw bytes, so line endings and tabs are compared too.
  std::string SavedHero() const { return ReadBytes(world_.characterFile("Hero")); }
  void Save() { QTest::mouseClick(window().saveButton(), Qt::LeftButton); }
  // Clicks the tab's centre rather than setting the index, so the tab bar's own click handling
  // runs; it fails at once if the page did not change.
  void ShowPage(int page) {
    QTabBar* bar = window().tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(window().tabs()->currentIndex(), page);
  }
  // The picker may be nullptr if the click opened none; callers assert on it.
  QDialog* OpenPicker() {
    QTest::mouseClick(window().insertAffixButton(), Qt::LeftButton);
    return window().affixPicker();
  }
  // Counts the visible dialogs with the picker's object name among the window's children, which
  // catches a second picker that affixPicker() would not return.
  int OpenPickers() {
    int open = 0;
    for (QDialog* picker : window().widget()->findChildren<QDialog*>("AffixPickerWindow"))
      open += picker->isVisible();
    return open;
  }

  EditorWorld world_;
};

// The nine labels of the stats grid's first column, in row order.
const QStringList kStatLabels = {"等级", "经验", "技能点", "属性点", "金币",
                                 "力量", "体质", "能力", "敏捷"};

// Before any character is chosen, the labels are already there and all nine value cells are empty.
TEST_F(EditingTest, SelectingACharacterFillsTheNineStatCells) {
  QTableWidget* stats = window().statsGrid();
  EXPECT_EQ(ColumnTexts(stats, 0), kStatLabels);
  EXPECT_EQ(ColumnTexts(stats, 1), QStringList(9, QString()));

  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  EXPECT_EQ(ColumnTexts(stats, 0), kStatLabels);
  EXPECT_EQ(ColumnTexts(stats, 1),
            (QStringList{"12", "3400", "2", "0", "999", "10", "11", "12", "x\\y"}));  // as the player reads it
}

// Level goes from 12 to 15 without a question.
TEST_F(EditingTest, TypedStatValuesAreSavedToTheFile) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  QTableWidget* stats = window().statsGrid();
  ASSERT_TRUE(TypeIntoCell(stats, 0, 1, "15"));
  // Gold holds a number: text asks first, and the player keeps it.
  DialogAnswerer answerer;
  // The answerer clicks the button with this text, so the value is kept as text; exactly one
  // question must be asked.
  answerer.answer = [](const QString&) { return QString::fromUtf8("保存为文本"); };
  ASSERT_TRUE(TypeIntoCell(stats, 4, 1, QString::fromUtf8("一千")));
  EXPECT_EQ(answerer.Texts().size(), 1);
  EXPECT_EQ(stats->item(4, 1)->text(), QString::fromUtf8("一千"));
  Save();

  // The expected file is HeroLines with these two lines replaced and joined with CRLF; Gold is
  // saved in quotes because it is now text.
  auto expected = Replaced(HeroLines(), Indented(2, "\"Level\":\t12,"), {Indented(2, "\"Level\":\t15,")});
  expected = Replaced(expected, Indented(2, "\"Gold\":\t999,"), {Indented(2, "\"Gold\":\t\"一千\",")});
  EXPECT_EQ(SavedHero(), JoinCrLf(expected));
}

// Every label cell is read-only and every value cell is editable.
TEST_F(EditingTest, OnlyValueCellsOfDataRowsCanBeEdited) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  QTableWidget* stats = window().statsGrid();
  for (int row = 0; row < stats->rowCount(); ++row) {
    EXPECT_FALSE(stats->item(row, 0)->flags() & Qt::ItemIsEditable) << row;
    EXPECT_TRUE(stats->item(row, 1)->flags() & Qt::ItemIsEditable) << row;
  }
  // A double click on a label cell must not open a line editor.
  QTest::mouseDClick(stats->viewport(), Qt::LeftButton, {}, stats->visualItemRect(stats->item(1, 0)).center());
  EXPECT_EQ(stats->viewport()->findChild<QLineEdit*>(), nullptr);
  // Row 0 of the grid is the table's header: labels, not cells.
  EXPECT_EQ(stats->rowCount(), 9);
}

// A cell the user opens and leaves unchanged is not an edit: written back through the setter, a
// null or a container would become text.
TEST_F(EditingTest, LoadingAndLeavingCellsUnchangedSavesTheFileAsItWas) {
  // Saving straight after loading must give back the file's exact lines.
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  Save();
  EXPECT_EQ(SavedHero(), JoinCrLf(HeroLines()));

  // Row 8 holds the value shown as x\y; opening and leaving it, and row 1, must change nothing.
  ASSERT_TRUE(OpenAndLeaveCell(window().statsGrid(), 8, 1));
  ASSERT_TRUE(OpenAndLeaveCell(window().statsGrid(), 1, 1));
  Save();
  EXPECT_EQ(SavedHero(), JoinCrLf(HeroLines()));
  // Nothing changed, so nothing was written, and no backup was needed.
  EXPECT_EQ(QDir(world_.characterFolder() + "/editor-backups").entryList(QDir::Files).size(), 0);
}

// Each slot item stores its index in Qt::UserRole, here 0 and 1 in list order.
TEST_F(EditingTest, TheSlotListShowsTheAffixesOfTheSelectedItem) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ShowPage(1);
  QListWidget* slotList = window().slotList();
  ASSERT_EQ(ItemTexts(slotList), (QStringList{"武器", "头盔"}));
  EXPECT_EQ(slotList->item(0)->data(Qt::UserRole).toInt(), 0);
  EXPECT_EQ(slotList->item(1)->data(Qt::UserRole).toInt(), 1);

  QTableWidget* affixes = window().affixGrid();
  // The affix grid stays empty until a slot is chosen.
  EXPECT_EQ(affixes->rowCount(), 0);
  ASSERT_TRUE(ClickItem(slotList, "武器"));
  EXPECT_EQ(ColumnTexts(affixes, 0), QStringList{"生命"});
  EXPECT_EQ(ColumnTexts(affixes, 1), QStringList{"7"});
  // The columns fit the table: no horizontal scroll bar, and clicking a value keeps the names'
  // first characters in view.
  EXPECT_FALSE(affixes->horizontalScrollBar()->isVisible());
  // The two columns together fill the viewport, with one pixel of slack for rounding.
  EXPECT_LE(affixes->columnWidth(0) + affixes->columnWidth(1), affixes->viewport()->width());
  EXPECT_GE(affixes->columnWidth(0) + affixes->columnWidth(1), affixes->viewport()->width() - 1);
  QTest::mouseClick(affixes->viewport(), Qt::LeftButton, {},
                    affixes->visualItemRect(affixes->item(0, 1)).center());
  // The click must not scroll the table sideways.
  EXPECT_EQ(affixes->horizontalScrollBar()->value(), 0);
  ASSERT_TRUE(ClickItem(slotList, "头盔"));  // an item without rolled affixes
  EXPECT_EQ(affixes->rowCount(), 0);
  // The headers stay when the grid has no rows.
  EXPECT_EQ(HeaderTexts(affixes), (QStringList{"名称", "值"}));
}

// Only the value cell can be typed into; changing 7 to 42 changes just the "value" line at indent
// 8.
TEST_F(EditingTest, AnEditedAffixValueIsSaved) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ShowPage(1);
  ASSERT_TRUE(ClickItem(window().slotList(), "武器"));
  QTableWidget* affixes = window().affixGrid();
  EXPECT_FALSE(affixes->item(0, 0)->flags() & Qt::ItemIsEditable);
  ASSERT_TRUE(TypeIntoCell(affixes, 0, 1, "42"));
  Save();
  EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), Indented(8, "\"value\":\t7"),
                                           {Indented(8, "\"value\":\t42")})));
}

TEST_F(EditingTest, InsertAddsTheChosenAffixThenThePickerCloses) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ShowPage(1);
  ASSERT_TRUE(ClickItem(window().slotList(), "武器"));

  QDialog* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(picker->windowTitle(), QString::fromUtf8("插入属性"));
  EXPECT_EQ(picker->size(), QSize(205, 135));
  // Centred on the main window (the layout's 50, 50 places only a window of its own).
  const QPoint centre = window().widget()->geometry().center();
  // With integer division the offset is 102 by 67 pixels from the window's centre.
  EXPECT_EQ(picker->pos(), centre - QPoint(205 / 2, 135 / 2));
  EXPECT_EQ(PickerList(picker)->objectName(), QString::fromUtf8("组合框1"));
  EXPECT_EQ(PickerList(picker)->geometry(), QRect(8, 8, 184, 20));
  EXPECT_EQ(PickerInsertButton(picker)->objectName(), QString::fromUtf8("按钮1"));
  EXPECT_EQ(PickerInsertButton(picker)->geometry(), QRect(40, 56, 120, 32));
  EXPECT_EQ(PickerInsertButton(picker)->text(), QString::fromUtf8("插入"));

  QComboBox* affixList = PickerList(picker);
  QStringList names;
  for (int i = 0; i < affixList->count(); ++i) names << affixList->itemText(i);
  EXPECT_EQ(names, (QStringList{"生命", "力量加成", "Gamma"}));  // file order; no name: the section
  EXPECT_EQ(affixList->currentIndex(), 0);

  // Down moves the choice from the first entry to the second.
  QTest::keyClick(affixList, Qt::Key_Down);
  ASSERT_EQ(affixList->currentIndex(), 1);
  // affixPicker() drops the dialog at once, but the dialog is deleted later, so a QPointer is
  // watched until it becomes null.
  QPointer<QDialog> watched(picker);
  QTest::mouseClick(PickerInsertButton(picker), Qt::LeftButton);

  QTableWidget* affixes = window().affixGrid();
  EXPECT_EQ(ColumnTexts(affixes, 0), (QStringList{"生命", "力量加成"}));
  EXPECT_EQ(ColumnTexts(affixes, 1), (QStringList{"7", "100"}));
  EXPECT_EQ(window().affixPicker(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));

  Save();
  // The line closing the existing affix is replaced by itself and the new affix object in the
  // file's style, empty indented lines included; its Parameters value 100 is the one the grid
  // shows.
  const std::vector<std::string> inserted = {
      Indented(5, "},"),
      Indented(5, ""),
      Indented(5, "{"),
      Indented(6, "\"EffectId\":\t\"alpha\","),
      Indented(6, "\"EffectName\":\t\"Strength\","),
      Indented(6, "\"Percent\":\ttrue,"),
      Indented(6, "\"Parameters\":\t"),
      Indented(6, "["),
      Indented(7, ""),
      Indented(7, "{"),
      Indented(8, "\"semantic\":\t\"Scale\","),
      Indented(8, "\"value\":\t100"),
      Indented(7, "}"),
      Indented(6, "]"),
      Indented(5, "}"),
  };
  EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), Indented(5, "}"), inserted)));
}

// Opening, closing and reopening the picker must neither stack dialogs nor add the catalogue's
// entries twice.
TEST_F(EditingTest, ThePickerOpensOnceAndListsTheCatalogueOnce) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ShowPage(1);
  QDialog* first = OpenPicker();
  ASSERT_NE(first, nullptr);
  // Centred on the main window, not over the list at the screen's corner.
  const QPoint offset = first->geometry().center() - window().widget()->geometry().center();
  // Allows four pixels of rounding between the two centres.
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  // A second click while it is open (the click a modal dialog keeps from the user) does nothing.
  window().insertAffixButton()->click();
  EXPECT_EQ(window().affixPicker(), first);
  EXPECT_EQ(OpenPickers(), 1);

  QPointer<QDialog> watched(first);
  first->close();  // the user closes it without inserting
  EXPECT_EQ(window().affixPicker(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));

  QDialog* second = OpenPicker();
  ASSERT_NE(second, nullptr);
  // Three entries again, as on the first opening, so the list was not filled twice.
  EXPECT_EQ(PickerList(second)->count(), 3);
  EXPECT_EQ(OpenPickers(), 1);
}

// With no character chosen, Insert only explains why in a message and leaves the grid and the
// picker as they were.
TEST_F(EditingTest, WithoutACharacterInsertDoesNothingAndThePickerStaysOpen) {
  ShowPage(1);
  QDialog* picker = OpenPicker();
  ASSERT_NE(picker, nullptr);
  DialogAnswerer answerer;  // the window says why nothing was inserted
  QTest::mouseClick(PickerInsertButton(picker), Qt::LeftButton);
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_TRUE(answerer.Texts()[0].contains(QString::fromUtf8("请先选择一个角色")));
  // Gives any deferred close time to run before the picker is checked.
  QTest::qWait(20);
  EXPECT_EQ(window().affixPicker(), picker);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_EQ(window().affixGrid()->rowCount(), 0);
}

}  // namespace
