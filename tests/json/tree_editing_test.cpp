// The tree edits by node index: MemberNamed, RenameMember, MoveSibling, InsertNode, RemoveNode.
// Every case also checks the table's shape and that each container's count states its children.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/json_document.h"
#include "tests/json/table_validator.h"
#include "tests/support/table_problem.h"

namespace {

JsonDocument Parse(std::string_view text) {
  JsonDocument document;
  document.ParseText(text, kLax);
  return document;
}

std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return text;
}

::testing::AssertionResult TableAndCountsValid(const JsonDocument& document) {
  const std::string problem = tablecheck::TableProblem(document, true);
  if (problem.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

struct RenameCase {
  std::string_view document;
  std::string_view path;
  std::string_view name;
  bool result;
  std::string_view compact;  // afterwards
};

class RenameMemberCases : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameMemberCases, RenamesOnlyToAFreeName) {
  const RenameCase& c = GetParam();
  JsonDocument document = Parse(c.document);
  EXPECT_EQ(document.RenameMember(document.FindPath(c.path), c.name), c.result);
  EXPECT_EQ(Compact(document), c.compact);
  EXPECT_TRUE(TableAndCountsValid(document));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameMemberCases,
    ::testing::Values(
        RenameCase{R"({"a":1,"b":2})", "a", "c", true, R"({"c":1,"b":2})"},
        RenameCase{R"({"a":1,"b":2})", "a", "a", true, R"({"a":1,"b":2})"},
        RenameCase{R"({"a":1,"b":2})", "a", "b", false, R"({"a":1,"b":2})"},
        // The same name spelled with an escape is the same name.
        RenameCase{R"({"a":1,"\u0062":2})", "a", "b", false, R"({"a":1,"\u0062":2})"},
        // Only the siblings count: a member of the same name deeper down is another member.
        RenameCase{R"({"a":{"b":1},"c":2})", "c", "b", true, R"({"a":{"b":1},"b":2})"},
        // Stored escaped; a quote in a name is written \u0022.
        RenameCase{R"({"a":1})", "a", "x\"y\n", true, R"({"x\u0022y\n":1})"},
        // No member: an element, the root, nothing.
        RenameCase{R"({"l":[1,2]})", "l[0]", "x", false, R"({"l":[1,2]})"},
        RenameCase{R"({"l":[1,2]})", "", "x", false, R"({"l":[1,2]})"},
        RenameCase{R"({"l":[1,2]})", "missing", "x", false, R"({"l":[1,2]})"}));

struct MoveCase {
  std::string_view document;
  std::string_view path;
  bool up;
  int32_t result;            // the node's new index
  std::string_view compact;  // afterwards
};

class MoveSiblingCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveSiblingCases, SwapsWithTheNeighbourAndRenamesElements) {
  const MoveCase& c = GetParam();
  JsonDocument document = Parse(c.document);
  const int32_t k = document.FindPath(c.path);
  const JsonNode moved = document.GetNode({}, k);
  EXPECT_EQ(document.MoveSibling(k, c.up), c.result);
  EXPECT_EQ(Compact(document), c.compact);
  EXPECT_TRUE(TableAndCountsValid(document));
  if (c.result != 0) {
    EXPECT_EQ(document.Nodes()[c.result - 1].value, moved.value);
    EXPECT_EQ(document.Nodes()[c.result - 1].type, moved.type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveSiblingCases,
    ::testing::Values(
        MoveCase{"[1,2,3]", "[1]", true, 2, "[2,1,3]"},
        MoveCase{"[1,2,3]", "[1]", false, 4, "[1,3,2]"},
        MoveCase{"[1,2,3]", "[0]", true, 0, "[1,2,3]"},
        MoveCase{"[1,2,3]", "[2]", false, 0, "[1,2,3]"},
        // Subtrees of different sizes go whole; the elements inside keep their names.
        MoveCase{R"([[1,2],{"a":[3]},4])", "[0]", false, 5, R"([{"a":[3]},[1,2],4])"},
        MoveCase{R"([[1,2],{"a":[3]},4])", "[1]", true, 2, R"([{"a":[3]},[1,2],4])"},
        MoveCase{R"({"l":[[5,[6]],7],"z":0})", "l[1]", true, 3, R"({"l":[7,[5,[6]]],"z":0})"},
        // Members move too, by name.
        MoveCase{R"({"a":1,"b":{"c":2}})", "a", false, 4, R"({"b":{"c":2},"a":1})"},
        // Nothing to swap with: the root, an only child, a missing node.
        MoveCase{"[1]", "", true, 0, "[1]"},
        MoveCase{"[1]", "[0]", false, 0, "[1]"},
        MoveCase{"[1]", "[4]", true, 0, "[1]"}));

struct InsertCase {
  std::string_view document;
  std::string_view parent;
  int32_t position;
  int32_t type;
  std::string_view value;
  std::string_view name;
  int32_t result;            // the new node's index, 0 refused
  std::string_view compact;  // afterwards
};

class InsertNodeCases : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertNodeCases, AddsATypedNodeWhereAsked) {
  const InsertCase& c = GetParam();
  JsonDocument document = Parse(c.document);
  EXPECT_EQ(document.InsertNode(document.FindPath(c.parent), c.position, c.type, c.value, c.name),
            c.result);
  EXPECT_EQ(Compact(document), c.compact);
  EXPECT_TRUE(TableAndCountsValid(document));
  if (c.result != 0) {
    EXPECT_EQ(document.Nodes()[c.result - 1].type, c.type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertNodeCases,
    ::testing::Values(
        // Elements: first, between, last; later elements renamed.
        InsertCase{"[1,2]", "", 0, kString, "x", "", 2, R"(["x",1,2])"},
        InsertCase{"[1,2]", "", 1, kBoolean, "TRUE", "", 3, "[1,true,2]"},
        InsertCase{"[1,2]", "", 2, kNumber, "-0.5", "", 4, "[1,2,-0.5]"},
        InsertCase{"[[1],[2]]", "", 1, kNull, "", "", 4, "[[1],null,[2]]"},
        // Into empty containers; containers start empty whatever the value says.
        InsertCase{R"({"a":{}})", "a", 0, kObject, "ignored", "n", 3, R"({"a":{"n":{}}})"},
        InsertCase{R"({"a":[]})", "a", 0, kArray, "", "", 3, R"({"a":[[]]})"},
        // Members: by position, the name escaped, a text escaped.
        InsertCase{R"({"a":1})", "", 0, kNull, "", "b", 2, R"({"b":null,"a":1})"},
        InsertCase{R"({"a":1})", "", 1, kString, "q\"\n", "t\t", 3, R"({"a":1,"t\t":"q\"\n"})"},
        // Refused: a name the object has (as it reads), a value the type cannot hold, a position
        // outside 0..count, a scalar or missing parent, a type that is none of the six.
        InsertCase{R"({"a":1})", "", 1, kNull, "", "a", 0, R"({"a":1})"},
        InsertCase{R"({"\u0061":1})", "", 1, kNull, "", "a", 0, R"({"\u0061":1})"},
        InsertCase{"[1]", "", 1, kNumber, "007", "", 0, "[1]"},
        InsertCase{"[1]", "", 1, kNumber, "abc", "", 0, "[1]"},
        InsertCase{"[1]", "", 1, kNumber, "", "", 0, "[1]"},
        InsertCase{"[1]", "", 1, kBoolean, "yes", "", 0, "[1]"},
        InsertCase{"[1]", "", 2, kNull, "", "", 0, "[1]"},
        InsertCase{"[1]", "", -1, kNull, "", "", 0, "[1]"},
        InsertCase{"[1]", "[0]", 0, kNull, "", "", 0, "[1]"},
        InsertCase{"[1]", "[3]", 0, kNull, "", "", 0, "[1]"},
        InsertCase{"[1]", "", 0, kUndetermined, "x", "", 0, "[1]"}));

struct RemoveCase {
  std::string_view document;
  std::string_view path;
  int32_t removed;
  std::string_view compact;  // afterwards
};

class RemoveNodeCases : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveNodeCases, RemovesTheSubtreeAndSaysHowBig) {
  const RemoveCase& c = GetParam();
  JsonDocument document = Parse(c.document);
  EXPECT_EQ(document.RemoveNode(document.FindPath(c.path)), c.removed);
  EXPECT_EQ(Compact(document), c.compact);
  EXPECT_TRUE(TableAndCountsValid(document));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveNodeCases,
    ::testing::Values(
        RemoveCase{R"({"a":[10,20,30]})", "a[0]", 1, R"({"a":[20,30]})"},
        RemoveCase{R"({"a":[10,[20,21],30]})", "a[1]", 3, R"({"a":[10,30]})"},
        RemoveCase{R"({"x":1,"big":{"l":[1,[2]]},"n":2})", "big", 5, R"({"x":1,"n":2})"},
        RemoveCase{R"({"x":1})", "x", 1, "{}\r\n"},  // how the writer closes an empty object
        RemoveCase{R"({"x":1})", "", 2, ""},
        RemoveCase{R"({"x":1})", "y", 0, R"({"x":1})"}));

TEST(MemberNamed, FindsAMemberByTheNameAsItReads) {
  const JsonDocument document = Parse(R"({"a":{"b":1},"c\u0064":2,"l":[{"b":3}]})");
  EXPECT_EQ(document.MemberNamed(1, "a"), 2);
  EXPECT_EQ(document.MemberNamed(1, "cd"), 4);
  EXPECT_EQ(document.MemberNamed(1, "b"), 0);  // only direct members
  EXPECT_EQ(document.MemberNamed(document.FindPath("l"), "b"), 0);  // an array has none
  EXPECT_EQ(document.MemberNamed(0, "a"), 0);
}

TEST(TreeEditing, NamesAndTextsGivenInStoredFormAreKeptAsTheyAre) {
  JsonDocument document = Parse(R"({"ab":1,"c":2})");
  // Stored as given, and compared as it reads: "a\u0062" is "ab".
  EXPECT_FALSE(document.RenameMember(document.FindPath("c"), "a\\u0062", kStoreAsIs));
  EXPECT_TRUE(document.RenameMember(document.FindPath("c"), "\\uD83D\\uDE00", kStoreAsIs));
  EXPECT_EQ(document.Nodes()[2].name, "\\uD83D\\uDE00");
  const int32_t added = document.InsertNode(1, 2, kString, "\\u00e9", "n\\t", kStoreAsIs);
  ASSERT_NE(added, 0);
  EXPECT_EQ(document.Nodes()[added - 1].name, "n\\t");
  EXPECT_EQ(document.Nodes()[added - 1].value, "\\u00e9");
  EXPECT_EQ(document.InsertNode(1, 0, kNull, "", "n\t"), 0);  // the same name, as it reads
  EXPECT_TRUE(TableAndCountsValid(document));
}

}  // namespace
