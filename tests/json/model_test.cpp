// The document as a container of node records: construction, copies, moves and the two ways of
// handing the table out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json/json_document.h"
#include "tests/json/table_validator.h"

namespace {

TEST(JsonDocumentModel, NewDocumentIsEmpty) {
  JsonDocument document;
  EXPECT_EQ(document.NodeCount(), 0);
  std::string message = "x";
  int32_t position = 9, line = 9, column = 9;
  // A new document reports no error and writes empty and zero outputs, and it is not complete
  // before any parse.
  EXPECT_EQ(document.GetLastError(&message, &position, &line, &column), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(position, 0);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  EXPECT_FALSE(document.IsParseComplete());
  std::vector<JsonNode> out(3);
  // GetAllNodes empties the given vector when there is nothing to copy.
  EXPECT_EQ(document.GetAllNodes(out), 0);
  EXPECT_TRUE(out.empty());
}

TEST(JsonDocumentModel, GetAllNodesCopiesDeeply) {
  JsonDocument document;
  document.ParseText(R"({"a":[1,{"b":null}],"c":"x"})");
  std::vector<JsonNode> out(10);
  // GetAllNodes resizes out to the six records and copies them; changing the copy leaves the
  // document alone.
  ASSERT_EQ(document.GetAllNodes(out), 6);
  EXPECT_EQ(out, document.Nodes());
  out[5].value = "changed";
  EXPECT_EQ(document.Nodes()[5].value, "x");
}

TEST(JsonDocumentModel, ExchangeTwiceRestores) {
  JsonDocument document;
  document.ParseText(R"({"a":1,"b":2})");
  const std::vector<JsonNode> before = document.Nodes();
  std::vector<JsonNode> mine(1);
  mine[0].name = "mine";
  // Each exchange returns the number of records the document gave up: 3 here, then the 1 it was
  // lent.
  EXPECT_EQ(document.取全部节点_交换变量(mine), 3);
  EXPECT_EQ(document.NodeCount(), 1);
  EXPECT_EQ(document.Nodes()[0].name, "mine");
  EXPECT_EQ(mine, before);
  EXPECT_EQ(document.取全部节点_交换变量(mine), 1);
  EXPECT_EQ(document.Nodes(), before);
  EXPECT_EQ(mine[0].name, "mine");
}

TEST(JsonDocumentModel, CopyIsIndependent) {
  JsonDocument source;
  source.ParseText(R"({"a":"x","b":[1)", kStrict);  // left under way: the parse state is copied too
  // The unfinished strict parse is copied with its state; renaming through an exchange on the copy
  // leaves the source alone, and each finishes its own parse, the copy with an extra element.
  JsonDocument copy(source);
  EXPECT_EQ(copy.Nodes(), source.Nodes());
  std::vector<JsonNode> table;
  copy.取全部节点_交换变量(table);
  table[1].name = "renamed";
  table[1].value = "y";
  copy.取全部节点_交换变量(table);
  EXPECT_EQ(source.Nodes()[1].name, "a");
  EXPECT_EQ(source.Nodes()[1].value, "x");

  // Both continue the parse on their own.
  EXPECT_EQ(copy.AddJsonText(",2]}"), 0);
  EXPECT_EQ(source.AddJsonText("]}"), 0);
  // Each line is name, value, depth, type and parent type; the copy's array ends with two
  // elements.
  EXPECT_EQ(TableText(copy), "|{ 2 }|1|4|0\nrenamed|y|2|2|4\nb|[ 2 ]|2|5|4\n[0]|1|3|1|5\n[1]|2|3|1|5\n");
  EXPECT_EQ(TableText(source), "|{ 2 }|1|4|0\na|x|2|2|4\nb|[ 1 ]|2|5|4\n[0]|1|3|1|5\n");

  JsonDocument assigned;
  assigned.ParseText("[1,2,3]");
  assigned = source;
  EXPECT_EQ(assigned.Nodes(), source.Nodes());
  const JsonDocument& same = assigned;
  assigned = same;  // self-assignment keeps the table
  EXPECT_EQ(assigned.Nodes(), source.Nodes());
}

TEST(JsonDocumentModel, CopyKeepsTheError) {
  JsonDocument source;
  source.ParseText("{x}", kStrict);
  JsonDocument copy(source);
  std::string a, b;
  int32_t pa = 0, pb = 0;
  // The copy carries the source's error and its stop, so it refuses further text with the same
  // code.
  EXPECT_EQ(copy.GetLastError(&b, &pb), source.GetLastError(&a, &pa));
  EXPECT_EQ(a, b);
  EXPECT_EQ(pa, pb);
  EXPECT_EQ(copy.AddJsonText("}"), kParseBadMemberStart);  // the copy is failed as well
}

TEST(JsonDocumentModel, MoveLeavesTheSourceEmpty) {
  JsonDocument source;
  source.ParseText("{x}", kStrict);
  const std::vector<JsonNode> nodes = source.Nodes();
  // Moving takes the table and error away; the source is left empty with no error and can parse
  // again.
  JsonDocument moved(std::move(source));
  EXPECT_EQ(moved.Nodes(), nodes);
  EXPECT_EQ(moved.GetLastError(), kParseBadMemberStart);
  EXPECT_EQ(source.NodeCount(), 0);  // NOLINT(bugprone-use-after-move): defined as empty
  EXPECT_EQ(source.GetLastError(), 0);
  EXPECT_EQ(source.AddJsonText("[1]"), 0);

  JsonDocument target;
  target.ParseText("[1,2]");
  // Move assignment replaces the target's own table with the moved one.
  target = std::move(moved);
  EXPECT_EQ(target.Nodes(), nodes);
  EXPECT_EQ(moved.NodeCount(), 0);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
