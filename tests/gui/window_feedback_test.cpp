// The window tells the player what happened: the unsaved marker, the question before unsaved edits
// are dropped, Ctrl+S, restoring a backup, names GBK cannot spell, the notice when no character
// was found, and an insertion that cannot be done.
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

const QString kTitle = QString::fromUtf8("简单修改工具");
const QString kMarkedTitle = QString::fromUtf8("简单修改工具 *");
const std::string kLevel12 = Indented(2, "\"Level\":\t12,");

// The Hero save with only its level line changed, joined with CRLF. For example, HeroAtLevel(15)
// gives the exact bytes that a save after typing 15 into the level cell should produce.
std::string HeroAtLevel(int level) {
  return JoinCrLf(Replaced(HeroLines(), kLevel12, {Indented(2, "\"Level\":\t" + std::to_string(level) + ",")}));
}

// Each test gets one EditorWorld and helpers that act as the player would: clicking, pressing keys
// and switching tabs.
class FeedbackTest : public ::testing::Test {
 protected:
  MainScreen& window() { return world_.window(); }
  void Save() { QTest::mouseClick(window().saveButton(), Qt::LeftButton); }
  // The default modifier is Control, so Press(x, Qt::Key_Z) sends Ctrl+Z.
  void Press(QWidget* at, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(at, key, modifiers);
  }
  // Clicks the centre of the tab itself rather than calling setCurrentIndex, then asserts that the
  // click switched the page.
  void ShowPage(int page) {
    QTabBar* bar = window().tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(window().tabs()->currentIndex(), page);
  }
  // Row 0, column 1 of the statistics grid is the level.
  QString Level() { return window().statsGrid()->item(0, 1)->text(); }

  EditorWorld world_;
};

// The marker follows whether the grid differs from what was last saved, not whether any edit was
// made. Undoing back to the saved state clears it, undoing further sets it again, and redoing
// clears it.
TEST_F(FeedbackTest, TheTitleMarksUnsavedEditsUntilTheyAreSavedOrUndone) {
  world_.WriteTestFiles();
  world_.Start();
  EXPECT_EQ(window().windowTitle(), kTitle);
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  EXPECT_EQ(window().windowTitle(), kTitle);
  QTableWidget* stats = window().statsGrid();

  ASSERT_TRUE(TypeIntoCell(stats, 0, 1, "15"));
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);
  Save();
  EXPECT_EQ(window().windowTitle(), kTitle);

  ASSERT_TRUE(TypeIntoCell(stats, 5, 1, "20"));
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);
  Press(stats, Qt::Key_Z);  // back to what was saved
  EXPECT_EQ(window().windowTitle(), kTitle);
  Press(stats, Qt::Key_Z);  // past it: the file holds 15, the grid 12
  EXPECT_EQ(Level(), "12");
  EXPECT_EQ(window().windowTitle(), kMarkedTitle);
  Press(stats, Qt::Key_Y);
  EXPECT_EQ(Level(), "15");
  EXPECT_EQ(window().windowTitle(), kTitle);
}

// Messages and questions open centred on the window, whatever their size.
TEST_F(FeedbackTest, MessagesAndQuestionsOpenCentredOnTheWindow) {
  world_.WriteTestFiles();
  world_.Start();
  // Three dialogs are raised from a moved window: a message for saving with nothing open, the
  // cancelled unsaved-edits question on close, and the long message of a failed save.
  window().widget()->move(40, 30);
  DialogAnswerer answerer;
  answerer.answer = [](const QString&) { return QString::fromUtf8("取消"); };
  Save();  // nothing is open: a message
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "15"));
  EXPECT_FALSE(window().close());  // a question, cancelled
  // A long message, which wraps.
  platform::SetWriteFaultForTesting([](std::string_view step) { return step == "rename" ? EACCES : 0; });
  Save();
  platform::SetWriteFaultForTesting({});
  ASSERT_EQ(answerer.Geometries().size(), 3);
  const QPoint centre = window().widget()->frameGeometry().center();
  for (const QRect& box : answerer.Geometries()) {
    const QPoint off = box.center() - centre;
    // Up to two pixels of difference are allowed, for rounding when an odd width or height is
    // halved.
    EXPECT_LE(off.manhattanLength(), 2) << off.x() << ", " << off.y();
  }
}

