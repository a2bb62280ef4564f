// Loading: LoadFile, LoadBytes and the line parser ParseBytes.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "ini/ini_document.h"
#include "ini/ini_gbk.h"
#include "platform/files.h"
#include "platform/pump.h"

namespace {

using platform::GbkCharLength;
using ini_detail::IsFullWidthSpace;

// Removes ASCII spaces and full-width spaces (A1 A1) at both ends; tabs stay.
//
// The end is found by walking forward one character at a time, never backwards byte by byte:
// in "B0 A1 A1" the last two bytes look like a full-width space but are the trail byte of B0 A1
// and a stray byte. Only an A1 A1 that starts on a character boundary is a space.
std::string_view TrimSpaces(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    if (text[begin] == ' ') {
      ++begin;
    } else if (IsFullWidthSpace(text, begin)) {
      begin += 2;
    } else {
      break;
    }
  }
  size_t end = begin;
  for (size_t pos = begin; pos < text.size();) {
    const size_t length = GbkCharLength(text, pos);
    const bool space = length == 1 ? text[pos] == ' ' : IsFullWidthSpace(text, pos);
    pos += length;
    if (!space) end = pos;
  }
  return text.substr(begin, end - begin);
}

// One line (without its CR LF) into `document`: a "[name]" makes `sectionName` current, a
// "key=value" sets the key there.
void ParseLine(IniDocument& document, std::string_view line, std::string& sectionName) {
  line = TrimSpaces(line.substr(0, line.find('\0')));
  if (line.empty()) return;
  if (line.front() == '[') {
    // "[name]": the first and the last byte go, whatever the last one is ("[abc" names "ab").
    // Bytes, not characters: a name always reads back from its own "[name]" line, even one
    // that ends in a stray lead byte, which "]" would otherwise complete as a trail byte.
    sectionName.assign(line.size() > 2 ? line.substr(1, line.size() - 2) : std::string_view());
  } else if (const size_t equals = line.find('='); equals != std::string_view::npos) {
    // "=" (0x3D) is never a GBK trail byte, so the first one found is a real one. The value
    // keeps its leading spaces; SetText refuses an empty key or an empty section name.
    document.SetText(sectionName, TrimSpaces(line.substr(0, equals)), line.substr(equals + 1));
  }
}

// Files are read a block at a time: the bytes of a big catalogue are never held whole beside
// the sections made of them.
constexpr size_t kReadBlock = size_t{64} << 10;

}  // namespace

bool IniDocument::LoadFile(const std::string& name, bool remember) {
  // `name` may be this document's own fileName, which the next line changes.
  const std::string path = name;
  fileName = remember ? path : std::string();
  if (!platform::FileExists(path)) return false;
  // As ParseBytes over the whole file: an empty file changes nothing.
  std::string pending;  // the bytes of a line not yet ended by CR LF
  size_t scanFrom = 0;  // where in `pending` a CR LF may start that was not looked for yet
  std::string sectionName;
  bool started = false;
  const bool read = platform::ReadFileInBlocks(path, kReadBlock, [&](std::string_view block) {
    if (block.empty()) return;
    if (!started) DiscardSections();
    started = true;
    pending.append(block);
    size_t lineStart = 0;
    for (;;) {
      const size_t lineEnd = pending.find("\r\n", scanFrom);
      if (lineEnd == std::string::npos) break;
      ParseLine(*this, std::string_view(pending).substr(lineStart, lineEnd - lineStart), sectionName);
      platform::PumpMessages();
      lineStart = scanFrom = lineEnd + 2;
    }
    // A CR at the very end may begin the next CR LF.
    scanFrom = std::max(lineStart, pending.empty() ? 0 : pending.size() - 1);
    pending.erase(0, lineStart);
    scanFrom -= lineStart;
  });
  if (!read) {
    if (started) DiscardSections();  // not a part of the file taken for the whole
    return false;
  }
  if (!started) return false;
  // The last line, when no CR LF ends it.
  if (!pending.empty()) {
    ParseLine(*this, pending, sectionName);
    platform::PumpMessages();
  }
  return true;
}

bool IniDocument::LoadBytes(std::string_view bytes) { return ParseBytes(bytes); }

bool IniDocument::ParseBytes(std::string_view bytes) {
  if (bytes.empty()) return false;
  DiscardSections();
  std::string sectionName;
  size_t lineStart = 0;
  for (;;) {
    // Only CR LF ends a line; a lone CR or LF is part of the line.
    const size_t lineEnd = bytes.find("\r\n", lineStart);
    std::string_view line =
        bytes.substr(lineStart, (lineEnd == std::string_view::npos ? bytes.size() : lineEnd) - lineStart);
    ParseLine(*this, line, sectionName);

    // The window may handle events (even ones touching this document) between lines; nothing
    // refers into the sections across this call.
    platform::PumpMessages();

    if (lineEnd == std::string_view::npos) break;
    lineStart = lineEnd + 2;
    if (lineStart == bytes.size()) break;  // a final CR LF ends the last line, it opens no new one
  }
  return true;
}
