// Editing beyond typing a value: undo and redo, the review of the unsaved changes (and before
// saving), the hint on a value the game would not read as it was, and the picker's search.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QCheckBox>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

// kTitle is the title expected while nothing differs from the file; kMarkedTitle, with " *" after
// it, is expected while the editor holds edits the file does not.
const QString kTitle = QString::fromUtf8("简单修改工具");
const QString kMarkedTitle = QString::fromUtf8("简单修改工具 *");
// The Level line as HeroLines holds it, built with the same Indented(2, ...) call; tests swap
// kLevel12 for kLevel15 with Replaced to get the bytes expected after Level 15 is saved.
const std::string kLevel12 = Indented(2, "\"Level\":\t12,");
const std::string kLevel15 = Indented(2, "\"Level\":\t15,");

// Each test gets its own EditorWorld, so files, settings and window start fresh; the helpers below
// all act on that world's main window.
class HistoryTest : public ::testing::Test {
 protected:
  MainScreen& window() { return world_.window(); }
  void Save() { QTest::mouseClick(window().saveButton(), Qt::LeftButton); }
  // Keys go to the stats grid even while page 1 is shown, so Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z are
  // checked as the grid receives them.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window().statsGrid(), key, modifiers);
  }
  // The tab is clicked at its centre on the bar rather than set by index, so the switch takes the
  // mouse's path; the assert stops the test if the click missed.
  void ShowPage(int page) {
    QTabBar* bar = window().tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(window().tabs()->currentIndex(), page);
  }
  // Inserts the picker's affix `index` into the selected slot's item.
  void InsertAffix(int index) {
    QTest::mouseClick(window().insertAffixButton(), Qt::LeftButton);
    QDialog* picker = window().affixPicker();
    ASSERT_NE(picker, nullptr);
    PickerList(picker)->setCurrentIndex(index);
    QPointer<QDialog> watched(picker);
    QTest::mouseClick(PickerInsertButton(picker), Qt::LeftButton);
    // affixPicker() must be null at once after Insert, but the dialog object itself may be
    // destroyed only later, so the QPointer waits for that before the test goes on.
    ASSERT_EQ(window().affixPicker(), nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }));
    // The focus goes back to the main window, as a window manager gives it back.
    ASSERT_TRUE(window().Activate());
    }
  // Column 1 is the value column; in these tests row 0 is 等级 (Level), row 4 金币 (Gold) and row 5 力量
  // (Strength).
  QString Stat(int row) { return window().statsGrid()->item(row, 1)->text(); }
  QStringList Affixes() { return ColumnTexts(window().affixGrid(), 0); }
  // Reads the file on disk, so checks see what was written rather than what the grid shows.
  std::string SavedHero() { return ReadBytes(world_.characterFile("Hero")); }

  EditorWorld world_;
};

TEST_F(HistoryTest, UndoAndRedoFollowStatEditsAndInsertedAffixes) {
  world_.WriteTestFiles();
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "15"));
  ShowPage(1);
  ASSERT_TRUE(ClickItem(window().slotList(), QString::fromUtf8("武器")));
  InsertAffix(1);
  const QStringList withAffix = {"生命", "力量加成"};
  ASSERT_EQ(Affixes(), withAffix);

  // Undo runs in reverse order: the affix goes first, while the level stays 15.
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Affixes(), QStringList{"生命"});
  EXPECT_EQ(Stat(0), "15");
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Stat(0), "12");
  // With both edits undone the mark goes, because the grid again matches the loaded file, not
  // because the history is empty.
  EXPECT_EQ(window().windowTitle(), kTitle);
  Press(Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
  EXPECT_EQ(Stat(0), "12");

  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Stat(0), "15");
  EXPECT_EQ(Affixes(), QStringList{"生命"});
  // Ctrl+Shift+Z redoes just as Ctrl+Y does; here it brings back the affix.
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Affixes(), withAffix);
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);
  Press(Qt::Key_Y, Qt::ControlModifier);  // nothing more to redo
  EXPECT_EQ(Affixes(), withAffix);

  // The document follows the grid: saved now, it holds both edits; undone to the start, it gives
  // back the bytes that were loaded.
  Save();
  const std::string saved = SavedHero();
  EXPECT_NE(saved.find("\"Level\":\t15,"), std::string::npos);
  // Picker entry 1, shown as 力量加成, is written to the file with EffectId "alpha".
  EXPECT_NE(saved.find("\"EffectId\":\t\"alpha\""), std::string::npos);
  Press(Qt::Key_Z, Qt::ControlModifier);
  Press(Qt::Key_Z, Qt::ControlModifier);
  // After the save the mark compares with the saved bytes, so undoing to the loaded state counts
  // as a change.
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);  // the file holds the edits now
  Save();
  EXPECT_EQ(SavedHero(), JoinCrLf(HeroLines()));
}

