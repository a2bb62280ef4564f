// fendra-editor: the save editor's window.
//
//   fendra-editor [CHARACTER_FOLDER]
//
// Without an argument the character files are discovered as usual; with one, that folder is used
// instead (for saves kept elsewhere). data.ini and data_.ini are read from the executable's folder.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "platform/pump.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_toolkit.h"

namespace {

constexpr const char* kUsage =
    "Usage: fendra-editor [CHARACTER_FOLDER]\n"
    "Edits Fendra character saves in a window. CHARACTER_FOLDER: the folder of the character\n"
    "files (*.json) to list instead of the discovered save folder.\n"
    "Without a display, use fendra-cli (fendra-cli --help).\n";

bool IsEmpty(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr || *value == '\0';
}

// Qt would abort with a terse message of its own; say what is missing and what to use instead.
bool NoDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return IsEmpty("DISPLAY") && IsEmpty("WAYLAND_DISPLAY") && IsEmpty("QT_QPA_PLATFORM");
#else
  return false;
#endif
}

bool IsHelp(const QString& argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && IsHelp(QString::fromLocal8Bit(argv[1]))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (NoDisplay()) {
    std::fputs("fendra-editor: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window "
               "cannot open.\nUse fendra-cli to list, inspect and edit characters from a terminal: "
               "fendra-cli --help\n",
               stderr);
    return 1;
  }

  QApplication qapp(argc, argv);  // takes Qt's own options (-platform, -style, ...) out of argv
  QApplication::setApplicationName("fendra-editor");
  QGuiApplication::setDesktopFileName("fendra-editor");

  AppPaths paths;  // an empty program folder means the executable's folder
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (arguments.size() == 1) {
    const QFileInfo folder(arguments[0]);
    if (!folder.isDir()) {
      std::fprintf(stderr, "fendra-editor: %s: no such folder\n", qPrintable(arguments[0]));
      return 2;
    }
    paths.characterFolder = QFile::encodeName(folder.absoluteFilePath()).toStdString();
  }

  platform::qt::InstallMessagePump();
  {
    // Start-up: the application objects first, then the main window, whose creation runs the
    // initialisation. Shutdown in reverse scope order: the window, then the objects. Closing the
    // window with unsaved edits asks first.
    platform::qt::QtToolkit toolkit;
    EditorApplication editor(std::move(paths), toolkit.dialogs(), toolkit.settings());
    MainWindow window(editor, toolkit);
    window.Start();
    QApplication::exec();
  }
  platform::SetMessagePump({});
  return 0;
}