// Closing the window, or clicking another character, with unsaved edits asks first, and each
// answer does what it says.
TEST_F(FeedbackTest, UnsavedEditsAreSavedDroppedOrKeptAsThePlayerAnswers) {
  const QString kSave = QString::fromUtf8("保存");
  const QString kDontSave = QString::fromUtf8("不保存");
  const QString kCancel = QString::fromUtf8("取消");
  // Two ways to leave times three answers gives six runs, each in a fresh world.
  for (const bool closing : {true, false}) {
    for (const QString& answer : {kSave, kDontSave, kCancel}) {
      SCOPED_TRACE((closing ? "closing, " : "switching, ") + answer.toStdString());
      EditorWorld world;
      world.WriteTestFiles();
      // Other is at level 30, so a successful switch is visible in the grid.
      WriteBytes(world.characterFile("Other"), HeroAtLevel(30));
      world.Start();
      MainScreen& window = world.window();
      ASSERT_TRUE(ClickItem(window.characterList(), "Hero"));
      ASSERT_TRUE(TypeIntoCell(window.statsGrid(), 0, 1, "15"));

      DialogAnswerer answerer;
      answerer.answer = [&](const QString&) { return answer; };
      bool closed = false;
      // close() reports whether the window actually closed. A click on another character has no
      // result, so its outcome is read from the list and the grid.
      if (closing) closed = window.close();
      else ClickItem(window.characterList(), "Other");
      ASSERT_EQ(answerer.Texts().size(), 1);
      EXPECT_EQ(answerer.Buttons()[0], (QStringList{kSave, kDontSave, kCancel}));
      EXPECT_TRUE(answerer.Texts()[0].contains("Hero")) << answerer.Texts()[0].toStdString();

      const std::string hero = ReadBytes(world.characterFile("Hero"));
      // Only 保存 writes the edit. 不保存 and 取消 both leave the file at level 12.
      EXPECT_EQ(hero, answer == kSave ? HeroAtLevel(15) : HeroAtLevel(12));
      if (answer == kCancel) {
        // Nothing happened: the window, the character and its edit are still there.
        EXPECT_FALSE(closed);
        EXPECT_TRUE(window.widget()->isVisible());
        // The click on Other has been undone: Hero is still the current row and still selected.
        EXPECT_EQ(ItemTexts(window.characterList())[window.characterList()->currentRow()], "Hero");
        EXPECT_TRUE(window.characterList()->currentItem()->isSelected());
        EXPECT_EQ(window.statsGrid()->item(0, 1)->text(), "15");
        EXPECT_EQ(window.windowTitle(), kMarkedTitle);
      } else if (closing) {
        EXPECT_TRUE(closed);
        EXPECT_FALSE(window.widget()->isVisible());
      } else {
        // After 保存 or 不保存, Other is opened at its own level, and the title is unmarked because the
        // new character has no edits.
        EXPECT_TRUE(window.characterList()->currentItem()->isSelected());
        EXPECT_EQ(window.characterList()->currentItem()->text(), "Other");
        EXPECT_EQ(window.statsGrid()->item(0, 1)->text(), "30");
        EXPECT_EQ(window.windowTitle(), kTitle);
      }
    }
  }
}

// The shortcut works whether focus is in the grid or in the character list, and the second save
// writes the newer value.
TEST_F(FeedbackTest, CtrlSSavesWhereverTheFocusIs) {
  world_.WriteTestFiles();
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "15"));
  Press(window().statsGrid(), Qt::Key_S);
  EXPECT_EQ(ReadBytes(world_.characterFile("Hero")), HeroAtLevel(15));
  EXPECT_EQ(window().windowTitle(), kTitle);

  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "16"));
  Press(window().characterList(), Qt::Key_S);
  EXPECT_EQ(ReadBytes(world_.characterFile("Hero")), HeroAtLevel(16));
}

// A backup file holding a level and gold of its own.
std::string BackupBytes(int level, int gold) {
  return "{\"Stats\": {\"Level\": " + std::to_string(level) + ", \"Gold\": " + std::to_string(gold) +
         "}}";
}