TEST_F(HistoryTest, TheReviewListsExactlyTheChangesAndRevertsOne) {
  world_.WriteTestFiles();
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  QTableWidget* stats = window().statsGrid();
  ASSERT_TRUE(TypeIntoCell(stats, 0, 1, "15"));
  ASSERT_TRUE(TypeIntoCell(stats, 5, 1, "20"));
  // Row 6 already holds 11 and row 7 ends at 12 again, so neither may appear in the review.
  ASSERT_TRUE(TypeIntoCell(stats, 6, 1, "11"));  // typed as it was: no change
  ASSERT_TRUE(TypeIntoCell(stats, 7, 1, "13"));
  ASSERT_TRUE(TypeIntoCell(stats, 7, 1, "12"));  // changed and changed back
  ShowPage(1);
  ASSERT_TRUE(ClickItem(window().slotList(), QString::fromUtf8("武器")));
  InsertAffix(1);

  DialogAnswerer answerer;
  int opened = 0;
  // Called once for each table dialog shown; opened counts the calls so that the first reverts a
  // row and the second closes.
  answerer.table = [&](QDialog* dialog) {
    // First revert 力量 (row 1), then close.
    if (opened++ > 0) return QString::fromUtf8("关闭");
    EXPECT_TRUE(ClickRow(dialog, 1));
    return QString::fromUtf8("撤销所选");
  };
  QTest::mouseClick(window().reviewButton(), Qt::LeftButton);
  // Exactly two tables: after a revert the review opens again, and 关闭 ends it.
  ASSERT_EQ(answerer.Tables().size(), 2);
  const SeenTable& first = answerer.Tables()[0];
  EXPECT_EQ(first.title, QString::fromUtf8("查看修改"));
  EXPECT_EQ(first.columns, (QStringList{"项目", "修改前", "修改后"}));
  const std::vector<QStringList> lines = {
      {"等级", "12", "15"}, {"力量", "10", "20"}, {"力量加成（武器）", "", "100"}};
  EXPECT_EQ(first.rows, lines);
  EXPECT_EQ(first.buttons, (QStringList{"撤销所选", "关闭"}));
  // After the revert the list is shown again without the line.
  EXPECT_EQ(answerer.Tables()[1].rows, (std::vector<QStringList>{lines[0], lines[2]}));
  // The selection keeps its index, which now falls on the affix line.
  EXPECT_EQ(answerer.Tables()[1].selectedRow, 1);

  EXPECT_EQ(Stat(5), "10");
  EXPECT_EQ(Stat(0), "15");
  EXPECT_EQ(Affixes(), (QStringList{"生命", "力量加成"}));
  Save();
  const std::string saved = SavedHero();
  EXPECT_NE(saved.find("\"Strength\":\t10,"), std::string::npos);
  EXPECT_NE(saved.find("\"Level\":\t15,"), std::string::npos);

  // Nothing unsaved: the review says so.
  QTest::mouseClick(window().reviewButton(), Qt::LeftButton);
  EXPECT_EQ(answerer.Tables().size(), 2);
  // With nothing unsaved no table opens (the count stays 2); a single text message answers
  // instead.
  ASSERT_EQ(answerer.Texts().size(), 1);
  EXPECT_EQ(answerer.Texts()[0], QString::fromUtf8("没有未保存的修改。"));
}

