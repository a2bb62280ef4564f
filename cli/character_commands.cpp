// fendra-cli list | stats | set | slots | catalogue | affixes | set-affix | add-affix.
//
// Each opens the character it names (CharacterSession, an OpenCharacter) and runs the editor's
// own operations on it.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/affix_search.h"
#include "app/character_file.h"
#include "app/equipment_view.h"
#include "app/stats_table.h"
#include "app/value_commit.h"
#include "cli/character_commands.h"
#include "cli/character_session.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace cli {

// Registers the subcommand and its --raw flag. CLI11 binds raw_ by reference, so the parse fills
// it before Execute reads it.
CLI::App* CharacterCommand::AddCommand(CLI::App& app, const std::string& name,
                                       const std::string& description) {
  CLI::App* command = app.add_subcommand(name, description);
  // --saves and --data belong to the top level; they may also follow the command.
  command->fallthrough();
  command->add_flag("--raw", raw_, "no UTF-8 <-> GBK conversion");
  return command;
}

// A command that takes --force also writes the character. Setting writes_ here is what makes
// Options ask the session to take the save's lock before it reads the file.
void CharacterCommand::AddForce(CLI::App* command, const std::string& description) {
  command->add_flag("--force", force_, description);
  writes_ = true;
}

void CharacterCommand::AddName(CLI::App* command) {
  command->add_option("NAME", name_, "the character (file base name)")->required();
}

// The NonNegativeNumber check means item_ is never negative by the time Run sees it, though it may
// still lie past the end of InventoryEquipped.
void CharacterCommand::AddItem(CLI::App* command) {
  command->add_option("ITEM", item_, "index in InventoryEquipped")
      ->required()
      ->check(CLI::NonNegativeNumber);
}

// Called from Execute, after the parse, so it carries the parsed flags. SessionOptions holds its
// own copy of the GlobalOptions.
SessionOptions CharacterCommand::Options() const { return {globals_, raw_, force_, writes_}; }

// The order of the calls sets the order of the positionals on the command line: NAME, then ITEM,
// then the command's own (PATH VALUE, ROW VALUE, SECTION). takes_.force is both the test and the
// flag's help text, so a null pointer means no --force.
CLI::App* CharacterCommand::Register(CLI::App& app) {
  CLI::App* command = AddCommand(app, command_, description_);
  if (takes_.name) AddName(command);
  if (takes_.item) AddItem(command);
  AddArguments(*command);
  if (takes_.force) AddForce(command, takes_.force);
  return command;
}

// The session is built, and the characters listed, before anything else. Only a command that takes
// NAME opens one. A nonzero status from Open is returned as it is, and Run never runs. list, slots
// and catalogue get a session with no character open.
int CharacterCommand::Execute() {
  CharacterSession session(Options());
  if (takes_.name)
    if (const int failed = session.Open(name_)) return failed;
  return Run(session);
}

namespace {

// The INI format ends lines at CR LF only: a file with bare LF line ends is one long line and
// yields nothing, which would otherwise look like an empty file.
void WarnOnLoneLineFeeds(const GlobalOptions& globals, const std::string& fileName) {
  // The same choice of folder as CharacterSession::DataFolder: --data when given, else the
  // program's folder.
  const std::string folder = globals.data ? *globals.data : platform::ProgramFolder();
  const std::string path = platform::WithTrailingSeparator(folder) + fileName;
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  // A file that cannot be read gets no warning here; that is left to the code that parses it.
  if (!bytes) return;
  for (size_t i = 0; i < bytes->size(); ++i) {
    // A LF counts as lone when it is the first byte or follows anything but CR. For "a\r\nb\n",
    // the LF at index 2 passes and the LF at index 4 follows 'b', so one warning is printed and
    // the scan stops.
    if ((*bytes)[i] == '\n' && (i == 0 || (*bytes)[i - 1] != '\r')) {
      Warn(path + " has line ends of LF alone; INI lines end in CR LF, so its content is read as "
                  "one line");
      return;
    }
  }
}

// The window's hint about a typed value, as a warning: the value is stored as typed.
void WarnAboutHint(ValueHint hint, const std::string& where, const std::string& typed) {
  // Any other hint prints nothing, and no hint stops the value from being stored.
  if (hint == ValueHint::kNotANumber)
    Warn(where + " holds a number, and \"" + typed + "\" is not one; it is stored as text");
  else if (hint == ValueHint::kOutOfRange)
    Warn(where + ": " + typed + " is outside what the game stores (0 to 2147483647)");
}

// A name with its control characters as \n, \r, \t, \e or \xNN, and a backslash as two.
std::string EscapedName(const std::string& name) {
  std::string out;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // Backslash is doubled before the other cases, so a literal "\n" in a name (backslash then n)
    // prints as "\\n" and cannot be mistaken for an escaped line break.
    if (b == '\\') out += "\\\\";
    else if (b == '\n') out += "\\n";
    else if (b == '\r') out += "\\r";
    else if (b == '\t') out += "\\t";
    else if (b == 0x1B) out += "\\e";
    else if (b < 0x20 || b == 0x7F) out += std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
    else out += c;
  }
  return out;
}

