// Serialisation: one pass over the subtree; open containers are kept on an explicit stack, so
// depth costs no call stack. The text is written into a block on the stack and handed on a block
// at a time: appended to the result as it is (ToJsonText), or converted to UTF-8 on the way
// (ToJsonUtf8), so a save never holds the GBK text and its UTF-8 copy at once.
//
// Names and strings are written as valid JSON string bodies whatever the table holds (a text
// stored with escaping off, a lax-read word, a lone GBK lead byte): one quick scan finds that a
// body is valid, which it nearly always is, and only a body that is not goes through the repair.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "json/json_document.h"
#include "json/json_text.h"
#include "platform/codepage.h"

// The writer calls the appending functions at a dozen places per node; they must be inlined
// there for the block to beat appending to the string.
#if defined(__GNUC__)
#define FENDRA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define FENDRA_ALWAYS_INLINE inline
#endif

namespace {

class BlockOutput {
 public:
  virtual ~BlockOutput() = default;
  virtual void Deliver(std::string_view block) = 0;

  // Appends bytes; a piece longer than half a block goes on directly, past the block.
  FENDRA_ALWAYS_INLINE void Put(std::string_view bytes) {
    if (bytes.size() <= static_cast<size_t>(limit_ - p_)) {
      std::memcpy(p_, bytes.data(), bytes.size());
      p_ += bytes.size();
    } else {
      PutPastBlock(bytes);
    }
  }
  FENDRA_ALWAYS_INLINE void Put(char byte) {
    if (p_ == limit_) Flush();
    *p_++ = byte;
  }
  FENDRA_ALWAYS_INLINE void PutTabs(int32_t count) {
    while (count > 0) {
      if (p_ == limit_) Flush();
      const auto n = std::min<int64_t>(count, limit_ - p_);
      std::memset(p_, '\t', static_cast<size_t>(n));
      p_ += n;
      count -= static_cast<int32_t>(n);
    }
  }
  bool Empty() const { return written_ == 0 && p_ == block_; }
  void PutPastBlock(std::string_view bytes) {
    Flush();
    if (bytes.size() > kBlock / 2) {
      Deliver(bytes);
      written_ += bytes.size();
      return;
    }
    std::memcpy(p_, bytes.data(), bytes.size());
    p_ += bytes.size();
  }
  void Flush() {
    if (p_ == block_) return;
    Deliver(std::string_view(block_, static_cast<size_t>(p_ - block_)));
    written_ += static_cast<size_t>(p_ - block_);
    p_ = block_;
  }

 private:
  static constexpr size_t kBlock = 65536;
  char block_[kBlock];
  char* p_ = block_;
  char* const limit_ = block_ + kBlock;
  size_t written_ = 0;
};

class TextOutput final : public BlockOutput {
 public:
  explicit TextOutput(std::string& text) : text_(text) {}
  void Deliver(std::string_view block) override { text_.append(block); }

 private:
  std::string& text_;
};

class Utf8Output final : public BlockOutput {
 public:
  explicit Utf8Output(std::string& text) : writer_(text) {}
  void Deliver(std::string_view block) override { writer_.Write(block); }
  void Finish() {
    Flush();
    writer_.Finish();
  }

 private:
  platform::GbkToUtf8Writer writer_;
};

// Hands each block on to a sink, converted to UTF-8 first in UTF-8 mode.
class SinkOutput final : public BlockOutput {
 public:
  SinkOutput(const JsonDocument::TextSink& sink, bool utf8)
      : sink_(sink), utf8_(utf8), converter_(converted_) {}
  void Deliver(std::string_view block) override {
    if (!utf8_) {
      sink_(block);
      return;
    }
    converter_.Write(block);
    Pass();
  }
  void Finish() {
    Flush();
    if (utf8_) {
      converter_.Finish();
      Pass();
    }
  }

