// fendra-cli json nodes | get | info | print: the parser's and the lookup's view of a file.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "app/character_file.h"
#include "cli/command.h"
#include "cli/json_edit_commands.h"
#include "cli/json_output.h"
#include "json/json_document.h"

namespace cli {
namespace {

class NodesCommand : public Command {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command =
        json.add_subcommand("nodes", "parse FILE and print the node table and the parse state");
    command->add_option("FILE", file_, "the JSON file (\"-\": standard input)")->required();
    command->add_flag("--strict", strict_, "report syntax errors instead of repairing them");
    command->add_flag("--naming", naming_, "top-level naming mode");
    chunkOption_ = command->add_option("--chunk", chunk_, "feed the text in pieces of N bytes");
    command->add_flag("--finish", finish_, "close what is still open after the last piece");
    command->add_flag("--raw", raw_, "no UTF-8 <-> GBK conversion");
    return command;
  }

  int Execute() override {
    // Whether the input is chunked is taken from the option's count, so `--chunk 0` is refused
    // instead of being treated as absent.
    const bool chunked = chunkOption_->count() > 0;
    if (chunked && chunk_ < 1) return Fail(kExitUsage, "--chunk must be at least 1");
    std::string text;
    std::string error;
    if (!LoadJsonText(file_, raw_, text, &error)) return Fail(kExitUsage, error);
    // --naming passes kNamedTopLevel to every ParseBytes and 加入json字节集 call; without it they get
    // an empty optional.
    const std::optional<int32_t> naming = naming_ ? std::optional<int32_t>(kNamedTopLevel) : std::nullopt;

    JsonDocument document;
    if (!chunked) {
      document.ParseBytes(text, strict_ ? kStrict : kLax, naming);
    } else {
      // With 10 bytes and `--chunk 4` the pieces are [0,4), [4,8) and [8,10), because substr
      // shortens the last one. Only the first piece is given the strict or lax mode; the later
      // pieces get none.
      const size_t piece = static_cast<size_t>(chunk_);
      const std::string_view all(text);
      document.ParseBytes(all.substr(0, piece), strict_ ? kStrict : kLax, naming);
      for (size_t from = piece; from < all.size(); from += piece)
        document.加入json字节集(all.substr(from, piece), std::nullopt, naming);
    }
    // FinishParse runs only after the last piece. Without it a document left open shows 0 in the
    // status line's last field.
    if (finish_) document.FinishParse();

    std::string message;
    int32_t position = 0, line = 0, column = 0;
    // Read before the node lines are formatted, and printed in this order: error code, position,
    // line, column, then whether the parse is complete. The message line and the failing exit
    // status both follow the error code alone, not completeness.
    const int32_t errorCode = document.GetLastError(&message, &position, &line, &column);
    std::string out = FormatNodeLines(document, raw_);
    out += "status\t" + std::to_string(errorCode) + '\t' + std::to_string(position) + '\t' +
           std::to_string(line) + '\t' + std::to_string(column) + '\t' +
           (document.IsParseComplete() ? "1" : "0") + '\n';
    if (errorCode != 0) out += FormatMessageLine(message, raw_);
    WriteOut(out);
    return errorCode != 0 ? kExitFailed : kExitOk;
  }

 private:
  std::string file_;
  bool strict_ = false;
  bool naming_ = false;
  int64_t chunk_ = 0;
  CLI::Option* chunkOption_ = nullptr;
  bool finish_ = false;
  bool raw_ = false;
};

class GetCommand : public JsonTargetCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddTarget(json, "get", "read a node's value (GetValue)", false);
    command->add_flag("--decode", decode_, "unescape strings, count of containers");
    return command;
  }
  int Execute() override {
    JsonDocument document;
    if (const int failed = Load(document)) return failed;
    int32_t type = 0;
    int32_t k = 0;
    // The stored text is read with decoding off. When k is 0 no node was found, and the command
    // fails without printing anything.
    const std::string stored = document.GetValue(EnginePath(), Index(), &type, false, &k);
    if (k == 0) return kExitFailed;
    std::string value;
    if (!decode_)
      value = ToTerminal(stored, raw_);
    else if (type == kString)  // decoded into GBK, a character GBK cannot hold would be a "?"
      value = DecodedToTerminal(stored, raw_);
    else
      value = ToTerminal(document.GetValue(EnginePath(), Index(), nullptr, true), raw_);
    // Prints the type, the node index and the value, separated by tabs.
    WriteOut(std::to_string(type) + '\t' + std::to_string(k) + '\t' + value + '\n');
    return kExitOk;
  }

 private:
  bool decode_ = false;
};

