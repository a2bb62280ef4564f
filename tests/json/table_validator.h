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
#include "tests/support/table_problem.h"

inline ::testing::AssertionResult TableIsValid(const JsonDocument& document) {
  const std::string problem = tablecheck::TableProblem(document);
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

// The table as one line per node, "name|value|depth|type|parentType", for readable comparisons.
inline std::string TableText(const JsonDocument& document) {
  std::string out;
  for (const JsonNode& n : document.Nodes()) {
    out += n.name.str() + '|' + n.value.str() + '|' + std::to_string(n.depth) + '|' + std::to_string(n.type) +
           '|' + std::to_string(n.parentType) + '\n';
  }
  return out;
}
