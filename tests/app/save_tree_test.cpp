// The rows of the page of every value: what each node shows, where it sits, and what a find
// keeps, on small documents written here.
#include "app/save_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"

namespace {

std::string Gbk(std::string_view utf8) { return platform::Utf8ToGbkWithQuestionMarks(utf8); }

// Members of every type, an array of objects, an escaped string and one GBK cannot hold.
const char* const kSave =
    R"({"Name":"Aria","Level":12,"Alive":true,"Pet":null,"Items":[{"Seed":5,"Tier":"T1"},)"
    R"({"Seed":7,"Tier":"t2"}],"Empty":{},"Quote":"a\"b\\c","Smile":"x\uD83D\uDE00y",)"
    R"("Note\u263A":"\u4E2D"})";

JsonDocument Parse(std::string_view text) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText(text, kStrict), 0) << text;
  return document;
}

std::vector<std::string> Paths(const SaveTree& tree, const std::vector<int32_t>& nodes) {
  std::vector<std::string> paths;
  for (int32_t node : nodes) paths.push_back(tree.Path(node));
  return paths;
}

std::vector<int32_t> ChildrenOf(const SaveTree& tree, int32_t node) {
  std::vector<int32_t> children;
  for (int row = 0; row < tree.ChildCount(node); ++row) children.push_back(tree.Child(node, row));
  return children;
}