 private:
  void Pass() {
    if (converted_.empty()) return;
    sink_(converted_);
    converted_.clear();
  }
  const JsonDocument::TextSink& sink_;
  bool utf8_;
  std::string converted_;
  platform::GbkToUtf8Writer converter_;
};

// Counts what would be written instead of writing it; TABs cost nothing however many. In UTF-8
// mode the bytes go through the same converter as ToJsonUtf8's, into a scratch text that is
// counted and emptied, so the count is exact for any bytes.
class CountingOutput {
 public:
  explicit CountingOutput(bool utf8) : utf8_(utf8), converter_(scratch_) {}
  void Put(std::string_view bytes) {
    put_ += bytes.size();
    if (!utf8_) {
      total_ += bytes.size();
      return;
    }
    converter_.Write(bytes);
    total_ += scratch_.size();
    scratch_.clear();
  }
  void Put(char byte) { Put(std::string_view(&byte, 1)); }
  void PutTabs(int32_t count) {
    if (count <= 0) return;
    Put('\t');  // in UTF-8 mode it may complete a pending lead byte; the rest are one byte each
    put_ += static_cast<uint64_t>(count) - 1;
    total_ += static_cast<uint64_t>(count) - 1;
  }
  bool Empty() const { return put_ == 0; }
  uint64_t Finish() {
    if (utf8_) {
      converter_.Finish();
      total_ += scratch_.size();
      scratch_.clear();
    }
    return total_;
  }

 private:
  bool utf8_;
  uint64_t put_ = 0;
  uint64_t total_ = 0;
  std::string scratch_;
  platform::GbkToUtf8Writer converter_;
};

constexpr std::string_view kLineBreak = "\r\n";

// Bytes a string body carries as they are, one at a time: printable ASCII but the quote and the
// backslash (DEL included: JSON allows it).
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> table{};
  for (int b = 0x20; b < 0x80; ++b) table[b] = b != '"' && b != '\\';
  return table;
}();

// Four or eight bytes at once: none above 0x7F, below 0x20, a quote or a backslash. With no byte
// above 0x7F, a byte below 0x20 (or equal to the quote or the backslash, after the XOR) is one
// whose subtraction borrows into its top bit; a borrow only carries past a byte that borrowed.
template <typename Word>
FENDRA_ALWAYS_INLINE bool PlainWord(Word w) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101ull);
  constexpr Word kHigh = static_cast<Word>(0x8080808080808080ull);
  const Word special = (w - 0x20 * kOnes) | ((w ^ ('"' * kOnes)) - kOnes) |
                       ((w ^ ('\\' * kOnes)) - kOnes) | w;
  return (special & kHigh) == 0;
}

// Whether a body of at most 16 bytes is plain throughout (two overlapping words).
FENDRA_ALWAYS_INLINE bool ShortBodyIsPlain(std::string_view body) {
  const char* const p = body.data();
  const size_t n = body.size();
  if (n >= 8) {
    uint64_t first, last;
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + n - 8, 8);
    return PlainWord(first) && PlainWord(last);
  }
  if (n >= 4) {
    uint32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    return PlainWord(first) && PlainWord(last);
  }
  for (size_t i = 0; i < n; ++i)
    if (!kPlainByte[static_cast<unsigned char>(p[i])]) return false;
  return true;
}

// Plain runs shorter than this go a byte at a time; longer ones sixteen bytes a step.
#if defined(__SSE2__) || defined(_M_X64)
constexpr size_t kScalarRun = 16;
#else
constexpr size_t kScalarRun = SIZE_MAX;
#endif

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The length of the valid escape that starts at body[i] (a backslash), 0 when it starts none.
// In a name \" counts as none: the parser ends a name at the first quote, escaped or not.
size_t EscapeLength(std::string_view body, size_t i, bool name) {
  if (i + 1 >= body.size()) return 0;
  switch (body[i + 1]) {
    case '"': return name ? 0 : 2;
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't': return 2;
    case 'u':
      if (i + 6 > body.size()) return 0;
      for (size_t k = i + 2; k < i + 6; ++k)
        if (!IsHexDigit(body[k])) return 0;
      return 6;
    default: return 0;
  }
}

