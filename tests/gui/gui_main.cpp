// The GUI tests run the real widgets on Qt's offscreen platform, whatever the environment says:
// ctest starts this binary without a display. Qt's own dialogs, never a desktop's native ones,
// so that the tests can answer them.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/qt/qt_controls.h"
#include "tests/gui/gui_support.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qunsetenv("QT_QPA_PLATFORMTHEME");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  platform::qt::InstallMessagePump();
  guitest::GuardAgainstUnansweredDialogs();
  return RUN_ALL_TESTS();
}
