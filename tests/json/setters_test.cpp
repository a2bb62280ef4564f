// SetValue typing and escaping; SetName renaming and element moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json_document.h"
#include "tests/json/table_validator.h"

namespace {

// Each test gets a fresh document from ParseText's default mode; what ParseText returns is not
// checked, so a text that failed to load shows up only in the assertions that follow.
JsonDocument Parse(std::string_view text) {
  JsonDocument document;
  document.ParseText(text);
  return document;
}

// With no path and no start node, the whole document is written compactly. The expected texts of
// the move cases below are whole documents of this form.
std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return text;
}

// s is a string, n a number, z a null, o an object.
constexpr std::string_view kValues = R"({"s":"old","n":5,"z":null,"o":{"x":1}})";

struct SetValueCase {
  std::string_view path;
  std::string_view value;
  std::optional<int32_t> type;
  std::optional<int32_t> escapeFlags;
  int32_t expectedType;
  std::string_view expectedValue;
};

class SetValueTyping : public ::testing::TestWithParam<SetValueCase> {};

// Besides the stored text and type, the node index SetValue reports through its last argument must
// be the one FindPath gives for the same path, and the table must still pass the shape check.
TEST_P(SetValueTyping, StoresTheExpectedTypeAndText) {
  const SetValueCase& c = GetParam();
  JsonDocument document = Parse(kValues);
  int32_t node = -1;
  // ASSERT rather than EXPECT, so a refused set does not go on to compare a value that was never
  // written.
  ASSERT_TRUE(document.SetValue(c.path, {}, c.value, c.type, c.escapeFlags, &node));
  EXPECT_EQ(node, document.FindPath(c.path));
  int32_t type = -1;
  EXPECT_EQ(document.GetValue(c.path, {}, &type), c.expectedValue);
  EXPECT_EQ(type, c.expectedType);
  EXPECT_TRUE(TableIsValid(document));
}

// The first group shows the normalising of a non-string node. Plain and full-width spaces are
// dropped, so "1 000" becomes the number "1000". Boolean words are lowered, and "1E+5" becomes
// "1e+5". "1e5" has no exponent sign, so it fails the number test and is stored as a string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetValueTyping,
    ::testing::Values(
        // Automatic typing of a node that is not a string: from the normalised text.
        SetValueCase{"n", "75", {}, {}, kNumber, "75"},
        SetValueCase{"n", "abc", {}, {}, kString, "abc"},
        SetValueCase{"n", " FALSE ", {}, {}, kBoolean, "false"},
        SetValueCase{"n", " TRUE ", {}, {}, kBoolean, "true"},
        SetValueCase{"n", "1 000", {}, {}, kNumber, "1000"},
        SetValueCase{"n", "1\xA1\xA1" "000", {}, {}, kNumber, "1000"},  // full-width space
        SetValueCase{"n", "1E+5", {}, {}, kNumber, "1e+5"},
        SetValueCase{"n", "1e5", {}, {}, kString, "1e5"},
        // Numbers only in the form every JSON parser reads: "007" and "-" are no numbers here.
        SetValueCase{"n", "007", {}, {}, kString, "007"},
        SetValueCase{"n", "-", {}, {}, kString, "-"},
        SetValueCase{"z", "null", {}, {}, kString, "null"},
        SetValueCase{"o", "0", {}, {}, kNumber, "0"},
        // A string is stored escaped as the caller passed it, never normalised.
        SetValueCase{"n", " A\"b ", {}, {}, kString, " A\\\"b "},
        SetValueCase{"s", "123", {}, {}, kString, "123"},
        SetValueCase{"s", " TRUE ", {}, {}, kString, " TRUE "},
        SetValueCase{"s", "say \"hi\"\t", {}, {}, kString, "say \\\"hi\\\"\\t"},
        SetValueCase{"s", "a/b", {}, {}, kString, "a/b"},
        SetValueCase{"s", "a/b", {}, 4, kString, "a\\/b"},
        SetValueCase{"s", "\xD6\xD0", {}, 3, kString, "\\u4E2D"},
        SetValueCase{"s", "\xD6\xD0", {}, 1, kString, "\xD6\xD0"},
        // escapeFlags 0 or negative: the string is stored unchanged.
        SetValueCase{"s", "a\"b", {}, 0, kString, "a\"b"},
        SetValueCase{"s", "a\"b", {}, -1, kString, "a\"b"},
        SetValueCase{"n", "a\"b", {}, 0, kString, "a\"b"},
        // A type 1 to 3 given: that type, the text as given (a string escaped unless flags <= 0).
        SetValueCase{"s", "-12.5", kNumber, {}, kNumber, "-12.5"},
        SetValueCase{"n", "TRUE", kBoolean, {}, kBoolean, "TRUE"},
        SetValueCase{"n", " 5\"", kString, {}, kString, " 5\\\""},
        SetValueCase{"n", " 5\"", kString, 0, kString, " 5\""},
        // Other type codes mean automatic.
        SetValueCase{"n", "true", 0, {}, kBoolean, "true"},
        SetValueCase{"n", "true", 4, {}, kBoolean, "true"},
        SetValueCase{"n", "true", -2, {}, kBoolean, "true"},
        SetValueCase{"s", "true", 7, {}, kString, "true"}));

