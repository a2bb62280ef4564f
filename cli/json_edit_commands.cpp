// fendra-cli json get | info | print | set | rename | insert | delete | replace.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/character_file.h"
#include "cli/cli_common.h"
#include "cli/json_output.h"
#include "json/json_document.h"

namespace cli {

namespace {

// What every command of this file takes: FILE, PATH, --index and --raw.
struct Target {
  std::string file;
  std::string path;
  int32_t index = 0;
  CLI::Option* indexOption = nullptr;
  bool raw = false;

  std::optional<int32_t> Index() const {
    return indexOption->count() > 0 ? std::optional<int32_t>(index) : std::nullopt;
  }
  std::string Path() const { return ToEngine(path, raw); }
};

CLI::App* AddCommand(CLI::App& json, const std::string& name, const std::string& description,
                     Target& target, bool pathRequired) {
  CLI::App* command = json.add_subcommand(name, description);
  command->add_option("FILE", target.file, "the JSON file (\"-\": standard input)")->required();
  CLI::Option* path = command->add_option("PATH", target.path, "the node's path (\"\": the root)");
  if (pathRequired) path->required();
  target.indexOption = command->add_option("--index", target.index, "node index (wins over PATH)");
  command->add_flag("--raw", target.raw, "no UTF-8 <-> GBK conversion");
  return command;
}

// The file parsed as the editor loads a character: converted, lax.
JsonDocument LoadDocument(const Target& target) {
  JsonDocument document;
  document.ParseText(LoadJsonInput(target.file, target.raw));
  return document;
}

// Prints `result<TAB>r<TAB>k` and the node lines, or with write saves the document over FILE
// and prints only the result line. A failed operation changed nothing and writes nothing.
void FinishEdit(const Target& target, const JsonDocument& document, int64_t result,
                int32_t nodeIndex, bool write, int& exitCode) {
  const std::string resultLine =
      "result\t" + std::to_string(result) + '\t' + std::to_string(nodeIndex) + '\n';
  exitCode = result == 0 ? kExitFailed : kExitOk;
  if (!write) {
    WriteOut(resultLine + FormatNodeLines(document, target.raw));
    return;
  }
  if (result != 0) {
    std::string error;
    if (!SaveCharacterFile(target.file, document, &error)) throw Exit(kExitUsage, error);
  }
  WriteOut(resultLine);
}

// An edit command: FILE PATH ... [--index N] [--write] [--raw].
struct EditCommand {
  Target target;
  bool write = false;
};

CLI::App* AddEditCommand(CLI::App& json, const std::string& name, const std::string& description,
                         EditCommand& edit) {
  CLI::App* command = AddCommand(json, name, description, edit.target, true);
  command->add_flag("--write", edit.write,
                    "save the edited document over FILE as the editor saves a character");
  return command;
}

void RequireWritableFile(const EditCommand& edit) {
  if (edit.write && edit.target.file == "-") throw Exit(kExitUsage, "--write needs a file, not -");
}

std::optional<int32_t> Given(const CLI::Option* option, int32_t value) {
  return option->count() > 0 ? std::optional<int32_t>(value) : std::nullopt;
}

}  // namespace

void RegisterJsonEditCommands(CLI::App& json, int& exitCode) {
  // get
  {
    auto target = std::make_shared<Target>();
    auto decode = std::make_shared<bool>(false);
    CLI::App* command = AddCommand(json, "get", "read a node's value (GetValue)", *target, false);
    command->add_flag("--decode", *decode, "unescape strings, count of containers");
    command->callback([target, decode, &exitCode] {
      const JsonDocument document = LoadDocument(*target);
      int32_t type = 0;
      int32_t k = 0;
      const std::string value =
          document.GetValue(target->Path(), target->Index(), &type, *decode, &k);
      if (k == 0) {
        exitCode = kExitFailed;
        return;
      }
      WriteOut(std::to_string(type) + '\t' + std::to_string(k) + '\t' +
               ToTerminal(value, target->raw) + '\n');
      exitCode = kExitOk;
    });
  }
  // info
  {
    auto target = std::make_shared<Target>();
    CLI::App* command = AddCommand(json, "info", "where a node stands in the tree", *target, false);
    command->callback([target, &exitCode] {
      const JsonDocument document = LoadDocument(*target);
      const std::string path = target->Path();
      const std::optional<int32_t> index = target->Index();
      const int32_t k = document.ResolveNode(path, index);
      const int32_t children = document.ChildCount(path, index);
      const int32_t descendants = document.DescendantCount(path, index);
      const int32_t sibling = document.SiblingPosition(path, index);
      const int32_t parent = document.GetAncestor(path, index, 1);
      WriteOut("info\t" + std::to_string(k) + '\t' + std::to_string(children) + '\t' +
               std::to_string(descendants) + '\t' + std::to_string(sibling) + '\t' +
               std::to_string(parent) + '\t' + ToTerminal(document.GetNodePath(k), target->raw) +
               '\n');
      exitCode = k == 0 ? kExitFailed : kExitOk;
    });
  }
  // print
  {
    auto target = std::make_shared<Target>();
    auto pretty = std::make_shared<bool>(false);
    CLI::App* command = AddCommand(json, "print", "a node as JSON text (ToJsonText)", *target, false);
    command->add_flag("--pretty", *pretty, "TAB indentation and CR LF line breaks");
    command->callback([target, pretty, &exitCode] {
      const JsonDocument document = LoadDocument(*target);
      const std::string path = target->Path();
      // Measured before it is built: the pretty text of a deeply nested document grows with depth
      // times nodes, far past what memory holds.
      const uint64_t size = document.ToJsonTextSize(path, target->Index(), *pretty, !target->raw);
      if (size > static_cast<uint64_t>(kLargestCharacterFile))
        throw Exit(kExitUsage, "the text would be " + std::to_string(size) +
                                   " bytes, more than the 1 GiB a character file may hold; "
                                   "nothing was printed");
      std::string text;
      if (document.ToJsonText(path, target->Index(), text, *pretty) == 0) {
        exitCode = kExitFailed;
        return;
      }
      WriteOut(ToTerminal(text, target->raw));
      exitCode = kExitOk;
    });
  }
  // set
  {
    auto edit = std::make_shared<EditCommand>();
    auto value = std::make_shared<std::string>();
    auto type = std::make_shared<int32_t>(0);
    auto escape = std::make_shared<int32_t>(0);
    CLI::App* command = AddEditCommand(json, "set", "set a node's value (SetValue)", *edit);
    command->add_option("VALUE", *value, "the new value")->required();
    CLI::Option* typeOption = command->add_option("--type", *type, "0 automatic, 1 number, 2 string, 3 boolean");
    CLI::Option* escapeOption = command->add_option("--escape", *escape, "escapeFlags");
    command->callback([edit, value, type, escape, typeOption, escapeOption, &exitCode] {
      RequireWritableFile(*edit);
      JsonDocument document = LoadDocument(edit->target);
      int32_t k = 0;
      const bool done = document.SetValue(edit->target.Path(), edit->target.Index(),
                                          ToEngine(*value, edit->target.raw),
                                          Given(typeOption, *type), Given(escapeOption, *escape), &k);
      FinishEdit(edit->target, document, done ? 1 : 0, k, edit->write, exitCode);
    });
  }
  // rename
  {
    auto edit = std::make_shared<EditCommand>();
    auto name = std::make_shared<std::string>();
    auto escape = std::make_shared<int32_t>(0);
    CLI::App* command =
        AddEditCommand(json, "rename", "rename a member or move an element (SetName)", *edit);
    command->add_option("NAME", *name, "the new name, or the new index of an element")->required();
    CLI::Option* escapeOption = command->add_option("--escape", *escape, "escapeFlags");
    command->callback([edit, name, escape, escapeOption, &exitCode] {
      RequireWritableFile(*edit);
      JsonDocument document = LoadDocument(edit->target);
      int32_t k = 0;
      const bool done = document.SetName(edit->target.Path(), edit->target.Index(),
                                         ToEngine(*name, edit->target.raw),
                                         Given(escapeOption, *escape), &k);
      FinishEdit(edit->target, document, done ? 1 : 0, k, edit->write, exitCode);
    });
  }
  // insert
  {
    auto edit = std::make_shared<EditCommand>();
    auto position = std::make_shared<int32_t>(0);
    auto name = std::make_shared<std::string>();
    CLI::App* command =
        AddEditCommand(json, "insert", "insert a null member or element (InsertChild)", *edit);
    CLI::Option* positionOption = command->add_option("--position", *position, "0-based position");
    CLI::Option* nameOption = command->add_option("--name", *name, "member name, or \"[i]\"");
    command->callback([edit, position, name, positionOption, nameOption, &exitCode] {
      RequireWritableFile(*edit);
      JsonDocument document = LoadDocument(edit->target);
      std::optional<std::string> engineName;
      if (nameOption->count() > 0) engineName = ToEngine(*name, edit->target.raw);
      const int32_t r =
          document.InsertChild(edit->target.Path(), edit->target.Index(),
                               Given(positionOption, *position),
                               engineName ? std::optional<std::string_view>(*engineName)
                                          : std::nullopt);
      FinishEdit(edit->target, document, r, r, edit->write, exitCode);
    });
  }
  // delete
  {
    auto edit = std::make_shared<EditCommand>();
    CLI::App* command = AddEditCommand(json, "delete", "remove a node and its subtree", *edit);
    command->callback([edit, &exitCode] {
      RequireWritableFile(*edit);
      JsonDocument document = LoadDocument(edit->target);
      const std::string path = edit->target.Path();
      const int32_t k = document.ResolveNode(path, edit->target.Index());
      const bool done = document.DeleteNode(path, edit->target.Index());
      FinishEdit(edit->target, document, done ? 1 : 0, k, edit->write, exitCode);
    });
  }
  // replace
  {
    auto edit = std::make_shared<EditCommand>();
    auto text = std::make_shared<std::string>();
    auto keepName = std::make_shared<bool>(false);
    CLI::App* command =
        AddEditCommand(json, "replace", "replace a node by parsed JSON text", *edit);
    command->add_option("JSONTEXT", *text, "the JSON text")->required();
    command->add_flag("--keep-name", *keepName, "take the name the text gives its member");
    command->callback([edit, text, keepName, &exitCode] {
      RequireWritableFile(*edit);
      JsonDocument document = LoadDocument(edit->target);
      int32_t k = 0;
      const bool done = document.InsertJsonText(edit->target.Path(), edit->target.Index(),
                                                ToEngine(*text, edit->target.raw), *keepName, &k);
      FinishEdit(edit->target, document, done ? 1 : 0, k, edit->write, exitCode);
    });
  }
}

}  // namespace cli
