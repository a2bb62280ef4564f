// Structural editing: each operation measures the subtree it touches, then moves the tail of the
// table once.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "json/json_document.h"
#include "json/json_text.h"
#include "json/node_text.h"

int32_t JsonDocument::InsertChild(std::string_view path, std::optional<int32_t> index,
                                  std::optional<int32_t> position,
                                  std::optional<std::string_view> name) {
  const int32_t k = ResolveNode(path, index);
  if (k == 0) return 0;
  const int32_t containerType = nodes[k - 1].type;
  if (containerType != kObject && containerType != kArray) return 0;
  const bool isArray = containerType == kArray;
  const int32_t n = ChildCount({}, k);
  const int32_t m = DescendantCount({}, k);

  int32_t d = n;
  if (position) d = *position;
  else if (name && ParseIndexText(*name) != -1) d = ParseIndexText(*name);
  if (d < 0) return 0;

  const int32_t childDepth = nodes[k - 1].depth + 1;
  JsonNode record{{}, "null", childDepth, kNull, static_cast<uint8_t>(isArray ? kArray : kObject)};
  // Names are kept in escaped form: a member name is escaped as SetName escapes it by default.
  if (isArray) record.name = ElementName(d);
  else if (name) EscapeJsonText(*name, record.name);

  int32_t r = 0;
  if (d < n) {
    r = GetChild({}, k, d);
    if (isArray) {
      // The renumbering carries the position up to n, so the count becomes n + 1; an object
      // keeps its count text when a member goes before another.
      RenumberElements(r, k + m, childDepth, d + 1);
      SetCountText(nodes[k - 1].value, true, static_cast<int64_t>(n) + 1);
    }
    nodes.insert(nodes.begin() + (r - 1), std::move(record));
  } else {
    // Appending; an array past its end first gets null elements for the positions in between.
    // All go in with one move of the tail, then are named in place.
    const int64_t added = isArray ? static_cast<int64_t>(d) - n + 1 : 1;
    if (added > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(NodeCount()))
      return 0;  // node indices would no longer fit
    const int32_t first = k + m + 1;
    try {
      nodes.insert(nodes.begin() + (first - 1), static_cast<size_t>(added),
                   JsonNode{{}, "null", childDepth, kNull, record.parentType});
    } catch (const std::bad_alloc&) {
      return 0;  // the table is as it was
    }
    r = first + static_cast<int32_t>(added) - 1;
    if (isArray)
      for (int32_t j = first; j < r; ++j) nodes[j - 1].name = ElementName(n + (j - first));
    nodes[r - 1] = std::move(record);
    SetCountText(nodes[k - 1].value, isArray, static_cast<int64_t>(d) + 1);
  }
  return r;
}

bool JsonDocument::DeleteNode(std::string_view path, std::optional<int32_t> index) {
  int32_t k = 0;
  const int32_t m = DescendantCount(path, index, &k);
  if (k == 0) return false;
  const int32_t p = ParentOf(k);
  // The removed element's index is its position among its siblings, which its name states.
  const int32_t position = p != 0 && nodes[p - 1].type == kArray ? SiblingPosition({}, k) : 0;
  nodes.erase(nodes.begin() + (k - 1), nodes.begin() + (k + m));
  if (p != 0 && nodes[p - 1].type == kArray)
    RenumberElements(k, NodeCount(), nodes[p - 1].depth + 1, position);
  return true;
}

bool JsonDocument::InsertDocument(std::string_view path, std::optional<int32_t> index,
                                  const JsonDocument& other, bool keepName,
                                  int32_t* nodeIndex) {
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0 || other.NodeCount() == 0) return false;
  // A copy first: `other` may be this document.
  std::vector<JsonNode> tree;
  const int32_t u = other.GetSubtreeNodes({}, 1, tree, true);
  const int32_t t = DescendantCount({}, k) + 1;
  if (static_cast<int64_t>(u) - t > std::numeric_limits<int32_t>::max() - static_cast<int64_t>(NodeCount()))
    return false;

  std::string keptName;
  keepName = keepName && tree.front().parentType == kObject;
  if (keepName) keptName = tree.front().name;
  tree.front().name = nodes[k - 1].name;
  tree.front().parentType = nodes[k - 1].parentType;
  const int32_t offset = nodes[k - 1].depth - tree.front().depth;
  for (JsonNode& node : tree) node.depth += offset;

  // k's subtree, t records, becomes the u records of the tree.
  auto at = [this](int32_t i) { return nodes.begin() + (i - 1); };
  const int32_t common = std::min(t, u);
  std::move(tree.begin(), tree.begin() + common, at(k));
  if (u > t) {
    nodes.insert(at(k + t), std::make_move_iterator(tree.begin() + t),
                 std::make_move_iterator(tree.end()));
  } else if (t > u) {
    nodes.erase(at(k + u), at(k + t));
  }
  if (keepName) SetName({}, k, keptName, kStoreAsIs);
  return true;
}

bool JsonDocument::InsertJsonText(std::string_view path, std::optional<int32_t> index,
                                  std::string_view text, bool keepName, int32_t* nodeIndex) {
  JsonDocument fragment;
  const int32_t k = ResolveNode(path, index);
  if (nodeIndex) *nodeIndex = k;
  if (k == 0) return false;
  if (fragment.ParseText(text, kStrict, kNamedTopLevel) != 0) return false;
  fragment.FinishParse();
  return InsertDocument({}, k, fragment, keepName, nodeIndex);
}
