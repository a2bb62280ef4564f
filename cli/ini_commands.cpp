// fendra-cli ini sections | keys | get | dump | set | remove
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "ini/ini_document.h"
#include "platform/files.h"

namespace cli {
namespace {

// What every ini command takes: FILE and --raw.
class IniCommand : public Command {
 protected:
  // Creates the subcommand under `ini` and binds the required FILE and the --raw flag to this
  // object's fields. Every derived command therefore reads `file_` and `raw_` after parsing, and
  // adds its own options to the returned App.
  CLI::App* AddFile(CLI::App& ini, const std::string& name, const std::string& description) {
    CLI::App* command = ini.add_subcommand(name, description);
    command->add_option("FILE", file_, "INI file (raw GBK bytes)")->required();
    command->add_flag("--raw", raw_, "no UTF-8 <-> GBK conversion of arguments and output");
    return command;
  }

  // FILE as the editor loads it: raw bytes, no remembered name. An existing empty file is an
  // empty document; 0, or the exit status of a file that is missing or cannot be read.
  int Load(IniDocument& doc) const {
    // LoadFile is tried first. Only when it refuses are the two checks below made, to tell a
    // missing file from one that cannot be read. A file that exists and reads whole but was
    // refused still gives 0, and doc is left as LoadFile left it.
    if (doc.LoadFile(file_)) return 0;
    if (!platform::FileExists(file_)) return Fail(kExitUsage, "cannot read " + file_ + ": no such file");
    if (!platform::ReadWholeFile(file_)) return Fail(kExitUsage, "cannot read " + file_);
    return 0;
  }

  // The whole output is built in one string and written once. Each text is converted for the
  // terminal unless --raw and ends with a newline, so an empty list writes an empty string.
  void PrintLines(const std::vector<std::string>& texts) const {
    std::string out;
    for (const std::string& text : texts) out += ToTerminal(text, raw_) + '\n';
    WriteOut(out);
  }

  // Every section, key and value taken from the command line passes through this before it reaches
  // IniDocument, so UTF-8 arguments match the file's GBK bytes. With --raw the bytes go through as
  // typed.
  std::string Gbk(const std::string& utf8) const { return ToGbk(utf8, raw_); }

  std::string file_;
  bool raw_ = false;
};

// Prints the section names one per line, in the order GetSectionNames fills them.
class SectionsCommand : public IniCommand {
 public:
  CLI::App* Register(CLI::App& ini) override { return AddFile(ini, "sections", "print each section name"); }
  int Execute() override {
    IniDocument doc;
    // Load gives 0 to go on, or the exit status to hand back unchanged.
    if (const int failed = Load(doc)) return failed;
    std::vector<std::string> names;
    doc.GetSectionNames(&names);
    PrintLines(names);
    return kExitOk;
  }
};

class KeysCommand : public IniCommand {
 public:
  CLI::App* Register(CLI::App& ini) override {
    CLI::App* command = AddFile(ini, "keys", "print each key of a section");
    command->add_option("SECTION", section_)->required();
    return command;
  }
  int Execute() override {
    IniDocument doc;
    if (const int failed = Load(doc)) return failed;
    std::vector<std::string> names;
    // Only the section is converted. The key names come back in the file's bytes and PrintLines
    // converts them for output.
    doc.GetKeyNames(Gbk(section_), names);
    PrintLines(names);
    return kExitOk;
  }

 private:
  std::string section_;
};

class GetCommand : public IniCommand {
 public:
  CLI::App* Register(CLI::App& ini) override {
    CLI::App* command = AddFile(ini, "get", "print the value of a key");
    command->add_option("SECTION", section_)->required();
    command->add_option("KEY", key_)->required();
    defaultOption_ = command->add_option("--default", default_, "returned when the key is missing");
    command->add_flag("--int", asInteger_, "read the value as an integer (GetInteger)");
    return command;
  }
  int Execute() override {
    // Whether --default was given is taken from the option's count, not from `default_` being
    // non-empty, so `--default ""` counts as a given default.
    const bool hasDefault = defaultOption_->count() > 0;
    std::optional<int32_t> defaultInteger;
    // With --int the default is parsed before FILE is loaded, so a bad default fails with the
    // usage status even when FILE is missing. from_chars must use up every character. "12" gives
    // 12. "12x" stops at 'x', "3000000000" reports out of range, and "+5" and " 5" stop at once.
    // All of these are refused, as is an empty string.
    if (asInteger_ && hasDefault) {
      int32_t value = 0;
      const char* end = default_.data() + default_.size();
      auto [stop, error] = std::from_chars(default_.data(), end, value);
      if (default_.empty() || error != std::errc() || stop != end)
        return Fail(kExitUsage,
                    "--default with --int needs a whole number in the int32 range: " + default_);
      defaultInteger = value;
    }
    IniDocument doc;
    if (const int failed = Load(doc)) return failed;
    const std::string section = Gbk(section_);
    const std::string key = Gbk(key_);
    if (asInteger_) {
      // Without --default, GetInteger is given an empty optional. The value printed in that case
      // is whatever IniDocument returns.
      WriteOut(std::to_string(doc.GetInteger(section, key, defaultInteger)) + "\n");
    } else {
      std::optional<std::string> defaultText;
      // The text default is converted to GBK like the section and key. ToTerminal then converts
      // the result, found or default, back for output.
      if (hasDefault) defaultText = Gbk(default_);
      WriteOut(ToTerminal(doc.GetText(section, key, defaultText), raw_) + "\n");
    }
    return kExitOk;
  }