// Backup names carry the character, a timestamp and a sequence, and may carry ".original". Rows
// run newest first, the original is marked 原始存档, and Heroine's backup is excluded even though its
// name begins with "Hero".
TEST_F(FeedbackTest, RestoringABackupListsThemNewestFirstAndKeepsTheCurrentFileFirst) {
  world_.WriteTestFiles();
  const QString backups = world_.characterFolder() + "/editor-backups/";
  const std::string original = BackupBytes(1, 10);
  const std::string february = BackupBytes(5, 50);
  const std::string march = BackupBytes(9, 900);
  WriteBytes(backups + "Hero.20240101-100000-01.original.json.bak", original);
  WriteBytes(backups + "Hero.20240201-100000-01.json.bak", february);
  WriteBytes(backups + "Hero.20240301-100000-01.json.bak", march);
  // Another character's backup is not listed.
  WriteBytes(backups + "Heroine.20240401-100000-01.json.bak", march);
  world_.Start();
  ASSERT_TRUE(ClickItem(window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 5, 1, "20"));  // an edit the restore replaces

  DialogAnswerer answerer;
  // Clicks the second row, the February backup, then answers 恢复.
  answerer.table = [](QDialog* dialog) {
    EXPECT_TRUE(ClickRow(dialog, 1));
    return QString::fromUtf8("恢复");
  };
  // The unsaved edit is asked about first (不保存 drops it), then the restore itself.
  QString confirm = QString::fromUtf8("取消");
  // The unsaved-edits question is always answered 不保存. The restore confirmation gets whatever
  // confirm holds: 取消 on the first attempt and 恢复 on the second.
  answerer.answer = [&](const QString& text) {
    return text.contains(QString::fromUtf8("未保存的修改")) ? QString::fromUtf8("不保存") : confirm;
  };
  QTest::mouseClick(window().restoreButton(), Qt::LeftButton);

  ASSERT_EQ(answerer.Tables().size(), 1);
  const SeenTable& table = answerer.Tables()[0];
  EXPECT_EQ(table.title, QString::fromUtf8("恢复备份"));
  EXPECT_EQ(table.columns, (QStringList{"时间", "大小", "等级", "金币", "原始", "状态"}));
  const auto size = [](const std::string& bytes) { return QString::number(bytes.size()); };
  const std::vector<QStringList> rows = {
      {"2024-03-01 10:00:00", size(march), "9", "900", "", ""},
      {"2024-02-01 10:00:00", size(february), "5", "50", "", ""},
      {"2024-01-01 10:00:00", size(original), "1", "10", QString::fromUtf8("原始存档"), ""},
  };
  EXPECT_EQ(table.rows, rows);
  EXPECT_EQ(table.buttons, (QStringList{"恢复", "取消"}));
  // Two texts: the unsaved-edits question, then the confirmation naming the chosen backup's time.
  ASSERT_EQ(answerer.Texts().size(), 2);
  EXPECT_TRUE(answerer.Texts()[0].contains(QString::fromUtf8("未保存的修改")));
  EXPECT_TRUE(answerer.Texts()[1].contains("2024-02-01 10:00:00")) << answerer.Texts()[1].toStdString();
  // Declined: nothing changed.
  EXPECT_EQ(ReadBytes(world_.characterFile("Hero")), JoinCrLf(HeroLines()));
  // Still four files (three of Hero's and Heroine's): a declined restore makes no backup.
  EXPECT_EQ(QDir(backups).entryList(QDir::Files).size(), 4);
  EXPECT_EQ(window().statsGrid()->item(5, 1)->text(), "20");

  confirm = QString::fromUtf8("恢复");
  QTest::mouseClick(window().restoreButton(), Qt::LeftButton);
  // Both questions are asked again, because the edit is still in the grid, bringing the total to
  // four.
  ASSERT_EQ(answerer.Texts().size(), 4);
  EXPECT_EQ(ReadBytes(world_.characterFile("Hero")), february);
  EXPECT_EQ(window().statsGrid()->item(0, 1)->text(), "5");
  // Row 4 is gold, now the February backup's 50.
  EXPECT_EQ(window().statsGrid()->item(4, 1)->text(), "50");
  EXPECT_EQ(window().windowTitle(), kTitle);
  EXPECT_TRUE(window().statusText().contains("2024-02-01 10:00:00"));
  // The line shows the time whole; a long path gives way instead.
  EXPECT_TRUE(window().statusLine()->text().contains("2024-02-01 10:00:00"))
      << window().statusLine()->text().toStdString();
  // The file as it was before the restore is the newest backup now.
  const QStringList newest = QDir(backups).entryList({"Hero.*"}, QDir::Files, QDir::Name | QDir::Reversed);
  ASSERT_EQ(newest.size(), 4);
  EXPECT_TRUE(newest[0].endsWith(".json.bak") && !newest[0].contains("original")) << newest[0].toStdString();
  // Compared as strings, the new name sorts after the March backup, so its timestamp is later than
  // every fixture backup.
  EXPECT_GT(newest[0], QString("Hero.20240301"));
  EXPECT_EQ(ReadBytes(backups + newest[0]), JoinCrLf(HeroLines()));
}

