// fendra-cli list | stats | set | slots | catalogue | affixes | set-affix | add-affix.
//
// They run the editor itself (CharacterSession): the window's handlers on in-memory controls.
#include <CLI/CLI.hpp>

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
#include "app/window_layouts.h"
#include "cli/character_commands.h"
#include "cli/character_session.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace cli {

CLI::App* CharacterCommand::AddCommand(CLI::App& app, const std::string& name,
                                       const std::string& description) {
  CLI::App* command = app.add_subcommand(name, description);
  // --saves and --data belong to the top level; they may also follow the command.
  command->fallthrough();
  command->add_flag("--raw", raw_, "no UTF-8 <-> GBK conversion");
  return command;
}

void CharacterCommand::AddForce(CLI::App* command, const std::string& description) {
  command->add_flag("--force", force_, description);
  writes_ = true;
}

void CharacterCommand::AddName(CLI::App* command) {
  command->add_option("NAME", name_, "the character (file base name)")->required();
}

void CharacterCommand::AddItem(CLI::App* command) {
  command->add_option("ITEM", item_, "index in InventoryEquipped")
      ->required()
      ->check(CLI::NonNegativeNumber);
}

SessionOptions CharacterCommand::Options() const { return {globals_, raw_, force_, writes_}; }

namespace {

// The INI format ends lines at CR LF only: a file with bare LF line ends is one long line and
// yields nothing, which would otherwise look like an empty file.
void WarnOnLoneLineFeeds(const GlobalOptions& globals, const std::string& fileName) {
  const std::string folder = globals.data ? *globals.data : platform::ProgramFolder();
  const std::string path = platform::WithTrailingSeparator(folder) + fileName;
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return;
  for (size_t i = 0; i < bytes->size(); ++i) {
    if ((*bytes)[i] == '\n' && (i == 0 || (*bytes)[i - 1] != '\r')) {
      Warn(path + " has line ends of LF alone; INI lines end in CR LF, so its content is read as "
                  "one line");
      return;
    }
  }
}

// A name with its control characters as \n, \r, \t, \e or \xNN, and a backslash as two.
std::string EscapedName(const std::string& name) {
  std::string out;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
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
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    return AddCommand(app, "list", "list the characters save discovery finds");
  }
  int Execute() override {
    if (globals_.saves) {
      std::error_code error;
      const std::filesystem::path folder(
          std::u8string(globals_.saves->begin(), globals_.saves->end()));
      if (!std::filesystem::is_directory(folder, error))
        return Fail(kExitUsage, *globals_.saves + (std::filesystem::exists(folder, error)
                                                       ? ": not a folder"
                                                       : ": no such folder"));
    }
    CharacterSession session(Options());
    const std::vector<std::string>& listed = session.app().saveEditor().ListedFiles();
    std::string out;
    for (int i = 0; i < session.characters().ItemCount(); ++i) {
      // The file's own base name, so that it can be given back as NAME; a line break or an ESC in
      // it would break the one-name-a-line output or drive the terminal, so those are escaped.
      const std::string name = raw_ ? session.characters().ItemText(i)
                                    : platform::FileBaseName(listed[static_cast<size_t>(i)]);
      out += EscapedName(name);
      out += '\n';
    }
    WriteOut(out);
    return kExitOk;
  }
};

class StatsCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "stats", "the nine statistics of a character");
    AddName(command);
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.SelectCharacter(name_)) return failed;
    WriteOut(session.Rows(session.stats()));
    return kExitOk;
  }

};

class SetCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "set", "set values by path and save the character");
    AddName(command);
    command->add_option("PATH VALUE", pairs_, "path and value, repeated")->required();
    AddForce(command,
             "replace an object or array, and save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    if (pairs_.size() % 2 != 0) return Fail(kExitUsage, "set: every PATH needs a VALUE");
    CharacterSession session(Options());
    if (const int failed = session.SelectCharacter(name_)) return failed;
    JsonDocument& document = session.app().document();
    for (size_t i = 0; i < pairs_.size(); i += 2) {
      const std::string& path = pairs_[i];
      const std::string enginePath = ToEngine(path, raw_);
      const std::string value = ToCell(pairs_[i + 1], raw_);
      int32_t type = 0;
      int32_t node = 0;
      document.GetValue(enginePath, {}, &type, false, &node);
      if (node == 0) return Fail(kExitFailed, "no node at '" + path + "'; nothing was written");
      if ((type == kObject || type == kArray) && !force_)
        return Fail(kExitFailed, "'" + path + "' is " + (type == kObject ? "an object" : "an array") +
                                     "; setting it would replace all it holds; nothing was written "
                                     "(--force replaces it)");
      // A stat gets the window's hints as warnings; the value is stored as typed.
      const int row = session.app().statsTable().RowOf(enginePath);
      const ValueHint hint = row > 0 ? StatValueHint(document, enginePath, value) : ValueHint::kNone;
      if (hint == ValueHint::kNotANumber)
        Warn(path + " holds a number, and \"" + pairs_[i + 1] + "\" is not one; it is stored as text");
      else if (hint == ValueHint::kOutOfRange)
        Warn(path + ": " + pairs_[i + 1] + " is outside what the game stores (0 to 2147483647)");
      session.app().RecordEdit(node, [&] { return CommitCellValue(document, enginePath, value); });
    }
    return session.Save();
  }

 private:
  std::vector<std::string> pairs_;
};

class SlotsCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    return AddCommand(app, "slots", "the equipment slots of data_.ini");
  }
  int Execute() override {
    WarnOnLoneLineFeeds(globals_, "data_.ini");
    CharacterSession session(Options());
    std::string out;
    for (int i = 0; i < session.slots().ItemCount(); ++i)
      out += std::to_string(session.slots().ItemData(i)) + '\t' +
             session.ToTerminal(session.slots().ItemText(i)) + '\n';
    WriteOut(out);
    return kExitOk;
  }
};

class CatalogueCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "catalogue", "the affixes of data.ini");
    command->add_option("--find", find_, "only the affixes whose name, identifier or pinyin match");
    return command;
  }
  int Execute() override {
    WarnOnLoneLineFeeds(globals_, "data.ini");
    CharacterSession session(Options());
    // The picker's own list, searched as the picker's search field searches it.
    session.window().OpenAffixPicker();
    const AffixPickerControls& picker = session.window().pickerControls();
    if (!find_.empty() && picker.search) {
      picker.search->SetText(ToGbk(find_, raw_));
      session.app().OnAffixSearchChanged(picker);
    }
    const std::vector<std::string>& sections = session.app().PickerSections();
    std::string out;
    for (int i = 0; i < picker.affixList->ItemCount(); ++i)
      out += session.ToTerminal(sections[static_cast<size_t>(i)]) + '\t' +
             session.ToTerminal(picker.affixList->ItemText(i)) + '\n';
    WriteOut(out);
    return kExitOk;
  }

 private:
  std::string find_;
};

class AffixesCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command = AddCommand(app, "affixes", "the rolled affixes of an equipped item");
    AddName(command);
    AddItem(command);
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.SelectCharacter(name_)) return failed;
    session.SelectItem(item_);
    WriteOut(session.Rows(session.affixes()));
    return kExitOk;
  }

};

class SetAffixCommand : public CharacterCommand {
 public:
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command =
        AddCommand(app, "set-affix", "set the value of an affix row of an item and save");
    AddName(command);
    AddItem(command);
    command->add_option("ROW", row_, "affix row (1 = the first affix)")
        ->required()
        ->check(CLI::PositiveNumber);
    command->add_option("VALUE", value_, "the new value")->required();
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.SelectCharacter(name_)) return failed;
    session.SelectItem(item_);
    if (row_ >= session.affixes().RowCount())
      return Fail(kExitFailed, "item " + std::to_string(item_) + " has no affix row " +
                                   std::to_string(row_) + "; nothing was written");
    // The window's hints as warnings, the value stored as typed, as `set` does for a stat.
    const std::string value = ToCell(value_, raw_);
    const ValueHint hint =
        StatValueHint(session.app().document(), AffixValuePath(item_, row_ - 1), value);
    const std::string where = "item " + std::to_string(item_) + " affix row " + std::to_string(row_);
    if (hint == ValueHint::kNotANumber)
      Warn(where + " holds a number, and \"" + value_ + "\" is not one; it is stored as text");
    else if (hint == ValueHint::kOutOfRange)
      Warn(where + ": " + value_ + " is outside what the game stores (0 to 2147483647)");
    auto& answer = session.dialogs().answer;
    const auto asked = answer;
    answer = [](const ui::MemoryDialogs::Shown&) { return 0; };
    session.affixes().Edit(row_, 1, value);
    answer = asked;
    if (!session.app().LastEditApplied())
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
  using CharacterCommand::CharacterCommand;
  CLI::App* Register(CLI::App& app) override {
    CLI::App* command =
        AddCommand(app, "add-affix", "insert a catalogue affix into an item and save");
    AddName(command);
    AddItem(command);
    command->add_option("SECTION", section_, "the affix's section in data.ini")->required();
    AddForce(command, "save over a damaged save or one changed on disk");
    return command;
  }
  int Execute() override {
    CharacterSession session(Options());
    if (const int failed = session.SelectCharacter(name_)) return failed;
    session.SelectItem(item_);
    session.window().OpenAffixPicker();
    const AffixPickerControls& picker = session.window().pickerControls();
    const std::vector<std::string>& sections = session.app().PickerSections();
    const std::string wanted = ToGbk(section_, raw_);
    int choice = -1;
    for (size_t i = 0; i < sections.size() && choice < 0; ++i)
      if (sections[i] == wanted) choice = static_cast<int>(i);
    if (choice < 0) return Fail(kExitUsage, "no affix '" + section_ + "' in data.ini");
    picker.affixList->SetCurrentSelection(choice);
    if (!session.app().OnInsertClicked(picker))
      return Fail(kExitFailed, "item " + std::to_string(item_) +
                                   " takes no affix (no MagicEffects with two members and a "
                                   "RolledAffixes array); nothing was written");
    if (const int failed = session.Save()) return failed;
    WriteOut(session.RowLine(session.affixes(), session.affixes().RowCount() - 1));
    return kExitOk;
  }

 private:
  std::string section_;
};

}  // namespace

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
  return commands;
}

}  // namespace cli
