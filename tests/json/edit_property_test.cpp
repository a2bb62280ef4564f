// Random edit sequences on random documents (fixed seed): after every operation the table keeps
// its invariants, and each operation did what it reports. Built with _GLIBCXX_ASSERTIONS or the
// sanitizers, any read outside the table fails the run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "json/json_document.h"
#include "json/json_text.h"
#include "tests/support/random.h"
#include "tests/json/table_validator.h"

namespace {

using testsupport::Random;

const std::vector<std::string> kScalars = {
    "0", "-12", "3.5", "1e+5", "true", "false", "null", R"("")", R"("s")", R"("a\"b")",
    R"("\u4E2D")", R"("x/y")"};
// Member names, including an empty one and one holding a backslash followed by n, so names that
// need escaping and names that are empty both reach the editing code.
const std::vector<std::string> kNames = {"a", "b", "Stats", "", "k\\n", "Level"};

// Appends one random JSON value to out: kind 0 is an object, 1 an array, 2 a scalar. From depth 5
// on only scalars are chosen, which bounds the recursion. Names are picked independently, so an
// object can hold duplicate member names.
void AppendValue(Random& random, int32_t depth, std::string& out) {
  const int32_t kind = depth >= 5 ? 2 : random.Between(0, 2);
  if (kind == 2) {
    out += random.Pick(kScalars);
    return;
  }
  const bool object = kind == 0;
  out += object ? '{' : '[';
  const int32_t count = random.Between(0, 4);
  for (int32_t i = 0; i < count; ++i) {
    if (i) out += ',';
    if (object) out += '"' + random.Pick(kNames) + "\":";
    AppendValue(random, depth + 1, out);
  }
  out += object ? '}' : ']';
}

// Builds and parses a random starting document. In the naming case the text is a bare
// comma-separated member list with no braces, parsed with kNamedTopLevel. Otherwise it is an
// object with members "l" and "m" or a two-element array. Children start at depth 2, so at most
// three container levels sit below the top.
JsonDocument RandomDocument(Random& random) {
  std::string text;
  const bool naming = random.Chance(10);
  if (naming) {
    const int32_t members = random.Between(1, 3);
    for (int32_t i = 0; i < members; ++i) {
      if (i) text += ',';
      text += '"' + random.Pick(kNames) + "\":";
      AppendValue(random, 2, text);
    }
  } else {
    const bool object = random.Chance(50);
    text += object ? "{\"l\":" : "[";
    AppendValue(random, 2, text);
    text += object ? ",\"m\":" : ",";
    AppendValue(random, 2, text);
    // The closer is chosen from the text's first character, so it always matches the opener
    // written at 368.
    text += text[0] == '{' ? "}" : "]";
  }
  JsonDocument document;
  // The parse result is not checked. Whatever table comes out is the starting point, and the test
  // only requires that it pass TableIsValid.
  document.ParseText(text, kLax, naming ? std::optional<int32_t>(kNamedTopLevel) : std::nullopt);
  document.FinishParse();
  return document;
}

// Compact text of node k and everything below it. It is compared before and after a rename to show
// that a moved element kept its content.
std::string Subtree(const JsonDocument& document, int32_t k) {
  std::string text;
  document.ToJsonText({}, k, text);
  return text;
}

