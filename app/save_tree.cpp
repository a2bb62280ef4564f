/*
 * Serves the document's node table to the tree control on demand: id i is the record Nodes()[i -
 * 1], id 1 is the document root, and 0 is the control's invisible root. Children builds and caches
 * each list when first asked and fills parent_ and row_ for the nodes it lists; Parent and Row
 * call it on the parent for that. Find stores the text, empties these caches and lets RunFind walk
 * the table once, marking matches and their ancestors in shown_, which Children consults.
 */
#include "app/save_tree.h"

#include <algorithm>

#include "app/cell_text.h"
#include "platform/codepage.h"

namespace {

// A byte in this range starts a two-byte GBK character; the byte after it is its trail.
bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
unsigned char Fold(unsigned char b) { return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b; }

// The needle with its single-byte Latin letters in lower case (trail bytes kept as they are).
std::string FoldedNeedle(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    // A lead byte and its trail are kept as they are, since a trail byte can fall in 'A' to 'Z'; a
    // lead byte at the very end goes through Fold, which leaves it unchanged.
    if (IsLead(b) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    out[i] = static_cast<char>(Fold(b));
  }
  return out;
}

// Whether `hay` holds the folded needle, starting at a character's first byte.
bool HoldsFolded(std::string_view hay, std::string_view needle) {
  const size_t n = needle.size();
  if (n == 0) return true;
  if (hay.size() < n) return false;
  const auto first = static_cast<unsigned char>(needle[0]);
  const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
  const auto* w = reinterpret_cast<const unsigned char*>(needle.data());
  const size_t last = hay.size() - n;
  for (size_t i = 0; i <= last;) {
    const unsigned char c = h[i];
    if (Fold(c) == first) {
      bool trail = false;
      size_t k = 0;
      for (; k < n; ++k) {
        const unsigned char b = h[i + k];
        // The byte after a lead is compared raw, as the needle keeps it raw.
        if ((trail ? b : Fold(b)) != w[k]) break;
        trail = !trail && IsLead(b);
      }
      // A match that ends on a lead byte would split its character.
      if (k == n && !trail) return true;
    }
    // Steps a whole character, so a match only starts on a first byte.
    i += IsLead(c) ? 2 : 1;
  }
  return false;
}

// A stored (escaped) name or string as the player reads it.
std::string ShownText(std::string_view stored) {
  if (stored.find('\\') == std::string_view::npos) return std::string(stored);
  std::string cell = CellTextOf(stored);
  if (cell.find("\\u") == std::string::npos) return cell;
  return platform::Utf8ToShownGbk(CellTextToUtf8(cell));
}

bool IsContainer(const JsonNode& node) { return node.type == kObject || node.type == kArray; }

// "{ N }" / "[ N ]" -> "N".
std::string CountOf(const JsonNode& node) {
  std::string digits;
  for (char c : node.value.view())
    if (c >= '0' && c <= '9') digits.push_back(c);
  // "{ 12 }" gives "12"; no digits give "0".
  return digits.empty() ? "0" : digits;
}

}  // namespace

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  return HoldsFolded(haystack, FoldedNeedle(needle));
}

SaveTree::SaveTree(const JsonDocument& document, Language language)
    : document_(document), language_(language) {
  Reload();
}

void SaveTree::Reload() {
  children_.clear();
  const size_t n = document_.Nodes().size();
  // One slot per id 1..n plus slot 0 for the invisible root.
  parent_.assign(n + 1, -1);
  row_.assign(n + 1, -1);
  // The kept find text runs again against the changed table.
  RunFind();
}

std::string SaveTree::Header(int column) const {
  switch (column) {
    case kName:
      return UiText(::Text::kHeaderName, language_);
    case kType:
      return UiText(::Text::kHeaderType, language_);
    case kValue:
      return UiText(::Text::kHeaderValue, language_);
    default:
      return {};
  }
}

