#include "cli/tree_rows.h"

#include <string_view>
#include <vector>

#include "app/cell_text.h"
#include "app/node_types.h"
#include "cli/command.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace cli {

namespace {

// Control characters (and the backslash, when asked) escaped, so that a row stays one line.
std::string OneLine(std::string_view text, bool escapeBackslash) {
  std::string line;
  line.reserve(text.size());
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\' && escapeBackslash) line += "\\\\";
    else if (b == '\n') line += "\\n";
    else if (b == '\r') line += "\\r";
    else if (b == '\t') line += "\\t";
    else if (b < 0x20 || b == 0x7F) line += std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
    else line += c;
  }
  return line;
}

// Latin letters lowered; UTF-8 (and raw GBK, whose trail bytes LowerAsciiGbk leaves alone).
std::string Folded(std::string_view text, bool raw) {
  std::string folded(text);
  if (raw) {
    platform::LowerAsciiGbk(folded);
  } else {
    for (char& c : folded) c = platform::LowerAscii(c);
  }
  return folded;
}

// The path and the printed value of each node of a subtree, walked in document order: a path is
// its parent's and its own name, so only the paths of the open ancestors are kept.
class Walk {
 public:
  Walk(const JsonDocument& document, int32_t node, bool raw)
      : nodes_(document.Nodes()), top_(nodes_[static_cast<size_t>(node - 1)].depth), raw_(raw) {
    paths_.push_back(document.GetNodePath(node));
  }
  // Moves to node i (the next in document order); its level below the first node.
  size_t Visit(int32_t i) {
    const JsonNode& record = nodes_[static_cast<size_t>(i - 1)];
    const size_t level = static_cast<size_t>(record.depth - top_);
    if (level > 0) {
      paths_.resize(level + 1);
      // A member of a nested object is preceded by "."; elements and first segments are not.
      const bool dotted = record.parentType == kObject && record.depth > 2;
      paths_[level] = paths_[level - 1] + (dotted ? "." : "") + record.name.str();
    }
    level_ = level;
    record_ = &record;
    return level;
  }
  std::string Path() const { return OneLine(ToTerminal(paths_[level_], raw_), false); }
  std::string Value() const {
    if (record_->type == kString)
      return OneLine(ShownToTerminal(CellTextOf(record_->value), raw_), true);
    if (record_->type == kObject || record_->type == kArray) return {};
    return OneLine(ToTerminal(record_->value, raw_), true);
  }

 private:
  const std::vector<JsonNode>& nodes_;
  int32_t top_;
  bool raw_;
  std::vector<std::string> paths_;  // of the open ancestors, by level
  size_t level_ = 0;
  const JsonNode* record_ = nullptr;
};

}  // namespace

void WriteTreeRows(const JsonDocument& document, int32_t node, const TreeRowsOptions& options,
                   const std::function<void(std::string_view rows)>& sink) {
  if (node < 1 || node > document.NodeCount()) return;
  const std::vector<JsonNode>& nodes = document.Nodes();
  const int32_t last = document.SubtreeEnd(node);
  const size_t count = static_cast<size_t>(last - node + 1);
  const std::string find = options.find ? Folded(*options.find, options.raw) : std::string();
  const auto withinDepth = [&](size_t level) {
    return !options.depth || static_cast<int64_t>(level) <= *options.depth;
  };

  // First pass: each container's children, and with a text to find, which nodes are shown.
  std::vector<int32_t> children(count, 0);
  std::vector<char> shown(options.find ? count : 0, 0);
  std::vector<size_t> open;  // the offset of the open node at each level
  Walk first(document, node, options.raw);
  for (int32_t i = node; i <= last; ++i) {
    const size_t level = first.Visit(i);
    const size_t at = static_cast<size_t>(i - node);
    open.resize(level + 1);
    open[level] = at;
    if (level > 0) ++children[open[level - 1]];
    if (!options.find || !withinDepth(level)) continue;
    if (Folded(first.Path(), options.raw).find(find) == std::string::npos &&
        Folded(first.Value(), options.raw).find(find) == std::string::npos)
      continue;
    // A match shows its ancestors too: they are the open nodes above it.
    for (size_t up = level + 1; up-- > 0 && !shown[open[up]];) shown[open[up]] = 1;
  }

  // Second pass: the rows, in blocks.
  constexpr size_t kBlock = 64 * 1024;
  std::string rows;
  Walk second(document, node, options.raw);
  for (int32_t i = node; i <= last; ++i) {
    const size_t level = second.Visit(i);
    const size_t at = static_cast<size_t>(i - node);
    if (options.find ? !shown[at] : !withinDepth(level)) continue;
    const int32_t type = nodes[static_cast<size_t>(i - 1)].type;
    rows += second.Path();
    rows += '\t';
    rows += TreeTypeWord(type);
    rows += '\t';
    rows += type == kObject || type == kArray ? std::to_string(children[at]) : second.Value();
    rows += '\n';
    if (rows.size() >= kBlock) {
      sink(rows);
      rows.clear();
    }
  }
  if (!rows.empty()) sink(rows);
}

std::string TreeRows(const JsonDocument& document, int32_t node, const TreeRowsOptions& options) {
  std::string out;
  WriteTreeRows(document, node, options, [&out](std::string_view rows) { out += rows; });
  return out;
}

}  // namespace cli
