#include "app/value_commit.h"

#include "json/json_document.h"

bool CommitCellValue(JsonDocument& document, std::string_view path, const std::string& text) {
  int32_t node = 0;
  std::string shown = document.GetValue(path, {}, nullptr, false, &node);
  if (node == 0) return false;
  if (shown == text) return true;
  return document.SetValue(path, {}, text);
}