class InfoCommand : public JsonTargetCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    return AddTarget(json, "info", "where a node stands in the tree", false);
  }
  int Execute() override {
    JsonDocument document;
    if (const int failed = Load(document)) return failed;
    const std::string path = EnginePath();
    const std::optional<int32_t> index = Index();
    // All five figures are taken for the same path and index. The line is printed even when k is
    // 0, but the exit status then reports failure.
    const int32_t k = document.ResolveNode(path, index);
    const int32_t children = document.ChildCount(path, index);
    const int32_t descendants = document.DescendantCount(path, index);
    const int32_t sibling = document.SiblingPosition(path, index);
    const int32_t parent = document.GetAncestor(path, index, 1);
    WriteOut("info\t" + std::to_string(k) + '\t' + std::to_string(children) + '\t' +
             std::to_string(descendants) + '\t' + std::to_string(sibling) + '\t' +
             std::to_string(parent) + '\t' + ToTerminal(document.GetNodePath(k), raw_) + '\n');
    return k == 0 ? kExitFailed : kExitOk;
  }
};

class PrintCommand : public JsonTargetCommand {
 public:
  CLI::App* Register(CLI::App& json) override {
    CLI::App* command = AddTarget(json, "print", "a node as JSON text (ToJsonText)", false);
    command->add_flag("--pretty", pretty_, "TAB indentation and CR LF line breaks");
    return command;
  }
  int Execute() override {
    JsonDocument document;
    if (const int failed = Load(document)) return failed;
    const std::string path = EnginePath();
    // Measured before it is built: the pretty text of a deeply nested document grows with depth
    // times nodes, far past what memory holds.
    const auto limit = static_cast<uint64_t>(kLargestCharacterFile);
    // Only a node that resolves is measured. `!raw_` is passed so that the UTF-8 conversion is
    // counted in the size, and the exact size is computed only for the refusal message.
    if (document.ResolveNode(path, Index()) != 0 &&
        !document.JsonTextFits(path, Index(), pretty_, !raw_, limit)) {
      const uint64_t size = document.ToJsonTextSize(path, Index(), pretty_, !raw_);
      return Fail(kExitUsage, "the text would be " + std::to_string(size) +
                                  " bytes, more than the 1 GiB a character file may hold; nothing "
                                  "was printed");
    }
    // Written out a block at a time as it is made (converted to UTF-8 on the way unless --raw):
    // the text is never held whole.
    const JsonDocument::TextSink out = [](std::string_view block) { WriteOut(block); };
    // A 0 from WriteJsonText makes the command fail.
    if (document.WriteJsonText(path, Index(), out, pretty_, !raw_) == 0) return kExitFailed;
    return kExitOk;
  }

 private:
  bool pretty_ = false;
};

}  // namespace

std::vector<std::unique_ptr<Command>> JsonCommands() {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<NodesCommand>());
  commands.push_back(std::make_unique<GetCommand>());
  commands.push_back(std::make_unique<InfoCommand>());
  commands.push_back(std::make_unique<PrintCommand>());
  // The four reading commands come first, then the edit commands, moved in from JsonEditCommands
  // in their own order.
  for (std::unique_ptr<Command>& command : JsonEditCommands()) commands.push_back(std::move(command));
  return commands;
}

}  // namespace cli
