// Serialisation: one pass over the subtree into one builder; open containers are kept on an
// explicit stack, so depth costs no call stack.
#include <vector>

#include "json/fast_text.h"
#include "json/json_document.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

void AppendTabs(FastText& out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out.Append('\t');
}

}  // namespace

int32_t JsonDocument::ToJsonText(std::string_view path, std::optional<int32_t> index,
                                 std::string& out, bool pretty, int32_t* nodeIndex) const {
  const int32_t r = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = r;
  if (r == 0) return 0;

  const int32_t count = NodeCount();
  const int32_t top = nodes[r - 1].depth;
  const int32_t end = SubtreeEnd(r);
  FastText text;
  size_t estimate = 0;
  for (int32_t o = r; o <= end; ++o)
    estimate += nodes[o - 1].name.size() + nodes[o - 1].value.size() + 8;
  text.Reserve(estimate);

  std::vector<uint8_t> open;  // types (4 or 5) of the containers not yet closed
  int32_t indent = 0;
  int32_t expected = top;  // depth of the next child of the innermost open container
  bool separatorDue = false;
  int32_t written = 0;

  auto closeOne = [&] {
    --indent;
    if (pretty) {
      text.Append(kLineBreak);
      AppendTabs(text, indent);
    }
    text.Append(open.back() == kObject ? '}' : ']');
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
      text.Append(',');
      if (pretty) text.Append(kLineBreak);
    }
    if (pretty) AppendTabs(text, indent);
    if (node.parentType == 4) {
      text.Append('"');
      text.Append(node.name);
      text.Append("\":");
      if (pretty) text.Append('\t');
    }
    switch (node.type) {
      case kObject:
      case kArray: {
        ++indent;
        ++expected;
        open.push_back(static_cast<uint8_t>(node.type));
        const char bracket = node.type == kObject ? '{' : '[';
        // A nested container's bracket starts a line of its own.
        if (pretty && text.Length() > 0) {
          text.Append(kLineBreak);
          AppendTabs(text, indent - 1);
        }
        text.Append(bracket);
        if (pretty) text.Append(kLineBreak);
        separatorDue = false;
        break;
      }
      case kString:
      case kUndetermined:
        text.Append('"');
        text.Append(node.value);
        text.Append('"');
        separatorDue = true;
        break;
      case kNull:
        text.Append("null");
        separatorDue = true;
        break;
      case kBoolean:
        text.Append(LowerAsciiText(node.value));
        separatorDue = true;
        break;
      default:
        text.Append(node.value);
        separatorDue = true;
        break;
    }
    ++written;
  }
  while (!open.empty()) closeOne();
  if (written == 1) text.Append(kLineBreak);
  out = text.Take();
  return written;
}
