// The parser: node tables of small texts in both modes, pieces of every size, the corpus, deep
// nesting and arbitrary bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "json/json_document.h"
#include "tests/json/table_validator.h"
#include "tests/support/corpus.h"
#include "tests/support/json_cases.h"
#include "tests/support/parse_outcome.h"

namespace {

struct TableCase {
  const char* label;
  std::string text;
  int strict;
  std::optional<int32_t> naming;
  bool finish;
  std::string table;  // TableText after the parse (and FinishParse when finish)
  int32_t error;
  bool complete;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

class ParserTable : public ::testing::TestWithParam<TableCase> {};

// Each case is checked in a fixed order: the code returned by ParseText first, then the table
// after the optional FinishParse, then GetLastError and IsParseComplete. So every case also
// expects that FinishParse leaves the recorded error as it was.
TEST_P(ParserTable, BuildsTheExpectedNodes) {
  const TableCase& c = GetParam();
  JsonDocument document;
  // ParseText receives the case's naming value as it is; an empty optional leaves that argument
  // unset.
  EXPECT_EQ(document.ParseText(c.text, c.strict, c.naming), c.error);
  // The table is compared only after FinishParse has run. Cases with finish set therefore show the
  // containers that FinishParse closed; FinishCannotCloseAMissingValue shows one it could not
  // close.
  if (c.finish) document.FinishParse();
  EXPECT_EQ(TableText(document), c.table);
  EXPECT_EQ(document.GetLastError(), c.error);
  EXPECT_EQ(document.IsParseComplete(), c.complete);
  // The table's validity is checked for every case, including those that stop on an error with an
  // unclosed object or array.
  EXPECT_TRUE(TableIsValid(document));
}

const TableCase kTableCases[] = {
    {"ObjectWithArray", R"({"a":[1,{"b":null}],"c":"x"})", 1, {}, false,
     "|{ 2 }|1|4|0\n"
     "a|[ 2 ]|2|5|4\n"
     "[0]|1|3|1|5\n"
     "[1]|{ 1 }|3|4|5\n"
     "b|null|4|6|4\n"
     "c|x|2|2|4\n",
     0, true},
    {"MixedArray", R"([10,"x",[true,null],{}])", 1, {}, false,
     "|[ 4 ]|1|5|0\n"
     "[0]|10|2|1|5\n"
     "[1]|x|2|2|5\n"
     "[2]|[ 2 ]|2|5|5\n"
     "[0]|true|3|3|5\n"
     "[1]|null|3|6|5\n"
     "[3]|{ 0 }|2|4|5\n",
     0, true},
    {"EscapesKeptAsWritten", R"({"s":"a\"b\\"})", 1, {}, false,
     "|{ 1 }|1|4|0\n"
     "s|a\\\"b\\\\|2|2|4\n",
     0, true},
    {"NameEndsAtFirstQuote", R"({"a\"b":1})", 1, {}, false,
     "||1|4|0\n"  // a member without a value cannot be closed
     "a\\||2|0|4\n",
     kParseColonExpected, false},
    {"StrictTrailingCommaInObject", R"({"a":1,})", 1, {}, false,
     "|{ 1 }|1|4|0\n"
     "a|1|2|1|4\n",
     0, true},
    {"StrictLeadingCommaInArray", "[,1]", 1, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|1|2|1|5\n",
     0, true},
    {"StrictTrailingCommaInArray", "[1,]", 1, {}, false,
     "||1|5|0\n"
     "[0]|1|2|1|5\n"
     "[1]||2|0|5\n",
     kParseValueMissing, false},
    {"StrictEmptyElement", "[1,,2]", 1, {}, false,
     "||1|5|0\n"
     "[0]|1|2|1|5\n"
     "[1]||2|0|5\n",
     kParseValueMissing, false},
    {"LaxTrailingCommaInArray", "[1,]", 0, {}, false,
     "|[ 2 ]|1|5|0\n"
     "[0]|1|2|1|5\n"
     "[1]||2|6|5\n",
     0, true},
    {"LaxEmptyElement", "[1,,2]", 0, {}, false,
     "|[ 3 ]|1|5|0\n"
     "[0]|1|2|1|5\n"
     "[1]||2|6|5\n"
     "[2]|2|2|1|5\n",
     0, true},
    {"ObjectElementsNeedNoComma", "[{} {}]", 1, {}, false,
     "|[ 2 ]|1|5|0\n"
     "[0]|{ 0 }|2|4|5\n"
     "[1]|{ 0 }|2|4|5\n",
     0, true},
    {"StringElementsNeedAComma", R"(["a" "b"])", 1, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|a|2|2|5\n",
     kParseElementWithoutComma, true},
    {"SpaceDroppedInsideUnquotedValue", "[1 2]", 1, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|12|2|1|5\n",
     0, true},
    {"SpaceInsideWord", "[tr ue]", 1, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|true|2|3|5\n",
     0, true},
    {"StrictUpperCaseWord", "[TRUE]", 1, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|true|2|3|5\n",  // closed after the error with strict checking off
     kParseUnknownWord, true},
    {"LaxWordsInAnyCase", "[TRUE,Null,fALSE,Abc]", 0, {}, false,
     "|[ 4 ]|1|5|0\n"
     "[0]|true|2|3|5\n"
     "[1]|null|2|6|5\n"
     "[2]|false|2|3|5\n"
     "[3]|abc|2|0|5\n",
     0, true},
    {"LaxExponentWithoutSign", "[1e5,1E+5]", 0, {}, false,
     "|[ 2 ]|1|5|0\n"
     "[0]|1e5|2|0|5\n"
     "[1]|1E+5|2|1|5\n",
     0, true},
    {"LaxUnquotedName", "{a:1}", 0, {}, false,
     "|{ 1 }|1|4|0\n"
     "a|1|2|1|4\n",
     0, true},
    {"LaxUnquotedNameKeepsInnerSpace", "{ a : 1}", 0, {}, false,
     "|{ 1 }|1|4|0\n"
     "a |1|2|1|4\n",
     0, true},
    {"LaxUnquotedNameWithoutValue", "{a,b}", 0, {}, false,
     "|{ 2 }|1|4|0\n"
     "a||2|6|4\n"
     "b||2|6|4\n",
     0, true},
    {"LaxMissingValue", R"({"a":,"b":})", 0, {}, false,
     "|{ 2 }|1|4|0\n"
     "a||2|6|4\n"
     "b||2|6|4\n",
     0, true},
    {"LaxMismatchedClosers", R"({"a":[1},"b":2])", 0, {}, false,
     "|{ 2 }|1|4|0\n"
     "a|[ 1 ]|2|5|4\n"
     "[0]|1|3|1|5\n"
     "b|2|2|1|4\n",
     0, true},
    {"LaxLeadingGarbage", R"(xyz{"a":2})", 0, {}, false,
     "|{ 1 }|1|4|0\n"
     "a|2|2|1|4\n",
     0, true},
    {"TrailingWhitespace", "{\"a\":1} \r\n\t \n", 1, {}, false,
     "|{ 1 }|1|4|0\n"
     "a|1|2|1|4\n",
     0, true},
    {"LaxTextAfterDocument", R"({"a":1} x)", 0, {}, false,
     "|{ 1 }|1|4|0\n"
     "a|1|2|1|4\n",
     kParseTextAfterEnd, true},
    {"NamingMode", R"("a":{"b":2},"c":3)", 1, 1, true,
     "a|{ 1 }|1|4|4\n"
     "b|2|2|1|4\n"
     "c|3|1|1|4\n",
     0, true},
    {"NamingModeBracesTakePrecedence", R"({"a":1})", 1, 1, false,
     "|{ 1 }|1|4|0\n"
     "a|1|2|1|4\n",
     0, true},
    {"FinishClosesEverything", R"({"a":[1,2)", 1, {}, true,
     "|{ 1 }|1|4|0\n"
     "a|[ 2 ]|2|5|4\n"
     "[0]|1|3|1|5\n"
     "[1]|2|3|1|5\n",
     0, true},
    {"FinishCannotCloseAMissingValue", R"({"a":)", 1, {}, true,
     "||1|4|0\n"
     "a||2|0|4\n",
     0, false},
    {"FinishEndsAnOpenString", R"({"a":"x\)", 0, {}, true,
     "|{ 1 }|1|4|0\n"
     "a|x\\\\|2|2|4\n",
     0, true},
    {"LaxLineBreaksDroppedTabEscaped", "{\"n\r\n\tm\":\"v\r\n\tw\"}", 0, {}, false,
     "|{ 1 }|1|4|0\n"
     "n\\tm|v\\tw|2|2|4\n",
     0, true},
    {"BytesAboveAsciiAreTokenBytes", "{\"\xB5\xC8\xBC\xB6\":\"\xD6\xD0\\u4E2D\"}", 1, {}, false,
     "|{ 1 }|1|4|0\n"
     "\xB5\xC8\xBC\xB6|\xD6\xD0\\u4E2D|2|2|4\n",
     0, true},
    {"LaxTrailByteOfWordNotLowered", "[A\xC1\x41]", 0, {}, false,
     "|[ 1 ]|1|5|0\n"
     "[0]|a\xC1\x41|2|0|5\n",
     0, true},
};

