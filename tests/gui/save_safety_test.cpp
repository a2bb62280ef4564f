// A save is never damaged through the window: a damaged save, one changed on disk after it was
// read, a read-only one, a save that cannot be written, and text that needs escaping, each driven
// through the real widgets.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

namespace {

const QString kSaveAnyway = QString::fromUtf8("仍然保存");
const QString kCancel = QString::fromUtf8("取消");
const QString kTitle = QString::fromUtf8("简单修改工具");
const QString kMarkedTitle = QString::fromUtf8("简单修改工具 *");

void Save(EditorWorld& world) { QTest::mouseClick(world.window().saveButton(), Qt::LeftButton); }

void ShowPage(EditorWorld& world, int page) {
  QTabBar* bar = world.window().tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
}

std::string HeroWith(const std::string& from, const std::string& to) {
  return JoinCrLf(Replaced(HeroLines(), from, {to}));
}

const std::string kLevel12 = Indented(2, "\"Level\":\t12,");
const std::string kLevel15 = Indented(2, "\"Level\":\t15,");

struct DamagedSave {
  const char* what;
  std::string bytes;
  const char* described;  // what the warnings say of the damage
};

std::vector<DamagedSave> DamagedSaves() {
  const std::string hero = JoinCrLf(HeroLines());
  return {
      // The comma after the level is missing: the parser stops at the next member, whose line and
      // column (counted from 1) the warning names.
      {"a parse error", HeroWith(kLevel12, Indented(2, "\"Level\":\t12")), "第 6 行第 4 列"},
      {"brackets left open", hero.substr(0, hero.rfind('}')), "括号闭合"},
      {"a NUL byte", hero + std::string("\0junk", 5), "空字节"},
  };
}

TEST(SaveSafety, ADamagedSaveWarnsOnOpenAndIsWrittenOnlyWhenThePlayerAgrees) {
  for (const DamagedSave& damaged : DamagedSaves()) {
    for (const QString& answer : {kCancel, kSaveAnyway}) {
      SCOPED_TRACE(std::string(damaged.what) + ", " + answer.toStdString());
      EditorWorld world;
      world.WriteTestFiles({"Other"});
      WriteBytes(world.characterFile("Hero"), damaged.bytes);
      world.Start();
      DialogAnswerer answerer;
      answerer.answer = [&](const QString&) { return answer; };
      const QString described = QString::fromUtf8(damaged.described);

      ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
      ASSERT_EQ(answerer.Texts().size(), 1);
      EXPECT_EQ(answerer.Icons()[0], QMessageBox::Warning);
      EXPECT_TRUE(answerer.Texts()[0].contains(world.characterFile("Hero")));
      EXPECT_TRUE(answerer.Texts()[0].contains(described)) << answerer.Texts()[0].toStdString();
      // What could be read is shown.
      EXPECT_EQ(world.window().statsGrid()->item(0, 1)->text(), "12");

      Save(world);
      ASSERT_EQ(answerer.Texts().size(), 2);
      EXPECT_EQ(answerer.Buttons()[1], (QStringList{kSaveAnyway, kCancel}));
      EXPECT_TRUE(answerer.Texts()[1].contains(described));
      const std::string after = ReadBytes(world.characterFile("Hero"));
      if (answer == kCancel) {
        EXPECT_EQ(after, damaged.bytes);
        EXPECT_FALSE(world.window().statusText().contains(QString::fromUtf8("已保存")));
        continue;
      }
      EXPECT_NE(after, damaged.bytes);
      EXPECT_EQ(after.find('\0'), std::string::npos);
      // What was written opens whole: no warning on the way back.
      ASSERT_TRUE(ClickItem(world.window().characterList(), "Other"));
      ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
      EXPECT_EQ(answerer.Texts().size(), 2);
      EXPECT_EQ(world.window().statsGrid()->item(0, 1)->text(), "12");
    }
  }
}

TEST(SaveSafety, ASaveChangedOnDiskIsOverwrittenOnlyWhenThePlayerAgrees) {
  for (const QString& answer : {kCancel, kSaveAnyway}) {
    SCOPED_TRACE(answer.toStdString());
    EditorWorld world;
    world.WriteTestFiles();
    world.Start();
    ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
    ASSERT_TRUE(TypeIntoCell(world.window().statsGrid(), 0, 1, "15"));
    // The game writes the file while the editor has it open.
    const std::string byTheGame = HeroWith(kLevel12, Indented(2, "\"Level\":\t77,"));
    WriteBytes(world.characterFile("Hero"), byTheGame);

    DialogAnswerer answerer;
    answerer.answer = [&](const QString&) { return answer; };
    Save(world);
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Titles()[0], QString::fromUtf8("存档已被修改"));
    EXPECT_EQ(answerer.Buttons()[0], (QStringList{kSaveAnyway, kCancel}));
    if (answer == kCancel) {
      EXPECT_EQ(ReadBytes(world.characterFile("Hero")), byTheGame);
      EXPECT_EQ(world.window().windowTitle(), kMarkedTitle);
    } else {
      EXPECT_EQ(ReadBytes(world.characterFile("Hero")), HeroWith(kLevel12, kLevel15));
      EXPECT_EQ(world.window().windowTitle(), kTitle);
    }
  }
}

