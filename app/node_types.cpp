#include "app/node_types.h"

#include "json/json_document.h"

std::string_view TreeTypeWord(int32_t nodeType) {
  switch (nodeType) {
    case kNumber: return "number";
    case kBoolean: return "boolean";
    case kObject: return "object";
    case kArray: return "array";
    case kNull: return "null";
    default: return "text";  // a string, or a token the parser left undetermined (written as one)
  }
}

std::optional<int32_t> TreeTypeOfWord(std::string_view word) {
  for (const int32_t type : {kString, kNumber, kBoolean, kNull, kObject, kArray})
    if (TreeTypeWord(type) == word) return type;
  return std::nullopt;
}
