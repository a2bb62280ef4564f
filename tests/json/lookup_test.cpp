// Path lookup and reading: which paths resolve to which node, and what the readers return.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"

namespace {

// Lax parse followed by FinishParse; the document is returned by value.
JsonDocument Parse(std::string_view text, std::optional<int32_t> naming = {}) {
  JsonDocument document;
  document.ParseText(text, kLax, naming);
  document.FinishParse();
  return document;
}

// Nodes: 1 root, 2 Stats, 3 Level, 4 InventoryEquipped, 5 [0], 6 MagicEffects, 7 RolledAffixes,
// 8 [0], 9 EffectId, 10 a, 11 "" (empty name), 12 "b.c", 13 "d[0]", 14 list, 15 [0], 16 [1].
constexpr std::string_view kSave =
    R"({"Stats":{"Level":"12"},"InventoryEquipped":[{"MagicEffects":{"RolledAffixes":)"
    R"([{"EffectId":5}]}}],"a":{"":1,"b.c":2,"d[0]":3},"list":[true,"x"]})";

struct PathCase {
  std::string_view path;
  // A node of 0 means FindPath found nothing.
  int32_t node;
};

class FindPathInSave : public ::testing::TestWithParam<PathCase> {};

TEST_P(FindPathInSave, ResolvesToTheExpectedNode) {
  const JsonDocument document = Parse(kSave);
  // Each case parses kSave afresh and first checks the 16 records listed above.
  ASSERT_EQ(document.NodeCount(), 16);
  EXPECT_EQ(document.FindPath(GetParam().path), GetParam().node) << GetParam().path;
}

// Names are joined with ".", an element is written [k] right after its container or after a ".",
// and "" is the root. "[0]" fails because the root is an object, and "Level" because a path starts
// at the root's children.
INSTANTIATE_TEST_SUITE_P(
    Paths, FindPathInSave,
    ::testing::Values(
        PathCase{"", 1}, PathCase{"Stats", 2}, PathCase{"Stats.Level", 3},
        PathCase{"InventoryEquipped[0].MagicEffects", 6},
        PathCase{"InventoryEquipped.[0].MagicEffects", 6},
        PathCase{"InventoryEquipped[0].MagicEffects.RolledAffixes[0].EffectId", 9},
        PathCase{"list[1]", 16}, PathCase{"list.[1]", 16},
        // A member named "" is reached by a path ending in ".".
        PathCase{"a.", 11},
        // Not found: no blank or zero padding in an element, names compared case-sensitively,
        // a segment glued to an element, names holding "." or "[".
        PathCase{"InventoryEquipped[0]MagicEffects", 0}, PathCase{"list[01]", 0},
        PathCase{"list[ 1]", 0}, PathCase{"stats.Level", 0}, PathCase{"Stats.Level.x", 0},
        PathCase{"a.b.c", 0}, PathCase{"a.d[0]", 0}, PathCase{"list[2]", 0},
        PathCase{"[0]", 0}, PathCase{"Level", 0}));

TEST(FindPath, BacktracksOutOfAMemberWithoutTheWantedDescendant) {
  // Nodes: 1 root, 2 x, 3 a (in x), 4 a, 5 c, 6 a, 7 b.
  const JsonDocument document = Parse(R"({"x":{"a":1},"a":{"c":1},"a":{"b":2}})");
  // The first a (node 4) has no b, so the search goes back and tries the later a (node 6), whose
  // child b is node 7.
  EXPECT_EQ(document.FindPath("a.b"), 7);
  EXPECT_EQ(document.FindPath("a"), 4);  // the first in document order wins
  EXPECT_EQ(document.FindPath("a.c"), 5);
}

TEST(FindPath, ArrayRootAndEmptyTable) {
  // Nodes: 1 root, 2 the 1, 3 the inner array, 4 the 2, 5 the 3; element segments may follow each
  // other directly or after a ".", and a leading "." is allowed.
  const JsonDocument document = Parse("[1,[2,3]]");
  EXPECT_EQ(document.FindPath(""), 1);
  EXPECT_EQ(document.FindPath("[1]"), 3);
  EXPECT_EQ(document.FindPath("[1][0]"), 4);
  EXPECT_EQ(document.FindPath("[1].[1]"), 5);
  EXPECT_EQ(document.FindPath(".[1]"), 3);
  // An empty table has no root, so even "" finds 0.
  EXPECT_EQ(JsonDocument().FindPath(""), 0);
  EXPECT_EQ(JsonDocument().FindPath("a"), 0);
}

// In naming mode there is no root record: a and c sit at depth 1 and no segment matches them, ""
// gives the first record, and the first segment is compared with depth-2 nodes. An index within
// the table still reaches them.
TEST(FindPath, TopLevelNamingModeMembersAreReachedOnlyByIndex) {
  // Nodes: 1 a, 2 b, 3 c, 4 b.
  const JsonDocument document = Parse(R"("a":{"b":2},"c":{"b":3})", 1);
  ASSERT_EQ(document.NodeCount(), 4);
  EXPECT_EQ(document.FindPath("a"), 0);
  EXPECT_EQ(document.FindPath("c"), 0);
  EXPECT_EQ(document.FindPath("b"), 2);  // the first segment matches depth 2
  EXPECT_EQ(document.FindPath(""), 1);
  EXPECT_EQ(document.ResolveNode("a", 3), 3);
}

// ResolveNode(path, index): an index from 1 to NodeCount (16) is used as it stands; 0, 17 and -1
// fall back to the path, and with a missing path too the result is 0. With no arguments the root,
// 1, comes back.
TEST(ResolveNode, AnIndexInsideTheTableWinsOverThePath) {
  const JsonDocument document = Parse(kSave);
  EXPECT_EQ(document.ResolveNode("Stats", 5), 5);
  EXPECT_EQ(document.ResolveNode("Stats", 16), 16);
  EXPECT_EQ(document.ResolveNode("Stats", 0), 2);
  EXPECT_EQ(document.ResolveNode("Stats", 17), 2);
  EXPECT_EQ(document.ResolveNode("Stats", -1), 2);
  EXPECT_EQ(document.ResolveNode("nothing", 17), 0);
  EXPECT_EQ(document.ResolveNode(), 1);
}

TEST(GetValue, DecodesByType) {
  JsonDocument document = Parse(R"({"Stats":{"Level":"12"},"s":"a\"b\u0041","n":-1.5,"t":TRUE,"z":null,"l":[1,2]})");
  int32_t type = -7;
  int32_t node = -7;
  EXPECT_EQ(document.GetValue("Stats.Level", {}, &type, true, &node), "12");
  EXPECT_EQ(type, kString);
  EXPECT_EQ(node, 3);
  EXPECT_EQ(document.GetValue("Stats", {}, &type, true), "1");
  EXPECT_EQ(type, kObject);
  EXPECT_EQ(document.GetValue("Stats", {}, &type), "{ 1 }");
  EXPECT_EQ(document.GetValue("s", {}, nullptr, true), "a\"bA");
  EXPECT_EQ(document.GetValue("s"), R"(a\"b\u0041)");
  EXPECT_EQ(document.GetValue("n", {}, &type, true), "-1.5");
  EXPECT_EQ(type, kNumber);
  EXPECT_EQ(document.GetValue("z", {}, &type, true), "null");
  EXPECT_EQ(document.GetValue("l", {}, &type, true), "2");
  EXPECT_EQ(type, kArray);