class ListCommand : public CharacterCommand {
 public:
  explicit ListCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "list", "list the characters save discovery finds", {}) {}
  // --saves is checked before a session is built, so a mistyped folder is a usage error with its
  // reason instead of an empty list. The error_code overloads do not throw; a failed query counts
  // as "not a folder" or "no such folder".
  int Execute() override {
    if (globals_.saves) {
      std::error_code error;
      // Built from a u8string so the argument is read as UTF-8 on every platform, not in the
      // narrow locale encoding.
      const std::filesystem::path folder(
          std::u8string(globals_.saves->begin(), globals_.saves->end()));
      if (!std::filesystem::is_directory(folder, error))
        return Fail(kExitUsage, *globals_.saves + (std::filesystem::exists(folder, error)
                                                       ? ": not a folder"
                                                       : ": no such folder"));
    }
    return CharacterCommand::Execute();
  }

 protected:
  // Takes no NAME, so nothing is opened: the output is the session's listing alone, one escaped
  // base name per line.
  int Run(CharacterSession& session) override {
    std::string out;
    for (const std::string& file : session.saves().ListedFiles()) {
      // The file's own base name, so that it can be given back as NAME; a line break or an ESC in
      // it would break the one-name-a-line output or drive the terminal, so those are escaped.
      const std::string name = raw_ ? platform::Utf8ToGbkWithQuestionMarks(platform::FileBaseName(file, false))
                                    : platform::FileBaseName(file);
      out += EscapedName(name);
      out += '\n';
    }
    WriteOut(out);
    return kExitOk;
  }
};

class StatsCommand : public CharacterCommand {
 public:
  explicit StatsCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "stats", "the nine statistics of a character", {.name = true}) {}

 protected:
  int Run(CharacterSession& session) override {
    StatsTable stats;
    stats.AppendPaths();
    std::string out;
    // Rows are numbered from 1 and end at the first row whose path is empty, so StatsTable alone
    // decides how many rows print.
    for (int row = 1; !stats.PathOf(row).empty(); ++row)
      out += session.Row(StatsTable::LabelOf(row, Language::kSimplifiedChinese),
                         CellValue(session.character().document(), stats.PathOf(row)));
    WriteOut(out);
    return kExitOk;
  }
};