// Trail bytes a double-byte character is copied with: 0x40..0x7E and 0x80..0xFE, but not the
// backslash (0x5C), which the byte-wise parser would take for an escape.
constexpr std::array<bool, 256> kCopiedTrailByte = [] {
  std::array<bool, 256> table{};
  for (int b = 0x40; b <= 0xFE; ++b) table[b] = b != 0x7F && b != '\\';
  return table;
}();

// How many bytes from the start of `body` can be written as they are: printable ASCII but for
// the quote, valid escapes, GBK characters whose trail byte is not a backslash, and the one-byte
// characters 0x80 and 0xFF.
size_t ValidPrefix(std::string_view body, bool name) {
  const auto* s = reinterpret_cast<const unsigned char*>(body.data());
  const size_t n = body.size();
  size_t i = 0;
  while (i < n) {
#if defined(__SSE2__) || defined(_M_X64)
    // Sixteen bytes at a time while none is a control byte, a quote, a backslash or above 0x7F
    // (the signed compare takes those as below 0x20); and sixteen bytes of 0x81..0xFE, which from
    // the start of a character are eight double-byte characters (0x80 and 0xFF stand alone).
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i euro = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i ff = _mm_set1_epi8(static_cast<char>(0xFF));
    while (i + 16 <= n) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i special = _mm_or_si128(
          _mm_cmplt_epi8(chunk, space),
          _mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
      if (mask == 0) {
        i += 16;
        continue;
      }
      if (_mm_movemask_epi8(chunk) == 0xFFFF &&
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, euro), _mm_cmpeq_epi8(chunk, ff))) == 0) {
        i += 16;
        continue;
      }
      i += static_cast<size_t>(std::countr_zero(mask));
      break;
    }
    if (i >= n) break;
#endif
    const unsigned char b = s[i];
    if (kPlainByte[b]) {
      ++i;
      while (i < n && kPlainByte[s[i]] && n - i < kScalarRun) ++i;
    } else if (b == '\\') {
      const size_t length = EscapeLength(body, i, name);
      if (length == 0) return i;
      i += length;
    } else if (platform::IsGbkLeadByte(b)) {
      // Double-byte characters; a run long enough goes back to the steps of sixteen.
      do {
        if (i + 1 >= n || !kCopiedTrailByte[s[i + 1]]) return i;
        i += 2;
      } while (i < n && platform::IsGbkLeadByte(s[i]) && n - i < kScalarRun);
    } else if (b == 0x80 || b == 0xFF) {
      ++i;
    } else {
      return i;  // a control byte or a quote
    }
  }
  return n;
}

template <class Output>
void PutUnitEscape(Output& text, char16_t unit) {
  char escape[6];
  platform::WriteUnitEscape(escape, unit);
  text.Put(std::string_view(escape, 6));
}

// The slow path: `body` from its first byte that cannot be written as it is.
template <class Output>
void PutRepairedBody(Output& text, std::string_view body, bool name) {
  size_t i = 0;
  while (i < body.size()) {
    const size_t valid = ValidPrefix(body.substr(i), name);
    if (valid > 0) {
      text.Put(body.substr(i, valid));
      i += valid;
      if (i >= body.size()) break;
    }
    const auto b = static_cast<unsigned char>(body[i]);
    if (b == '"') {
      text.Put(name ? std::string_view("\\u0022") : std::string_view("\\\""));
      ++i;
    } else if (b == '\\') {
      if (name && i + 1 < body.size() && body[i + 1] == '"') {
        text.Put("\\u0022");  // an escaped quote, in a name
        i += 2;
      } else {
        text.Put("\\\\");  // a backslash that starts no escape stands for itself
        ++i;
      }
    } else if (b < 0x20) {
      switch (b) {
        case '\b': text.Put("\\b"); break;
        case '\f': text.Put("\\f"); break;
        case '\n': text.Put("\\n"); break;
        case '\r': text.Put("\\r"); break;
        case '\t': text.Put("\\t"); break;
        default: PutUnitEscape(text, b); break;
      }
      ++i;
    } else if (platform::IsGbkLeadByte(b) && i + 1 < body.size() &&
               platform::IsGbkTrailByte(static_cast<unsigned char>(body[i + 1]))) {
      // Trail byte 0x5C: as bytes it would read as a backslash once the file is loaded.
      PutUnitEscape(text, platform::GbkCharToUnit(body.substr(i, 2)));
      i += 2;
    } else {
      // A lead byte without its trail byte is no character; alone before the closing quote it
      // would take the quote with it when the text is converted.
      text.Put(platform::kGbkDefaultChar);
      ++i;
    }
  }
}