// The label becomes the gtest instance name, so each label must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, ParserTable, ::testing::ValuesIn(kTableCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Bytes fed one at a time through 加入json字节集 must build exactly the node list that a single
// ParseText builds. The ASSERT inside the loop stops at the first byte that returns an error.
TEST(Parser, ByteByByteEqualsWhole) {
  JsonDocument whole;
  ASSERT_EQ(whole.ParseText(R"({"a":1})"), 0);
  JsonDocument pieces;
  const std::string text = R"({"a":1})";
  for (char c : text) ASSERT_EQ(pieces.加入json字节集(std::string(1, c)), 0);
  EXPECT_EQ(pieces.Nodes(), whole.Nodes());
  ASSERT_EQ(whole.NodeCount(), 2);
  // The member "a" is the second of the two nodes, under the object root.
  EXPECT_EQ(TableText(whole), "|{ 1 }|1|4|0\na|1|2|1|4\n");
}

// FinishParse returns true only when it closed something. An empty table and a text with nothing
// open both give false. Closing {"a": returns true, but the table still counts as incomplete
// because the member has no value.
TEST(Parser, FinishParseResults) {
  JsonDocument document;
  EXPECT_FALSE(document.FinishParse());  // nothing to close in an empty table
  document.ParseText(R"({"a":)");
  EXPECT_TRUE(document.FinishParse());
  EXPECT_FALSE(document.IsParseComplete());
  document.ParseText(R"({"a":1})");
  EXPECT_FALSE(document.FinishParse());  // nothing was open
  EXPECT_TRUE(document.IsParseComplete());
}

