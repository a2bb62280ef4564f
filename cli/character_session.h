#pragma once
// What a character command opens: the characters listed as the window lists them (--saves, or
// save discovery), the catalogue and slots of --data, and one OpenCharacter. Questions the window
// would ask are answered by --force (yes) or refused.
#include <string>
#include <vector>

#include "app/open_character.h"
#include "app/save_editor.h"
#include "cli/command.h"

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

  // The characters found, as `list` prints them, and data.ini (read when first asked for).
  SaveEditor& saves() { return saves_; }
  const SaveEditor& catalogue();
  // The folder of data.ini and data_.ini.
  std::string DataFolder() const;
  OpenCharacter& character() { return character_; }

  // Opens the character NAME; a damaged save is warned about on standard error. Outside input
  // must not choose another path: a NAME with a separator, "." or "..", or one that is not a
  // listed file of the character folder, is refused (exit status 2, printed), and so is a file
  // that cannot be read; 0 when it is open. A command that writes takes the save's lock first and
  // keeps it to the end (another editor holding it: exit status 1).
  int Open(const std::string& name);
  // Saves the character: 0 when saved (or when the file holds the values already); otherwise
  // the reason printed and the exit status: 1 for a save refused (damaged or changed without
  // --force, locked, a text that would not load), 2 for a file that cannot be written.
  int Save();

  std::string ToTerminal(const std::string& gbk) const { return cli::ToTerminal(gbk, raw_); }
  // label<TAB>value, as the player reads the cells (ShownToTerminal).
  std::string Row(const std::string& label, const std::string& value) const;

 private:
  SessionOptions options_;
  bool raw_;
  SaveEditor saves_;
  bool catalogueRead_ = false;
  OpenCharacter character_;
};

// The English description of a damaged save's damage (UTF-8).
std::string DescribeDamage(const Damage& damage);

}  // namespace cli