// File names GBK cannot spell all come out as the same GBK text; the list must still tell them
// apart, and each entry must open its own file.
TEST_F(FeedbackTest, NamesGbkCannotSpellAreShownAsTheyAreAndOpenTheirOwnFiles) {
  world_.WriteTestFiles();
  // Each name gets its own level (21 to 23), so the grid shows which file actually opened.
  const std::vector<std::pair<QString, int>> characters = {
      {QString::fromUtf8("한글"), 21}, {QString::fromUtf8("😀"), 22}, {QString::fromUtf8("한국"), 23}};
  for (const auto& [name, level] : characters) WriteBytes(world_.characterFile(name), HeroAtLevel(level));
  world_.Start();

  QStringList listed = ItemTexts(window().characterList());
  listed.sort();
  QStringList expected = {"Hero"};
  for (const auto& [name, level] : characters) expected << name;
  expected.sort();
  EXPECT_EQ(listed, expected);

  for (const auto& [name, level] : characters) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(ClickItem(window().characterList(), name));
    EXPECT_EQ(Level(), QString::number(level));
  }
  // An edit of the last one is saved to its file and no other.
  ASSERT_TRUE(TypeIntoCell(window().statsGrid(), 0, 1, "40"));
  Save();
  EXPECT_EQ(ReadBytes(world_.characterFile(QString::fromUtf8("한국"))), HeroAtLevel(40));
  EXPECT_EQ(ReadBytes(world_.characterFile(QString::fromUtf8("한글"))), HeroAtLevel(21));
  EXPECT_EQ(ReadBytes(world_.characterFile(QString::fromUtf8("😀"))), HeroAtLevel(22));
}