// AddJsonText continues the member left open by ParseText in the mode it is given. Here the lax
// mode turns TRUE into true and closes the object without an error.
TEST(Parser, AddJsonTextContinuesAndSwitchesMode) {
  JsonDocument document;
  EXPECT_EQ(document.ParseText(R"({"a":)", kStrict), 0);
  EXPECT_EQ(document.AddJsonText("TRUE}", kLax), 0);  // lax from here on: the word is repaired
  EXPECT_EQ(TableText(document), "|{ 1 }|1|4|0\na|true|2|3|4\n");
  EXPECT_TRUE(document.IsParseComplete());
}

// The reduced value start, driven by hand at a member whose value begins: no error, no type for
// "{" and a quote, "[" read as an unquoted value.
TEST(Parser, LaxValueStart) {
  // Each case gives a byte handed to LaxValueStart at the start of member a's value, the text that
  // follows it, the code AddJsonText returns and the resulting table.
  struct Case {
    uint8_t byte;
    const char* rest;
    int32_t error;
    const char* table;
  };
  // Traced results: ',' leaves a empty and goes on to b; '[' does not open an array but starts the
  // unquoted value "[1", which ends with kParseUnknownWord; ' ' is skipped, so 2 becomes the
  // value.
  const Case cases[] = {
      {'{', "}}", 0, "|{ 1 }|1|4|0\na|{ 0 }|2|0|4\n"},
      {'"', "x\"}", 0, "|{ 1 }|1|4|0\na|x|2|0|4\n"},
      {',', "\"b\":1}", 0, "|{ 2 }|1|4|0\na||2|6|4\nb|1|2|1|4\n"},
      {'}', "", 0, "|{ 1 }|1|4|0\na||2|6|4\n"},
      {'[', "1}", kParseUnknownWord, "|{ 1 }|1|4|0\na|[1|2|0|4\n"},
      {' ', "2}", 0, "|{ 1 }|1|4|0\na|2|2|1|4\n"},
  };
  // A new document for each case keeps state from the previous byte out of the next one.
  for (const Case& c : cases) {
    JsonDocument document;
    ASSERT_EQ(document.ParseText(R"({"a":)", kStrict), 0);
    document.LaxValueStart(c.byte);
    EXPECT_EQ(document.GetLastError(), 0);
    // Streaming c.byte prints it as a character, which identifies the failing case.
    EXPECT_EQ(document.AddJsonText(c.rest), c.error) << c.byte;
    EXPECT_EQ(TableText(document), c.table) << c.byte;
  }
}

