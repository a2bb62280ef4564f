#pragma once
// What the json commands share: reading FILE as the editor reads a character, and the node lines.
#include <string>

class JsonDocument;

namespace cli {

// FILE's bytes ("-" = standard input) through the loader's UTF-8 -> GBK conversion; with raw,
// the bytes unconverted. Throws Exit(kExitUsage) when FILE cannot be read or is larger than a
// character file may be (kLargestCharacterFile).
std::string LoadJsonInput(const std::string& file, bool raw);

// One line per node: node<TAB>index<TAB>depth<TAB>type<TAB>parentType<TAB>name<TAB>value.
std::string FormatNodeLines(const JsonDocument& document, bool raw);

// "message<TAB>text" with CR shown as \r and LF as \n (text converted unless raw).
std::string FormatMessageLine(const std::string& gbkMessage, bool raw);

}  // namespace cli
