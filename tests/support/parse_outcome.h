#pragma once
// What a parse leaves behind, for comparing two parses of one text (whole against in pieces, fast
// lane against the handlers alone): the table, the error with its place, completeness, and on
// request the text the writer makes of it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "json/json_document.h"

struct ParseOutcome {
  std::vector<JsonNode> nodes;
  int32_t code = 0;
  std::string message;
  int32_t position = 0, line = 0, column = 0;
  bool complete = false;
  std::string compact, pretty, utf8;  // only with `withText`
  bool operator==(const ParseOutcome&) const = default;
};

inline ParseOutcome ParseOutcomeOf(const JsonDocument& document, bool withText = false) {
  ParseOutcome o;
  o.nodes = document.Nodes();
  o.code = document.GetLastError(&o.message, &o.position, &o.line, &o.column);
  o.complete = document.IsParseComplete();
  if (!withText) return o;
  document.ToJsonText({}, 1, o.compact, false);
  // Pretty text grows with depth times nodes: deep documents are compared compactly only.
  int32_t deepest = 0;
  for (const JsonNode& n : o.nodes) deepest = std::max(deepest, n.depth);
  if (deepest <= 64) {
    document.ToJsonText({}, 1, o.pretty, true);
    document.ToJsonUtf8({}, 1, o.utf8, true);
  }
  return o;
}

inline std::string Describe(const ParseOutcome& o) {
  return "code " + std::to_string(o.code) + " at " + std::to_string(o.position) + " line " +
         std::to_string(o.line) + " column " + std::to_string(o.column) + " complete " +
         std::to_string(o.complete) + " nodes " + std::to_string(o.nodes.size());
}
