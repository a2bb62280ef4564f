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

// Decodes one UTF-8 sequence at s[i] and advances i; an invalid or cut-off sequence gives U+FFFD
// for its longest valid prefix (at least one byte).
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  unsigned char b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int length;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; cp = b0 & 0x1F; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3; cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4; cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else { ++i; return 0xFFFD; }
  size_t k = i + 1;
  for (int n = 1; n < length; ++n, ++k) {
    if (k >= s.size()) { i = k; return 0xFFFD; }
    unsigned char b = static_cast<unsigned char>(s[k]);
    if (b < low || b > high) { i = k; return 0xFFFD; }
    low = 0x80; high = 0xBF;
    cp = cp << 6 | (b & 0x3F);
  }
  i = k;
  return cp;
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
    char32_t cp = DecodeUtf8(bytes, i);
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