TEST_F(HistoryTest, WithTheReviewBeforeSavingTheChangesAreListedFirstUntilThePlayerSaysEnough) {
  world_.WriteTestFiles();
  world_.ReviewBeforeSaving(true);
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "15"));

  DialogAnswerer answerer;
  QString button = QString::fromUtf8("取消");
  // button is read when each table appears, so changing it between saves chooses the next answer.
  answerer.table = [&](QDialog*) { return button; };
  Save();
  ASSERT_EQ(answerer.Tables().size(), 1);
  EXPECT_EQ(answerer.Tables()[0].rows, (std::vector<QStringList>{{"等级", "12", "15"}}));
  EXPECT_EQ(answerer.Tables()[0].buttons, (QStringList{"保存", "保存且不再询问", "取消"}));
  // 取消 cancels the save: the file keeps its loaded bytes and the title stays marked.
  EXPECT_EQ(SavedHero(), JoinCrLf(HeroLines()));
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);

  button = QString::fromUtf8("保存且不再询问");
  Save();
  ASSERT_EQ(answerer.Tables().size(), 2);
  EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), kLevel12, {kLevel15})));
  EXPECT_EQ(window().windowTitle(), kTitle);

  // Remembered: the next save, in this run and the next, goes straight through.
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "16"));
  Save();
  EXPECT_EQ(answerer.Tables().size(), 2);
  EXPECT_EQ(window().windowTitle(), kTitle);
  // Stop comes before the settings file is read, so the check sees the value as this run left it.
  world_.Stop();
  EXPECT_EQ(QSettings(world_.settingsFile(), QSettings::IniFormat).value("reviewBeforeSaving").toString(),
            "no");
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "17"));
  Save();
  EXPECT_EQ(answerer.Tables().size(), 2);
  // Each save rewrites the Level line from the original file, so only that line differs from
  // HeroLines.
  EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), kLevel12, {Indented(2, "\"Level\":\t17,")})));

  // The check box under the list shows it, and turns the review back on, for this run and the next.
  auto* reviewFirst = window().widget()->findChild<QCheckBox*>(QString::fromUtf8("保存前查看"));
  ASSERT_NE(reviewFirst, nullptr);
  EXPECT_TRUE(reviewFirst->isVisible());
  EXPECT_EQ(reviewFirst->text(), QString::fromUtf8("保存前查看修改"));
  EXPECT_FALSE(reviewFirst->isChecked());
  QTest::mouseClick(reviewFirst, Qt::LeftButton);
  // Clicking the box turns the review back on, so the next save shows a third table and 保存 then
  // writes Level 18.
  EXPECT_TRUE(reviewFirst->isChecked());
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "18"));
  button = QString::fromUtf8("保存");
  Save();
  EXPECT_EQ(answerer.Tables().size(), 3);
  EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), kLevel12, {Indented(2, "\"Level\":\t18,")})));
  world_.Stop();
  EXPECT_EQ(QSettings(world_.settingsFile(), QSettings::IniFormat).value("reviewBeforeSaving").toString(),
            "yes");
  world_.Start();
  reviewFirst = window().widget()->findChild<QCheckBox*>(QString::fromUtf8("保存前查看"));
  ASSERT_NE(reviewFirst, nullptr);
  EXPECT_TRUE(reviewFirst->isChecked());
}

