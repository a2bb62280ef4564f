#pragma once
// Writing an edited grid cell back into the character.
#include <string>
#include <string_view>

class JsonDocument;

// SetValue of `text` at `path` (type detected, default escaping). A cell shows the stored value
// text, a string in its escaped form; committing that same text unchanged would escape it a second
// time (\" becoming \\\") or turn a null or a container into a string, so an unchanged cell leaves
// the document as it is. False when the path names no node.
bool CommitCellValue(JsonDocument& document, std::string_view path, const std::string& text);
