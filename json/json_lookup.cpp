// Path lookup and reading. Every operation is a scan of the flat table bounded by the node count;
// relations come from depths alone.
#include <algorithm>
#include <utility>

#include "json/json_document.h"
#include "json/json_text.h"
#include "json/node_text.h"
#include "platform/codepage.h"
#include "platform/strings.h"

namespace {

// The segments a path stands for (see FindPath).
std::vector<std::string_view> SplitPath(std::string_view path, const std::string& normalised) {
  std::vector<std::string_view> segments;
  std::string_view rest = normalised;
  while (!rest.empty()) {
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos) {
      segments.push_back(rest);
      break;
    }
    segments.push_back(rest.substr(0, dot));
    rest.remove_prefix(dot + 1);  // a final "." leaves nothing and adds no segment
  }
  if (!segments.empty() && segments.front().empty()) segments.erase(segments.begin());
  if (segments.empty()) segments.emplace_back();
  if (path.back() == '.') segments.emplace_back();
  return segments;
}

}  // namespace

int32_t JsonDocument::NextAtDepth(int32_t from, int32_t depth) const {
  const int32_t count = NodeCount();
  for (int32_t r = std::max(from, 1); r <= count; ++r) {
    const int32_t d = nodes[r - 1].depth;
    if (d == depth) return r;
    if (d < depth) return 0;
  }
  return 0;
}

int32_t JsonDocument::FirstChild(int32_t k) const {
  if (k < 1 || k > NodeCount()) return 0;
  return NextAtDepth(k + 1, nodes[k - 1].depth + 1);
}

int32_t JsonDocument::NextSibling(int32_t k) const {
  if (k < 1 || k > NodeCount()) return 0;
  return NextAtDepth(k + 1, nodes[k - 1].depth);
}

int32_t JsonDocument::ChildNamed(int32_t k, std::string_view name) const {
  for (int32_t c = FirstChild(k); c != 0; c = NextSibling(c))
    if (nodes[c - 1].name == name) return c;
  return 0;
}

int32_t JsonDocument::SubtreeEnd(int32_t k) const {
  const int32_t count = NodeCount();
  if (k < 1 || k > count) return 0;
  const int32_t depth = nodes[k - 1].depth;
  int32_t last = k;
  while (last < count && nodes[last].depth > depth) ++last;
  return last;
}

int32_t JsonDocument::ParentOf(int32_t k) const {
  const int32_t depth = nodes[k - 1].depth;
  for (int32_t p = k - 1; p >= 1; --p)
    if (nodes[p - 1].depth < depth) return p;
  return 0;
}

void JsonDocument::RenumberElements(int32_t from, int32_t last, int32_t childDepth,
                                    int32_t first) {
  for (int32_t r = NextAtDepth(from, childDepth); r != 0 && r <= last;
       r = NextAtDepth(r + 1, childDepth))
    SetElementName(nodes[r - 1].name, first++);
}

int32_t JsonDocument::ResolveNode(std::string_view path, std::optional<int32_t> index) const {
  if (index && *index >= 1 && *index <= NodeCount()) return *index;
  return FindPath(path);
}

int32_t JsonDocument::FindPath(std::string_view path) const {
  const int32_t count = NodeCount();
  if (count == 0) return 0;
  if (path.empty()) return 1;
  const std::string normalised = platform::ReplaceAll(platform::ReplaceAll(path, ".[", "["), "[", ".[");
  const std::vector<std::string_view> segments = SplitPath(path, normalised);
  const int32_t n = static_cast<int32_t>(segments.size());

  // i is the segment being sought; a node above level i means the scan has left the subtree in
  // which segment i could match, so the search falls back to that node's level.
  int32_t i = 1;
  int32_t r = 1;
  while (r <= count) {
    const JsonNode& node = nodes[r - 1];
    const int32_t level = node.depth - 1;
    if (level < 1) {
      if (n == 1 && segments[0].empty()) return r;
      ++r;
    } else if (level > i) {
      ++r;
    } else if (level < i) {
      i = level;
    } else if (node.name != segments[i - 1]) {
      ++r;
    } else if (i == n) {
      return r;
    } else {
      ++i;
      ++r;
    }
  }
  return 0;
}

JsonNode JsonDocument::GetNode(std::string_view path, std::optional<int32_t> index,
                               int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  return k ? nodes[k - 1] : JsonNode{};
}

int32_t JsonDocument::ChildCount(std::string_view path, std::optional<int32_t> index,
                                 int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  // Nothing found: count the root-level nodes instead.
  int32_t children = 0;
  for (int32_t c = k ? FirstChild(k) : NextAtDepth(1, 1); c != 0; c = NextSibling(c)) ++children;
  return children;
}

int32_t JsonDocument::DescendantCount(std::string_view path, std::optional<int32_t> index,
                                      int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0) return index.has_value() && NodeCount() > 0 ? NodeCount() - 1 : 0;
  const int32_t type = nodes[k - 1].type;
  if (type != kObject && type != kArray) return 0;
  return SubtreeEnd(k) - k;
}

