#include "app/text_encoding.h"

#include "platform/codepage.h"

namespace {

void AppendEscapedUnit(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\u";
  out.push_back(kHex[unit >> 12 & 0xF]);
  out.push_back(kHex[unit >> 8 & 0xF]);
  out.push_back(kHex[unit >> 4 & 0xF]);
  out.push_back(kHex[unit & 0xF]);
}

}  // namespace

std::string Utf8ToAnsi(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    // ASCII runs are copied as they are: the common case of a save file.
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if (b == 0) break;  // the text ends at its first zero byte
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t cp = platform::DecodeUtf8(bytes, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendEscapedUnit(out, 0xD800 + (cp >> 10));
      AppendEscapedUnit(out, 0xDC00 + (cp & 0x3FF));
      continue;
    }
    uint16_t code = platform::GbkCodeOf(static_cast<char16_t>(cp));
    // A GBK character whose trail byte is a backslash (誠 is D5 5C) would read as an escape inside
    // a JSON string and swallow the closing quote: it is kept as \uXXXX, the same JSON data.
    if (code == 0 || (code & 0xFF) == 0x5C) {
      AppendEscapedUnit(out, cp);
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return out;
}

std::string AnsiToUtf8(std::string_view text) { return platform::GbkToUtf8(text); }