// Writes `body` (without its quotes) as a valid JSON string body.
template <class Output>
FENDRA_ALWAYS_INLINE void PutBody(Output& text, std::string_view body, bool name) {
  // Most names and many values are a few plain ASCII bytes: looked at here, without a call.
  const size_t valid =
      body.size() <= 16 && ShortBodyIsPlain(body) ? body.size() : ValidPrefix(body, name);
  if (valid == body.size()) {
    text.Put(body);
  } else {
    text.Put(body.substr(0, valid));
    PutRepairedBody(text, body.substr(valid), name);
  }
}

// A size the text of nodes r.. (the subtree of r) will not exceed: each node writes its name and
// value, at most a dozen bytes of quotes, separators and line breaks, and its indentation on up
// to three lines.
size_t SizeBound(const std::vector<JsonNode>& nodes, int32_t r, bool pretty) {
  const int32_t top = nodes[r - 1].depth;
  size_t bound = 16;
  for (size_t o = static_cast<size_t>(r) - 1; o < nodes.size(); ++o) {
    const JsonNode& node = nodes[o];
    if (o != static_cast<size_t>(r) - 1 && node.depth <= top) break;
    bound += node.name.size() + node.value.size() + 12;
    if (pretty) bound += 3 * static_cast<size_t>(std::max(node.depth - top + 1, 0)) + 6;
  }
  return bound;
}

// Writes the subtree of node r; returns the number of nodes written.
template <class Output>
int32_t WriteSubtree(const std::vector<JsonNode>& nodes, int32_t r, bool pretty, Output& text) {
  const auto count = static_cast<int32_t>(nodes.size());
  const int32_t top = nodes[r - 1].depth;
  std::vector<uint8_t> open;  // types (4 or 5) of the containers not yet closed
  int32_t indent = 0;
  int32_t expected = top;  // depth of the next child of the innermost open container
  bool separatorDue = false;
  int32_t written = 0;

  auto closeOne = [&] {
    --indent;
    if (pretty) {
      text.Put(kLineBreak);
      text.PutTabs(indent);
    }
    text.Put(open.back() == kObject ? '}' : ']');
    open.pop_back();
  };

  for (int32_t o = r; o <= count; ++o) {
    const JsonNode& node = nodes[o - 1];
    if (o != r && node.depth <= top) break;
    if (node.depth < expected) {
      for (int32_t n = expected - node.depth; n > 0 && !open.empty(); --n) closeOne();
      expected = top + indent;
      separatorDue = true;
    }
    if (separatorDue) {
      text.Put(',');
      if (pretty) text.Put(kLineBreak);
    }
    if (pretty) text.PutTabs(indent);
    if (node.parentType == kObject) {
      text.Put('"');
      PutBody(text, node.name, true);
      text.Put(pretty ? std::string_view("\":\t") : std::string_view("\":"));
    }
    switch (node.type) {
      case kObject:
      case kArray: {
        ++indent;
        ++expected;
        open.push_back(static_cast<uint8_t>(node.type));
        const char bracket = node.type == kObject ? '{' : '[';
        // A nested container's bracket starts a line of its own.
        if (pretty && !text.Empty()) {
          text.Put(kLineBreak);
          text.PutTabs(indent - 1);
        }
        text.Put(bracket);
        if (pretty) text.Put(kLineBreak);
        separatorDue = false;
        break;
      }
      case kNull:
        text.Put("null");
        separatorDue = true;
        break;
      case kBoolean:
        if (IsJsonBooleanWord(node.value)) {
          text.Put(node.value[0] == 't' || node.value[0] == 'T' ? std::string_view("true")
                                                                 : std::string_view("false"));
        } else {
          text.Put('"');  // no boolean: its text as a string
          PutBody(text, node.value, false);
          text.Put('"');
        }
        separatorDue = true;
        break;
      case kString:
      case kUndetermined:
        text.Put('"');
        PutBody(text, node.value, false);
        text.Put('"');
        separatorDue = true;
        break;
      default:
        // Numbers (and any other code). A text that is no number is written as a string.
        if (IsWritableJsonNumber(node.value)) {
          text.Put(node.value);
        } else {
          text.Put('"');
          PutBody(text, node.value, false);
          text.Put('"');
        }
        separatorDue = true;
        break;
    }
    ++written;
  }
  while (!open.empty()) closeOne();
  if (written == 1) text.Put(kLineBreak);
  return written;
}

}  // namespace

