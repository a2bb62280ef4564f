#pragma once
// The last look at a save before it is written: would the file load again, and as the same?
#include <string>
#include <string_view>

// True when `utf8Bytes`, the pretty text about to be written as a character file, loads again:
// converted as loading converts it (Utf8ToGbkWithJsonEscapes), it parses strictly without an error and
// completely, and the engine writes it back (ToJsonUtf8, pretty) as the very same bytes, so that
// save, load, save is a fixed point. Otherwise false, with a readable English reason in *error:
// the parse error's code, line and column, or the first byte where the second save differs.
// Cost: one parse and one save of the text.
bool CheckSaveText(std::string_view utf8Bytes, std::string* error = nullptr);
