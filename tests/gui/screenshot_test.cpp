// The main window with a demo character loaded, rendered by the real widgets. With
// FENDRA_SCREENSHOT set, the picture is saved there (scripts/screenshot.sh makes the README's).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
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
