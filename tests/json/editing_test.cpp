// Structural editing: InsertChild, DeleteNode, InsertDocument, InsertJsonText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"
#include "tests/json/table_validator.h"

namespace {

// Lax parse without FinishParse. A naming value parses a named top-level fragment, and parse
// errors are not checked.
JsonDocument Parse(std::string_view text, std::optional<int32_t> naming = {}) {
  JsonDocument document;
  document.ParseText(text, kLax, naming);
  return document;
}

// Writes the whole document with no path and no node index, giving the compact text the cases
// compare against.
std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return text;
}

// result is the expected 1-based index of the new null, or 0 when nothing is inserted. countText
// is GetValue of the container, whose text has the form "[ n ]" or "{ n }".
struct InsertCase {
  std::string_view document;
  std::string_view path;
  std::optional<int32_t> position;
  std::optional<std::string_view> name;
  int32_t result;
  std::string_view compact;     // the document afterwards
  std::string_view countText;   // the container's value afterwards
};

class InsertChildCases : public ::testing::TestWithParam<InsertCase> {};

// The container is found by path alone, with no node index.
TEST_P(InsertChildCases, InsertsANullWhereAsked) {
  const InsertCase& c = GetParam();
  JsonDocument document = Parse(c.document);
  const int32_t result = document.InsertChild(c.path, {}, c.position, c.name);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(Compact(document), c.compact);
  EXPECT_EQ(document.GetValue(c.path), c.countText);
  EXPECT_TRUE(TableIsValid(document));
  if (result != 0) {
    EXPECT_EQ(document.Nodes()[result - 1].type, kNull);
    // The new node's parent, as GetAncestor reports it, is the container the path names.
    EXPECT_EQ(document.GetAncestor({}, result), document.FindPath(c.path));
  }
}

// In {"a":[10,20]} the nodes are root 1, a 2, 10 at 3 and 20 at 4, so an append lands at 5.
// Position 4 adds fillers at 5 and 6 and the new null at 7, with count 5. On an array a "[1]" name
// acts as the position, an explicit position wins over "[5]", and "x" is ignored. In
// [[1,2],{"b":[3]}] position 1 goes before node 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertChildCases,
    ::testing::Values(
        // Appending, before an element, past the end (with filler nulls), by name "[i]".
        InsertCase{R"({"a":[10,20]})", "a", {}, {}, 5, R"({"a":[10,20,null]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", 0, {}, 3, R"({"a":[null,10,20]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", 1, {}, 4, R"({"a":[10,null,20]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", 2, {}, 5, R"({"a":[10,20,null]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", 4, {}, 7, R"({"a":[10,20,null,null,null]})", "[ 5 ]"},
        InsertCase{R"({"a":[10,20]})", "a", {}, "[1]", 4, R"({"a":[10,null,20]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", {}, "x", 5, R"({"a":[10,20,null]})", "[ 3 ]"},
        InsertCase{R"({"a":[10,20]})", "a", 0, "[5]", 3, R"({"a":[null,10,20]})", "[ 3 ]"},
        InsertCase{R"({"a":[]})", "a", {}, {}, 3, R"({"a":[null]})", "[ 1 ]"},
        // Elements that are containers are passed over whole.
        InsertCase{R"({"a":[[1,2],{"b":[3]}]})", "a", 1, {}, 6,
                   R"({"a":[[1,2],null,{"b":[3]}]})", "[ 3 ]"},
        InsertCase{R"({"a":[[1,2],{"b":[3]}],"c":1})", "a", {}, {}, 9,
                   R"({"a":[[1,2],{"b":[3]},null],"c":1})", "[ 3 ]"},
        // Objects: the name escaped; before a member the count text stays. A quote in a name
        // is written \u0022: the parser ends a name at the first quote, escaped or not.
        InsertCase{R"({"o":{"p":1}})", "o", {}, "x", 4, R"({"o":{"p":1,"x":null}})", "{ 2 }"},
        InsertCase{R"({"o":{"p":1}})", "o", 0, "x", 3, R"({"o":{"x":null,"p":1}})", "{ 1 }"},
        InsertCase{R"({"o":{"p":1}})", "o", {}, {}, 4, R"({"o":{"p":1,"":null}})", "{ 2 }"},
        InsertCase{R"({"o":{"p":1}})", "o", {}, "a\"b", 4, R"({"o":{"p":1,"a\u0022b":null}})", "{ 2 }"},
        InsertCase{R"({"o":{}})", "o", {}, "t\tb\\", 3, R"({"o":{"t\tb\\":null}})", "{ 1 }"},
        // Nothing inserted: a negative position, a scalar, a missing container.
        InsertCase{R"({"a":[10,20]})", "a", -1, {}, 0, R"({"a":[10,20]})", "[ 2 ]"},
        InsertCase{R"({"a":"s"})", "a", {}, {}, 0, R"({"a":"s"})", "s"},
        InsertCase{R"({"a":[10,20]})", "b", {}, {}, 0, R"({"a":[10,20]})", ""}));

