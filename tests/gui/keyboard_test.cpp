// The window without a mouse: Tab and Shift+Tab reach every control and leave the tables, the
// first Down arrow in the character list opens the first character, Esc cancels a cell edit and
// Enter commits it. Every key goes where the focus is, as a keyboard sends it.
#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/window_layouts.h"
#include "platform/qt/qt_controls.h"
#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.WriteTestFiles();
    WriteBytes(world_.characterFile("Another"),
               JoinCrLf(Replaced(HeroLines(), Indented(2, "\"Level\":\t12,"), {Indented(2, "\"Level\":\t30,")})));
    world_.Start(std::nullopt);
    QWidget* w = window().widget();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

  MainScreen& window() { return world_.window(); }
  // A key pressed with the focus where it is.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
  }
  void Type(const QString& text) {
    for (const QChar c : text) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClick(focus, c.toLatin1());
    }
  }
  // The control of the layout that holds the focus (a tab control's bar counts as the tab
  // control), by its name.
  QString FocusedControl() {
    QStringList names;
    for (const ui::ControlLayout& c : SaveEditorWindowLayout().controls)
      names << platform::qt::FromGbk(c.name);
    for (QWidget* w = QApplication::focusWidget(); w && w != window().widget(); w = w->parentWidget())
      if (names.contains(w->objectName())) return w->objectName();
    QWidget* focus = QApplication::focusWidget();
    return "(" + (focus ? QString(focus->metaObject()->className()) : QString("nothing")) + ")";
  }
  QStringList Walk(Qt::KeyboardModifiers modifiers, int steps) {
    QStringList seen;
    for (int i = 0; i < steps; ++i) {
      Press(Qt::Key_Tab, modifiers);
      seen << FocusedControl();
    }
    return seen;
  }

  EditorWorld world_;
};

TEST_F(KeyboardTest, TabAndShiftTabReachEveryControlAndLeaveTheTables) {
  const QStringList pageControls[] = {{"人物属性"}, {"装备列表", "装备属性", "按钮2", "导出物品", "导入物品", "复制到角色"}};
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    window().tabs()->setCurrentIndex(page);
    window().characterList()->setFocus(Qt::TabFocusReason);
    QStringList forward = {"选择夹1"};
    forward << pageControls[page];
    forward << QStringList{"按钮1", "查看修改", "恢复备份", "保存前查看", "列表顺序", "界面语言", "列表框1"};
    EXPECT_EQ(Walk(Qt::NoModifier, static_cast<int>(forward.size())), forward);

    QStringList backward;
    for (qsizetype i = forward.size() - 2; i >= 0; --i) backward << forward[i];
    backward << "列表框1";
    EXPECT_EQ(Walk(Qt::ShiftModifier, static_cast<int>(backward.size())), backward);
  }
}

TEST_F(KeyboardTest, TheFirstDownArrowInTheListOpensTheFirstCharacter) {
  QListWidget* list = window().characterList();
  ASSERT_EQ(list->count(), 2);
  // The list is the first control: the window starts with the focus there.
  EXPECT_EQ(FocusedControl(), QString::fromUtf8("列表框1"));
  list->setFocus(Qt::TabFocusReason);
  Press(Qt::Key_Down);
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_TRUE(list->currentItem()->isSelected());
  const QString first = list->item(0)->text();
  EXPECT_EQ(window().statsGrid()->item(0, 1)->text(), first == "Hero" ? "12" : "30");
  Press(Qt::Key_Down);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(window().statsGrid()->item(0, 1)->text(), first == "Hero" ? "30" : "12");
}

TEST_F(KeyboardTest, EscCancelsACellEditAndEnterCommitsIt) {
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  QTableWidget* stats = window().statsGrid();
  stats->setFocus(Qt::TabFocusReason);
  stats->setCurrentCell(0, 1);
  const QString title = window().windowTitle();

  Type("77");  // typing starts an edit
  ASSERT_NE(stats->viewport()->findChild<QLineEdit*>(), nullptr);
  Press(Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_EQ(stats->viewport()->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(stats->item(0, 1)->text(), "12");
  EXPECT_EQ(window().windowTitle(), title);
  EXPECT_EQ(QApplication::focusWidget(), stats);

  Type("77");
  Press(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stats->item(0, 1)->text() == "77"; }));
  EXPECT_EQ(window().windowTitle(), title + " *");
  // F2 opens the cell as it is; Enter leaves it unchanged and commits nothing new.
  Press(Qt::Key_F2);
  auto* editor = stats->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "77");
  Press(Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stats->viewport()->findChild<QLineEdit*>() == nullptr; }));
  EXPECT_EQ(stats->item(0, 1)->text(), "77");
}

}  // namespace
