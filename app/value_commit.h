#pragma once
// Grid cells and the values behind them: what a cell shows, writing an edited cell back, and the
// hints an edit may deserve before it is stored.
#include <cstdint>
#include <string>
#include <string_view>

class JsonDocument;

// The text a cell shows for the node at `path`: a string as the player reads it (cell_text.h),
// any other value as stored. Empty when the path names no node; *nodeIndex gets the node (0 none)
// and *type its type.
std::string CellValue(const JsonDocument& document, std::string_view path,
                      int32_t* nodeIndex = nullptr, int32_t* type = nullptr);

// SetValue of the typed `text` at `path`: the type detected from the text (a string stays a
// string), a string escaped exactly once (StoredTextOf). A text equal to what the cell shows
// leaves the document as it is (re-setting it would turn a null or a container into text).
// False when the path names no node; *changed says whether the document changed.
bool CommitCellValue(JsonDocument& document, std::string_view path, const std::string& text,
                     bool* changed = nullptr);

// The same for node `node` (1-based), found by index: a path can be ambiguous where a save has
// two members of one name, and the tree edits the node the player picked.
bool CommitNodeValue(JsonDocument& document, int32_t node, const std::string& text,
                     bool* changed = nullptr);

enum class ValueHint {
  kNone,
  kNotANumber,  // the value holds a number and the text would be stored as text
  kOutOfRange,  // a number the game does not store: below 0 or above 2,147,483,647
};

// What an edit of a value (a statistic or an affix's) deserves before it is stored: the value at
// `path` now, and the typed text. A value held as text keeps its type, so only a number typed
// into it outside the range is hinted.
ValueHint StatValueHint(const JsonDocument& document, std::string_view path, std::string_view text);
// The same for node `node` (1-based).
ValueHint NodeValueHint(const JsonDocument& document, int32_t node, std::string_view text);