// Fillers and the new element take their bracketed index as their name, matching the earlier
// elements.
TEST(InsertChild, TheNewElementIsNamedForItsPosition) {
  JsonDocument document = Parse(R"({"a":[10,20]})");
  EXPECT_EQ(document.InsertChild("a", {}, 4), 7);
  std::vector<std::string> names;
  for (const JsonNode& node : document.Nodes()) names.push_back(node.name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"", "a", "[0]", "[1]", "[2]", "[3]", "[4]"}));
}

// A position of 2147483647 would need more filler nodes than an int32_t index can number, so the
// insert is refused with 0 and the document is untouched.
TEST(InsertChild, APositionThatWouldOverflowNodeIndicesIsRefused) {
  JsonDocument document = Parse("[1]");
  EXPECT_EQ(document.InsertChild("", {}, 2147483647), 0);
  EXPECT_EQ(Compact(document), "[1]");
}

TEST(DeleteNode, RemovesTheSubtreeAndRenumbersLaterElements) {
  JsonDocument document = Parse(R"({"a":[10,20,30]})");
  EXPECT_TRUE(document.DeleteNode("a[0]", {}));
  // The rows are name, value text, a level that grows by one per nesting step, type and parent
  // type. The surviving elements are renamed to their new positions [0] and [1].
  const std::vector<JsonNode> expected{{"", "{ 1 }", 1, kObject, 0},
                                       {"a", "[ 3 ]", 2, kArray, 4},  // the count stays
                                       {"[0]", "20", 3, kNumber, 5},
                                       {"[1]", "30", 3, kNumber, 5}};
  EXPECT_EQ(document.Nodes(), expected);

  // Only the siblings are renamed, not the elements of nested arrays.
  JsonDocument nested = Parse(R"([[0,1],[2,3],[4,[5]],6])");
  EXPECT_TRUE(nested.DeleteNode("[1]", {}));
  EXPECT_EQ(Compact(nested), "[[0,1],[4,[5]],6]");
  EXPECT_TRUE(TableIsValid(nested));
  // After deleting [1], the nodes are root 1, [0] 2, 0 at 3, 1 at 4, the renamed [1] at 5, 4 at 6,
  // inner [1] at 7 and 5 at 8. That path reaching 8 shows the inner names stayed correct.
  EXPECT_EQ(nested.FindPath("[1][1][0]"), 8);
  // The last element has no later siblings, so nothing is renamed.
  EXPECT_TRUE(nested.DeleteNode("[2]", {}));
  EXPECT_EQ(Compact(nested), "[[0,1],[4,[5]]]");
}

TEST(DeleteNode, AMemberWithABigSubtreeGoesWhole) {
  JsonDocument document = Parse(R"({"x":1,"big":{"l":[1,[2,{"d":3}]],"m":{}},"next":"n"})");
  const int32_t big = document.FindPath("big");
  EXPECT_TRUE(document.DeleteNode("big", {}));
  EXPECT_EQ(Compact(document), R"({"x":1,"next":"n"})");
  // Later nodes shift down by the deleted subtree's size, so "next" now sits at big's former
  // index.
  EXPECT_EQ(document.Nodes()[big - 1].name, "next");
  EXPECT_EQ(document.GetValue(""), "{ 3 }");  // the count is not rewritten
}