// A stat the game keeps as a number: text, or a number it cannot store, asks first.
TEST_F(HistoryTest, AValueTheGameWouldNotReadAsANumberAsksFirst) {
  // typed goes into the Gold cell, answer closes the question, shown is the cell afterwards and
  // line is the Gold line expected in the saved file.
  struct Case {
    const char* typed;
    const char* answer;
    const char* shown;  // in 金币 afterwards
    const char* line;   // in the file
  };
  const Case cases[] = {
      {"12a", "取消", "999", "\"Gold\":\t999,"},
      {"12a", "保存为文本", "12a", "\"Gold\":\t\"12a\","},
      {"-5", "取消", "999", "\"Gold\":\t999,"},
      {"-5", "仍然保存", "-5", "\"Gold\":\t-5,"},
      {"3000000000", "仍然保存", "3000000000", "\"Gold\":\t3000000000,"},
  };
  world_.WriteTestFiles({"Other"});
  world_.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.answer);
    // A fresh load of the file for each case.
    ASSERT_TRUE(ClickItem(window().characterList(), "Other"));
    ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
    // A new answerer for each case, so Texts() holds only this case's question.
    DialogAnswerer answerer;
    answerer.answer = [&](const QString&) { return QString::fromUtf8(c.answer); };
    ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 4, 1, c.typed));
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_TRUE(answerer.Texts()[0].contains(QString::fromUtf8("金币")));
    EXPECT_TRUE(answerer.Texts()[0].contains(c.typed));
    EXPECT_EQ(Stat(4), QString::fromUtf8(c.shown));
    // The title is marked only when the answer kept the typed value.
    EXPECT_EQ(window().windowTitle(), std::string(c.answer) == "取消" ? kTitle : kMarkedTitle);
    Save();
    EXPECT_EQ(SavedHero(), JoinCrLf(Replaced(HeroLines(), Indented(2, "\"Gold\":\t999,"), {Indented(2, c.line)})));
    // Puts back the original bytes, so the next case's reload starts from Gold 999.
    WriteBytes(world_.characterFile("Hero"), JoinCrLf(HeroLines()));
  }
}

TEST_F(HistoryTest, ThePickerSearchFindsByPinyinAndTheKeyboardChoosesAndInserts) {
  ASSERT_TRUE(world_.CopyDemoFiles()) << "demo files missing";
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Aria"));
  ShowPage(1);
  ASSERT_TRUE(ClickItem(window().slotList(), QString::fromUtf8("头盔")));
  const QStringList before = Affixes();
  QTest::mouseClick(window().insertAffixButton(), Qt::LeftButton);
  QDialog* picker = window().affixPicker();
  ASSERT_NE(picker, nullptr);
  QComboBox* list = PickerList(picker);
  QLineEdit* search = PickerSearch(picker);
  const auto listed = [&] {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
    return names;
  };
  // The unfiltered count, to prove that the search narrowed the list.
  const int all = list->count();

  QTest::keyClicks(search, "sm");
  // "sm" matches 生命上限 by the initials of its pinyin.
  EXPECT_TRUE(listed().contains(QString::fromUtf8("生命上限"))) << listed().join(",").toStdString();
  EXPECT_LT(list->count(), all);
  // Ctrl+A selects the search text, so the typing that follows replaces "sm" rather than extending
  // it.
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(search, "shengming");
  EXPECT_EQ(listed(), (QStringList{"生命上限", "生命偷取"}));
  // Filtering chooses the first match.
  EXPECT_EQ(list->currentIndex(), 0);

  // Up and Down in the search field move the combo box's choice while the focus stays in the
  // field.
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_EQ(list->currentIndex(), 1);
  QTest::keyClick(search, Qt::Key_Down);  // the last stays chosen
  EXPECT_EQ(list->currentIndex(), 1);
  QTest::keyClick(search, Qt::Key_Up);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(search->text(), "shengming");  // the arrows did not move the text cursor's text
  // Return inserts the chosen entry and closes the picker.
  QTest::keyClick(search, Qt::Key_Return);

  EXPECT_EQ(window().affixPicker(), nullptr);
  // The new affix is added after the ones the helmet already had.
  QStringList after = before;
  after << QString::fromUtf8("生命上限");
  EXPECT_EQ(Affixes(), after);
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);
}

}  // namespace