int32_t JsonDocument::ToJsonText(std::string_view path, std::optional<int32_t> index,
                                 std::string& out, bool pretty, int32_t* nodeIndex) const {
  const int32_t r = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = r;
  if (r == 0) return 0;
  std::string text;
  text.reserve(SizeBound(nodes, r, pretty));
  TextOutput output(text);
  const int32_t written = WriteSubtree<BlockOutput>(nodes, r, pretty, output);
  output.Flush();
  out = std::move(text);
  return written;
}

int32_t JsonDocument::ToJsonUtf8(std::string_view path, std::optional<int32_t> index,
                                 std::string& out, bool pretty, int32_t* nodeIndex) const {
  const int32_t r = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = r;
  if (r == 0) return 0;
  std::string text;
  // Room for the common case (ASCII and CJK, half a byte more per double-byte character).
  const size_t bound = SizeBound(nodes, r, pretty);
  text.reserve(bound + bound / 4);
  Utf8Output output(text);
  const int32_t written = WriteSubtree<BlockOutput>(nodes, r, pretty, output);
  output.Finish();
  out = std::move(text);
  return written;
}

bool JsonDocument::JsonTextFits(std::string_view path, std::optional<int32_t> index, bool pretty,
                                bool utf8, uint64_t limit) const {
  const int32_t r = ResolveNode(path, index);
  if (r == 0) return false;
  // A byte of a name or value goes out as at most six (a control byte as \u00XX; in UTF-8 a
  // double-byte character as three, one with a backslash trail byte as \uXXXX); per node, its
  // punctuation and at most three line breaks with their indentation.
  const int32_t top = nodes[static_cast<size_t>(r) - 1].depth;
  uint64_t bound = 16;
  for (size_t o = static_cast<size_t>(r) - 1; o < nodes.size() && bound <= limit; ++o) {
    const JsonNode& node = nodes[o];
    if (o != static_cast<size_t>(r) - 1 && node.depth <= top) break;
    bound += 6 * static_cast<uint64_t>(node.name.size() + node.value.size()) + 16;
    if (pretty) bound += 3 * (static_cast<uint64_t>(std::max(node.depth - top, 0)) + 2);
  }
  if (bound <= limit) return true;
  return ToJsonTextSize(path, index, pretty, utf8) <= limit;
}

int32_t JsonDocument::WriteJsonText(std::string_view path, std::optional<int32_t> index,
                                    const TextSink& sink, bool pretty, bool utf8,
                                    int32_t* nodeIndex) const {
  const int32_t r = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = r;
  if (r == 0) return 0;
  SinkOutput output(sink, utf8);
  const int32_t written = WriteSubtree<BlockOutput>(nodes, r, pretty, output);
  output.Finish();
  return written;
}

uint64_t JsonDocument::ToJsonTextSize(std::string_view path, std::optional<int32_t> index,
                                      bool pretty, bool utf8) const {
  const int32_t r = ResolveNode(path, index);
  if (r == 0) return 0;
  CountingOutput output(utf8);
  WriteSubtree(nodes, r, pretty, output);
  return output.Finish();
}
