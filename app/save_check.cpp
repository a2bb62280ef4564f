#include "app/save_check.h"

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace {

// Whether a member name as written ends in a backslash that escapes nothing. The parser ends a
// name at the first quote, but any other JSON reader takes that backslash and quote for an
// escaped quote and reads on into the rest of the save.
bool EndsInLoneBackslash(std::string_view name) {
  size_t i = 0;
  while (i < name.size()) {
    if (platform::IsGbkLeadByte(static_cast<unsigned char>(name[i]))) {
      i += 2;  // a double-byte character; its trail byte may be a backslash
    } else if (name[i] == '\\') {
      if (i + 1 == name.size()) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

}  // namespace

bool CheckSaveText(std::string_view utf8Bytes, std::string* error) {
  JsonDocument reloaded;
  const int32_t code = reloaded.ParseText(Utf8ToAnsi(utf8Bytes), 1);
  if (code != 0 || !reloaded.IsParseComplete()) {
    if (error) *error = "parse error " + std::to_string(code);
    return false;
  }
  for (const JsonNode& node : reloaded.Nodes()) {
    if (node.parentType == kObject && EndsInLoneBackslash(node.name)) {
      if (error)
        *error = "the member name \"" + platform::GbkToUtf8(node.name) + "\" ends in a lone backslash";
      return false;
    }
  }
  std::string again;
  reloaded.ToJsonUtf8({}, {}, again, true);
  if (again != utf8Bytes) {
    if (error) *error = "the text reads back differently";
    return false;
  }
  return true;
}
