#include "cli/command.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>

#include "app/text_encoding.h"
#include "json/json_text.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace cli {

int Fail(int code, const std::string& message) {
  std::fflush(stdout);
  if (!message.empty()) std::fprintf(stderr, "fendra-cli: %s\n", message.c_str());
  return code;
}

void Warn(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "fendra-cli: warning: %s\n", message.c_str());
}

std::optional<std::string> ReadInputFile(const std::string& file) {
  if (file == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  return platform::ReadWholeFile(file);
}

std::string ToEngine(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : Utf8ToAnsi(utf8);
}

std::string ToGbk(std::string_view utf8, bool raw) {
  return raw ? std::string(utf8) : platform::Utf8ToGbk(utf8);
}

std::string ToTerminal(std::string_view gbk, bool raw) {
  return raw ? std::string(gbk) : platform::GbkToUtf8(gbk);
}

namespace {

// The unit of a "\uXXXX" at text[i], or -1 when there is none there.
int32_t EscapedUnitAt(std::string_view text, size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int32_t unit = 0;
  for (size_t j = i + 2; j < i + 6; ++j) {
    const char c = text[j];
    const int v = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (v < 0) return -1;
    unit = unit << 4 | v;
  }
  return unit;
}

// The UTF-16 units of the "\uXXXX" at text[i] when it stands for a character GBK cannot hold (as
// the loader and a cell keep such a character): a whole surrogate pair, or a unit GBK has no
// character for. Empty for anything else (no escape, NUL, a lone surrogate, a GBK character).
std::u16string CharacterEscapeAt(std::string_view text, size_t i) {
  const int32_t unit = EscapedUnitAt(text, i);
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    const int32_t low = EscapedUnitAt(text, i + 6);
    if (low >= 0xDC00 && low <= 0xDFFF)
      return {static_cast<char16_t>(unit), static_cast<char16_t>(low)};
  } else if (unit > 0 && (unit < 0xDC00 || unit > 0xDFFF) &&
             platform::GbkCodeOf(static_cast<char16_t>(unit)) == 0) {
    return {static_cast<char16_t>(unit)};
  }
  return {};
}

bool IsLead(char c) { return platform::IsGbkLeadByte(static_cast<unsigned char>(c)); }

// GBK -> UTF-8 with each such escape turned into its character; the runs between escapes go
// through `convert` (GBK -> UTF-8). A backslash starts an escape of two bytes when `escaped`.
template <typename Convert>
std::string WithCharacters(std::string_view gbk, bool escaped, Convert convert) {
  std::string out;
  size_t from = 0;  // start of the run not yet converted
  size_t i = 0;
  while (i < gbk.size()) {
    if (IsLead(gbk[i])) {
      i += 2;  // a double-byte character; its trail byte may be a backslash
      continue;
    }
    if (gbk[i] != '\\') {
      ++i;
      continue;
    }
    const std::u16string units = CharacterEscapeAt(gbk, i);
    if (units.empty()) {
      // In a stored string the escaped byte goes with its backslash ("\\u..." is a backslash).
      i += escaped && i + 1 < gbk.size() && !IsLead(gbk[i + 1]) ? 2 : 1;
      continue;
    }
    out += convert(gbk.substr(from, i - from));
    out += platform::Utf16ToUtf8(units);
    i += 6 * units.size();
    from = i;
  }
  out += convert(gbk.substr(from));
  return out;
}

}  // namespace

std::string ShownToTerminal(std::string_view gbk, bool raw) {
  if (raw) return std::string(gbk);
  return WithCharacters(gbk, false, [](std::string_view run) { return platform::GbkToUtf8(run); });
}

std::string DecodedToTerminal(std::string_view stored, bool raw) {
  if (raw) {
    std::string text;
    UnescapeJsonText(stored, text);
    return text;
  }
  return WithCharacters(stored, true, [](std::string_view run) {
    std::string text;
    UnescapeJsonText(run, text);
    return platform::GbkToUtf8(text);
  });
}

void WriteOut(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }

}  // namespace cli