TEST(SaveTree, EachNodeShowsItsNameTypeAndValueAsThePlayerReadsThem) {
  const JsonDocument document = Parse(kSave);
  const SaveTree tree(document, Language::kEnglish);
  struct Case {
    const char* path;
    const char* name;
    const char* type;
    const char* value;  // UTF-8, the shown escapes as their characters
  };
  const Case cases[] = {
      {"Name", "Name", "text", "Aria"},
      {"Level", "Level", "number", "12"},
      {"Alive", "Alive", "true/false", "true"},
      {"Pet", "Pet", "null", "null"},
      {"Items", "Items", "array", "2"},
      {"Items[1]", "[1]", "object", "2"},
      {"Items[1].Tier", "Tier", "text", "t2"},
      {"Empty", "Empty", "object", "0"},
      {"Quote", "Quote", "text", "a\"b\\c"},
      {"Smile", "Smile", "text", "x\xF0\x9F\x98\x80y"},
      {"Note\\u263A", "Note\xE2\x98\xBA", "text", "\xE4\xB8\xAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const int32_t node = document.FindPath(c.path);
    ASSERT_NE(node, 0);
    EXPECT_EQ(platform::ShownGbkToUtf8(tree.Text(node, SaveTree::kName)), c.name);
    EXPECT_EQ(tree.Text(node, SaveTree::kType), c.type);
    EXPECT_EQ(platform::ShownGbkToUtf8(tree.Text(node, SaveTree::kValue)), c.value);
    EXPECT_EQ(tree.Path(node), c.path);
  }
  const SaveTree chinese(document, Language::kSimplifiedChinese);
  EXPECT_EQ(chinese.Text(document.FindPath("Items"), SaveTree::kType), Gbk("数组"));
  EXPECT_EQ(chinese.Header(SaveTree::kType), Gbk("类型"));
}

TEST(SaveTree, TheFirstLevelIsTheRootsMembersAndEveryNodeKnowsItsPlace) {
  const JsonDocument document = Parse(kSave);
  const SaveTree tree(document, Language::kEnglish);
  EXPECT_EQ(Paths(tree, ChildrenOf(tree, 0)),
            (std::vector<std::string>{"Name", "Level", "Alive", "Pet", "Items", "Empty", "Quote",
                                      "Smile", "Note\\u263A"}));
  // Asked for a deep node first, before its parent's children were ever listed.
  const SaveTree cold(document, Language::kEnglish);
  const int32_t tier = document.FindPath("Items[1].Tier");
  EXPECT_EQ(cold.Row(tier), 1);
  EXPECT_EQ(cold.Parent(tier), document.FindPath("Items[1]"));
  EXPECT_EQ(cold.Parent(document.FindPath("Items")), 0);
  EXPECT_EQ(cold.Row(document.FindPath("Items")), 4);
  EXPECT_TRUE(tree.HasChildren(document.FindPath("Items")));
  EXPECT_FALSE(tree.HasChildren(document.FindPath("Empty")));
  EXPECT_FALSE(tree.HasChildren(document.FindPath("Level")));
  EXPECT_EQ(tree.Child(0, 99), 0);
  EXPECT_EQ(tree.Text(99999, SaveTree::kName), "");

  // An empty document shows nothing.
  const JsonDocument empty;
  EXPECT_EQ(SaveTree(empty, Language::kEnglish).ChildCount(0), 0);
}

TEST(SaveTree, FindKeepsTheNodesWhosePathNameOrValueHoldsTheTextAndTheirAncestors) {
  const JsonDocument document = Parse(kSave);
  SaveTree tree(document, Language::kEnglish);
  struct Case {
    const char* text;  // UTF-8
    std::vector<std::string> matches;
    std::vector<std::string> firstLevel;
  };
  const Case cases[] = {
      // A name, in either case.
      {"seed", {"Items[0].Seed", "Items[1].Seed"}, {"Items"}},
      // A value, in either case.
      {"t1", {"Items[0].Tier"}, {"Items"}},
      {"aria", {"Name"}, {"Name"}},
      // A path: every node below a matching one matches too.
      {"items[1]", {"Items[1]", "Items[1].Seed", "Items[1].Tier"}, {"Items"}},
      {"]", {"Items[0]", "Items[0].Seed", "Items[0].Tier", "Items[1]", "Items[1].Seed",
             "Items[1].Tier"}, {"Items"}},
      {"s[0].se", {"Items[0].Seed"}, {"Items"}},
      // The value as read, not as stored.
      {"a\"b\\c", {"Quote"}, {"Quote"}},
      {"\xE4\xB8\xAD", {"Note\\u263A"}, {"Note\\u263A"}},
      // Numbers, true/false and null are values like the others; a container's count is not.
      {"12", {"Level"}, {"Level"}},
      // The path as fendra-cli takes it: "Note\u263A" holds "2".
      {"2", {"Level", "Items[1].Tier", "Note\\u263A"}, {"Level", "Items", "Note\\u263A"}},
      {"ru", {"Alive"}, {"Alive"}},
      {"nothing here", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tree.Find(Gbk(c.text)), c.matches.size());
    EXPECT_EQ(Paths(tree, tree.Matches()), c.matches);
    EXPECT_EQ(Paths(tree, ChildrenOf(tree, 0)), c.firstLevel);
  }
  // Only the ancestors of a match are left of the rest.
  tree.Find(Gbk("Tier"));
  EXPECT_EQ(Paths(tree, ChildrenOf(tree, document.FindPath("Items[0]"))),
            std::vector<std::string>{"Items[0].Tier"});
  EXPECT_EQ(tree.Row(document.FindPath("Items[0].Seed")), -1);
  // "" shows everything again.
  EXPECT_EQ(tree.Find(""), 0u);
  EXPECT_EQ(tree.ChildCount(0), 9);
}

TEST(SaveTree, StepsThroughTheMatchesRoundAndRound) {
  const JsonDocument document = Parse(kSave);
  SaveTree tree(document, Language::kEnglish);
  EXPECT_EQ(tree.NextMatch(0), 0);
  tree.Find("Seed");
  const int32_t first = document.FindPath("Items[0].Seed");
  const int32_t second = document.FindPath("Items[1].Seed");
  EXPECT_EQ(tree.NextMatch(0), first);
  EXPECT_EQ(tree.NextMatch(first), second);
  EXPECT_EQ(tree.NextMatch(second), first);
  EXPECT_EQ(tree.PreviousMatch(second), first);
  EXPECT_EQ(tree.PreviousMatch(first), second);
  // From a node between them.
  EXPECT_EQ(tree.NextMatch(document.FindPath("Items[1]")), second);
  EXPECT_EQ(tree.PreviousMatch(document.FindPath("Items[1]")), first);
}

TEST(SaveTree, CaseIsIgnoredForLatinLettersOnlyAndCharactersMatchWhole) {
  struct Case {
    std::string haystack;  // GBK bytes
    std::string needle;
    bool holds;
  };
  const Case cases[] = {
      {"MagicEffects", "magiceffects", true},
      {"magiceffects", "EFFECTS", true},
      {"abc", "", true},
      {"ab", "abc", false},
      // 0x81 0x61 is one character whose trail byte is "a": neither "a" nor "A" is in it.
      {"\x81\x61", "a", false},
      {"\x81\x61", "A", false},
      {"\x81\x41" "b", "B", true},
      // Its trail byte is not a letter to fold: 0x81 0x41 is not 0x81 0x61.
      {"\x81\x41", "\x81\x61", false},
      {"\x81\x61", "\x81\x61", true},
      // A match may not start on a trail byte nor end on a lead byte.
      {"\x81\x41" "B", "AB", false},
      {"x\x81\x41", "x\x81", false},
      {Gbk("力量Power"), Gbk("量p"), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContainsIgnoringCase(c.haystack, c.needle), c.holds) << c.haystack << " / " << c.needle;
}

}  // namespace
