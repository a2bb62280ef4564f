#pragma once
// What the json commands share: reading FILE as the editor reads a character, and the node lines.
#include <string>

#include "app/character_file.h"

class JsonDocument;

namespace cli {

// FILE ("-" = standard input) read into `document` as the editor reads a character: converted
// (unless raw) and parsed laxly, with what was read recorded for a later save. False, with the
// reason in *error, when FILE cannot be read or is larger than a character file may be.
bool LoadJsonFile(const std::string& file, bool raw, JsonDocument& document,
                  LoadedCharacter* loaded, std::string* error);

// FILE's bytes through the loader's UTF-8 -> GBK conversion; with raw, unconverted. False, with
// the reason, as above.
bool LoadJsonText(const std::string& file, bool raw, std::string& text, std::string* error);

// One line per node: node<TAB>index<TAB>depth<TAB>type<TAB>parentType<TAB>name<TAB>value.
std::string FormatNodeLines(const JsonDocument& document, bool raw);

// "message<TAB>text" with CR shown as \r and LF as \n (text converted unless raw).
std::string FormatMessageLine(const std::string& gbkMessage, bool raw);

}  // namespace cli
