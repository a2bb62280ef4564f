#pragma once
// The six types of a node as the player and the command line name them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/texts.h"

// The six types by the words the CLI reads and prints: "text", "number", "boolean", "null",
// "object", "array" (NodeType codes kString .. kNull). An undetermined node reads as "text".
std::string_view TreeTypeWord(int32_t nodeType);
std::optional<int32_t> TreeTypeOfWord(std::string_view word);
// The type's caption in the window (文本, 数字, 真/假, 空值, 对象, 数组), GBK.
std::string TreeTypeCaption(int32_t nodeType, Language language);