class SetCommand : public CharacterCommand {
 public:
  explicit SetCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "set", "set values by path and save the character",
                         {.name = true,
                          .force = "replace an object or array, and save over a damaged save or "
                                   "one changed on disk"}) {}
  int Execute() override {
    // Checked before the session is built, so an odd count fails as a usage error before any file
    // is listed, locked or read.
    if (pairs_.size() % 2 != 0) return Fail(kExitUsage, "set: every PATH needs a VALUE");
    return CharacterCommand::Execute();
  }

 protected:
  void AddArguments(CLI::App& command) override {
    // One positional collects every remaining argument; pairs are taken two at a time from index
    // 0.
    command.add_option("PATH VALUE", pairs_, "path and value, repeated")->required();
  }
  int Run(CharacterSession& session) override {
    OpenCharacter& character = session.character();
    const JsonDocument& document = character.document();
    StatsTable stats;
    stats.AppendPaths();
    for (size_t i = 0; i < pairs_.size(); i += 2) {
      const std::string& path = pairs_[i];
      // The path and the value are converted differently: the path the way loading converts a save
      // (JSON escapes), the value as typed cell text.
      const std::string enginePath = ToEngine(path, raw_);
      const std::string value = ToCell(pairs_[i + 1], raw_);
      int32_t type = 0;
      int32_t node = 0;
      document.GetValue(enginePath, {}, &type, false, &node);
      // GetValue leaves node at 0 when the path finds nothing. Earlier pairs may already be set in
      // memory, but Save is reached only after the loop, so the file on disk is untouched.
      if (node == 0) return Fail(kExitFailed, "no node at '" + path + "'; nothing was written");
      // Setting a value over an object or array would drop all its members, so this needs --force.
      if ((type == kObject || type == kArray) && !force_)
        return Fail(kExitFailed, "'" + path + "' is " + (type == kObject ? "an object" : "an array") +
                                     "; setting it would replace all it holds; nothing was written "
                                     "(--force replaces it)");
      // A stat gets the window's hints as warnings; the value is stored as typed.
      if (stats.RowOf(enginePath) > 0) WarnAboutHint(character.HintFor(enginePath, value), path, pairs_[i + 1]);
      character.SetValue(enginePath, value);
    }
    // One save for all pairs: either every pair reaches the file or none does.
    return session.Save();
  }

 private:
  std::vector<std::string> pairs_;
};

class SlotsCommand : public CharacterCommand {
 public:
  explicit SlotsCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "slots", "the equipment slots of data_.ini", {}) {}

 protected:
  int Run(CharacterSession& session) override {
    // Warns before reading, so a data_.ini with LF-only line ends does not pass as having no
    // slots.
    WarnOnLoneLineFeeds(globals_, "data_.ini");
    std::string out;
    for (const EquipmentSlot& slot : ReadSlots(session.DataFolder()))
      out += std::to_string(slot.item) + '\t' + session.ToTerminal(slot.name) + '\n';
    WriteOut(out);
    return kExitOk;
  }
};

class CatalogueCommand : public CharacterCommand {
 public:
  explicit CatalogueCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "catalogue", "the affixes of data.ini", {}) {}

 protected:
  void AddArguments(CLI::App& command) override {
    command.add_option("--find", find_, "only the affixes whose name, identifier or pinyin match");
  }
  int Run(CharacterSession& session) override {
    WarnOnLoneLineFeeds(globals_, "data.ini");
    // The picker's own list, searched as the picker's search field searches it.
    std::vector<std::string> ids;
    std::vector<std::string> names;
    session.catalogue().ListAffixes(ids, names);
    const AffixSearch search(ids, names);
    std::string out;
    // The search text is converted to GBK because ids and names are INI text. Find returns indices
    // into the two parallel vectors, and they are printed in the order it returns them.
    for (const int32_t i : search.Find(ToGbk(find_, raw_)))
      out += session.ToTerminal(ids[static_cast<size_t>(i)]) + '\t' +
             session.ToTerminal(names[static_cast<size_t>(i)]) + '\n';
    WriteOut(out);
    return kExitOk;
  }

 private:
  std::string find_;
};

class AffixesCommand : public CharacterCommand {
 public:
  explicit AffixesCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "affixes", "the rolled affixes of an equipped item",
                         {.name = true, .item = true}) {}

 protected:
  int Run(CharacterSession& session) override {
    std::string out;
    // Prints one label<TAB>value line for each row AffixRows yields for item_.
    for (const AffixRow& row : AffixRows(session.character().document(), item_, session.catalogue()))
      out += session.Row(row.name, row.value);
    WriteOut(out);
    return kExitOk;
  }
};

