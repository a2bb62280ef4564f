/*
 * Compares two documents leaf by leaf, keyed by the path each node's names build under its
 * ancestors. NodePaths derives paths from the table's depths alone. Leaves picks the scalars and
 * empty containers and makes each key unique. DiffDocuments then matches the two key sets through
 * a hash map.
 */
#include "app/document_diff.h"

#include <algorithm>
#include <unordered_map>

#include "app/text_encoding.h"

namespace {

struct Leaf {
  size_t node = 0;  // 0-based
  std::string key;  // the path, and for a path seen before, its occurrence
};

bool IsLeaf(const std::vector<JsonNode>& nodes, size_t i) {
  const bool container = nodes[i].type == kObject || nodes[i].type == kArray;
  // The table is in document order with depths, so a container has children exactly when the next
  // node is deeper. An empty {} or [] therefore counts as a leaf.
  return !container || i + 1 >= nodes.size() || nodes[i + 1].depth <= nodes[i].depth;
}

std::vector<Leaf> Leaves(const std::vector<JsonNode>& nodes, const std::vector<std::string>& paths) {
  std::vector<Leaf> leaves;
  std::unordered_map<std::string, int> seen;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!IsLeaf(nodes, i)) continue;
    const int occurrence = seen[paths[i]]++;
    // The second leaf with a path is keyed path + "\n1" and the third path + "\n2", so repeated
    // paths pair up by their order in each document.
    leaves.push_back({i, occurrence == 0 ? paths[i] : paths[i] + '\n' + std::to_string(occurrence)});
  }
  return leaves;
}

}  // namespace

std::vector<std::string> NodePaths(const JsonDocument& document) {
  const std::vector<JsonNode>& nodes = document.Nodes();
  std::vector<std::string> paths(nodes.size());
  // ancestors[d] is the index of the last node seen at depth d + 1.
  std::vector<size_t> ancestors;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Nodes at depth 0 and 1 are both taken as depth 1 and keep the empty path.
    const size_t depth = static_cast<size_t>(std::max(nodes[i].depth, 1));
    // Resizing drops the entries deeper than this node, so ancestors[depth - 2] is the latest node
    // one level up: the parent.
    ancestors.resize(depth);
    ancestors[depth - 1] = i;
    if (depth < 2) continue;
    const size_t parent = ancestors[depth - 2];
    // A member of a nested object is preceded by "."; elements and first segments are not.
    const bool dotted = nodes[parent].type == kObject && depth > 2;
    paths[i] = paths[parent] + (dotted ? "." : "") + nodes[i].name;
  }
  return paths;
}

std::vector<ValueChange> DiffDocuments(const JsonDocument& before, const JsonDocument& after) {
  const std::vector<JsonNode>& a = before.Nodes();
  const std::vector<JsonNode>& b = after.Nodes();
  const std::vector<std::string> pathsA = NodePaths(before);
  const std::vector<std::string> pathsB = NodePaths(after);
  const std::vector<Leaf> leavesA = Leaves(a, pathsA);
  const std::vector<Leaf> leavesB = Leaves(b, pathsB);
  std::unordered_map<std::string, size_t> indexA;
  for (size_t i = 0; i < leavesA.size(); ++i) indexA.emplace(leavesA[i].key, i);
  std::vector<bool> matched(leavesA.size(), false);
  std::vector<ValueChange> changes;
  for (const Leaf& leaf : leavesB) {
    const JsonNode& now = b[leaf.node];
    auto it = indexA.find(leaf.key);
    if (it == indexA.end()) {
      changes.push_back({ValueChange::Kind::kAdded, pathsB[leaf.node], {}, now.value.str(), 0, now.type});
      continue;
    }
    matched[it->second] = true;
    const JsonNode& was = a[leavesA[it->second].node];
    // A change of type alone, with the same text, is reported too.
    if (was.value != now.value || was.type != now.type)
      changes.push_back({ValueChange::Kind::kChanged, pathsB[leaf.node], was.value.str(), now.value.str(),
                         was.type, now.type});
  }
  // Leaves of before that no key of after claimed count as removed, in before's table order.
  for (size_t i = 0; i < leavesA.size(); ++i) {
    if (matched[i]) continue;
    const JsonNode& was = a[leavesA[i].node];
    changes.push_back({ValueChange::Kind::kRemoved, pathsA[leavesA[i].node], was.value.str(), {}, was.type, 0});
  }
  return changes;
}

JsonDocument AsWritten(const JsonDocument& document) {
  std::string bytes;
  // Written as a save writes it, then converted as the loader converts and parsed strictly. Values
  // the lax read kept differently therefore appear as a save would leave them.
  document.ToJsonUtf8({}, {}, bytes, true);
  JsonDocument written;
  written.ParseText(Utf8ToGbkWithJsonEscapes(bytes), kStrict);
  return written;
}
