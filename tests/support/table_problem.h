#pragma once
// The node-table invariants, checked without a test framework so that the unit tests and the fuzz
// targets share one checker.
#include <string>
#include <vector>

#include "json/json_document.h"

namespace tablecheck {

inline std::string NodeText(const JsonNode& n) {
  return "name \"" + n.name + "\" value \"" + n.value + "\" depth " + std::to_string(n.depth) +
         " type " + std::to_string(n.type) + " parentType " + std::to_string(n.parentType);
}

// The shape every complete operation must leave: depths start at 1 and grow by at most one;
// one root, or in the top-level naming mode several depth-1 members; each node's parentType is
// its parent's type and only containers have children; array elements are "[0]", "[1]", ... in
// order; type and parentType codes in range. With `counts`, every container's value states the
// number of its direct children ("{ n }", "[ n ]"), as a finished parse leaves it.
// Returns "" when all hold, otherwise what broke.
inline std::string TableProblem(const JsonDocument& document, bool counts = false) {
  const std::vector<JsonNode>& nodes = document.Nodes();
  if (nodes.empty()) return {};
  auto fail = [&](size_t k, const std::string& what) {
    return "node " + std::to_string(k + 1) + " (" + NodeText(nodes[k]) + "): " + what;
  };
  if (nodes[0].depth != 1) return fail(0, "the first node must have depth 1");
  const bool named = nodes[0].parentType == kObject;
  if (!named && nodes[0].parentType != 0) return fail(0, "the first node must be a root or a member");

  std::vector<size_t> ancestor;  // node index at each depth of the current chain
  std::vector<int> children;     // direct children seen so far, per depth of the chain
  auto closeDown = [&](size_t depth) -> std::string {
    // Containers deeper than `depth` are complete: their counts can be checked.
    while (ancestor.size() > depth) {
      const JsonNode& c = nodes[ancestor.back()];
      if (counts && (c.type == kObject || c.type == kArray)) {
        const std::string expected = (c.type == kObject ? "{ " : "[ ") +
                                     std::to_string(children.back()) +
                                     (c.type == kObject ? " }" : " ]");
        if (c.value != expected) return fail(ancestor.back(), "count text should be " + expected);
      }
      ancestor.pop_back();
      children.pop_back();
    }
    return {};
  };
  for (size_t k = 0; k < nodes.size(); ++k) {
    const JsonNode& n = nodes[k];
    if (n.type < 0 || n.type > 6) return fail(k, "type code out of range");
    if (n.parentType != 0 && n.parentType != 4 && n.parentType != 5)
      return fail(k, "parentType code out of range");
    if (n.depth < 1) return fail(k, "depth below 1");
    if (k > 0 && n.depth > nodes[k - 1].depth + 1) return fail(k, "depth grows by more than 1");
    if (std::string problem = closeDown(static_cast<size_t>(n.depth) - 1); !problem.empty())
      return problem;
    if (n.depth == 1) {
      if (k > 0 && !named) return fail(k, "a second top-level node after a root");
      if (named && n.parentType != kObject) return fail(k, "a top-level member must have parentType 4");
    } else {
      const JsonNode& parent = nodes[ancestor.back()];
      if (parent.type != kObject && parent.type != kArray)
        return fail(k, "its parent is neither an object nor an array");
      if (n.parentType != parent.type) return fail(k, "parentType differs from the parent's type");
      if (parent.type == kArray && n.name != "[" + std::to_string(children.back()) + "]")
        return fail(k, "array element should be named [" + std::to_string(children.back()) + "]");
      ++children.back();
    }
    ancestor.push_back(k);
    children.push_back(0);
  }
  return closeDown(0);
}

}  // namespace tablecheck