int32_t JsonDocument::GetSubtreeNodes(std::string_view path, std::optional<int32_t> index,
                                      std::vector<JsonNode>& out, bool includeSelf) const {
  int32_t k = 0;
  const int32_t descendants = DescendantCount(path, index, &k);
  if (k == 0) {
    out.clear();
    return 0;
  }
  const int32_t first = includeSelf ? k : k + 1;
  const int32_t last = k + descendants;
  out.assign(nodes.begin() + (first - 1), nodes.begin() + last);
  return last - first + 1;
}

int32_t JsonDocument::SwapSubtreeNodes(std::string_view path, std::optional<int32_t> index,
                                       std::vector<JsonNode>& other, bool includeSelf) {
  const int32_t k = ResolveNode(path, index);
  if (k == 0) {
    other.clear();
    return 0;
  }
  // The range is measured by depth, not by type: records lent in by a first call keep the depths
  // but may carry any type (new ones carry 0), and the second call must find the same range to
  // give the document's records back. On a table that holds the invariants both measures agree.
  const int32_t first = includeSelf ? k : k + 1;
  const int32_t f = SubtreeEnd(k) - first + 1;
  if (static_cast<int32_t>(other.size()) < f) other.resize(f);
  // The caller's records take the depths of the ones they replace, so the table stays a tree.
  for (int32_t j = 0; j < f; ++j) {
    JsonNode& mine = nodes[first - 1 + j];
    other[j].depth = mine.depth;
    std::swap(other[j], mine);
  }
  return f;
}

std::string JsonDocument::GetValue(std::string_view path, std::optional<int32_t> index,
                                   int32_t* type, bool decode, int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0) return {};
  const JsonNode& node = nodes[k - 1];
  if (type) *type = node.type;
  if (!decode) return node.value.str();
  switch (node.type) {
    case kString: {
      std::string text;
      UnescapeJsonText(node.value, text);
      return text;
    }
    case kBoolean:
      return platform::LoweredAsciiGbk(node.value);
    case kObject:
    case kArray:  // "{ N }" -> "N"
      return node.value.size() >= 4 ? node.value.substr(2, node.value.size() - 4) : std::string();
    default:
      return node.value.str();
  }
}

int32_t JsonDocument::GetAncestor(std::string_view path, std::optional<int32_t> index,
                                  int32_t levels, int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (levels == 0) return k;
  if (k <= 1) return 0;
  int32_t remaining = levels;
  int32_t depth = nodes[k - 1].depth;
  for (int32_t r = k - 1; r >= 1; --r) {
    if (nodes[r - 1].depth >= depth) continue;
    if (remaining == 1) return r;
    depth = nodes[r - 1].depth;
    --remaining;
  }
  return 0;
}

int32_t JsonDocument::GetChild(std::string_view path, std::optional<int32_t> index,
                               int32_t position, int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0 || position < 0) return 0;
  int32_t seen = 0;
  for (int32_t c = FirstChild(k); c != 0; c = NextSibling(c))
    if (seen++ == position) return c;
  return 0;
}

int32_t JsonDocument::SiblingPosition(std::string_view path, std::optional<int32_t> index,
                                      int32_t* nodeIndex) const {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0) return path.empty() ? -1 : 0;
  const int32_t ownDepth = nodes[k - 1].depth;
  int32_t earlier = 0;
  for (int32_t r = k - 1; r >= 1; --r) {
    const int32_t depth = nodes[r - 1].depth;
    if (depth > ownDepth) continue;
    if (depth < ownDepth) break;
    ++earlier;
  }
  return earlier;
}

int32_t JsonDocument::CopySubtreeTo(std::string_view path, std::optional<int32_t> index,
                                    JsonDocument& target) const {
  std::vector<JsonNode> copied;
  const int32_t count = GetSubtreeNodes(path, index, copied, true);
  if (count == 0) return 0;
  const int32_t shift = 1 - copied.front().depth;
  for (JsonNode& node : copied) node.depth += shift;
  target.Clear();
  target.取全部节点_交换变量(copied);
  return count;
}

std::string JsonDocument::GetNodePath(int32_t nodeIndex) const {
  if (nodeIndex < 2 || nodeIndex > NodeCount()) return {};
  // The chain of ancestors, found by one backward scan: chain[0] is the node itself.
  std::vector<int32_t> chain{nodeIndex};
  for (int32_t parent = ParentOf(nodeIndex); parent != 0; parent = ParentOf(parent))
    chain.push_back(parent);
  std::string path;
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const JsonNode& parent = nodes[chain[i + 1] - 1];
    // A member of a nested object is preceded by "."; elements and first segments are not.
    const bool parentHasParent = i + 2 < chain.size();
    if (parent.type == kObject && parentHasParent) path += '.';
    path += nodes[chain[i] - 1].name;
  }
  return path;
}
