#include "app/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/codepage.h"

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes that are all ASCII and none of them zero.
inline bool PlainAsciiWord(uint64_t word) {
  return ((word | ((word - kOnes) & ~word)) & kHighBits) == 0;
}

}  // namespace

std::string Utf8ToAnsi(std::string_view bytes) {
  // The output is collected in a small buffer on the stack and appended to the text in blocks:
  // no bounds check per byte, and the text is touched only as far as it is written.
  std::string out;
  out.reserve(bytes.size());
  char block[8192];
  char* p = block;
  char* const flushAt = block + sizeof block - 16;
  const char* const in = bytes.data();
  const size_t n = bytes.size();
  const uint16_t* const gbk = platform::GbkCodeTable();
  size_t i = 0;
  while (i < n) {
    if (p >= flushAt) {
      out.append(block, static_cast<size_t>(p - block));
      p = block;
    }
    // ASCII is copied as it is, eight bytes at a time: the common case of a save file.
    uint64_t word;
    if (i + 8 <= n && (std::memcpy(&word, in + i, 8), PlainAsciiWord(word))) {
      std::memcpy(p, &word, 8);
      p += 8;
      i += 8;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      if (b == 0) break;  // the text ends at its first zero byte
      *p++ = static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp;
    const unsigned char b1 = i + 1 < n ? static_cast<unsigned char>(in[i + 1]) : 0;
    const unsigned char b2 = i + 2 < n ? static_cast<unsigned char>(in[i + 2]) : 0;
    if (b >= 0xE1 && b <= 0xEF && b != 0xED && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
      // A well-formed three-byte sequence (most of CJK) without the full decoder.
      cp = static_cast<char32_t>((b & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F));
      i += 3;
    } else {
      cp = platform::DecodeUtf8(bytes, i);
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      p = platform::WriteUnitEscape(p, static_cast<char16_t>(0xD800 + (cp >> 10)));
      p = platform::WriteUnitEscape(p, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      continue;
    }
    const uint16_t code = gbk[cp];
    // A GBK character whose trail byte is a backslash (誠 is D5 5C) would read as an escape inside
    // a JSON string and swallow the closing quote: it is kept as \uXXXX, the same JSON data.
    if (code == 0 || (code & 0xFF) == 0x5C) {
      p = platform::WriteUnitEscape(p, static_cast<char16_t>(cp));
    } else if (code < 0x100) {
      *p++ = static_cast<char>(code);
    } else {
      *p++ = static_cast<char>(code >> 8);
      *p++ = static_cast<char>(code & 0xFF);
    }
  }
  out.append(block, static_cast<size_t>(p - block));
  return out;
}

std::string AnsiToUtf8(std::string_view text) { return platform::GbkToUtf8(text); }