TEST(Parser, ClearEmptiesTheDocument) {
  JsonDocument document;
  document.ParseText("[1} x", kStrict);
  ASSERT_NE(document.GetLastError(), 0);
  // After an erroring parse, Clear returns an empty string and leaves no nodes.
  EXPECT_EQ(document.Clear(), "");
  EXPECT_EQ(document.NodeCount(), 0);
  std::string message = "old";
  int32_t position = -1, line = -1, column = -1;
  // The sentinels "old" and -1 show that GetLastError writes every output it is given: an empty
  // message and three zeros after Clear.
  EXPECT_EQ(document.GetLastError(&message, &position, &line, &column), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(position, 0);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(document.AddJsonText("[2]"), 0);  // a fresh parse; strict was reset to lax
  EXPECT_EQ(TableText(document), "|[ 1 ]|1|5|0\n[0]|2|2|1|5\n");
}

// --- Pieces ------------------------------------------------------------------------------------

// Whole, then in pieces of every listed size: same table, same error, same completeness, before
// and after FinishParse.
::testing::AssertionResult SameInPieces(std::string_view text, int strict, std::optional<int32_t> naming,
                                        const std::vector<size_t>& sizes) {
  // The whole text is parsed once, and its outcome is recorded before and after FinishParse. For
  // each size, the first piece goes through ParseBytes with the mode and naming value. The later
  // pieces go through 加入json字节集 with no mode argument and the same naming value.
  JsonDocument whole;
  whole.ParseBytes(text, strict, naming);
  const ParseOutcome expected = ParseOutcomeOf(whole);
  whole.FinishParse();
  const ParseOutcome expectedFinished = ParseOutcomeOf(whole);
  for (size_t size : sizes) {
    JsonDocument document;
    // substr clamps a size beyond the end to the whole text; the loop below then adds nothing.
    document.ParseBytes(text.substr(0, size), strict, naming);
    // With the 7-byte {"a":1} and size 3, the pieces start at 0, 3 and 6: {"a, then ":1, then }.
    for (size_t from = size; from < text.size(); from += size)
      document.加入json字节集(text.substr(from, size), std::nullopt, naming);
    // The outcome is compared before FinishParse and again after it, so a split may change neither
    // the open state nor what closing produces.
    if (!(ParseOutcomeOf(document) == expected))
      return ::testing::AssertionFailure() << "pieces of " << size << " differ (strict " << strict << ")";
    document.FinishParse();
    if (!(ParseOutcomeOf(document) == expectedFinished))
      return ::testing::AssertionFailure()
             << "pieces of " << size << " differ after FinishParse (strict " << strict << ")";
  }
  return ::testing::AssertionSuccess();
}

// The sizes run from 1 through min(length, limit). Past the limit, 97, 1000, 4096 and length-1 are
// added when they lie strictly between limit and length. For example, length 5000 with limit 1
// gives 1, 97, 1000, 4096, 4999; length 0 gives just {1}.
std::vector<size_t> EverySize(size_t length, size_t limit = SIZE_MAX) {
  std::vector<size_t> sizes;
  for (size_t s = 1; s <= std::min(length, limit); ++s) sizes.push_back(s);
  if (length > limit) {
    for (size_t s : {size_t{97}, size_t{1000}, size_t{4096}, length - 1})
      if (s > limit && s < length) sizes.push_back(s);
  }
  if (sizes.empty()) sizes.push_back(1);
  return sizes;
}

TEST(ParserPieces, EverySizeGivesTheSameResult) {
  // The second field is the naming value. Only the two texts that begin with a name at the top
  // level use 1.
  const std::vector<std::pair<std::string, std::optional<int32_t>>> texts = {
      {"{\"a\":[1,{\"b\":null}],\"c\":\"x\"}", {}},
      {"{\r\n\t\"s\": \"a\\\"b\\\\\",\r\n\t\"t\": [ 1e+5 , -0.25 ,TRUE, nul l ]\r\n}\r\n", {}},
      {"[1,,2,]", {}},
      {"  xyz{a:1, b : \"q\", c:[{},{}] , d}", {}},
      {"{\"a\":1 \"b\":2}", {}},
      {"{\n\"a\t\":1}", {}},
      {"{\"a\":\"x\ty\"} x", {}},
      {"[1}", {}},
      {"\"a\":{\"b\":2},\"c\":3", 1},
      {"\"a\":1}", 1},
      {"{\"\xD6\xD0\\\\\":\"\xB5\xC8\xBC\xB6\"}", {}},
  };
  for (const auto& [text, naming] : texts) {
    // Every text is split in both modes, since strict and lax parsing stop at different places.
    for (int strict : {0, 1}) EXPECT_TRUE(SameInPieces(text, strict, naming, EverySize(text.size()))) << text;
  }
}

// Collects the y_ and n_ files of the corpus folder. The error_code overload means a missing
// folder yields an empty list rather than an exception, and the callers then go through
// FENDRA_NEED_CORPUS.
std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = testsupport::CorpusSuite() / "test_parsing";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("y_", 0) == 0 || name.rfind("n_", 0) == 0) files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives every run the same order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const std::filesystem::path& file) {
  // Binary mode keeps every byte, including \r\n pairs and bytes outside ASCII, as the parser must
  // see them.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ParserPieces, OurCasesGiveTheSameResultInPieces) {
  // Valid and invalid texts alike must split without changing the result. After a lax parse and
  // FinishParse, each text must also leave a valid table.
  for (const auto* cases : {&testsupport::kValidJsonTexts, &testsupport::kInvalidJsonTexts}) {
    for (const std::string& text : *cases) {
      for (int strict : {0, 1}) {
        EXPECT_TRUE(SameInPieces(text, strict, {}, EverySize(text.size()))) << text;
        JsonDocument lax;
        lax.ParseBytes(text, kLax);
        lax.FinishParse();
        EXPECT_TRUE(TableIsValid(lax)) << text;
      }
    }
  }
}

