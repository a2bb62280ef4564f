#include "cli/tree_rows.h"

#include <string_view>
#include <vector>

#include "app/cell_text.h"
#include "app/document_diff.h"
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

struct Row {
  int32_t index = 0;
  std::string path;
  std::string value;
  int32_t children = 0;
  bool shown = false;
};

}  // namespace

std::string TreeRows(const JsonDocument& document, int32_t node, const TreeRowsOptions& options) {
  const std::vector<JsonNode>& nodes = document.Nodes();
  if (node < 1 || node > document.NodeCount()) return {};
  const int32_t last = document.SubtreeEnd(node);
  const int32_t top = nodes[static_cast<size_t>(node - 1)].depth;
  // Paths in one pass over the table (asking each node for its path scans back to its parent).
  const std::vector<std::string> paths = NodePaths(document);
  const std::string find = options.find ? Folded(*options.find, options.raw) : std::string();

  std::vector<Row> rows;
  rows.reserve(static_cast<size_t>(last - node + 1));
  std::vector<size_t> open;  // the row of the last node seen at each level below `node`
  for (int32_t i = node; i <= last; ++i) {
    const JsonNode& record = nodes[static_cast<size_t>(i - 1)];
    const size_t level = static_cast<size_t>(record.depth - top);
    open.resize(level + 1);
    if (level > 0) ++rows[open[level - 1]].children;
    open[level] = rows.size();
    Row row;
    row.index = i;
    row.path = OneLine(ToTerminal(paths[static_cast<size_t>(i - 1)], options.raw), false);
    if (record.type == kString)
      row.value = OneLine(ShownToTerminal(CellTextOf(record.value), options.raw), true);
    else if (record.type != kObject && record.type != kArray)
      row.value = OneLine(ToTerminal(record.value, options.raw), true);
    const bool withinDepth = !options.depth || static_cast<int64_t>(level) <= *options.depth;
    const bool matches = withinDepth && options.find &&
                         (Folded(row.path, options.raw).find(find) != std::string::npos ||
                          Folded(row.value, options.raw).find(find) != std::string::npos);
    row.shown = withinDepth && !options.find;
    rows.push_back(std::move(row));
    // A match shows its ancestors too: they are the open rows above it.
    if (matches)
      for (size_t up = level + 1; up-- > 0;) {
        Row& shown = rows[open[up]];
        if (shown.shown) break;
        shown.shown = true;
      }
  }

  std::string out;
  for (const Row& row : rows) {
    if (!row.shown) continue;
    const int32_t type = nodes[static_cast<size_t>(row.index - 1)].type;
    out += row.path;
    out += '\t';
    out += TreeTypeWord(type);
    out += '\t';
    out += type == kObject || type == kArray ? std::to_string(row.children) : row.value;
    out += '\n';
  }
  return out;
}

}  // namespace cli