const std::vector<int32_t>& SaveTree::Children(int32_t node) const {
  auto found = children_.find(node);
  if (found != children_.end()) return found->second;
  std::vector<int32_t>& list = children_[node];
  const std::vector<JsonNode>& nodes = document_.Nodes();
  const auto n = static_cast<int32_t>(nodes.size());
  // An id past the table gets an empty list, cached like any other.
  if (n == 0 || node < 0 || node > n) return list;
  int32_t container = node;
  if (node == 0) {
    if (!IsContainer(nodes[0])) {
      if (Shown(1)) {
        parent_[1] = 0;
        row_[1] = 0;
        list.push_back(1);
      }
      return list;
    }
    container = 1;
  }
  const JsonNode& c = nodes[static_cast<size_t>(container) - 1];
  if (!IsContainer(c)) return list;
  const int32_t childDepth = c.depth + 1;
  // Descendants follow their container with greater depth, so the walk stops at the first record
  // at or above its depth and takes only depth + 1: depths 2, 3, 3, 2, 1 after a depth-1 container
  // give two children.
  for (int32_t i = container + 1; i <= n && nodes[static_cast<size_t>(i) - 1].depth >= childDepth; ++i) {
    // Hidden nodes are skipped before numbering, so rows count shown siblings only.
    if (nodes[static_cast<size_t>(i) - 1].depth != childDepth || !Shown(i)) continue;
    parent_[static_cast<size_t>(i)] = node;
    row_[static_cast<size_t>(i)] = static_cast<int32_t>(list.size());
    list.push_back(i);
  }
  return list;
}

int SaveTree::ChildCount(int32_t node) const { return static_cast<int>(Children(node).size()); }

bool SaveTree::HasChildren(int32_t node) const {
  const std::vector<JsonNode>& nodes = document_.Nodes();
  // Without a find every child shows: the container's count answers without listing them.
  if (shown_.empty() && node >= 1 && static_cast<size_t>(node) <= nodes.size()) {
    const JsonNode& record = nodes[static_cast<size_t>(node) - 1];
    return IsContainer(record) && node + 1 <= static_cast<int32_t>(nodes.size()) &&
           nodes[static_cast<size_t>(node)].depth > record.depth;
  }
  return ChildCount(node) > 0;
}

int32_t SaveTree::Child(int32_t node, int row) const {
  const std::vector<int32_t>& list = Children(node);
  return row >= 0 && static_cast<size_t>(row) < list.size() ? list[static_cast<size_t>(row)] : 0;
}

int32_t SaveTree::Parent(int32_t node) const {
  if (node < 1 || static_cast<size_t>(node) >= parent_.size()) return 0;
  if (parent_[static_cast<size_t>(node)] >= 0) return parent_[static_cast<size_t>(node)];
  if (node == 1) return 0;
  int32_t parent = document_.GetAncestor({}, node, 1);
  // The document root stands for the invisible root, so its members report 0.
  if (parent == 1) parent = 0;
  Children(parent);  // lists the node's row (when it is shown)
  return parent;
}

int SaveTree::Row(int32_t node) const {
  if (node < 1 || static_cast<size_t>(node) >= row_.size()) return -1;
  Parent(node);
  // Stays -1 when a find hides the node.
  return row_[static_cast<size_t>(node)];
}

std::string SaveTree::Text(int32_t node, int column) const {
  const std::vector<JsonNode>& nodes = document_.Nodes();
  if (node < 1 || static_cast<size_t>(node) > nodes.size()) return {};
  const JsonNode& record = nodes[static_cast<size_t>(node) - 1];
  switch (column) {
    case kName:
      return ShownText(record.name.view());
    case kType:
      switch (record.type) {
        case kNumber:
          return UiText(::Text::kTypeNumber, language_);
        case kBoolean:
          return UiText(::Text::kTypeBoolean, language_);
        case kNull:
          return UiText(::Text::kTypeNull, language_);
        case kObject:
          return UiText(::Text::kTypeObject, language_);
        case kArray:
          return UiText(::Text::kTypeArray, language_);
        default:
          return UiText(::Text::kTypeText, language_);
      }
    case kValue:
      if (IsContainer(record)) return CountOf(record);
      if (record.type == kString || record.type == kUndetermined) return ShownText(record.value.view());
      return record.value.str();
    default:
      return {};
  }
}

std::string SaveTree::Path(int32_t node) const { return document_.GetNodePath(node); }

size_t SaveTree::Find(std::string_view text) {
  findText_ = std::string(text);
  children_.clear();
  // The table hasn't changed, so the caches keep their size and only reset.
  std::fill(parent_.begin(), parent_.end(), -1);
  std::fill(row_.begin(), row_.end(), -1);
  RunFind();
  return matches_.size();
}

