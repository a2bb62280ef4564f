// The review's lines for changes anywhere in the save, and putting back a removed node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/change_review.h"
#include "app/node_restore.h"
#include "app/save_editor.h"
#include "app/stats_table.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/json/table_validator.h"

namespace {

// Parses UTF-8 test text as GBK in lax mode. The parse result is ignored, so damaged input keeps
// whatever was read.
JsonDocument Parse(std::string_view text) {
  JsonDocument document;
  document.ParseText(platform::Utf8ToGbkWithQuestionMarks(text), kLax);
  return document;
}

// The document's JSON text from ToJsonText with default arguments, converted back to UTF-8 for
// comparison with literals.
std::string Compact(const JsonDocument& document) {
  std::string text;
  document.ToJsonText({}, {}, text);
  return platform::GbkToUtf8(text);
}

struct ReviewCase {
  const char* what;
  std::string base;
  std::string now;
  std::vector<std::string> lines;  // label|before|after, UTF-8
};

class ReviewLinesCases : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewLinesCases, ListEachChangeByItsPathWithBeforeAndAfter) {
  const ReviewCase& c = GetParam();
  // Each review uses a stats table with its paths appended and a default catalogue.
  StatsTable stats;
  stats.AppendPaths();
  const SaveEditor catalogue;
  const std::vector<ReviewLine> lines =
      ReviewLines(Parse(c.base), Parse(c.now), stats, catalogue,
                  [](int32_t) { return std::string("slot"); }, Language::kEnglish);
  std::vector<std::string> shown;
  // Joins label, before and after with | in GBK, then converts the line to UTF-8.
  for (const ReviewLine& line : lines)
    shown.push_back(platform::GbkToUtf8(line.label + "|" + line.before + "|" + line.after));
  EXPECT_EQ(shown, c.lines);
}

// An absent side is an empty field. An added or removed subtree shows as its JSON text, and long
// text is cut with an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewLinesCases,
    ::testing::Values(
        ReviewCase{"a value outside the tables", R"({"Name":"A\"x"})", R"({"Name":"B"})",
                   {"Name|A\"x|B"}},
        // A member added with all it holds is one line, its JSON text after.
        ReviewCase{"an added object", R"({"a":1})", R"({"a":1,"o":{"x":[1,2],"y":"火"}})",
                   {R"(o||{"x":[1,2],"y":"火"})"}},
        ReviewCase{"a removed object", R"({"a":1,"o":{"x":[1,2],"y":"火"}})", R"({"a":1})",
                   {R"(o|{"x":[1,2],"y":"火"}|)"}},
        ReviewCase{"an added empty array", R"({"a":1})", R"({"a":1,"l":[]})", {"l||[]"}},
        ReviewCase{"an element added to an array", R"({"l":[1]})", R"({"l":[1,{"k":null}]})",
                   {R"(l[1]||{"k":null})"}},
        // A rename: the new name added, the old one removed.
        ReviewCase{"a renamed member", R"({"a":{"b":1},"c":2})", R"({"z":{"b":1},"c":2})",
                   {R"(z||{"b":1})", R"(a|{"b":1}|)"}},
        ReviewCase{"a moved element", R"({"l":[1,2]})", R"({"l":[2,1]})", {"l[0]|1|2", "l[1]|2|1"}},
        ReviewCase{"a long object, cut", R"({})",
                   R"({"o":{"long":"0123456789012345678901234567890123456789012345678901234567890123"}})",
                   {R"(o||{"long":"012345678901234567890123456789012345678901234567890…)"}}));

struct RestoreCase {
  std::string saved;
  std::string now;
  std::string path;
  bool restored;
  std::string after;  // `now` afterwards, compact
};

class RestoreRemovedNodeCases : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreRemovedNodeCases, PutsTheNodeBackWhereItWas) {
  const RestoreCase& c = GetParam();
  const JsonDocument saved = Parse(c.saved);
  JsonDocument now = Parse(c.now);
  // Records the subtree root that the edit wrapper is handed.
  int32_t recordedRoot = 0;
  const std::string path = platform::Utf8ToGbkWithQuestionMarks(c.path);
  // The callback stands in for an edit wrapper. It records the root, runs the edit and returns the
  // edit's result.
  const bool restored = RestoreRemovedNode(now, saved, path, [&](int32_t root, const std::function<bool()>& edit) {
    recordedRoot = root;
    return edit();
  });
  // Both the result and the document afterwards are checked, so a failed restore must leave the
  // document unchanged.
  EXPECT_EQ(restored, c.restored);
  EXPECT_EQ(Compact(now), c.after);
  // The node table must stay consistent whether or not a node was restored.
  EXPECT_TRUE(TableIsValid(now));
  if (restored) {
    // The edit's subtree is the container, which keeps its place.
    EXPECT_EQ(now.GetNodePath(recordedRoot), saved.GetNodePath(saved.GetAncestor(path, {}, 1)));
  }
}

// The failure cases are: no o to put p into, o that is now an array, a that still exists, an empty
// path, and c, which the saved document never had.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRemovedNodeCases,
    ::testing::Values(
        RestoreCase{R"({"a":1,"o":{"x":[1,2]},"b":2})", R"({"a":1,"b":2})", "o", true,
                    R"({"a":1,"o":{"x":[1,2]},"b":2})"},
        RestoreCase{R"({"l":[1,[2,3],4]})", R"({"l":[1,4]})", "l[1]", true, R"({"l":[1,[2,3],4]})"},
        RestoreCase{R"({"s":{"名":"\u706b"}})", R"({"s":{}})", "s.名", true, R"({"s":{"名":"\u706b"}})"},
        // The container is shorter now: the element goes last.
        RestoreCase{R"({"l":[1,2,3]})", R"({"l":[]})", "l[2]", true, R"({"l":[3]})"},
        // Nothing to put it into, or no place for it.
        RestoreCase{R"({"o":{"p":1}})", R"({})", "o.p", false, "{}\r\n"},
        RestoreCase{R"({"o":{"p":1}})", R"({"o":[5]})", "o.p", false, R"({"o":[5]})"},
        RestoreCase{R"({"a":1})", R"({"a":2})", "a", false, R"({"a":2})"},
        RestoreCase{R"({"a":1})", R"({"b":2})", "", false, R"({"b":2})"},
        RestoreCase{R"({"a":1})", R"({"b":2})", "c", false, R"({"b":2})"}));

}  // namespace
