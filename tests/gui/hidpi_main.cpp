// The main window at a scale factor of 2, as on a high-DPI screen: every control whole and
// readable. Qt reads QT_SCALE_FACTOR once, when the application starts, so this is a test binary
// of its own. With FENDRA_SCREENSHOT_2X set, the picture is saved there (scripts/screenshot.sh).
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/qt/qt_controls.h"
#include "tests/gui/gui_support.h"

using namespace guitest;

TEST(HighDpi, EveryControlIsWholeAndReadableAtTwiceTheScale) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
  EditorWorld world;
  ASSERT_TRUE(world.CopyDemoFiles()) << "demo files missing";
  world.Start();
  MainScreen& window = world.window();
  QStringList names = ItemTexts(window.characterList());
  names.sort();
  QString shown = names.first();
  for (const QString& name : names)
    if (name.front().unicode() >= 0x4E00) shown = name;
  ASSERT_TRUE(ClickItem(window.characterList(), shown));
  ASSERT_FALSE(window.statsGrid()->item(0, 1)->text().isEmpty());

  // Both pages: each shows controls of its own.
  for (int page : {1, 0}) {
    SCOPED_TRACE(page);
    window.tabs()->setCurrentIndex(page);
    EXPECT_EQ(LayoutFaults(window), QStringList());
  }
  QTest::qWait(50);
  const QImage image = window.grab().toImage();
  EXPECT_EQ(image.size(), QSize(1042, 926));
  EXPECT_EQ(image.devicePixelRatio(), 2.0);
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 8);

  const QByteArray target = qgetenv("FENDRA_SCREENSHOT_2X");
  if (!target.isEmpty()) {
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(target), "PNG"));
  }
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("QT_QPA_PLATFORMTHEME");
  qputenv("QT_SCALE_FACTOR", "2");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::qt::InstallMessagePump();
  guitest::GuardAgainstUnansweredDialogs();
  return RUN_ALL_TESTS();
}
