// Serialisation: one pass over the subtree; open containers are kept on an explicit stack, so
// depth costs no call stack. The text is written into a block on the stack and handed on a block
// at a time: appended to the result as it is (ToJsonText), or converted to UTF-8 on the way
// (ToJsonUtf8), so a save never holds the GBK text and its UTF-8 copy at once.
#include <algorithm>
#include <cstring>
#include <vector>

#include "json/json_document.h"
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
  // ASCII letters lowered; the trail byte of a double-byte character is left alone.
  void PutLowered(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (platform::IsGbkLeadByte(b) && i + 1 < text.size()) {
        Put(text[i]);
        Put(text[++i]);
      } else {
        Put(b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : text[i]);
      }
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
  static constexpr size_t kBlock = 16384;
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

constexpr std::string_view kLineBreak = "\r\n";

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
int32_t WriteSubtree(const std::vector<JsonNode>& nodes, int32_t r, bool pretty, BlockOutput& text) {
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
    if (node.parentType == 4) {
      text.Put('"');
      text.Put(node.name);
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
      case kString:
      case kUndetermined:
        text.Put('"');
        text.Put(node.value);
        text.Put('"');
        separatorDue = true;
        break;
      case kNull:
        text.Put("null");
        separatorDue = true;
        break;
      case kBoolean:
        text.PutLowered(node.value);
        separatorDue = true;
        break;
      default:
        text.Put(node.value);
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
  const int32_t written = WriteSubtree(nodes, r, pretty, output);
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
  const int32_t written = WriteSubtree(nodes, r, pretty, output);
  output.Finish();
  out = std::move(text);
  return written;
}
