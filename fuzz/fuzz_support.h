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
#include "tests/support/table_problem.h"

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

using tablecheck::NodeText;
using tablecheck::TableProblem;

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