  // A boolean is lowered when decoded; the trail byte of a GBK character is left alone.
  ASSERT_TRUE(document.SetValue("t", {}, "TRUE", kBoolean));
  // SetValue stores the text as given, so the undecoded read still shows the capitals.
  EXPECT_EQ(document.GetValue("t"), "TRUE");
  EXPECT_EQ(document.GetValue("t", {}, nullptr, true), "true");
  // SetValue refuses such a boolean text; a table handed in whole can still hold one.
  EXPECT_FALSE(document.SetValue("t", {}, "\x81\x41X", kBoolean));
  // Nodes() hands back a copy; editing it changes nothing until it is exchanged in.
  std::vector<JsonNode> table = document.Nodes();
  // FindPath numbers nodes from 1, the vector from 0.
  table[document.FindPath("t") - 1].value = "\x81\x41X";
  // The edited table becomes the document's, and table now holds the old one.
  document.取全部节点_交换变量(table);
  // Only the final letter is lowered; the byte pair before it is kept as one character.
  EXPECT_EQ(document.GetValue("t", {}, nullptr, true), "\x81\x41x");
}

TEST(GetValue, NotFoundLeavesTheTypeAndReportsNodeZero) {
  const JsonDocument document = Parse(kSave);
  int32_t type = 42;
  int32_t node = 42;
  // An unresolved path returns an empty string, leaves type as it was and writes node 0.
  EXPECT_EQ(document.GetValue("Stats.Gold", {}, &type, true, &node), "");
  EXPECT_EQ(type, 42);
  EXPECT_EQ(node, 0);
  EXPECT_EQ(document.GetNode("Stats.Gold", {}, &node), JsonNode{});
  EXPECT_EQ(node, 0);
  // A record is name, value, depth, type and the type of its parent container; Level is at depth 3
  // inside an object.
  EXPECT_EQ(document.GetNode("Stats.Level"), (JsonNode{"Level", "12", 3, kString, kObject}));
}