void SaveTree::RunFind() {
  matches_.clear();
  shown_.clear();
  if (findText_.empty()) return;
  const std::vector<JsonNode>& nodes = document_.Nodes();
  const size_t n = nodes.size();
  shown_.assign(n + 1, 0);
  if (n == 0) return;
  const std::string needle = FoldedNeedle(findText_);
  // The path is built as the walk goes: each level keeps where its segment starts and ends, and
  // whether its path holds the text (then every path below holds it too).
  struct Level {
    size_t start = 0;
    size_t end = 0;
    bool pathHolds = false;
    int32_t node = 0;
  };
  std::vector<Level> levels;
  std::string path;
  // Depth-1 records add nothing to the path; a scalar root is still a row.
  const bool rootIsRow = !IsContainer(nodes[0]);
  for (size_t i = 0; i < n; ++i) {
    const JsonNode& node = nodes[i];
    const auto depth = static_cast<size_t>(node.depth);
    if (depth == 0) continue;
    // Keeps the entries of this node's ancestors, one per depth from 1, before its own is pushed.
    levels.resize(depth - 1);
    Level level;
    level.node = static_cast<int32_t>(i + 1);
    level.start = levels.empty() ? 0 : levels.back().end;
    path.resize(level.start);
    // Object members below the top level get a dot before their name; array elements and top-level
    // members are appended as they are.
    if (depth > 2 && node.parentType == kObject) path += '.';
    if (depth > 1) path += node.name.view();
    level.end = path.size();
    if (depth > 1 && levels.back().pathHolds) {
      level.pathHolds = true;
    } else if (depth > 1) {
      // A match must end in this segment: look from the start of a segment far enough back.
      const size_t reach = needle.size() > 1 ? needle.size() - 1 : 0;
      // The parent's path held no match, so a new one must end in this segment and start at most
      // reach bytes before it; the walk back takes the nearest segment start that far back, a
      // character boundary. A 4-byte needle with a segment at 10 needs a start at or before 7;
      // when no segment start is that far back, the search runs from 0.
      size_t from = level.start;
      for (size_t j = levels.size(); j-- > 0 && from + reach > level.start;) from = levels[j].start;
      if (from + reach > level.start) from = 0;
      level.pathHolds = HoldsFolded(std::string_view(path).substr(from), needle);
    }
    levels.push_back(level);
    const bool isRow = depth > 1 || rootIsRow;
    if (!isRow) continue;
    bool holds = level.pathHolds;
    // A name with escapes is also matched as the player reads it.
    if (!holds && node.name.view().find('\\') != std::string_view::npos)
      holds = HoldsFolded(ShownText(node.name.view()), needle);
    // Container values, their counts, are not searched.
    if (!holds && !IsContainer(node)) {
      const std::string_view value = node.value.view();
      holds = (node.type == kString || node.type == kUndetermined) &&
                      value.find('\\') != std::string_view::npos
                  ? HoldsFolded(ShownText(value), needle)
                  : HoldsFolded(value, needle);
    }
    if (!holds) continue;
    matches_.push_back(level.node);
    // Marks the node and walks up; an ancestor already marked had its own ancestors marked with
    // it, so the walk stops there.
    for (size_t j = levels.size(); j-- > 0 && !shown_[static_cast<size_t>(levels[j].node)];)
      shown_[static_cast<size_t>(levels[j].node)] = 1;
  }
}

int32_t SaveTree::NextMatch(int32_t node) const {
  if (matches_.empty()) return 0;
  // matches_ is in document order, which the binary search needs: with matches {4, 9}, node 9
  // wraps to 4.
  auto it = std::upper_bound(matches_.begin(), matches_.end(), node);
  return it == matches_.end() ? matches_.front() : *it;
}

int32_t SaveTree::PreviousMatch(int32_t node) const {
  if (matches_.empty()) return 0;
  // With matches {4, 9}, node 4 wraps to 9 and node 6 gives 4.
  auto it = std::lower_bound(matches_.begin(), matches_.end(), node);
  return it == matches_.begin() ? matches_.back() : *(it - 1);
}
