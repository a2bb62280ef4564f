#pragma once
// Checks the shape of a node table: what every complete operation of the engine must leave behind.
//
//   - node 1 has depth 1; it is the root (parentType 0, the only depth-1 node) or, in the
//     top-level naming mode, the first of several depth-1 members (parentType 4);
//   - depths start at 1 and grow by at most 1 from one node to the next;
//   - each node's parentType is the type of its parent (the nearest earlier node one level up),
//     and only objects and arrays have children;
//   - the elements of an array are named "[0]", "[1]", ... in table order, without gaps;
//   - type codes are 0..6 and parentType codes 0, 4 or 5.
//
// The count inside a container's value text is informational and is not checked here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"

inline ::testing::AssertionResult TableIsValid(const JsonDocument& document) {
  const std::vector<JsonNode>& nodes = document.Nodes();
  if (nodes.empty()) return ::testing::AssertionSuccess();
  auto fail = [&](size_t k, const std::string& what) {
    const JsonNode& n = nodes[k];
    return ::testing::AssertionFailure()
           << "node " << k + 1 << " (name \"" << n.name << "\", value \"" << n.value << "\", depth "
           << n.depth << ", type " << n.type << ", parentType " << int(n.parentType)
           << "): " << what;
  };
  if (nodes[0].depth != 1) return fail(0, "the first node must have depth 1");
  const bool named = nodes[0].parentType == kObject;
  if (!named && nodes[0].parentType != 0) return fail(0, "the first node must be a root or a member");

  // The open ancestors of the current node: index of the node at each depth, and for arrays the
  // number of elements seen so far.
  std::vector<size_t> ancestor{0};
  std::vector<int> elementsSeen{0};
  for (size_t k = 0; k < nodes.size(); ++k) {
    const JsonNode& n = nodes[k];
    if (n.type < 0 || n.type > 6) return fail(k, "type code out of range");
    if (n.parentType != 0 && n.parentType != 4 && n.parentType != 5)
      return fail(k, "parentType code out of range");
    if (n.depth < 1) return fail(k, "depth below 1");
    if (k > 0 && n.depth > nodes[k - 1].depth + 1) return fail(k, "depth grows by more than 1");
    if (n.depth == 1) {
      if (k > 0 && !named) return fail(k, "a second top-level node after a root");
      if (named && n.parentType != kObject) return fail(k, "a top-level member must have parentType 4");
    } else {
      const JsonNode& parent = nodes[ancestor[static_cast<size_t>(n.depth) - 2]];
      if (parent.type != kObject && parent.type != kArray)
        return fail(k, "its parent is neither an object nor an array");
      if (n.parentType != parent.type) return fail(k, "parentType differs from the parent's type");
      if (parent.type == kArray) {
        int& seen = elementsSeen[static_cast<size_t>(n.depth) - 2];
        if (n.name != "[" + std::to_string(seen) + "]")
          return fail(k, "array element should be named [" + std::to_string(seen) + "]");
        ++seen;
      }
    }
    ancestor.resize(static_cast<size_t>(n.depth));
    elementsSeen.resize(static_cast<size_t>(n.depth));
    ancestor[static_cast<size_t>(n.depth) - 1] = k;
    elementsSeen[static_cast<size_t>(n.depth) - 1] = 0;
  }
  return ::testing::AssertionSuccess();
}

// The table as one line per node, "name|value|depth|type|parentType", for readable comparisons.
inline std::string TableText(const JsonDocument& document) {
  std::string out;
  for (const JsonNode& n : document.Nodes()) {
    out += n.name + '|' + n.value + '|' + std::to_string(n.depth) + '|' + std::to_string(n.type) +
           '|' + std::to_string(n.parentType) + '\n';
  }
  return out;
}