TEST(Counting, ChildrenAndDescendants) {
  const JsonDocument document = Parse(kSave);
  int32_t node = -1;
  // ChildCount counts direct children only: the root's four are Stats, InventoryEquipped, a and
  // list, and a leaf has 0.
  EXPECT_EQ(document.ChildCount("", {}, &node), 4);
  EXPECT_EQ(node, 1);
  EXPECT_EQ(document.ChildCount("InventoryEquipped"), 1);
  EXPECT_EQ(document.ChildCount("a"), 3);
  EXPECT_EQ(document.ChildCount("Stats.Level"), 0);
  // A missing node counts the root-level nodes instead.
  EXPECT_EQ(document.ChildCount("missing", {}, &node), 1);
  EXPECT_EQ(node, 0);
  EXPECT_EQ(JsonDocument().ChildCount("missing"), 0);
  EXPECT_EQ(Parse(R"("a":1,"b":{"c":2},"d":3)", 1).ChildCount("missing"), 3);

  // DescendantCount counts the subtree without the node: 15 below the root, nodes 5 to 9 under
  // InventoryEquipped, and 0 for a leaf or a missing path.
  EXPECT_EQ(document.DescendantCount(""), 15);
  EXPECT_EQ(document.DescendantCount("InventoryEquipped"), 5);
  EXPECT_EQ(document.DescendantCount("Stats.Level"), 0);
  EXPECT_EQ(document.DescendantCount("missing"), 0);
  // With an index given that resolves nothing, everything below the root.
  EXPECT_EQ(document.DescendantCount("missing", 99), 15);
  // With no root there is nothing below it.
  EXPECT_EQ(JsonDocument().DescendantCount("missing", 99), 0);
}

TEST(Relations, AncestorChildSibling) {
  const JsonDocument document = Parse(kSave);
  int32_t node = -1;
  // GetAncestor(path, index, levels, node) climbs from the resolved node, which is written to
  // node: 9, 8, 7, 6, 5, 4, 1, so 5 levels give 4, 6 the root and 7 run past it to 0. Levels 0 is
  // the node itself, and the root has no parent.
  EXPECT_EQ(document.GetAncestor("", 9, 1, &node), 8);
  EXPECT_EQ(node, 9);
  EXPECT_EQ(document.GetAncestor("", 9, 2), 7);
  EXPECT_EQ(document.GetAncestor("", 9, 5), 4);
  EXPECT_EQ(document.GetAncestor("", 9, 6), 1);
  EXPECT_EQ(document.GetAncestor("", 9, 7), 0);
  EXPECT_EQ(document.GetAncestor("", 9, 0), 9);
  EXPECT_EQ(document.GetAncestor("", 1), 0);
  EXPECT_EQ(document.GetAncestor("", 1, 0), 1);
  EXPECT_EQ(document.GetAncestor("missing"), 0);
  // The index is left empty, so "a" resolves by path to node 10, and one level up is the root.
  EXPECT_EQ(document.GetAncestor("a", {}, 1), 1);

  // GetChild(path, index, k, node) returns the k-th direct child, counting from 0; a k beyond the
  // last child or below 0, a leaf and an empty array give 0.
  EXPECT_EQ(document.GetChild("", {}, 0), 2);
  EXPECT_EQ(document.GetChild("", {}, 1), 4);   // skips the subtree of Stats
  EXPECT_EQ(document.GetChild("", {}, 3, &node), 14);
  EXPECT_EQ(node, 1);
  EXPECT_EQ(document.GetChild("", {}, 4), 0);
  EXPECT_EQ(document.GetChild("", {}, -1), 0);
  EXPECT_EQ(document.GetChild("Stats.Level", {}, 0), 0);
  EXPECT_EQ(document.GetChild("missing", {}, 0), 0);
  EXPECT_EQ(Parse(R"({"e":[]})").GetChild("e", {}, 0), 0);

  // SiblingPosition counts from 0 among the parent's children; the root is 0, a missing path also
  // gives 0 with node 0, and an empty document gives -1.
  EXPECT_EQ(document.SiblingPosition("list[1]"), 1);
  EXPECT_EQ(document.SiblingPosition("list"), 3);
  EXPECT_EQ(document.SiblingPosition(""), 0);
  EXPECT_EQ(document.SiblingPosition("missing", {}, &node), 0);
  EXPECT_EQ(node, 0);
  EXPECT_EQ(JsonDocument().SiblingPosition(""), -1);
  EXPECT_EQ(document.SiblingPosition("", 99), 0);  // 99 is out of range: the path "" is the root
}

