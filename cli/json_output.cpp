/*
 * Reads a json command's FILE and formats what the json commands print. A named file gets a size
 * check and then goes to LoadCharacter, while standard input ("-") is read whole by ReadJsonBytes
 * and then handed to LoadCharacterBytes. LoadJsonText makes the same read but only converts the
 * bytes and does not parse them. The two formatters turn a parsed document, or a GBK message, into
 * tab-separated lines through ToTerminal.
 */
#include "cli/json_output.h"

#include "app/text_encoding.h"
#include "cli/command.h"
#include "json/json_document.h"

namespace cli {
namespace {

// FILE's bytes, refused before reading when it is too large for the engine; standard input has no
// size to look at first.
bool ReadJsonBytes(const std::string& file, std::string& bytes, std::string* error) {
  if (file != "-" && !CharacterFileFits(file, error)) return false;
  std::optional<std::string> read = ReadInputFile(file);
  if (!read) {
    *error = "cannot read " + file;
    return false;
  }
  // A named file was already measured by CharacterFileFits, so this check is what catches standard
  // input, and the message names it for that reason.
  if (read->size() > static_cast<size_t>(kLargestCharacterFile)) {
    *error = "standard input is larger than 1 GiB, more than the engine reads";
    return false;
  }
  bytes = *std::move(read);
  return true;
}

}  // namespace

bool LoadJsonFile(const std::string& file, bool raw, JsonDocument& document,
                  LoadedCharacter* loaded, std::string* error) {
  if (file != "-") {
    // A file is read and parsed a block at a time, never held whole.
    if (!CharacterFileFits(file, error)) return false;
    LoadedCharacter read = LoadCharacter(file, document, raw);
    if (!read.readable) {
      *error = "cannot read " + file;
      return false;
    }
    if (loaded) *loaded = std::move(read);
    return true;
  }
  std::string bytes;
  if (!ReadJsonBytes(file, bytes, error)) return false;
  LoadedCharacter read = LoadCharacterBytes(file, std::move(bytes), document, raw);
  if (loaded) *loaded = std::move(read);
  return true;
}

bool LoadJsonText(const std::string& file, bool raw, std::string& text, std::string* error) {
  std::string bytes;
  if (!ReadJsonBytes(file, bytes, error)) return false;
  if (!raw) Utf8ToGbkWithJsonEscapesInPlace(bytes);
  text = std::move(bytes);
  return true;
}

std::string FormatNodeLines(const JsonDocument& document, bool raw) {
  std::string out;
  int32_t index = 0;
  for (const JsonNode& node : document.Nodes()) {
    // Numbering starts at 1, the same as node numbers elsewhere, where node n is Nodes()[n - 1].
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
    // CR and LF are escaped so that a message with line breaks still prints as exactly one output
    // line.
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else shown.push_back(c);
  }
  return "message\t" + shown + '\n';
}

}  // namespace cli