TEST(EditProperty, RandomEditSequencesKeepTheTableValid) {
  // The fixed seed makes every failing sequence repeatable. Each expectation's message carries the
  // operation that was run, so a failure names its inputs.
  Random random(20261212);
  // Values for SetValue: loosely written numbers and booleans (spaces, an inner space, upper
  // case), a quote and a backslash, non-ASCII bytes, empty text and braces. This lets type
  // inference and forced-type refusals both run.
  const std::vector<std::string> values = {"12", " TRUE ", "abc", "null", "a\"b\\", "1 000",
                                           "\xD6\xD0", "", "{}", "-0.5"};
  // Names for SetName. Bracketed, parenthesized, zero-padded and negative index forms sit beside
  // plain names, because renaming an array element moves it to the position ParseIndexText reads
  // from the name.
  const std::vector<std::string> newNames = {"0", "1", "2", "3", "5", "[1]", "[4]", "(2)", "07",
                                             "-1", "abc", "x/y", "", "Stats"};
  // Fragments for InsertJsonText: whole objects and arrays, named members, and broken texts
  // (unclosed, misspelled literal, empty element, empty, two bare members). Each refusal must
  // leave the table exactly as it was.
  const std::vector<std::string> fragments = {
      R"({"x":[1,2,{"y":null}]})", R"("Named":{"v":[true]})", R"("Leaf":7)", "[[],{}]",
      R"({"open":[1)", R"({"bad":tRue})", "[1,,2]", "", R"("a":1,"b":2)"};

  // Counts the operations attempted. The final check proves the rounds really ran many edits
  // rather than ending early on emptied tables.
  int32_t operations = 0;
  for (int32_t round = 0; round < 400; ++round) {
    JsonDocument document = RandomDocument(random);
    ASSERT_TRUE(TableIsValid(document)) << TableText(document);
    for (int32_t step = 0; step < 30 && document.NodeCount() > 0; ++step) {
      const int32_t count = document.NodeCount();
      // Mostly a node of the table; now and then an index that falls back to a path.
      const int32_t k = random.Chance(95) ? random.Between(1, count) : count + random.Between(1, 3);
      // An empty path leaves k alone to select the node. resolved is the node every operation is
      // expected to act on, with 0 meaning none.
      const std::string path = random.Chance(50) ? std::string() : document.GetNodePath(k);
      const int32_t resolved = document.ResolveNode(path, k);
      const std::string before = TableText(document);
      std::ostringstream what;
      const int32_t op = random.Between(0, 5);
      ++operations;

      if (op == 0) {  // insert
        std::optional<int32_t> position;
        std::optional<std::string> name;
        // Positions may be -1 or up to three past the last child, covering both refusal and
        // padding with filler nulls.
        if (random.Chance(60)) position = random.Between(-1, document.ChildCount({}, k) + 3);
        if (random.Chance(40)) name = random.Pick(newNames);
        what << "InsertChild(" << k << ", " << position.value_or(-99) << ", "
             << name.value_or("<none>") << ")";
        const int32_t r = document.InsertChild(path, k, position, name);
        if (r != 0) {
          EXPECT_EQ(document.Nodes()[r - 1].type, kNull) << what.str();
          EXPECT_EQ(document.GetAncestor({}, r), resolved) << what.str();
          EXPECT_GT(document.NodeCount(), count) << what.str();
        } else {
          EXPECT_EQ(TableText(document), before) << what.str();
        }
      } else if (op == 1) {  // delete; the root only now and then
        // Deleting the root empties the table, which ends the round through the loop condition at
        // 400. So most root deletions are skipped to keep rounds long.
        if (resolved == 1 && !random.Chance(10)) continue;
        what << "DeleteNode(" << k << ")";
        // The expected removal is the node plus all its descendants. For example, an array with
        // two scalar elements removes 3 nodes, and an unresolved target removes 0.
        const int32_t size = resolved ? document.DescendantCount({}, resolved) + 1 : 0;
        EXPECT_EQ(document.DeleteNode(path, k), resolved != 0) << what.str();
        EXPECT_EQ(document.NodeCount(), count - size) << what.str();
      } else if (op == 2) {  // set
        const std::string& value = random.Pick(values);
        std::optional<int32_t> type;
        std::optional<int32_t> flags;
        if (random.Chance(40)) type = random.Between(-2, 5);
        if (random.Chance(40)) flags = random.Between(-1, 7);
        what << "SetValue(" << k << ", \"" << value << "\", " << type.value_or(-99) << ", "
             << flags.value_or(-99) << ")";
        int32_t node = -1;
        // A forced number or boolean whose text is none is refused and changes nothing.
        const bool fits = type != kNumber ? type != kBoolean || IsJsonBooleanWord(value)
                                          : IsWritableJsonNumber(value);
        EXPECT_EQ(document.SetValue(path, k, value, type, flags, &node), resolved != 0 && fits)
            << what.str();
        // The node out-parameter reports the resolved node even when the set is refused.
        EXPECT_EQ(node, resolved) << what.str();
        if (resolved && !fits) {
          EXPECT_EQ(TableText(document), before) << what.str();
        } else if (resolved) {
          // A successful set leaves a scalar type between 1 and 3 with no descendants, so any
          // former subtree is gone.
          const int32_t t = document.Nodes()[resolved - 1].type;
          EXPECT_TRUE(t >= 1 && t <= 3) << what.str();
          EXPECT_EQ(document.DescendantCount({}, resolved), 0) << what.str();
        }
      } else if (op == 3) {  // rename, or move an element
        const std::string& name = random.Pick(newNames);
        what << "SetName(" << k << ", \"" << name << "\")";
        // The subtree text and the element flag are captured before the rename, because a move
        // changes node indices.
        const std::string moved = resolved ? Subtree(document, resolved) : std::string();
        const bool element = resolved && document.Nodes()[resolved - 1].parentType == kArray;
        int32_t node = -1;
        const bool done = document.SetName(path, k, name, {}, &node);
        // Only renamed array elements are checked for position and content. For any other target,
        // only the refusal case is checked.
        if (done && element) {
          // The element travels whole; its text (no name for an element) is unchanged.
          EXPECT_EQ(Subtree(document, node), moved) << what.str();
          EXPECT_EQ(document.SiblingPosition({}, node), ParseIndexText(name)) << what.str();
        } else if (!done) {
          EXPECT_EQ(TableText(document), before) << what.str();
        }
      } else if (op == 4) {  // replace
        const std::string& fragment = random.Pick(fragments);
        const bool keepName = random.Chance(50);
        what << "InsertJsonText(" << k << ", " << fragment << ", " << keepName << ")";
        int32_t node = -1;
        // A successful replacement is checked only by the table validation below.
        if (!document.InsertJsonText(path, k, fragment, keepName, &node)) {
          EXPECT_EQ(TableText(document), before) << what.str();
        }
      } else {  // lend a subtree out and take it back
        const bool self = random.Chance(50);
        what << "SwapSubtreeNodes(" << k << ", " << self << ")";
        std::vector<JsonNode> borrowed;
        // The subtree is taken out into borrowed and then given back at resolved. The second call
        // must return the same count, and the table must end byte for byte as before.
        const int32_t lent = document.SwapSubtreeNodes(path, k, borrowed, self);
        EXPECT_EQ(document.SwapSubtreeNodes({}, resolved, borrowed, self), lent) << what.str();
        EXPECT_EQ(TableText(document), before) << what.str();
      }
      // Table invariants are checked after every operation. On failure the operation and both
      // tables are printed.
      ASSERT_TRUE(TableIsValid(document)) << what.str() << "\nbefore:\n" << before << "after:\n"
                                          << TableText(document);
      // Every table can be written, and writing visits exactly the subtree of node 1.
      std::string text;
      if (document.NodeCount() > 0) {
        EXPECT_EQ(document.ToJsonText({}, 1, text), document.DescendantCount({}, 1) + 1)
            << what.str();
      }
    }
  }
  // Guards against the loop silently doing little, for example when most rounds empty their table
  // at once.
  EXPECT_GT(operations, 5000);
}

}  // namespace
