// fendra-cli ini sections | keys | get | dump | set | remove
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "ini/ini_document.h"
#include "platform/files.h"

namespace cli {
namespace {

struct IniArguments {
  std::string file;
  std::string section;
  std::string key;
  std::string value;
  std::string defaultText;
  bool asInteger = false;
  bool write = false;
  bool raw = false;
};

// FILE as the editor loads it: raw bytes, no remembered name. An existing empty file is an
// empty document; a file that is missing or cannot be read ends the command.
void Load(IniDocument& doc, const std::string& file) {
  if (doc.LoadFile(file)) return;
  if (!platform::FileExists(file)) throw Exit(kExitUsage, "cannot read " + file + ": no such file");
  if (!platform::ReadWholeFile(file)) throw Exit(kExitUsage, "cannot read " + file);
}

void PrintLines(const std::vector<std::string>& texts, bool raw) {
  std::string out;
  for (const std::string& text : texts) {
    out += ToTerminal(text, raw);
    out += '\n';
  }
  WriteOut(out);
}

// After an edit: the file's new bytes on standard output, or with --write saved over FILE.
// A refused edit writes nothing.
int Finish(IniDocument& doc, bool edited, const IniArguments& args) {
  if (!args.write) {
    WriteOut(doc.ToBytes());
  } else if (edited && !doc.SaveFile(args.file)) {
    throw Exit(kExitUsage, "cannot write " + args.file);
  }
  return edited ? kExitOk : kExitFailed;
}

int32_t ParseIntegerDefault(const std::string& text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [stop, error] = std::from_chars(begin, end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    throw Exit(kExitUsage, "--default with --int needs a whole number in the int32 range: " + text);
  }
  return value;
}

CLI::App* AddCommand(CLI::App& ini, const std::string& name, const std::string& description,
                     IniArguments& args) {
  CLI::App* command = ini.add_subcommand(name, description);
  command->add_option("FILE", args.file, "INI file (raw GBK bytes)")->required();
  command->add_flag("--raw", args.raw, "no UTF-8 <-> GBK conversion of arguments and output");
  return command;
}

}  // namespace

void RegisterIniCommands(CLI::App& app, int& exitCode) {
  CLI::App* ini = app.add_subcommand("ini", "inspect and edit INI files with the INI engine");
  ini->require_subcommand(1);
  auto args = std::make_shared<IniArguments>();

  CLI::App* sections = AddCommand(*ini, "sections", "print each section name", *args);
  sections->callback([args, &exitCode] {
    IniDocument doc;
    Load(doc, args->file);
    std::vector<std::string> names;
    doc.GetSectionNames(&names);
    PrintLines(names, args->raw);
    exitCode = kExitOk;
  });

  CLI::App* keys = AddCommand(*ini, "keys", "print each key of a section", *args);
  keys->add_option("SECTION", args->section)->required();
  keys->callback([args, &exitCode] {
    IniDocument doc;
    Load(doc, args->file);
    std::vector<std::string> names;
    doc.GetKeyNames(ToEngine(args->section, args->raw), names);
    PrintLines(names, args->raw);
    exitCode = kExitOk;
  });

  CLI::App* get = AddCommand(*ini, "get", "print the value of a key", *args);
  get->add_option("SECTION", args->section)->required();
  get->add_option("KEY", args->key)->required();
  CLI::Option* defaultOption =
      get->add_option("--default", args->defaultText, "returned when the key is missing");
  get->add_flag("--int", args->asInteger, "read the value as an integer (GetInteger)");
  get->callback([args, defaultOption, &exitCode] {
    const bool hasDefault = defaultOption->count() > 0;
    std::optional<int32_t> defaultInteger;
    if (args->asInteger && hasDefault) defaultInteger = ParseIntegerDefault(args->defaultText);
    IniDocument doc;
    Load(doc, args->file);
    const std::string section = ToEngine(args->section, args->raw);
    const std::string key = ToEngine(args->key, args->raw);
    if (args->asInteger) {
      WriteOut(std::to_string(doc.GetInteger(section, key, defaultInteger)) + "\n");
    } else {
      std::optional<std::string> defaultText;
      if (hasDefault) defaultText = ToEngine(args->defaultText, args->raw);
      WriteOut(ToTerminal(doc.GetText(section, key, defaultText), args->raw) + "\n");
    }
    exitCode = kExitOk;
  });

  CLI::App* dump = AddCommand(*ini, "dump", "print the file as the engine writes it", *args);
  dump->callback([args, &exitCode] {
    IniDocument doc;
    Load(doc, args->file);
    WriteOut(doc.ToBytes());
    exitCode = kExitOk;
  });

  CLI::App* set = AddCommand(*ini, "set", "set a key, then print (or --write) the file", *args);
  set->add_option("SECTION", args->section)->required();
  set->add_option("KEY", args->key)->required();
  set->add_option("VALUE", args->value)->required();
  set->add_flag("--write", args->write, "save over FILE instead of printing");
  set->callback([args, &exitCode] {
    IniDocument doc;
    Load(doc, args->file);
    const bool edited = doc.SetText(ToEngine(args->section, args->raw),
                                    ToEngine(args->key, args->raw), ToEngine(args->value, args->raw));
    exitCode = Finish(doc, edited, *args);
  });

  CLI::App* remove =
      AddCommand(*ini, "remove", "remove a key or a section, then print (or --write) the file", *args);
  remove->add_option("SECTION", args->section)->required();
  CLI::Option* keyOption = remove->add_option("KEY", args->key, "without it the whole section goes");
  remove->add_flag("--write", args->write, "save over FILE instead of printing");
  remove->callback([args, keyOption, &exitCode] {
    IniDocument doc;
    Load(doc, args->file);
    const std::string section = ToEngine(args->section, args->raw);
    const bool edited = keyOption->count() > 0
                            ? doc.Remove(section, ToEngine(args->key, args->raw))
                            : doc.Remove(section);
    exitCode = Finish(doc, edited, *args);
  });
}

}  // namespace cli
