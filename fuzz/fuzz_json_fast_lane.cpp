// The parser's fast lane against the state handlers alone, on arbitrary input: the lane and its
// run skipping are shortcuts and must leave no trace.
//
// Input: fuzz::ParseInput (a control byte, then the text).
//
// Checks: with the lane on and off, fed whole and in the same random pieces, the same table,
// error code, message, position, line, column and completeness, before and after FinishParse,
// and the same compact, pretty and UTF-8 text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/text_encoding.h"
#include "fuzz/fuzz_support.h"
#include "json/json_document.h"

namespace {



// Before and after FinishParse; `seed` 0 feeds the text whole.
std::pair<ParseOutcome, ParseOutcome> Parse(std::string_view text, bool fastLane, bool strict,
                                  std::optional<int32_t> naming, uint32_t seed) {
  JsonDocument document;
  document.SetFastLaneForTesting(fastLane);
  fuzz::Pieces pieces(seed);
  size_t from = seed == 0 ? text.size() : std::min(pieces.Next(), text.size());
  document.ParseBytes(text.substr(0, from), strict ? kStrict : kLax, naming);
  while (from < text.size()) {
    const size_t length = std::min(pieces.Next(), text.size() - from);
    document.加入json字节集(text.substr(from, length), std::nullopt, naming);
    from += length;
  }
  const ParseOutcome before = ParseOutcomeOf(document, true);
  document.FinishParse();
  return {before, ParseOutcomeOf(document, true)};
}

void Compare(std::string_view text, bool strict, std::optional<int32_t> naming, uint32_t seed) {
  const auto fast = Parse(text, true, strict, naming, seed);
  const auto handlers = Parse(text, false, strict, naming, seed);
  const std::string how = seed == 0 ? "whole" : "pieces";
  FUZZ_CHECK(fast.first == handlers.first,
             how + ", fast lane: " + Describe(fast.first) + "\nhandlers: " + Describe(handlers.first) +
                 "\n" + fuzz::Differences(fast.first.nodes, handlers.first.nodes));
  FUZZ_CHECK(fast.second == handlers.second,
             how + " after FinishParse, fast lane: " + Describe(fast.second) +
                 "\nhandlers: " + Describe(handlers.second) + "\n" +
                 fuzz::Differences(fast.second.nodes, handlers.second.nodes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz::ParseInput in = fuzz::ReadParseInput(data, size);
  Compare(in.text, in.strict, in.naming, 0);
  Compare(in.text, in.strict, in.naming,
          (in.splitSeed | static_cast<uint32_t>(in.text.size()) << 4) | 1);
  return 0;
}
