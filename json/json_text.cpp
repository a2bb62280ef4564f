#include "json/json_text.h"

#include <limits>
#include <new>

#include "platform/codepage.h"

namespace {

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A buffer of `size` bytes to write a text into; false (and `out` cleared) when there is no
// memory for it: the engine reports no exceptions.
bool MakeBuffer(std::string& buffer, size_t size, std::string& out) {
  try {
    buffer.resize(size);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

void EscapeJsonText(std::string_view in, std::string& out, bool nonAsciiAsU, bool escapeSlash) {
  // Worst case: a control byte becomes six bytes (\u001F), and so does a lone 0x80 or 0xFF with
  // the \u option (\u20AC).
  std::string buffer;
  if (!MakeBuffer(buffer, in.size() * 6, out)) return;
  char* const begin = buffer.data();
  char* p = begin;
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (platform::IsGbkLeadByte(b)) {
      if (platform::GbkCharLength(in, i) == 1) {
        // No character: alone, it would pair with the closing quote when the text is converted.
        *p++ = platform::kGbkDefaultChar;
        continue;
      }
      // One double-byte character. One whose trail byte is 0x5C ("\\"), such as 誠 (D5 5C), is
      // written as \uXXXX: copied as bytes, its trail byte would read as an escape and hide the
      // closing quote, or be doubled by the table below.
      if (nonAsciiAsU || in[i + 1] == '\\') {
        p = platform::WriteUnitEscape(p, platform::GbkCharToUnit(in.substr(i, 2)));
      } else {
        *p++ = static_cast<char>(b);
        *p++ = in[i + 1];
      }
      ++i;
      continue;
    }
    if (b >= 0x80) {
      // 0x80 (euro sign) and 0xFF are characters of one byte.
      if (nonAsciiAsU) p = platform::WriteUnitEscape(p, platform::GbkCharToUnit(in.substr(i, 1)));
      else *p++ = static_cast<char>(b);
      continue;
    }
    switch (b) {
      case 0x08: *p++ = '\\'; *p++ = 'b'; break;
      case 0x0C: *p++ = '\\'; *p++ = 'f'; break;
      case 0x0A: *p++ = '\\'; *p++ = 'n'; break;
      case 0x0D: *p++ = '\\'; *p++ = 'r'; break;
      case 0x09: *p++ = '\\'; *p++ = 't'; break;
      case 0x22: *p++ = '\\'; *p++ = '"'; break;
      case 0x5C: *p++ = '\\'; *p++ = '\\'; break;
      case 0x2F:
        if (escapeSlash) *p++ = '\\';
        *p++ = '/';
        break;
      default:
        // Standard parsers refuse raw control bytes in a string.
        if (b < 0x20) p = platform::WriteUnitEscape(p, b);
        else *p++ = static_cast<char>(b);
        break;
    }
  }
  buffer.resize(static_cast<size_t>(p - begin));
  out = std::move(buffer);
}

void UnescapeJsonText(std::string_view in, std::string& out) {
  // Unescaping never lengthens a text, except that a \u unit may need two GBK bytes where its
  // six input bytes stand: the buffer is the input's size.
  std::string buffer;
  if (!MakeBuffer(buffer, in.size(), out)) return;
  char* const begin = buffer.data();
  char* p = begin;
  const size_t n = in.size();
  bool afterBackslash = false;
  int digit = 0;      // 0 outside \u, else the number of the hex digit expected next (1..4)
  char16_t unit = 0;  // the \u unit assembled so far
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (digit > 0) {
      const int v = HexValue(b);
      if (v < 0) {
        // Not a \u escape after all: keep "\u" and read again from the byte after the "u".
        *p++ = '\\';
        *p++ = 'u';
        i -= static_cast<size_t>(digit);
        digit = 0;
        afterBackslash = false;
        continue;
      }
      unit = static_cast<char16_t>(unit << 4 | v);
      if (digit < 4) {
        ++digit;
        continue;
      }
      std::string bytes = platform::UnitToGbk(unit);
      if (bytes.empty()) {
        *p++ = platform::kGbkDefaultChar;
      } else {
        for (char c : bytes) *p++ = c;
      }
      digit = 0;
      afterBackslash = false;
      continue;
    }
    if (!afterBackslash) {
      if (b == '\\') {
        afterBackslash = true;
      } else {
        *p++ = static_cast<char>(b);
      }
      continue;
    }
    afterBackslash = false;
    switch (b) {
      case 'u':
        afterBackslash = true;
        digit = 1;
        unit = 0;
        break;
      case 'r': *p++ = '\r'; break;
      case 'n': *p++ = '\n'; break;
      case 't': *p++ = '\t'; break;
      case 'b': *p++ = '\b'; break;
      case 'f': *p++ = '\f'; break;
      case '/':
      case '\\':
      case '"': *p++ = static_cast<char>(b); break;
      default:
        *p++ = '\\';
        *p++ = static_cast<char>(b);
        break;
    }
  }
  // An escape cut off by the end of the text passes through as it was written.
  if (digit > 0) {
    *p++ = '\\';
    *p++ = 'u';
    for (size_t k = n - static_cast<size_t>(digit - 1); k < n; ++k) *p++ = in[k];
  } else if (afterBackslash) {
    *p++ = '\\';
  }
  buffer.resize(static_cast<size_t>(p - begin));
  out = std::move(buffer);
}

bool IsJsonNumber(std::string_view text) {
  const size_t n = text.size();
  if (n == 0) return false;
  if (text[0] != '-' && (text[0] < '0' || text[0] > '9')) return false;
  bool dotOrExponentSeen = false;
  bool exponentSeen = false;
  for (size_t i = 1; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == 'E' || c == 'e') {
      // The exponent needs an explicit sign and something after it.
      if (exponentSeen || n - 1 - i < 2) return false;
      if (text[i + 1] != '+' && text[i + 1] != '-') return false;
      ++i;
      dotOrExponentSeen = true;
      exponentSeen = true;
      continue;
    }
    if (c == '.') {
      if (i == n - 1 || dotOrExponentSeen) return false;
      dotOrExponentSeen = true;
      continue;
    }
    return false;
  }
  return true;
}