class SetAffixCommand : public CharacterCommand {
 public:
  explicit SetAffixCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "set-affix", "set the value of an affix row of an item and save",
                         {.name = true, .item = true,
                          .force = "save over a damaged save or one changed on disk"}) {}

 protected:
  void AddArguments(CLI::App& command) override {
    // PositiveNumber keeps row_ at 1 or more, so row_ - 1 below is never negative.
    command.add_option("ROW", row_, "affix row (1 = the first affix)")
        ->required()
        ->check(CLI::PositiveNumber);
    command.add_option("VALUE", value_, "the new value")->required();
  }
  int Run(CharacterSession& session) override {
    OpenCharacter& character = session.character();
    // The bound is checked before any write. For an item with 3 affix rows, ROW 3 passes and ROW 4
    // is refused.
    if (static_cast<size_t>(row_) > AffixRows(character.document(), item_, session.catalogue()).size())
      return Fail(kExitFailed, "item " + std::to_string(item_) + " has no affix row " +
                                   std::to_string(row_) + "; nothing was written");
    // The window's hints as warnings, the value stored as typed, as `set` does for a stat.
    const std::string value = ToCell(value_, raw_);
    // ROW counts from 1 and the path from 0: ROW 1 addresses affix index 0.
    const std::string path = AffixValuePath(item_, row_ - 1);
    WarnAboutHint(character.HintFor(path, value),
                  "item " + std::to_string(item_) + " affix row " + std::to_string(row_), value_);
    // A row that exists but has no value node is refused here, before Save, so nothing reaches the
    // file.
    if (character.SetValue(path, value) == OpenCharacter::SetOutcome::kNoNode)
      return Fail(kExitFailed, "affix row " + std::to_string(row_) +
                                   " has no value to set; nothing was written");
    return session.Save();
  }

 private:
  int32_t row_ = 0;
  std::string value_;
};

class AddAffixCommand : public CharacterCommand {
 public:
  explicit AddAffixCommand(const GlobalOptions& globals)
      : CharacterCommand(globals, "add-affix", "insert a catalogue affix into an item and save",
                         {.name = true, .item = true,
                          .force = "save over a damaged save or one changed on disk"}) {}

 protected:
  void AddArguments(CLI::App& command) override {
    command.add_option("SECTION", section_, "the affix's section in data.ini")->required();
  }
  int Run(CharacterSession& session) override {
    const SaveEditor& catalogue = session.catalogue();
    // Converted the way the catalogue's ids are held, so the exact-match search below compares GBK
    // with GBK.
    const std::string wanted = ToGbk(section_, raw_);
    std::vector<std::string> ids;
    std::vector<std::string> names;
    catalogue.ListAffixes(ids, names);
    // An unknown section is a usage error and is found before the character is touched.
    if (std::find(ids.begin(), ids.end(), wanted) == ids.end())
      return Fail(kExitUsage, "no affix '" + section_ + "' in data.ini");
    if (!session.character().InsertAffix(item_, catalogue.GetAffixFields(wanted)))
      return Fail(kExitFailed, "item " + std::to_string(item_) +
                                   " takes no affix (no MagicEffects with two members and a "
                                   "RolledAffixes array); nothing was written");
    // The row is printed only after the save succeeds; a failed save returns its status and prints
    // nothing on standard output.
    if (const int failed = session.Save()) return failed;
    WriteOut(session.Row(catalogue.AffixName(wanted), "100"));
    return kExitOk;
  }

 private:
  std::string section_;
};

}  // namespace

// Order here is the order `--help` lists them. The backup and tree groups come after the eight
// commands of this file, and every command shares the same GlobalOptions.
std::vector<std::unique_ptr<Command>> CharacterCommands(const GlobalOptions& globals) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ListCommand>(globals));
  commands.push_back(std::make_unique<StatsCommand>(globals));
  commands.push_back(std::make_unique<SetCommand>(globals));
  commands.push_back(std::make_unique<SlotsCommand>(globals));
  commands.push_back(std::make_unique<CatalogueCommand>(globals));
  commands.push_back(std::make_unique<AffixesCommand>(globals));
  commands.push_back(std::make_unique<SetAffixCommand>(globals));
  commands.push_back(std::make_unique<AddAffixCommand>(globals));
  for (std::unique_ptr<Command>& command : BackupCommands(globals)) commands.push_back(std::move(command));
  for (std::unique_ptr<Command>& command : TreeCommands(globals)) commands.push_back(std::move(command));
  return commands;
}

}  // namespace cli