TEST(ParserPieces, OurValidCasesParseStrictly) {
  for (const std::string& text : testsupport::kValidJsonTexts) {
    JsonDocument document;
    // Each valid case must parse strictly with code 0 and a complete table.
    EXPECT_EQ(document.ParseBytes(text, kStrict), 0) << text;
    EXPECT_TRUE(document.IsParseComplete()) << text;
    EXPECT_TRUE(TableIsValid(document)) << text;
  }
}

TEST(ParserPieces, CorpusFilesGiveTheSameResultInPieces) {
  const auto files = CorpusFiles();
  FENDRA_NEED_CORPUS(!files.empty());
  for (const auto& file : files) {
    const std::string text = ReadBytes(file);
    // Every size up to 64 for the small files; the few huge ones get a handful of sizes.
    const auto sizes = EverySize(text.size(), text.size() > 4096 ? 1 : 64);
    for (int strict : {0, 1}) {
      EXPECT_TRUE(SameInPieces(text, strict, {}, sizes)) << file.filename();
      JsonDocument lax;
      lax.ParseBytes(text, kLax);
      lax.FinishParse();
      EXPECT_TRUE(TableIsValid(lax)) << file.filename();
    }
  }
}

// The strict parser accepts what the corpus calls valid, except where this engine's syntax is
// narrower (an exponent needs its sign; text after the document; a bare scalar at the top).
TEST(ParserPieces, CorpusValidFilesParseStrictly) {
  const auto files = CorpusFiles();
  FENDRA_NEED_CORPUS(!files.empty());
  // Strict rejections of y_ files are not failures. Only the number accepted must pass the
  // threshold, and each accepted table must be valid.
  int accepted = 0;
  for (const auto& file : files) {
    if (file.filename().string().rfind("y_", 0) != 0) continue;
    JsonDocument document;
    const std::string text = ReadBytes(file);
    // Acceptance needs both a zero code and a complete table, since an unclosed document also
    // returns 0.
    if (document.ParseBytes(text, kStrict) == 0 && document.IsParseComplete()) {
      ++accepted;
      EXPECT_TRUE(TableIsValid(document)) << file.filename();
    }
  }
  EXPECT_GT(accepted, 40);
}

