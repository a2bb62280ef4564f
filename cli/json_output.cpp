#include "cli/json_output.h"

#include "app/character_file.h"
#include "app/text_encoding.h"
#include "cli/cli_common.h"
#include "json/json_document.h"

namespace cli {

std::string LoadJsonInput(const std::string& file, bool raw) {
  // A file too large for the engine is refused before it is read; standard input has no size
  // to look at first.
  std::string error;
  if (file != "-" && !CharacterFileFits(file, &error)) throw Exit(kExitUsage, error);
  std::string bytes = ReadInputFile(file);
  if (bytes.size() > static_cast<size_t>(kLargestCharacterFile))
    throw Exit(kExitUsage, "standard input is larger than 1 GiB, more than the engine reads");
  return raw ? bytes : Utf8ToAnsi(bytes);
}

std::string FormatNodeLines(const JsonDocument& document, bool raw) {
  std::string out;
  int32_t index = 0;
  for (const JsonNode& node : document.Nodes()) {
    ++index;
    out += "node\t" + std::to_string(index) + '\t' + std::to_string(node.depth) + '\t' +
           std::to_string(node.type) + '\t' + std::to_string(node.parentType) + '\t' +
           ToTerminal(node.name, raw) + '\t' + ToTerminal(node.value, raw) + '\n';
  }
  return out;
}

std::string FormatMessageLine(const std::string& gbkMessage, bool raw) {
  std::string shown;
  for (char c : ToTerminal(gbkMessage, raw)) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else shown.push_back(c);
  }
  return "message\t" + shown + '\n';
}

}  // namespace cli