TEST(DeleteNode, TheRootEmptiesTheTableAndMissingNodesFail) {
  JsonDocument document = Parse(R"({"a":[1,2]})");
  // A path that finds nothing fails and leaves all 4 nodes in place.
  EXPECT_FALSE(document.DeleteNode("b", {}));
  EXPECT_EQ(document.NodeCount(), 4);
  EXPECT_TRUE(document.DeleteNode("", {}));
  EXPECT_EQ(document.NodeCount(), 0);
  EXPECT_FALSE(document.DeleteNode("", {}));
}

TEST(InsertDocument, ReplacesAScalarElementAndKeepsItsPlace) {
  JsonDocument document = Parse(R"({"l":[0,1,2,3],"z":true})");
  const JsonDocument affix = Parse(R"({"EffectId":7,"Name":"x"})");
  int32_t node = -1;
  // l[2] is node 5 (root, l, [0], [1], [2]). The fragment's root object takes its place, name
  // "[2]" and level, and its members become level-4 children. Seven nodes, minus one scalar, plus
  // three, gives 9.
  ASSERT_TRUE(document.InsertDocument("l[2]", {}, affix, false, &node));
  EXPECT_EQ(node, 5);
  EXPECT_EQ(document.NodeCount(), 9);
  EXPECT_EQ(document.Nodes()[4], (JsonNode{"[2]", "{ 2 }", 3, kObject, 5}));
  EXPECT_EQ(document.Nodes()[5], (JsonNode{"EffectId", "7", 4, kNumber, kObject}));
  EXPECT_EQ(document.Nodes()[6], (JsonNode{"Name", "x", 4, kString, kObject}));
  EXPECT_EQ(Compact(document), R"({"l":[0,1,{"EffectId":7,"Name":"x"},3],"z":true})");
  EXPECT_EQ(document.GetValue("l"), "[ 4 ]");
  EXPECT_TRUE(TableIsValid(document));
}

TEST(InsertDocument, ShrinksWhenTheReplacedSubtreeIsLarger) {
  JsonDocument document = Parse(R"({"a":{"b":[1,2,3],"c":{"d":4}},"e":5})");
  // The table has nine nodes: root, a, b, its three elements, c, d and e. Replacing a's seven-node
  // subtree with the two-node [true] leaves 4.
  ASSERT_TRUE(document.InsertDocument("a", {}, Parse("[true]")));
  EXPECT_EQ(Compact(document), R"({"a":[true],"e":5})");
  EXPECT_EQ(document.NodeCount(), 4);
  EXPECT_TRUE(TableIsValid(document));
}

TEST(InsertDocument, KeepNameTakesTheFragmentsMemberName) {
  // Parsed as a named top-level fragment, its first node reports an object parent. keep false
  // keeps "old", and keep true takes "Fresh".
  const JsonDocument named = Parse(R"("Fresh":{"v":[1]})", 1);
  ASSERT_EQ(named.Nodes()[0].parentType, kObject);
  for (bool keep : {false, true}) {
    JsonDocument document = Parse(R"({"old":1,"other":2})");
    ASSERT_TRUE(document.InsertDocument("old", {}, named, keep));
    EXPECT_EQ(Compact(document), keep ? R"({"Fresh":{"v":[1]},"other":2})"
                                      : R"({"old":{"v":[1]},"other":2})");
    EXPECT_TRUE(TableIsValid(document));
  }
  // The name is taken as it stands, without escaping it again.
  const JsonDocument escaped = Parse(R"("a\tb":1)", 1);
  JsonDocument document = Parse(R"({"old":1})");
  ASSERT_TRUE(document.InsertDocument("old", {}, escaped, true));
  // The stored name is the escaped text, a backslash followed by t, in both the fragment and the
  // target.
  EXPECT_EQ(document.Nodes()[1].name, "a\\tb");
  // A fragment with a root (no member name) leaves the name alone.
  document = Parse(R"({"old":1})");
  ASSERT_TRUE(document.InsertDocument("old", {}, Parse("[2]"), true));
  EXPECT_EQ(Compact(document), R"({"old":[2]})");
}