// A number or boolean asked for by type is written as a bare token: a text that is none would
// make a file no parser reads. Refused, and nothing changes (a container keeps its members).
TEST(SetValue, RefusesAForcedTypeItsTextDoesNotFit) {
  struct Case {
    std::string_view path;
    std::string_view value;
    int32_t type;
  };
  // Each text fails the check for its forced type. " 12 " has spaces, "007" and "-" are not
  // written forms, "1e5" lacks the sign, "" is empty, and " true" has a leading space. A container
  // target ("o") is refused in the same way, and its member stays.
  for (const Case& c : {Case{"n", "abc", kNumber}, Case{"s", " 12 ", kNumber},
                        Case{"n", "007", kNumber}, Case{"n", "-", kNumber},
                        Case{"n", "1e5", kNumber}, Case{"o", "x", kNumber}, Case{"n", "", kNumber},
                        Case{"n", "xyz", kBoolean}, Case{"n", " true", kBoolean},
                        Case{"z", "yes", kBoolean}, Case{"o", "1", kBoolean}}) {
    JsonDocument document = Parse(kValues);
    // The whole table is kept by value, so any change to a name, value, depth or type, even one
    // that leaves the compact text alone, fails the comparison.
    const std::vector<JsonNode> before = document.Nodes();
    EXPECT_FALSE(document.SetValue(c.path, {}, c.value, c.type)) << c.path << " " << c.value;
    EXPECT_EQ(document.Nodes(), before) << c.path << " " << c.value;
  }
}

// Nine nodes in the source: the root, a, x, x's two elements, y, z, w and b. Once "a" becomes a
// number, its six descendants go. The root's count reads 2, and "b" keeps depth 2.
TEST(SetValue, DropsTheSubtreeOfAContainer) {
  JsonDocument document = Parse(R"({"a":{"x":[1,2],"y":{"z":3},"w":4},"b":"after"})");
  ASSERT_EQ(document.NodeCount(), 9);
  ASSERT_TRUE(document.SetValue("a", {}, "0"));
  // Fields in order are name, value, depth, type and parentType. A parentType of 4 marks a child
  // of an object.
  const std::vector<JsonNode> expected{{"", "{ 2 }", 1, kObject, 0},
                                       {"a", "0", 2, kNumber, 4},
                                       {"b", "after", 2, kString, 4}};
  EXPECT_EQ(document.Nodes(), expected);
}

// On failure both setters still write the out index, and they write 0 rather than leaving the
// caller's -1.
TEST(SetValue, AMissingNodeChangesNothing) {
  JsonDocument document = Parse(kValues);
  const std::vector<JsonNode> before = document.Nodes();
  int32_t node = -1;
  EXPECT_FALSE(document.SetValue("missing", {}, "1", {}, {}, &node));
  EXPECT_EQ(node, 0);
  EXPECT_FALSE(document.SetName("missing", {}, "x", {}, &node));
  EXPECT_EQ(node, 0);
  EXPECT_EQ(document.Nodes(), before);
}

TEST(SetName, RenamesAMemberWithTheEscapingAsked) {
  struct Case {
    std::string_view name;
    std::optional<int32_t> escapeFlags;
    std::string_view stored;
  };
  for (const Case& c : {Case{"a/b", 4, "a\\/b"}, Case{"a/b", {}, "a/b"},
                        Case{"a\"b", {}, "a\\\"b"}, Case{"a\"b", 0, "a\"b"},
                        Case{"\xD6\xD0", 2, "\\u4E2D"}, Case{"", {}, ""}}) {
    JsonDocument document = Parse(R"({"s":1,"t":2})");
    int32_t node = -1;
    ASSERT_TRUE(document.SetName("t", {}, c.name, c.escapeFlags, &node));
    EXPECT_EQ(node, 3);
    EXPECT_EQ(document.Nodes()[2].name, c.stored) << c.name;
  }
  // Duplicates are allowed, and the root can be named.
  JsonDocument document = Parse(R"({"s":1,"t":2})");
  // After the rename both members are called "s", and FindPath returns the first of them, node 2.
  EXPECT_TRUE(document.SetName("t", {}, "s"));
  EXPECT_EQ(document.FindPath("s"), 2);
  EXPECT_TRUE(document.SetName("", {}, "root"));
  EXPECT_EQ(document.Nodes()[0].name, "root");
}

// The elements carry subtrees of different sizes so the moves must take whole blocks.
constexpr std::string_view kFive = R"({"l":[{"v":0},[1,[1]],2,{"v":3,"w":[3]},4],"after":true})";

