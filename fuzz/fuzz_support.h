#pragma once
// What the fuzz targets share: a check that aborts with a readable reason (libFuzzer then keeps
// the input as a crash), the node-table invariants, and the table as a save -> load round trip
// is expected to give it back.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "json/json_document.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, detail)                 \
  do {                                                \
    if (!(condition)) ::fuzz::Fail(#condition, detail); \
  } while (0)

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

// The table as a saved and reloaded document is expected to hold it: a null is written "null"
// whatever its value text, and an undetermined value is written as a string.
inline std::vector<JsonNode> AsReloaded(std::vector<JsonNode> nodes) {
  for (JsonNode& n : nodes) {
    if (n.type == kNull) n.value = "null";
    if (n.parentType == 0) n.name.clear();  // a root's name is not written
    if (n.type == kUndetermined) n.type = kString;
  }
  return nodes;
}

// A string or undetermined value is written between quotes as it stands, and a member name too.
// It reads back as the same text only when the quotes stay its ends: a value with an unescaped
// quote or ending in a pending escape (an undetermined word such as a"b, or a lax string whose
// backslash is followed by a TAB, which the parser turns into \t with the escape still pending)
// cannot, by design of the format; nor can a name holding a quote.
inline bool BodyReadsBack(std::string_view body) {
  bool escaped = false;
  for (char c : body) {
    if (escaped) escaped = false;
    else if (c == '\\') escaped = true;
    else if (c == '"') return false;
  }
  return !escaped;
}

inline bool WritesBackFaithfully(const JsonDocument& document) {
  for (const JsonNode& n : document.Nodes()) {
    if ((n.type == kUndetermined || n.type == kString) && !BodyReadsBack(n.value)) return false;
    if (n.parentType == kObject && n.name.find('"') != std::string::npos) return false;
  }
  return true;
}

// The whole document as text: the root's subtree, or in the top-level naming mode the member
// fragments joined by commas.
inline std::string WholeText(const JsonDocument& document, bool pretty) {
  std::string out;
  if (document.NodeCount() == 0) return out;
  if (document.Nodes().front().parentType != kObject) {
    document.ToJsonText({}, {}, out, pretty);
    return out;
  }
  const std::vector<JsonNode>& nodes = document.Nodes();
  for (size_t k = 0; k < nodes.size(); ++k) {
    if (nodes[k].depth != 1) continue;
    std::string member;
    document.ToJsonText({}, static_cast<int32_t>(k + 1), member, pretty);
    if (!out.empty()) out += ',';
    out += member;
  }
  return out;
}

inline std::string Differences(const std::vector<JsonNode>& a, const std::vector<JsonNode>& b) {
  std::string out = "counts " + std::to_string(a.size()) + " / " + std::to_string(b.size()) + "\n";
  for (size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
    const std::string left = k < a.size() ? NodeText(a[k]) : "-";
    const std::string right = k < b.size() ? NodeText(b[k]) : "-";
    if (left != right) {
      out += "first difference at node " + std::to_string(k + 1) + ":\n  " + left + "\n  " + right + "\n";
      break;
    }
  }
  return out;
}

}  // namespace fuzz
