// The item buttons of 装备属性 on the real widgets: 复制到角色… lists the other characters, asks
// before the item there is replaced, and writes that character's save.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

// Knight's weapon id holds a non-ASCII character, so the copy can be checked for how it is escaped
// in Squire's save; both characters also carry a helm that the copy must leave alone.
const char* const kKnight =
    R"({"Name":"Knight","InventoryEquipped":[{"ItemId":"Sword_한","Slot":"weapon"},{"ItemId":"Cap","Slot":"helm"}]})";
const char* const kSquire =
    R"({"Name":"Squire","InventoryEquipped":[{"ItemId":"Stick","Slot":"weapon"},{"ItemId":"Hat","Slot":"helm"}]})";

class ItemButtonsTest : public ::testing::Test {
 protected:
  // Each test starts with Knight open, the equipment tab shown by a click on its bar, and the 武器
  // (weapon) slot selected.
  void SetUp() override {
    world_.WriteTestFiles();
    WriteBytes(world_.characterFile("Knight"), kKnight);
    WriteBytes(world_.characterFile("Squire"), kSquire);
    world_.Start();
    ASSERT_TRUE(ClickItem(window().characterList(), "Knight"));
    QTabBar* bar = window().tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_TRUE(ClickItem(window().slotList(), QString::fromUtf8("武器")));
  }
  MainScreen& window() { return world_.window(); }
  // Finds a button by object name, which differs from its caption: the caption ends in "…".
  QPushButton* Button(const char* name) {
    return window().widget()->findChild<QPushButton*>(QString::fromUtf8(name));
  }

  EditorWorld world_;
};

TEST_F(ItemButtonsTest, CopyToCharacterAsksThenWritesTheOtherSave) {
  QPushButton* copy = Button("复制到角色");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), QString::fromUtf8("复制到角色…"));
  DialogAnswerer answerer;
  QString answer;  // the question first declined
  answerer.answer = [&](const QString&) { return answer; };
  // The list order is not fixed, so Squire's row is found in the table just recorded and clicked
  // before 复制 is answered.
  answerer.table = [&](QDialog* dialog) {
    // The row of Squire, wherever the list puts it.
    const SeenTable& seen = answerer.Tables().back();
    for (size_t r = 0; r < seen.rows.size(); ++r) {
      if (seen.rows[r].value(0) == "Squire") {
        EXPECT_TRUE(ClickRow(dialog, static_cast<int>(r)));
      }
    }
    return QString::fromUtf8("复制");
  };
  QTest::mouseClick(copy, Qt::LeftButton);
  ASSERT_EQ(answerer.Tables().size(), 1u);
  // The character being edited is not offered as a target.
  for (const QStringList& row : answerer.Tables()[0].rows) EXPECT_NE(row.value(0), "Knight");
  ASSERT_EQ(answerer.Texts().size(), 1);
  // The replace question names the item Squire has now; declining it leaves Squire's file byte for
  // byte as written.
  EXPECT_TRUE(answerer.Texts()[0].contains("Stick")) << answerer.Texts()[0].toStdString();
  EXPECT_EQ(ReadBytes(world_.characterFile("Squire")), kSquire);

  answer = QString::fromUtf8("替换");
  QTest::mouseClick(copy, Qt::LeftButton);
  const std::string saved = ReadBytes(world_.characterFile("Squire"));
  EXPECT_NE(saved.find("Sword_\\uD55C"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Stick"), std::string::npos);
  EXPECT_NE(saved.find("Hat"), std::string::npos);
  // Only the target is written: Knight's file and the unmarked title show the open character is
  // unchanged.
  EXPECT_EQ(ReadBytes(world_.characterFile("Knight")), kKnight);
  EXPECT_TRUE(window().statusText().contains("Squire")) << window().statusText().toStdString();
  EXPECT_EQ(window().windowTitle(), QString::fromUtf8("简单修改工具"));
}

}  // namespace