// The target text takes the forms "3", "[3]" or "(3)". newPath is the element's index within "l"
// after the move.
struct MoveCase {
  int32_t from;
  std::string_view to;
  std::string_view expected;  // compact text afterwards
  int32_t newPath;            // index the moved element has afterwards
};

class SetNameMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SetNameMove, MovesTheElementWithItsSubtree) {
  const MoveCase& c = GetParam();
  JsonDocument document = Parse(kFive);
  // The element's compact text is captured before the move. After the move, the node whose index
  // SetName reports must write the same text, which shows the subtree moved whole.
  const std::string moved = [&] {
    std::string text;
    document.ToJsonText("l[" + std::to_string(c.from) + "]", {}, text);
    return text;
  }();
  int32_t node = -1;
  ASSERT_TRUE(document.SetName("l[" + std::to_string(c.from) + "]", {}, c.to, {}, &node));
  EXPECT_EQ(Compact(document), c.expected) << c.to;
  EXPECT_TRUE(TableIsValid(document));
  EXPECT_EQ(document.GetNodePath(node), "l[" + std::to_string(c.newPath) + "]");
  std::string text;
  document.ToJsonText({}, node, text);
  EXPECT_EQ(text, moved);
}

// The element is taken out, and the later ones shift down before it is placed. In the case from 1
// to "7", four elements remain at 0..3, nulls fill 4..6, and the element lands at 7. Moving 2 to
// "2" leaves everything as it was.
INSTANTIATE_TEST_SUITE_P(
    Moves, SetNameMove,
    ::testing::Values(
        MoveCase{3, "[1]", R"({"l":[{"v":0},{"v":3,"w":[3]},[1,[1]],2,4],"after":true})", 1},
        MoveCase{3, "0", R"({"l":[{"v":3,"w":[3]},{"v":0},[1,[1]],2,4],"after":true})", 0},
        MoveCase{1, "3", R"({"l":[{"v":0},2,{"v":3,"w":[3]},[1,[1]],4],"after":true})", 3},
        MoveCase{0, "[4]", R"({"l":[[1,[1]],2,{"v":3,"w":[3]},4,{"v":0}],"after":true})", 4},
        MoveCase{4, "(0)", R"({"l":[4,{"v":0},[1,[1]],2,{"v":3,"w":[3]}],"after":true})", 0},
        MoveCase{1, "7", R"({"l":[{"v":0},2,{"v":3,"w":[3]},4,null,null,null,[1,[1]]],"after":true})", 7},
        MoveCase{4, "5", R"({"l":[{"v":0},[1,[1]],2,{"v":3,"w":[3]},null,4],"after":true})", 5},
        MoveCase{2, "2", R"({"l":[{"v":0},[1,[1]],2,{"v":3,"w":[3]},4],"after":true})", 2}));

// After 10 is taken out, 20 sits at [0], nulls fill [1]..[3], and 10 lands at [4]. The root count
// becomes 5. The reported node 6 is 10's one-based table index, and parentType 5 marks an array's
// child.
TEST(SetNameMove, PastTheEndOfATwoElementArray) {
  JsonDocument document = Parse("[10,20]");
  int32_t node = -1;
  ASSERT_TRUE(document.SetName("[0]", {}, "4", {}, &node));
  const std::vector<JsonNode> expected{
      {"", "[ 5 ]", 1, kArray, 0},       {"[0]", "20", 2, kNumber, 5},
      {"[1]", "null", 2, kNull, 5},      {"[2]", "null", 2, kNull, 5},
      {"[3]", "null", 2, kNull, 5},      {"[4]", "10", 2, kNumber, 5}};
  EXPECT_EQ(document.Nodes(), expected);
  EXPECT_EQ(node, 6);
}

// Every text is refused, whether it is a non-number, signed, zero-led, spaced, trailed, empty or
// empty-bracketed. The table is compared whole to show that nothing was padded or moved.
TEST(SetNameMove, MalformedIndexTextsChangeNothing) {
  for (std::string_view text : {"abc", "-1", "05", " 5", "5x", "[-1]", "[ 3 ]", "[]", ""}) {
    JsonDocument document = Parse(kFive);
    const std::vector<JsonNode> before = document.Nodes();
    int32_t node = -1;
    EXPECT_FALSE(document.SetName("l[1]", {}, text, {}, &node)) << text;
    EXPECT_EQ(document.Nodes(), before) << text;
  }
}

// Index 2147483647 would make the array's count 2147483648, one past the int32 range. SetName
// refuses it, and the table is unchanged.
TEST(SetNameMove, AnIndexBeyondInt32IsRefusedWithoutAllocating) {
  JsonDocument document = Parse("[1,2]");
  const std::vector<JsonNode> before = document.Nodes();
  EXPECT_FALSE(document.SetName("[0]", {}, "2147483647"));
  EXPECT_EQ(document.Nodes(), before);
}

}  // namespace
