// The JSON parser on arbitrary input, strict and lax, with and without the top-level naming
// mode, fed whole and again in random pieces.
//
// Input: fuzz::ParseInput (a control byte, then the text).
//
// Checks: only the listed error codes, an error position inside the input and a message; the
// node-table invariants (and the container counts of a finished parse); pieces give what the
// whole gives, before and after FinishParse; the input converted from UTF-8 in pieces is the
// input converted whole; a document parsed without error and closed (by its
// text or by FinishParse) comes back from its own compact and pretty text as the same table, and
// writes that text again; the text written straight as UTF-8 is the converted text; whatever the
// parse left, the document saved as a character passes the save guard (CheckSaveText).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/text_encoding.h"
#include "fuzz/fuzz_support.h"
#include "json/json_document.h"
#include "platform/codepage.h"

namespace {


bool KnownCode(int32_t code, bool strict) {
  if (!strict) return code == kParseOk || code == kParseTextAfterEnd;
  switch (code) {
    case kParseOk: case kParseTextAfterEnd: case kParseBadStart: case kParseMemberWithoutComma:
    case kParseObjectClosedByBracket: case kParseCommaWithoutMember: case kParseBadMemberStart:
    case kParseControlInName: case kParseColonExpected: case kParseArrayClosedByBrace:
    case kParseElementWithoutComma: case kParseValueMissing: case kParseUnknownWord:
    case kParseValueWrongCloser: case kParseControlInString: case kParseNothingToClose:
    case kParseIndexBeyondTable:
      return true;
    default:
      return false;
  }
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz::ParseInput input = fuzz::ReadParseInput(data, size);
  const bool strict = input.strict;
  const std::optional<int32_t> naming = input.naming;
  const std::string& text = input.text;

  // Whole.
  JsonDocument whole;
  const int32_t code = whole.ParseBytes(text, strict ? kStrict : kLax, naming);
  const ParseOutcome expected = ParseOutcomeOf(whole);
  FUZZ_CHECK(KnownCode(code, strict), Describe(expected));
  FUZZ_CHECK(code == expected.code, Describe(expected));
  if (code != 0) {
    FUZZ_CHECK(expected.position >= 1 && static_cast<size_t>(expected.position) <= text.size(),
               Describe(expected));
    FUZZ_CHECK(expected.message.size() > 2 &&
                   expected.message.compare(expected.message.size() - 2, 2, "()") == 0,
               expected.message);
  }
  {
    const std::string problem = fuzz::TableProblem(whole);
    FUZZ_CHECK(problem.empty(), problem);
  }
  whole.FinishParse();
  const ParseOutcome expectedFinished = ParseOutcomeOf(whole);
  // Once everything is closed without an error, each container states its number of children.
  const bool finishedCleanly = code == 0 && expectedFinished.complete;
  {
    const std::string problem = fuzz::TableProblem(whole, finishedCleanly);
    FUZZ_CHECK(problem.empty(), "after FinishParse: " + problem);
  }

  // Pieces.
  {
    fuzz::Pieces pieces(input.splitSeed | static_cast<uint32_t>(text.size()) << 4);
    JsonDocument document;
    size_t from = std::min(pieces.Next(), text.size());
    document.ParseBytes(std::string_view(text).substr(0, from), strict ? kStrict : kLax, naming);
    while (from < text.size()) {
      const size_t length = std::min(pieces.Next(), text.size() - from);
      document.加入json字节集(std::string_view(text).substr(from, length), std::nullopt, naming);
      from += length;
    }
    const ParseOutcome got = ParseOutcomeOf(document);
    FUZZ_CHECK(got == expected, "pieces: " + Describe(got) + "\nwhole:  " + Describe(expected) +
                                    "\n" + fuzz::Differences(got.nodes, expected.nodes));
    document.FinishParse();
    const ParseOutcome gotFinished = ParseOutcomeOf(document);
    FUZZ_CHECK(gotFinished == expectedFinished,
               "after FinishParse, pieces: " + Describe(gotFinished) +
                   "\nwhole:  " + Describe(expectedFinished));
  }

  // Taken as a save file's bytes and converted a piece at a time, as a file is read block by
  // block, it gives the text converted whole.
  {
    fuzz::Pieces pieces(input.splitSeed ^ 0x5A5A5A5Au);
    Utf8ToGbkWithJsonEscapesStream stream;
    std::string joined;
    for (size_t from = 0; from < text.size();) {
      const size_t length = std::min(std::max<size_t>(pieces.Next(), 1), text.size() - from);
      stream.Add(std::string_view(text).substr(from, length), joined);
      from += length;
    }
    stream.Finish(joined);
    FUZZ_CHECK(joined == Utf8ToGbkWithJsonEscapes(text), "converted in pieces, the text differs");
  }

  // The save file's bytes, written straight as UTF-8, are the converted text, whatever the
  // table holds (stray lead bytes included).
  {
    int32_t deepest = 0;
    for (const JsonNode& n : whole.Nodes()) deepest = std::max(deepest, n.depth);
    for (int32_t k : {1, whole.NodeCount() / 2 + 1}) {
      for (bool pretty : {false, true}) {
        if (pretty && deepest > 64) continue;
        std::string text, utf8;
        const int32_t written = whole.ToJsonText({}, k, text, pretty);
        FUZZ_CHECK(whole.ToJsonUtf8({}, k, utf8, pretty) == written, std::to_string(k));
        FUZZ_CHECK(utf8 == platform::GbkToUtf8(text), "ToJsonUtf8 differs at node " + std::to_string(k));
      }
    }
  }

  // Saved as a character, it loads again and saves again as the same bytes.
  fuzz::CheckSave(whole);

  // Its own text gives it back.
  if (finishedCleanly && fuzz::WritesBackFaithfully(whole)) {
    const bool namedMembers = whole.Nodes().front().parentType == kObject;
    const std::vector<JsonNode> table = fuzz::AsReloaded(whole.Nodes());
    // Pretty text grows with depth times nodes; deep documents are checked compactly only.
    int32_t deepest = 0;
    for (const JsonNode& n : whole.Nodes()) deepest = std::max(deepest, n.depth);
    for (bool pretty : {false, true}) {
      if (pretty && deepest > 64) continue;
      const std::string saved = fuzz::WholeText(whole, pretty);
      JsonDocument again;
      const int32_t againCode =
          again.ParseBytes(saved, strict ? kStrict : kLax, namedMembers ? std::optional<int32_t>(kNamedTopLevel) : std::nullopt);
      FUZZ_CHECK(againCode == 0, "own text rejected with " + std::to_string(againCode) + ":\n" + saved);
      if (namedMembers) again.FinishParse();
      FUZZ_CHECK(again.IsParseComplete(), "own text incomplete:\n" + saved);
      const std::vector<JsonNode> reloaded = fuzz::AsReloaded(again.Nodes());
      FUZZ_CHECK(reloaded == table, "own text reads differently:\n" + saved + "\n" +
                                        fuzz::Differences(table, reloaded));
      FUZZ_CHECK(fuzz::WholeText(again, pretty) == saved, "the text is not stable:\n" + saved);
    }
  }
  return 0;
}
