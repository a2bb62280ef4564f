#pragma once
// The editor's main window without a window, for the character commands: the same application,
// the same wiring (MainWindow) and the same handlers, on in-memory controls. A command selects,
// types and clicks where the user of the window would; questions the window would ask are
// answered by --force (yes) or refused.
#include <optional>
#include <string>

#include "app/editor_application.h"
#include "app/main_window.h"
#include "app/save_lock.h"
#include "cli/command.h"
#include "platform/memory_ui.h"

namespace cli {

struct SessionOptions {
  GlobalOptions globals;
  bool raw = false;
  bool force = false;  // yes to "save over a damaged save / one changed on disk?"
  bool writes = false;  // the command writes the character: it is locked before it is read
};

class CharacterSession {
 public:
  explicit CharacterSession(const SessionOptions& options);

  EditorApplication& app() { return app_; }
  ui::MemoryListBox& characters() { return *characters_; }
  ui::MemoryListBox& slots() { return *slots_; }
  ui::MemoryGrid& stats() { return *stats_; }
  ui::MemoryGrid& affixes() { return *affixes_; }
  MainWindow& window() { return window_; }
  ui::MemoryDialogs& dialogs() { return toolkit_.memoryDialogs(); }

  // Selects the character NAME in the list (loading it); a damaged save is warned about on
  // standard error. Outside input must not choose another path: a NAME with a separator, "." or
  // "..", or one that is not a listed file of the character folder, is refused (exit status 2,
  // printed), and so is a file that cannot be read; 0 when it is open. A command that writes takes
  // the save's lock first and keeps it to the end (another editor holding it: exit status 1).
  int SelectCharacter(const std::string& name);
  // Selects the slot of equipped item ITEM; an item that data_.ini names no slot for gets an
  // entry of its own, as if the list had one.
  void SelectItem(int32_t item);
  // "保存数据": 0 when saved; otherwise the reason printed and the exit status: 1 for a save
  // refused (damaged or changed without --force, or a text that would not load), 2 for a file
  // that cannot be written.
  int Save();

  // label<TAB>value for grid rows 1 and up, as the player reads the cells (ShownToTerminal).
  std::string Rows(const ui::Grid& grid) const;
  std::string RowLine(const ui::Grid& grid, int row) const;
  std::string ToTerminal(const std::string& gbk) const { return cli::ToTerminal(gbk, raw_); }

 private:
  static AppPaths PathsOf(const SessionOptions& options);

  bool raw_;
  bool writes_;
  SaveLock lock_;
  ui::MemoryToolkit toolkit_;
  EditorApplication app_;
  MainWindow window_;
  ui::MemoryListBox* characters_;
  ui::MemoryListBox* slots_;
  ui::MemoryGrid* stats_;
  ui::MemoryGrid* affixes_;
};

// The English description of a damaged save's damage (GBK parser messages converted).
std::string DescribeDamage(const Damage& damage);

}  // namespace cli
