#include "app/save_check.h"

#include "app/text_encoding.h"
#include "json/json_document.h"

bool CheckSaveText(std::string_view utf8Bytes, std::string* error) {
  JsonDocument reloaded;
  const int32_t code = reloaded.ParseText(Utf8ToAnsi(utf8Bytes), 1);
  if (code != 0 || !reloaded.IsParseComplete()) {
    if (error) *error = "parse error " + std::to_string(code);
    return false;
  }
  std::string again;
  reloaded.ToJsonUtf8({}, {}, again, true);
  if (again != utf8Bytes) {
    if (error) *error = "the text reads back differently";
    return false;
  }
  return true;
}