// Each node's children in order, as FirstChild and NextSibling walk them, with the end of its
// subtree; an index outside the table has none.
TEST(Walking, ChildrenInOrderAndTheEndOfEachSubtree) {
  const JsonDocument document = Parse(kSave);
  struct Case {
    int32_t node;
    std::vector<int32_t> children;
    int32_t subtreeEnd;
  };
  // SubtreeEnd is the last node of the subtree, the node itself for a leaf (3, 16), and 0 for 0,
  // 17 and -1; a leaf's FirstChild is 0, which ends the loop at once.
  const Case cases[] = {
      {1, {2, 4, 10, 14}, 16}, {2, {3}, 3},  {3, {}, 3},         {4, {5}, 9},  {7, {8}, 9},
      {10, {11, 12, 13}, 13},  {14, {15, 16}, 16}, {16, {}, 16}, {0, {}, 0},   {17, {}, 0},
      {-1, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> children;
    for (int32_t child = document.FirstChild(c.node); child != 0; child = document.NextSibling(child))
      children.push_back(child);
    EXPECT_EQ(children, c.children) << c.node;
    EXPECT_EQ(document.SubtreeEnd(c.node), c.subtreeEnd) << c.node;
  }
  EXPECT_EQ(document.NextSibling(1), 0);  // the root has no sibling
  // ChildNamed compares whole names of direct children only, so "b.c" and "" match as written.
  EXPECT_EQ(document.ChildNamed(1, "list"), 14);
  EXPECT_EQ(document.ChildNamed(10, "b.c"), 12);
  EXPECT_EQ(document.ChildNamed(10, ""), 11);
  EXPECT_EQ(document.ChildNamed(1, "Level"), 0);  // a grandchild is no child
  EXPECT_EQ(document.ChildNamed(0, "Stats"), 0);
  EXPECT_EQ(JsonDocument().FirstChild(1), 0);
}

TEST(GetNodePath, BuildsPathsThatFindTheNodeAgain) {
  const JsonDocument document = Parse(kSave);
  // Root, 0 and 17 all give ""; elements appear as [k] after their container's name, an empty name
  // leaves a trailing ".", and each path built this way leads FindPath back to its node.
  EXPECT_EQ(document.GetNodePath(1), "");
  EXPECT_EQ(document.GetNodePath(0), "");
  EXPECT_EQ(document.GetNodePath(17), "");
  EXPECT_EQ(document.GetNodePath(2), "Stats");
  EXPECT_EQ(document.GetNodePath(6), "InventoryEquipped[0].MagicEffects");
  EXPECT_EQ(document.GetNodePath(9), "InventoryEquipped[0].MagicEffects.RolledAffixes[0].EffectId");
  EXPECT_EQ(document.GetNodePath(11), "a.");
  EXPECT_EQ(document.GetNodePath(16), "list[1]");
  for (int32_t k = 1; k <= document.NodeCount(); ++k) {
    if (k == 12 || k == 13) continue;  // names with "." and "[" are beyond paths
    EXPECT_EQ(document.FindPath(document.GetNodePath(k)), k) << k;
  }
  const JsonDocument arrayRoot = Parse(R"([{"a":[0,{"b":1}]}])");
  // With an array root the path begins with the element itself.
  EXPECT_EQ(arrayRoot.GetNodePath(6), "[0].a[1].b");
  EXPECT_EQ(arrayRoot.FindPath("[0].a[1].b"), 6);
}

TEST(SubtreeRecords, CopiesAndSwaps) {
  JsonDocument document = Parse(kSave);
  std::vector<JsonNode> out(3, JsonNode{"junk", "junk", 9, 9, 9});
  // GetSubtreeNodes replaces out with copies of the subtree, the node first unless the fourth
  // argument is false; depths stay as in the document (EffectId at 7).
  EXPECT_EQ(document.GetSubtreeNodes("InventoryEquipped[0]", {}, out), 5);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out.front().name, "[0]");
  EXPECT_EQ(out.back(), (JsonNode{"EffectId", "5", 7, kNumber, kObject}));
  EXPECT_EQ(document.GetSubtreeNodes("InventoryEquipped[0]", {}, out, false), 4);
  EXPECT_EQ(out.front().name, "MagicEffects");
  EXPECT_EQ(document.GetSubtreeNodes("Stats.Level", {}, out, false), 0);
  // A leaf without itself is nothing, so out ends empty.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(document.GetSubtreeNodes("Stats.Level", {}, out), 1);
  out.assign(2, JsonNode{});
  // A missing path returns 0 and empties out.
  EXPECT_EQ(document.GetSubtreeNodes("missing", {}, out), 0);
  EXPECT_TRUE(out.empty());

  // Swapping lends the records out and keeps the depths, so the table stays a tree.
  const std::vector<JsonNode> before = document.Nodes();
  std::vector<JsonNode> borrowed(7, JsonNode{"mine", "v", 0, kNumber, kArray});
  // Nodes 4 to 9 trade places with the first six borrowed records; the document keeps its own
  // depths in those slots, borrowed gets the originals, and its seventh record is left as it was.
  EXPECT_EQ(document.SwapSubtreeNodes("InventoryEquipped", {}, borrowed), 6);
  ASSERT_EQ(borrowed.size(), 7u);
  EXPECT_EQ(borrowed[0].name, "InventoryEquipped");
  EXPECT_EQ(borrowed[6], (JsonNode{"mine", "v", 0, kNumber, kArray}));  // beyond f: untouched
  EXPECT_EQ(document.NodeCount(), 16);
  for (int32_t k = 1; k <= 16; ++k) EXPECT_EQ(document.Nodes()[k - 1].depth, before[k - 1].depth);
  EXPECT_EQ(document.Nodes()[3].name, "mine");
  // The index 4 wins over the path "", so the same six are swapped back and the table is as
  // before.
  EXPECT_EQ(document.SwapSubtreeNodes("", 4, borrowed), 6);
  EXPECT_EQ(document.Nodes(), before);

  // New empty records lent in carry type 0; the second call still finds the whole range.
  std::vector<JsonNode> empty;
  // The empty vector is grown to six records; the slots get empty records with their own depth (2
  // for node 4) and type 0, and since depths are kept the second swap still spans nodes 4 to 9.
  EXPECT_EQ(document.SwapSubtreeNodes("InventoryEquipped", {}, empty), 6);
  EXPECT_EQ(document.Nodes()[3], (JsonNode{"", "", 2, 0, 0}));
  EXPECT_EQ(document.SwapSubtreeNodes("", 4, empty), 6);
  EXPECT_EQ(document.Nodes(), before);

  std::vector<JsonNode> shortSequence;
  // With false the node itself is left out: list keeps its record and only its elements, nodes 15
  // and 16, are swapped.
  EXPECT_EQ(document.SwapSubtreeNodes("list", {}, shortSequence, false), 2);
  EXPECT_EQ(shortSequence.size(), 2u);
  EXPECT_EQ(document.Nodes()[14], (JsonNode{"", "", 3, 0, 0}));
  EXPECT_EQ(document.SwapSubtreeNodes("list", {}, shortSequence, false), 2);
  EXPECT_EQ(document.Nodes(), before);
  // A missing path swaps nothing and empties the vector.
  EXPECT_EQ(document.SwapSubtreeNodes("missing", {}, shortSequence), 0);
  EXPECT_TRUE(shortSequence.empty());
}

TEST(CopySubtreeTo, TheCopiedNodeBecomesTheTargetsTop) {
  const JsonDocument document = Parse(R"({"a":[1,{"b":[true]}]})");
  JsonDocument target = Parse(R"({"old":1})");
  // CopySubtreeTo replaces the target's whole table with the subtree: the top keeps its name [1]
  // and its old parent's type (an array, 5) but moves to depth 1, the records below shift with it,
  // and the target's record old is gone.
  EXPECT_EQ(document.CopySubtreeTo("a[1]", {}, target), 3);
  const std::vector<JsonNode> expected{{"[1]", "{ 1 }", 1, kObject, 5},
                                       {"b", "[ 1 ]", 2, kArray, 4},
                                       {"[0]", "true", 3, kBoolean, 5}};
  ASSERT_EQ(target.NodeCount(), 3);
  EXPECT_EQ(target.Nodes(), expected);
  EXPECT_EQ(target.FindPath("b[0]"), 3);

  // A missing path returns 0 and leaves the target untouched.
  EXPECT_EQ(document.CopySubtreeTo("missing", {}, target), 0);
  EXPECT_EQ(target.Nodes(), expected);
}

}  // namespace