// --- Depth and arbitrary input -------------------------------------------------------------

TEST(ParserDepth, TwoHundredThousandOpenArrays) {
  // 200000 unclosed brackets give one node each, with no error in either mode but an incomplete
  // table.
  const std::string text(200000, '[');
  for (int strict : {0, 1}) {
    JsonDocument document;
    EXPECT_EQ(document.ParseText(text, strict), 0);
    EXPECT_EQ(document.NodeCount(), 200000);
    EXPECT_FALSE(document.IsParseComplete());
    // FinishParse closes every level. The root then reports one element, and the innermost array,
    // at depth 200000, reports none.
    EXPECT_TRUE(document.FinishParse());
    EXPECT_TRUE(document.IsParseComplete());
    EXPECT_EQ(document.Nodes().front().value, "[ 1 ]");
    EXPECT_EQ(document.Nodes().back().value, "[ 0 ]");
    EXPECT_EQ(document.Nodes().back().depth, 200000);
    EXPECT_TRUE(TableIsValid(document));
    {
      // Copying and assigning a table this deep is checked inside the block, where both copies are
      // destroyed before the next mode.
      JsonDocument copy(document);
      EXPECT_EQ(copy.Nodes(), document.Nodes());
      JsonDocument assigned;
      assigned = copy;
      EXPECT_EQ(assigned.NodeCount(), 200000);
    }  // copies destroyed here
  }
}

TEST(ParserDepth, DeepObjectsCloseAndCount) {
  const int depth = 200000;
  std::string text;
  // Each {"a": opens one object whose member is the next object. The table holds depth objects
  // plus the number 1, and node depth is that number.
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text.append(depth, '}');
  JsonDocument document;
  EXPECT_EQ(document.ParseText(text, kStrict), 0);
  EXPECT_TRUE(document.IsParseComplete());
  EXPECT_EQ(document.NodeCount(), depth + 1);
  EXPECT_EQ(document.Nodes()[0].value, "{ 1 }");
  EXPECT_EQ(document.Nodes()[depth].value, "1");
  EXPECT_TRUE(TableIsValid(document));
}

