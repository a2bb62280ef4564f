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
  const int32_t code = document.ParseText(Utf8ToGbkWithJsonEscapes(utf8Bytes), kStrict);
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
  // Saved again a block at a time and compared as it comes: no second text of the file's size.
  // Past the first difference only the bytes the message shows are kept.
  constexpr size_t kNone = std::string_view::npos;
  size_t written = 0;
  size_t differ = kNone;
  std::string after;  // the second save's bytes from the difference on, 32 at most
  const JsonDocument::TextSink compare = [&](std::string_view block) {
    if (differ == kNone) {
      const size_t room = written < utf8Bytes.size() ? utf8Bytes.size() - written : 0;
      const size_t n = std::min(room, block.size());
      const auto m = std::mismatch(block.begin(), block.begin() + static_cast<ptrdiff_t>(n),
                                   utf8Bytes.begin() + static_cast<ptrdiff_t>(written));
      const auto k = static_cast<size_t>(m.first - block.begin());
      if (k < block.size()) {
        differ = written + k;
        after.assign(block.substr(k, 32));
      }
    } else if (after.size() < 32) {
      after.append(block.substr(0, 32 - after.size()));
    }
    written += block.size();
  };
  document.WriteJsonText({}, {}, compare, true, true);
  if (differ == kNone && written == utf8Bytes.size()) return true;
  // The second save is the shorter one when nothing differed before it ended.
  const size_t offset = differ == kNone ? written : differ;
  const size_t from = offset > 16 ? offset - 16 : 0;
  const std::string near = std::string(utf8Bytes.substr(from, offset - from)) + after;
  return Fail(error, "the saved text does not save again as the same bytes: they differ from byte " +
                         std::to_string(offset) + " on (" + std::to_string(utf8Bytes.size()) +
                         " bytes, again " + std::to_string(written) + "): \"" +
                         Excerpt(utf8Bytes, offset) + "\" / \"" + Excerpt(near, offset - from) + "\"");
}
