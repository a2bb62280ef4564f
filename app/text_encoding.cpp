#include "app/text_encoding.h"

#include <algorithm>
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

// One character that is not plain ASCII (or a lone ASCII byte), from in[i] on: writes its GBK
// bytes or its \uXXXX escapes at p (at most twelve bytes) and returns the end; i moves past it.
// A zero byte is not handled here: the callers end the text there.
inline char* ConvertOne(std::string_view bytes, size_t& i, const uint16_t* gbk, char* p) {
  const char* const in = bytes.data();
  const size_t n = bytes.size();
  const unsigned char b = static_cast<unsigned char>(in[i]);
  if (b < 0x80) {
    *p++ = static_cast<char>(b);
    ++i;
    return p;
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
    return platform::WriteUnitEscape(p, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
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
  return p;
}

}  // namespace

std::string Utf8ToGbkWithJsonEscapes(std::string_view bytes) {
  std::string out;
  AppendUtf8ToGbkWithJsonEscapes(bytes, out);
  return out;
}

void AppendUtf8ToGbkWithJsonEscapes(std::string_view bytes, std::string& out) {
  // The output is collected in a small buffer on the stack and appended to the text in blocks:
  // no bounds check per byte, and the text is touched only as far as it is written.
  out.reserve(out.size() + bytes.size());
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
    if (in[i] == 0) break;  // the text ends at its first zero byte
    p = ConvertOne(bytes, i, gbk, p);
  }
  out.append(block, static_cast<size_t>(p - block));
}

namespace {

// A UTF-8 continuation byte: the only kind of byte a character's sequence takes after its first.
inline bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

void Utf8ToGbkWithJsonEscapesStream::Add(std::string_view bytes, std::string& out) {
  if (ended_) return;
  const size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  // A sequence cut by the end of the last piece takes its continuation bytes from this one (a
  // sequence is at most four bytes), then is converted on its own: any other byte starts a
  // character of its own, whatever came before it.
  if (!waiting_.empty()) {
    size_t k = 0;
    while (k < bytes.size() && waiting_.size() + k < 4 && IsContinuation(static_cast<unsigned char>(bytes[k])))
      ++k;
    waiting_.append(bytes.substr(0, k));
    bytes.remove_prefix(k);
    if (bytes.empty() && waiting_.size() < 4 && zero == std::string_view::npos) return;
    AppendUtf8ToGbkWithJsonEscapes(waiting_, out);
    waiting_.clear();
  }
  // What may still be missing bytes: a first byte among the last three with only continuation
  // bytes after it.
  size_t cut = bytes.size();
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const unsigned char b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (IsContinuation(b)) continue;
    if (b >= 0xC0) cut = bytes.size() - back;
    break;
  }
  if (zero != std::string_view::npos) cut = bytes.size();  // the text ends here
  AppendUtf8ToGbkWithJsonEscapes(bytes.substr(0, cut), out);
  waiting_.assign(bytes.substr(cut));
  if (zero != std::string_view::npos) ended_ = true;
}

void Utf8ToGbkWithJsonEscapesStream::Finish(std::string& out) {
  AppendUtf8ToGbkWithJsonEscapes(waiting_, out);
  waiting_.clear();
  ended_ = true;
}

void Utf8ToGbkWithJsonEscapesInPlace(std::string& text) {
  // The GBK text is written over the UTF-8 bytes already read: ASCII keeps its length and a
  // three-byte character becomes two bytes, so the writing end stays behind the reading end.
  // Only a character written longer than it is read (an escape) can catch up. What does not fit
  // waits in a small queue, placed as soon as the Chinese after it has made room (a save has
  // at most a few bytes waiting, near its start). A text whose escapes keep more than 64 KiB
  // waiting is converted into a new text from there on instead.
  constexpr size_t kMostWaiting = 65536;
  char* const base = text.data();
  const std::string_view bytes(base, text.size());
  const size_t n = bytes.size();
  const uint16_t* const gbk = platform::GbkCodeTable();
  std::string waiting;
  size_t head = 0;  // waiting[head..] is not yet placed
  size_t i = 0;
  size_t o = 0;
  while (i < n) {
    uint64_t word;
    const bool ascii = i + 8 <= n && (std::memcpy(&word, base + i, 8), PlainAsciiWord(word));
    if (ascii && head == waiting.size()) {
      std::memcpy(base + o, &word, 8);  // from the register: the two ranges may overlap
      o += 8;
      i += 8;
      continue;
    }
    char one[16];
    size_t length;
    if (ascii) {
      std::memcpy(one, &word, 8);
      length = 8;
      i += 8;
    } else {
      if (base[i] == 0) break;  // the text ends at its first zero byte
      length = static_cast<size_t>(ConvertOne(bytes, i, gbk, one) - one);
    }
    if (head == waiting.size() && o + length <= i) {
      std::memcpy(base + o, one, length);
      o += length;
      continue;
    }
    waiting.append(one, length);
    const size_t k = std::min(i - o, waiting.size() - head);
    std::memcpy(base + o, waiting.data() + head, k);
    o += k;
    head += k;
    if (head == waiting.size()) {
      waiting.clear();
      head = 0;
    } else if (waiting.size() - head > kMostWaiting) {
      std::string whole(base, o);
      whole.append(waiting, head);
      whole += Utf8ToGbkWithJsonEscapes(bytes.substr(i));
      text = std::move(whole);
      return;
    }
  }
  // The bytes still waiting go where the reading ended, growing the text past it if they must.
  const size_t k = std::min(n - o, waiting.size() - head);
  std::memcpy(base + o, waiting.data() + head, k);
  o += k;
  head += k;
  text.resize(o);
  text.append(waiting, head);
}
