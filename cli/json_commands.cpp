// fendra-cli json: the group, and `json nodes` (the parser's view of a file).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_common.h"
#include "cli/json_output.h"
#include "json/json_document.h"

namespace cli {

namespace {

struct NodesOptions {
  std::string file;
  bool strict = false;
  bool naming = false;
  int64_t chunk = 0;
  CLI::Option* chunkOption = nullptr;
  bool finish = false;
  bool raw = false;
};

void RunNodes(const NodesOptions& options, int& exitCode) {
  if (options.chunkOption->count() > 0 && options.chunk < 1)
    throw Exit(kExitUsage, "--chunk must be at least 1");
  const std::string text = LoadJsonInput(options.file, options.raw);
  const std::optional<int32_t> naming = options.naming ? std::optional<int32_t>(1) : std::nullopt;

  JsonDocument document;
  if (options.chunkOption->count() == 0) {
    document.ParseBytes(text, options.strict ? 1 : 0, naming);
  } else {
    const size_t piece = static_cast<size_t>(options.chunk);
    const std::string_view all(text);
    document.ParseBytes(all.substr(0, piece), options.strict ? 1 : 0, naming);
    for (size_t from = piece; from < all.size(); from += piece)
      document.加入json字节集(all.substr(from, piece), std::nullopt, naming);
  }
  if (options.finish) document.FinishParse();

  std::string message;
  int32_t position = 0, line = 0, column = 0;
  const int32_t errorCode = document.GetLastError(&message, &position, &line, &column);
  std::string out = FormatNodeLines(document, options.raw);
  out += "status\t" + std::to_string(errorCode) + '\t' + std::to_string(position) + '\t' +
         std::to_string(line) + '\t' + std::to_string(column) + '\t' +
         (document.IsParseComplete() ? "1" : "0") + '\n';
  if (errorCode != 0) out += FormatMessageLine(message, options.raw);
  WriteOut(out);
  exitCode = errorCode != 0 ? kExitFailed : kExitOk;
}

}  // namespace

void RegisterJsonCommands(CLI::App& app, int& exitCode) {
  CLI::App* json = app.add_subcommand("json", "the JSON engine: parse, look up, print and edit");
  json->require_subcommand(1);

  auto options = std::make_shared<NodesOptions>();
  CLI::App* nodes = json->add_subcommand("nodes", "parse FILE and print the node table and the parse state");
  nodes->add_option("FILE", options->file, "the JSON file (\"-\": standard input)")->required();
  nodes->add_flag("--strict", options->strict, "report syntax errors instead of repairing them");
  nodes->add_flag("--naming", options->naming, "top-level naming mode");
  options->chunkOption =
      nodes->add_option("--chunk", options->chunk, "feed the text in pieces of N bytes");
  nodes->add_flag("--finish", options->finish, "close what is still open after the last piece");
  nodes->add_flag("--raw", options->raw, "no UTF-8 <-> GBK conversion");
  nodes->callback([options, &exitCode] { RunNodes(*options, exitCode); });

  RegisterJsonEditCommands(*json, exitCode);
}

}  // namespace cli