TEST(SaveSafety, AReadOnlySaveIsNotWrittenAndTheEditsStayUnsaved) {
  EditorWorld world;
  world.WriteTestFiles();
  const QString hero = world.characterFile("Hero");
  world.Start();
  ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(world.window().statsGrid(), 0, 1, "15"));
  // chmod a-w; the superuser could still write it, and the editor must not.
  const QFile::Permissions writable = QFile::permissions(hero);
  ASSERT_TRUE(QFile::setPermissions(hero, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

  DialogAnswerer answerer;
  Save(world);
  QFile::setPermissions(hero, writable);
  ASSERT_EQ(answerer.Texts().size(), 1);
  EXPECT_EQ(answerer.Icons()[0], QMessageBox::Critical);
  EXPECT_TRUE(answerer.Texts()[0].contains(QString::fromUtf8("只读"))) << answerer.Texts()[0].toStdString();
  EXPECT_EQ(ReadBytes(hero), JoinCrLf(HeroLines()));
  EXPECT_EQ(world.window().windowTitle(), kMarkedTitle);
  EXPECT_FALSE(world.window().statusText().contains(QString::fromUtf8("已保存")));
  EXPECT_FALSE(QDir(world.characterFolder()).exists("editor-backups"));
}

// A save whose write fails: the player is told, and the table is not taken for saved. Once the
// cause is gone the next save goes through and the status line says so.
TEST(SaveSafety, AFailedSaveIsToldAndAGoodOneShowsTheTimeAndPath) {
  struct Failure {
    const char* what;
    std::function<void(EditorWorld&)> cause;
    std::function<void(EditorWorld&)> repair;
    bool unprivileged;  // root writes into read-only folders
    bool newFile = false;  // the repair writes a new file: the next save asks first
  };
  const std::string heroBytes = JoinCrLf(HeroLines());
  const Failure failures[] = {
      {"the file replaced by a folder",
       [](EditorWorld& w) {
         QFile::remove(w.characterFile("Hero"));
         QDir().mkpath(w.characterFile("Hero"));
       },
       [&](EditorWorld& w) {
         QDir().rmdir(w.characterFile("Hero"));
         WriteBytes(w.characterFile("Hero"), heroBytes);
       },
       false, true},
      {"a file where the backups go",
       [](EditorWorld& w) { WriteBytes(w.characterFolder() + "/editor-backups", "in the way"); },
       [](EditorWorld& w) { QFile::remove(w.characterFolder() + "/editor-backups"); }, false},
      {"the character folder made read-only",
       [](EditorWorld& w) {
         QFile::setPermissions(w.characterFolder(), QFile::ReadOwner | QFile::ExeOwner);
       },
       [](EditorWorld& w) {
         QFile::setPermissions(w.characterFolder(),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
       },
       true},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    if (failure.unprivileged && geteuid() == 0) continue;
    EditorWorld world;
    world.WriteTestFiles();
    const QString hero = world.characterFile("Hero");
    world.Start();
    ASSERT_TRUE(ClickItem(world.window().characterList(), "Hero"));
    EXPECT_EQ(world.window().statusText(), QString::fromUtf8("已打开 ") + hero);
    ASSERT_TRUE(TypeIntoCell(world.window().statsGrid(), 0, 1, "15"));

    failure.cause(world);
    DialogAnswerer answerer;
    Save(world);
    failure.repair(world);
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Icons()[0], QMessageBox::Critical);
    EXPECT_EQ(answerer.Titles()[0], QString::fromUtf8("未保存"));
    EXPECT_TRUE(answerer.Texts()[0].contains(hero));
    EXPECT_EQ(world.window().windowTitle(), kMarkedTitle);
    EXPECT_FALSE(world.window().statusText().contains(QString::fromUtf8("已保存")));
    EXPECT_EQ(ReadBytes(hero), heroBytes);

    // Another file in its place, even with the same bytes, is a change on disk: the same question
    // as for any other, and the save goes on when the player says so.
    answerer.answer = [](const QString&) { return QString::fromUtf8("仍然保存"); };
    Save(world);
    ASSERT_EQ(answerer.Texts().size(), failure.newFile ? 2 : 1);
    if (failure.newFile) {
      EXPECT_EQ(answerer.Titles()[1], QString::fromUtf8("存档已被修改"));
    }
    EXPECT_EQ(ReadBytes(hero), HeroWith(kLevel12, kLevel15));
    EXPECT_EQ(world.window().windowTitle(), kTitle);
    const QRegularExpression saved(QString::fromUtf8("^已保存 \\d\\d:\\d\\d:\\d\\d  ") +
                                   QRegularExpression::escape(hero) + "$");
    EXPECT_TRUE(saved.match(world.window().statusText()).hasMatch())
        << world.window().statusText().toStdString();
    // The label shows what fits of it, the beginning first.
    EXPECT_TRUE(world.window().statusLine()->text().startsWith(QString::fromUtf8("已保存 ")));
  }
}

// Quotes and backslashes typed into a cell are escaped once in the file and read back as typed.
TEST(SaveSafety, QuotesAndBackslashesAreStoredEscapedOnceAndReadBackAsTyped) {
  EditorWorld world;
  world.WriteTestFiles({"Other"});
  world.Start();
  MainScreen& window = world.window();
  const QString typed = "a\"b\\c";
  ASSERT_TRUE(ClickItem(window.characterList(), "Hero"));
  ASSERT_TRUE(TypeIntoCell(window.statsGrid(), 8, 1, typed));  // 敏捷 holds a text
  ShowPage(world, 1);
  ASSERT_TRUE(ClickItem(window.slotList(), QString::fromUtf8("武器")));
  ASSERT_TRUE(TypeIntoCell(window.affixGrid(), 0, 1, typed));  // a number before
  Save(world);

  auto expected = Replaced(HeroLines(), Indented(2, "\"Agility\":\t\"x\\\\y\""),
                           {Indented(2, "\"Agility\":\t\"a\\\"b\\\\c\"")});
  expected = Replaced(expected, Indented(8, "\"value\":\t7"), {Indented(8, "\"value\":\t\"a\\\"b\\\\c\"")});
  EXPECT_EQ(ReadBytes(world.characterFile("Hero")), JoinCrLf(expected));

  ASSERT_TRUE(ClickItem(window.characterList(), "Other"));
  ASSERT_TRUE(ClickItem(window.characterList(), "Hero"));
  EXPECT_EQ(window.statsGrid()->item(8, 1)->text(), typed);
  ASSERT_TRUE(ClickItem(window.slotList(), QString::fromUtf8("武器")));
  EXPECT_EQ(window.affixGrid()->item(0, 1)->text(), typed);
}

}  // namespace
