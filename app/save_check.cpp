#include "app/save_check.h"

#include <algorithm>
#include <cstdint>

#include "app/text_encoding.h"
#include "json/json_document.h"

namespace {

bool Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

// A few bytes around `offset`, with control bytes and bytes above 0x7E shown as \xNN.
std::string Excerpt(std::string_view bytes, size_t offset) {
  const size_t from = offset > 16 ? offset - 16 : 0;
  const std::string_view piece = bytes.substr(from, 32);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char c : piece) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      shown.push_back(c);
    } else {
      shown += "\\x";
      shown.push_back(kHex[b >> 4]);
      shown.push_back(kHex[b & 0xF]);
    }
  }
  return shown;
}

}  // namespace

bool CheckSaveText(std::string_view utf8Bytes, std::string* error) {
  JsonDocument document;
  const int32_t code = document.ParseText(Utf8ToAnsi(utf8Bytes), 1);
  if (code != 0) {
    int32_t position = 0, line = 0, column = 0;
    document.GetLastError(nullptr, &position, &line, &column);
    return Fail(error, "the saved text does not load again: parse error " + std::to_string(code) +
                           " at line " + std::to_string(line + 1) + ", column " +
                           std::to_string(column) + " (byte " + std::to_string(position) + ")");
  }
  if (!document.IsParseComplete())
    return Fail(error, document.NodeCount() == 0
                           ? "the saved text holds no JSON document"
                           : "the saved text ends before its document is closed");
  std::string again;
  document.ToJsonUtf8({}, {}, again, true);
  if (again == utf8Bytes) return true;
  const auto differ = std::mismatch(again.begin(), again.end(), utf8Bytes.begin(), utf8Bytes.end());
  const auto offset = static_cast<size_t>(differ.first - again.begin());
  return Fail(error, "the saved text does not save again as the same bytes: they differ from byte " +
                         std::to_string(offset) + " on (" + std::to_string(utf8Bytes.size()) +
                         " bytes, again " + std::to_string(again.size()) + "): \"" +
                         Excerpt(utf8Bytes, offset) + "\" / \"" + Excerpt(again, offset) + "\"");
}
