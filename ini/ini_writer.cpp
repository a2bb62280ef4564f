// Writing: line-break encoding of values, ToBytes and SaveFile.
#include <string>
#include <string_view>

#include "ini/ini_document.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kEncodedLineBreak = "{\\r\\n}";

// CR and LF are never GBK trail bytes, so a plain byte search finds only real line breaks.
void AppendEncoded(std::string& out, std::string_view text) {
  size_t from = 0;
  for (size_t found; (found = text.find(kLineBreak, from)) != std::string_view::npos;) {
    out.append(text, from, found - from);
    out.append(kEncodedLineBreak);
    from = found + kLineBreak.size();
  }
  out.append(text, from);
}

}  // namespace

std::string IniDocument::EncodeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEncoded(out, text);
  return out;
}

std::string IniDocument::DecodeLineBreaks(std::string_view text) {
  // "{", "\", "r", "n" and "}" can all be GBK trail bytes, so the marker is only matched where a
  // character starts: a "{" that ends a double-byte character does not open one.
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    if (text.compare(pos, kEncodedLineBreak.size(), kEncodedLineBreak) == 0) {
      out.append(kLineBreak);
      pos += kEncodedLineBreak.size();
      continue;
    }
    const size_t length = platform::GbkCharLength(text, pos);
    out.append(text, pos, length);
    pos += length;
  }
  return out;
}

std::string IniDocument::ToBytes() const {
  size_t total = 0;
  for (const IniSection& section : sections) {
    total += section.name.size() + 4;
    for (const IniEntry& entry : section.entries) total += entry.key.size() + entry.value.size() + 3;
  }
  std::string out;
  out.reserve(total);
  for (const IniSection& section : sections) {
    out += '[';
    out += section.name;
    out += "]\r\n";
    for (const IniEntry& entry : section.entries) {
      out += entry.key;
      out += '=';
      AppendEncoded(out, entry.value);
      out += kLineBreak;
    }
  }
  return out;
}

bool IniDocument::SaveFile(std::optional<std::string> name) {
  const std::string& target = name ? *name : fileName;
  if (target.empty()) return false;
  return platform::ReplaceFileAtomically(target, ToBytes());
}