// No test files are written, so discovery finds nothing.
TEST_F(FeedbackTest, WithNoCharactersTheNoticeSaysWhereItLookedAndAChosenFolderIsRemembered) {
  // Nothing anywhere discovery looks.
  world_.Start();
  QLabel* notice = window().notice();
  QPushButton* choose = window().chooseFolderButton();
  EXPECT_EQ(window().characterList()->count(), 0);
  ASSERT_TRUE(notice->isVisible());
  ASSERT_TRUE(choose->isVisible());
  EXPECT_EQ(choose->text(), QString::fromUtf8("选择文件夹…"));
  EXPECT_TRUE(notice->text().startsWith(QString::fromUtf8("未找到角色存档")));
  // The second path contains "..". cleanPath resolves it, with a trailing slash added, to the form
  // the notice must contain.
  for (const QString& looked :
       {world_.characterFolder() + "/", world_.programFolder() + "/../home/Saved Games/fendra/savegames/characters/"}) {
    EXPECT_TRUE(notice->text().contains(QDir::cleanPath(looked) + "/")) << notice->text().toStdString();
  }
  // All of it can be read: the paths wrap inside the label.
  const QRect needed = notice->fontMetrics().boundingRect(QRect(0, 0, notice->width(), 10000),
                                                          Qt::TextWordWrap, notice->text());
  EXPECT_LE(needed.width(), notice->width());
  EXPECT_LE(needed.height(), notice->height());

  const QString elsewhere = world_.programFolder() + "/elsewhere";
  WriteBytes(elsewhere + "/Faraway.json", JoinCrLf(HeroLines()));
  DialogAnswerer answerer;
  // The chooser opens once, with its title, and the list stays empty.
  QTest::mouseClick(choose, Qt::LeftButton);  // cancelled
  ASSERT_EQ(answerer.FolderChoosers().size(), 1);
  EXPECT_EQ(answerer.FolderChoosers()[0], QString::fromUtf8("选择角色存档文件夹"));
  EXPECT_EQ(window().characterList()->count(), 0);
  EXPECT_TRUE(notice->isVisible());

  // Choosing a folder lists its characters, hides the notice and the button, names the folder in
  // the status line, and shows no message.
  answerer.folder = elsewhere;
  QTest::mouseClick(choose, Qt::LeftButton);
  ASSERT_EQ(answerer.FolderChoosers().size(), 2);
  EXPECT_EQ(ItemTexts(window().characterList()), QStringList{"Faraway"});
  EXPECT_FALSE(notice->isVisible());
  EXPECT_FALSE(choose->isVisible());
  EXPECT_TRUE(window().statusText().contains(elsewhere)) << window().statusText().toStdString();
  ASSERT_TRUE(ClickItem(window().characterList(), "Faraway"));
  EXPECT_EQ(Level(), "12");
  EXPECT_TRUE(answerer.Texts().isEmpty());

  // The next start lists the chosen folder.
  world_.Stop();
  world_.Start();
  EXPECT_EQ(ItemTexts(window().characterList()), QStringList{"Faraway"});
  EXPECT_FALSE(window().notice()->isVisible());
}

// 插入 that cannot insert says why, and changes nothing.
TEST_F(FeedbackTest, AnInsertionThatCannotBeDoneSaysWhy) {
  world_.WriteTestFiles();
  // A character whose helm has no affix list at all.
  WriteBytes(world_.characterFile("Bare"),
             R"({"Stats": {"Level": 3}, "InventoryEquipped": [{"Slot": "weapon"}, {"Slot": "helm"}]})");
  // With no slot selected, the insert button stays enabled, and the picker's insert button gives
  // the message. For the bare helm, the button is disabled and its tool tip gives the reason.
  struct Case {
    const char* character;
    const char* slot;  // nullptr: none selected
    const char* says;
  };
  const Case cases[] = {
      {"Hero", nullptr, "请先在装备列表中选择一个装备栏位"},
      {"Bare", "头盔", "“头盔”中的物品不带词缀"},
  };
  world_.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    ASSERT_TRUE(ClickItem(window().characterList(), c.character));
    ShowPage(1);
    // Clearing the selection first stops a slot chosen for one character from carrying over to the
    // next case.
    window().slotList()->clearSelection();
    if (c.slot) {
      ASSERT_TRUE(ClickItem(window().slotList(), QString::fromUtf8(c.slot)));
    }
    EXPECT_EQ(window().insertAffixButton()->isEnabled(), c.slot == nullptr);
    if (!window().insertAffixButton()->isEnabled()) {
      // Disabled where it cannot work, its tool tip saying why.
      EXPECT_TRUE(window().insertAffixButton()->toolTip().contains(QString::fromUtf8(c.says)))
          << window().insertAffixButton()->toolTip().toStdString();
      ShowPage(0);
      continue;
    }
    QTest::mouseClick(window().insertAffixButton(), Qt::LeftButton);
    QDialog* picker = window().affixPicker();
    ASSERT_NE(picker, nullptr);
    DialogAnswerer answerer;
    QTest::mouseClick(PickerInsertButton(picker), Qt::LeftButton);
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_TRUE(answerer.Texts()[0].contains(QString::fromUtf8(c.says))) << answerer.Texts()[0].toStdString();
    // A failed insertion adds no affix row and leaves the title unmarked.
    EXPECT_EQ(window().affixGrid()->rowCount(), 0);
    EXPECT_EQ(window().windowTitle(), kTitle);
    ShowPage(0);
  }
}

}  // namespace
