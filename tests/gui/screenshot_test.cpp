// The main window with a demo character loaded, rendered by the real widgets. With
// FENDRA_SCREENSHOT set, the picture is saved there (scripts/screenshot.sh makes the README's).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "tests/gui/gui_support.h"

using namespace guitest;

TEST(Screenshot, MainWindowWithADemoCharacter) {
  EditorWorld world;
  ASSERT_TRUE(world.CopyDemoFiles()) << "demo files missing";
  world.Start();
  QListWidget* characters = world.window().characterList();
  ASSERT_GT(characters->count(), 0);
  // The demo character with a Chinese name shows off the list font, when there is one.
  QStringList names = ItemTexts(characters);
  names.sort();
  QString shown = names.first();
  for (const QString& name : names)
    if (name.front().unicode() >= 0x4E00) shown = name;
  ASSERT_TRUE(ClickItem(characters, shown));
  ASSERT_FALSE(world.window().statsGrid()->item(0, 1)->text().isEmpty());
  QTest::qWait(50);

  const QImage image = world.window().grab().toImage();
  ASSERT_EQ(image.size(), QSize(521, 463));
  // Something was drawn: more than a handful of colours.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 8);

  const QByteArray target = qgetenv("FENDRA_SCREENSHOT");
  if (!target.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(target), "PNG"));
  }
}

// The window a player sees before the game has made a save: the notice naming the folders looked
// in and the folder button, over the empty list. With FENDRA_SCREENSHOT_EMPTY set, saved there.
TEST(Screenshot, MainWindowWithoutCharacters) {
  EditorWorld world;
  if (!world.CopyDemoFiles()) GTEST_SKIP() << "demo files missing";
  QDir(world.characterFolder()).removeRecursively();
  world.Start();
  ASSERT_EQ(world.window().characterList()->count(), 0);
  QTest::qWait(50);
  const QImage image = world.window().grab().toImage();
  ASSERT_EQ(image.size(), QSize(521, 463));
  const QByteArray target = qgetenv("FENDRA_SCREENSHOT_EMPTY");
  if (!target.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(target), "PNG"));
  }
}

// The page of every value with the demo character 星月: its statistics and first equipped item
// opened. With FENDRA_SCREENSHOT_TREE set, saved there.
TEST(Screenshot, AllDataPageWithADemoCharacter) {
  EditorWorld world;
  if (!world.CopyDemoFiles()) GTEST_SKIP() << "demo files missing";
  world.Start();
  ASSERT_TRUE(ClickItem(world.window().characterList(), QString::fromUtf8("星月")));
  world.window().tabs()->setCurrentIndex(2);
  auto* view = world.window().widget()->findChild<QTreeView*>(QString::fromUtf8("全部数据"));
  ASSERT_NE(view, nullptr);
  QAbstractItemModel* model = view->model();
  ASSERT_GE(model->rowCount({}), 4);
  const QModelIndex stats = model->index(2, 0, {});
  const QModelIndex items = model->index(3, 0, {});
  ASSERT_EQ(stats.data().toString(), "Stats");
  ASSERT_EQ(items.data().toString(), "InventoryEquipped");
  view->expand(stats);
  view->expand(items);
  const QModelIndex first = model->index(0, 0, items);
  view->expand(first);
  view->setCurrentIndex(model->index(2, 0, first));
  QTest::qWait(50);
  const QImage image = world.window().grab().toImage();
  ASSERT_EQ(image.size(), QSize(521, 463));
  const QByteArray target = qgetenv("FENDRA_SCREENSHOT_TREE");
  if (!target.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(target), "PNG"));
  }
}