bool IsJsonBooleanWord(std::string_view text) {
  const auto sameWord = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (platform::LowerAscii(text[i]) != word[i]) return false;
    }
    return true;
  };
  return sameWord("true") || sameWord("false");
}

namespace {

int32_t CanonicalIndex(std::string_view text) {
  if (text.empty() || text.size() > 10) return -1;
  if (text.size() > 1 && text[0] == '0') return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  if (value > std::numeric_limits<int32_t>::max()) return -1;
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t ParseIndexText(std::string_view text) {
  int32_t index = CanonicalIndex(text);
  if (index >= 0 || text.size() < 2) return index;
  return CanonicalIndex(text.substr(1, text.size() - 2));
}

std::string NormaliseForDetection(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (platform::GbkCharLength(text, i) == 2) {
      if (!(byte == 0xA1 && static_cast<unsigned char>(text[i + 1]) == 0xA1)) {
        out.push_back(text[i]);
        out.push_back(text[i + 1]);
      }
      ++i;
    } else if (byte != ' ') {
      out.push_back(platform::LowerAscii(text[i]));
    }
  }
  return out;
}

void EscapeJsonText(std::string_view in, CompactText& out, bool nonAsciiAsU, bool escapeSlash) {
  std::string escaped;
  EscapeJsonText(in, escaped, nonAsciiAsU, escapeSlash);
  out.assign(escaped);
}

void UnescapeJsonText(std::string_view in, CompactText& out) {
  std::string unescaped;
  UnescapeJsonText(in, unescaped);
  out.assign(unescaped);
}
