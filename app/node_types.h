#pragma once
// The six types of a node by the words the command line reads and prints.
#include <cstdint>
#include <optional>
#include <string_view>

// The six types by the words the CLI reads and prints: "text", "number", "boolean", "null",
// "object", "array" (NodeType codes kString .. kNull). An undetermined node reads as "text".
std::string_view TreeTypeWord(int32_t nodeType);
std::optional<int32_t> TreeTypeOfWord(std::string_view word);