 private:
  std::string section_;
  std::string key_;
  std::string default_;
  CLI::Option* defaultOption_ = nullptr;
  bool asInteger_ = false;
};

class DumpCommand : public IniCommand {
 public:
  CLI::App* Register(CLI::App& ini) override {
    return AddFile(ini, "dump", "print the file as the engine writes it");
  }
  int Execute() override {
    IniDocument doc;
    if (const int failed = Load(doc)) return failed;
    // ToBytes is written without ToTerminal, even without --raw, so dump prints the file's own
    // encoding rather than UTF-8.
    WriteOut(doc.ToBytes());
    return kExitOk;
  }
};

// set and remove: after the edit the file's new bytes on standard output, or with --write saved
// over FILE. A refused edit writes nothing.
class IniEditCommand : public IniCommand {
 public:
  // Without --write the document's bytes are printed whatever Edit returned. With --write,
  // SaveFile runs only after an accepted edit. The exit status is kExitOk for an accepted edit and
  // kExitFailed for a refused one, with kExitUsage taking precedence when saving fails.
  int Execute() override {
    IniDocument doc;
    if (const int failed = Load(doc)) return failed;
    const bool edited = Edit(doc);
    if (!write_) {
      WriteOut(doc.ToBytes());
    } else if (edited && !doc.SaveFile(file_)) {
      return Fail(kExitUsage, "cannot write " + file_);
    }
    return edited ? kExitOk : kExitFailed;
  }

 protected:
  // SECTION is added right after FILE, so the positional order is FILE SECTION, then the command's
  // own KEY and VALUE.
  CLI::App* AddEdit(CLI::App& ini, const std::string& name, const std::string& description) {
    CLI::App* command = AddFile(ini, name, description);
    command->add_option("SECTION", section_)->required();
    return command;
  }
  // Kept apart from AddEdit so each command adds --write after its own positionals.
  void AddWrite(CLI::App* command) {
    command->add_flag("--write", write_, "save over FILE instead of printing");
  }
  // Returns whether IniDocument accepted the edit. Execute uses this both to decide on saving and
  // to choose the exit status.
  virtual bool Edit(IniDocument& doc) = 0;

  std::string section_;
  bool write_ = false;
};

class SetCommand : public IniEditCommand {
 public:
  CLI::App* Register(CLI::App& ini) override {
    CLI::App* command = AddEdit(ini, "set", "set a key, then print (or --write) the file");
    command->add_option("KEY", key_)->required();
    command->add_option("VALUE", value_)->required();
    AddWrite(command);
    return command;
  }
  // Section, key and value are all converted before SetText, so a UTF-8 value is stored as GBK
  // unless --raw.
  bool Edit(IniDocument& doc) override { return doc.SetText(Gbk(section_), Gbk(key_), Gbk(value_)); }

 private:
  std::string key_;
  std::string value_;
};

class RemoveCommand : public IniEditCommand {
 public:
  CLI::App* Register(CLI::App& ini) override {
    CLI::App* command =
        AddEdit(ini, "remove", "remove a key or a section, then print (or --write) the file");
    // The option is kept so Edit can tell an omitted KEY from an empty one. `remove FILE S ""`
    // removes the key named "" in S, not the whole section S.
    keyOption_ = command->add_option("KEY", key_, "without it the whole section goes");
    AddWrite(command);
    return command;
  }
  bool Edit(IniDocument& doc) override {
    return keyOption_->count() > 0 ? doc.Remove(Gbk(section_), Gbk(key_)) : doc.Remove(Gbk(section_));
  }

 private:
  std::string key_;
  CLI::Option* keyOption_ = nullptr;
};

}  // namespace

// Hands back one object per ini subcommand, in the order sections, keys, get, dump, set, remove.
std::vector<std::unique_ptr<Command>> IniCommands() {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<SectionsCommand>());
  commands.push_back(std::make_unique<KeysCommand>());
  commands.push_back(std::make_unique<GetCommand>());
  commands.push_back(std::make_unique<DumpCommand>());
  commands.push_back(std::make_unique<SetCommand>());
  commands.push_back(std::make_unique<RemoveCommand>());
  return commands;
}

}  // namespace cli