TEST(InsertDocument, NothingFoundOrAnEmptySourceChangesNothing) {
  JsonDocument document = Parse(R"({"a":1})");
  const std::vector<JsonNode> before = document.Nodes();
  int32_t node = -1;
  // The node out-parameter is 0 when the path finds nothing and 2, the found target, when the
  // source is empty. In neither case does the table change.
  EXPECT_FALSE(document.InsertDocument("b", {}, Parse("[1]"), false, &node));
  EXPECT_EQ(node, 0);
  EXPECT_FALSE(document.InsertDocument("a", {}, JsonDocument(), false, &node));
  EXPECT_EQ(node, 2);
  EXPECT_EQ(document.Nodes(), before);
}

TEST(InsertDocument, ADocumentIntoItself) {
  JsonDocument document = Parse(R"({"a":[1,2],"b":0})");
  // The source is the same object being edited, and the result shows that its content before the
  // insert was used.
  ASSERT_TRUE(document.InsertDocument("b", {}, document));
  EXPECT_EQ(Compact(document), R"({"a":[1,2],"b":{"a":[1,2],"b":0}})");
  EXPECT_TRUE(TableIsValid(document));
}

TEST(InsertJsonText, ParsesStrictlyAndReplacesTheNode) {
  JsonDocument document = Parse(R"({"a":1,"b":[0]})");
  int32_t node = -1;
  // The reported node is 4, the replaced b[0] (root, a, b, [0]), which now holds the fragment's
  // root.
  EXPECT_TRUE(document.InsertJsonText("b[0]", {}, R"({"x":[true,null]})", false, &node));
  EXPECT_EQ(node, 4);
  EXPECT_EQ(Compact(document), R"({"a":1,"b":[{"x":[true,null]}]})");

  // An incomplete text is closed first.
  EXPECT_TRUE(document.InsertJsonText("a", {}, R"({"n":1)"));
  EXPECT_EQ(Compact(document), R"({"a":{"n":1},"b":[{"x":[true,null]}]})");

  // The member name of a named fragment, with keep name.
  EXPECT_TRUE(document.InsertJsonText("a", {}, R"("Renamed":"v")", true));
  EXPECT_EQ(Compact(document), R"({"Renamed":"v","b":[{"x":[true,null]}]})");
  EXPECT_TRUE(TableIsValid(document));
}

TEST(InsertJsonText, ASyntaxErrorOrNoTargetChangesNothing) {
  JsonDocument document = Parse(R"({"a":1,"b":[0]})");
  const std::vector<JsonNode> before = document.Nodes();
  int32_t node = -1;
  // The bad texts cover a misspelled literal, an empty element, an unquoted name, a bare word and
  // text trailing a complete value.
  for (std::string_view bad : {R"({"x":tRue})", R"([1,,2])", "{x}", "garbage", R"({"a":1} x)"}) {
    EXPECT_FALSE(document.InsertJsonText("a", {}, bad, false, &node)) << bad;
    // The reported node is 2, so the target was found even though the text was refused.
    EXPECT_EQ(node, 2);
    EXPECT_EQ(document.Nodes(), before) << bad;
    EXPECT_EQ(document.GetLastError(), 0);  // the fragment's error stays in the fragment
  }
  // A missing target reports 0, and empty text is refused. Neither case changes the table.
  EXPECT_FALSE(document.InsertJsonText("missing", {}, "[1]", false, &node));
  EXPECT_EQ(node, 0);
  EXPECT_FALSE(document.InsertJsonText("a", {}, ""));
  EXPECT_EQ(document.Nodes(), before);
}

}  // namespace