TEST(ParserFuzz, ArbitraryBytesNeverBreakTheParser) {
  // Any code the strict parse returns must be one of these.
  const std::set<int32_t> codes = {
      kParseOk,                  kParseTextAfterEnd,      kParseBadStart,
      kParseMemberWithoutComma,  kParseObjectClosedByBracket, kParseCommaWithoutMember,
      kParseBadMemberStart,      kParseControlInName,     kParseColonExpected,
      kParseArrayClosedByBrace,  kParseElementWithoutComma, kParseValueMissing,
      kParseUnknownWord,         kParseValueWrongCloser,  kParseControlInString,
      kParseNothingToClose,      kParseIndexBeyondTable};
  // A fixed seed makes each failing text reproducible.
  std::mt19937 random(20240601);
  // Mostly JSON punctuation, so that the parser gets deep into its states.
  const std::string alphabet = "{}[]{}[],,::\"\"\"\\ \t\r\nab1-e+.tnul\xB5\xC8";
  size_t total = 0;
  for (int round = 0; round < 3000; ++round) {
    const size_t length = random() % 200;
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      // Every fourth round uses bytes from the whole 0..255 range instead of the alphabet.
      text.push_back(round % 4 == 0 ? static_cast<char>(random() & 0xFF)
                                    : alphabet[random() % alphabet.size()]);
    }
    total += length;
    // Every third round parses with kNamedTopLevel as the naming value.
    const std::optional<int32_t> naming = round % 3 == 0 ? std::optional<int32_t>(kNamedTopLevel) : std::nullopt;

    JsonDocument strict;
    const int32_t code = strict.ParseBytes(text, kStrict, naming);
    EXPECT_TRUE(codes.count(code)) << code;
    // On an error, the position must lie between 1 and the text length, and the message must not
    // be empty.
    if (code != 0) {
      std::string message;
      int32_t position = 0;
      strict.GetLastError(&message, &position);
      EXPECT_GE(position, 1);
      EXPECT_LE(position, static_cast<int32_t>(text.size()));
      EXPECT_FALSE(message.empty());
    }

    JsonDocument lax;
    const int32_t laxCode = lax.ParseBytes(text, kLax, naming);
    // A lax parse returns only 0 or 1 here.
    EXPECT_TRUE(laxCode == 0 || laxCode == 1) << laxCode;
    // The lax table must be valid both before and after FinishParse closes it.
    EXPECT_TRUE(TableIsValid(lax)) << ::testing::PrintToString(text);
    lax.FinishParse();
    EXPECT_TRUE(TableIsValid(lax)) << ::testing::PrintToString(text);

    if (round % 20 == 0) {
      for (int mode : {0, 1})
        EXPECT_TRUE(SameInPieces(text, mode, naming, EverySize(text.size(), 16))) << ::testing::PrintToString(text);
    }
    // Stopping at the first failing round keeps a single fault from repeating thousands of times.
    if (HasFailure()) break;
  }
  // Lengths are drawn from 0..199, about 99.5 on average, which gives roughly 298500 bytes over
  // 3000 rounds.
  EXPECT_GT(total, 250000u);
}

}  // namespace

TEST(ParserDepth, NestingDeeperThanTheLimitIsRefusedInBothModes) {
  // Arrays in arrays and objects in arrays open their levels in different places; both stop at
  // the limit, and every depth stored is whole.
  for (const char* level : {"[", "[{\"a\":"}) {
    std::string text;
    // "[" adds one level per copy, while "[{\"a\":" adds two, an array and an object. Dividing by
    // unit makes both texts reach past the limit at about the same depth.
    const size_t unit = std::string_view(level) == "[" ? 1 : 2;
    for (size_t i = 0; i < (JsonNode::kMaxDepth + 1) / unit; ++i) text += level;
    for (int32_t strict : {1, 0}) {
      JsonDocument document;
      // Both modes must refuse with kParseTooDeep, and the message must contain the digits the
      // test looks for.
      EXPECT_EQ(document.ParseText(text, strict), kParseTooDeep) << level << strict;
      std::string message;
      document.GetLastError(&message);
      EXPECT_NE(message.find("1000000"), std::string::npos);
      // The parse stops at the limit itself: no stored depth exceeds it.
      EXPECT_EQ(document.Nodes().back().depth, JsonNode::kMaxDepth) << level << strict;
      EXPECT_TRUE(TableIsValid(document));
    }
  }
  // One level less is read whole.
  JsonDocument document;
  // A document one level below the limit, opened and closed, parses strictly with code 0 and keeps
  // its full depth.
  const int32_t below = JsonNode::kMaxDepth - 1;
  EXPECT_EQ(document.ParseText(std::string(below, '[') + std::string(below, ']'), kStrict), 0);
  EXPECT_EQ(document.Nodes().back().depth, below);
}
