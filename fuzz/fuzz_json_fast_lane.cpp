// The parser's fast lane against the state handlers alone, on arbitrary input: the lane and its
// run skipping are shortcuts and must leave no trace.
//
// Input: one control byte, then the text.
//   bit 0     strict
//   bits 1-2  naming argument: 0 omitted, 1 given as 1, 2 given as 0, 3 given as 1
//   bit 3     the text first goes through the loader's UTF-8 -> GBK conversion
//   bits 4-7  seed of the split points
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

struct Outcome {
  std::vector<JsonNode> nodes;
  int32_t code = 0;
  std::string message;
  int32_t position = 0, line = 0, column = 0;
  bool complete = false;
  std::string compact, pretty, utf8;
  bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(const JsonDocument& document) {
  Outcome o;
  o.nodes = document.Nodes();
  o.code = document.GetLastError(&o.message, &o.position, &o.line, &o.column);
  o.complete = document.IsParseComplete();
  document.ToJsonText({}, 1, o.compact);
  // Pretty text grows with depth times nodes: deep documents are compared compactly only.
  int32_t deepest = 0;
  for (const JsonNode& n : o.nodes) deepest = std::max(deepest, n.depth);
  if (deepest <= 64) {
    document.ToJsonText({}, 1, o.pretty, true);
    document.ToJsonUtf8({}, 1, o.utf8, true);
  }
  return o;
}

std::string Describe(const Outcome& o) {
  return "code " + std::to_string(o.code) + " at " + std::to_string(o.position) + " line " +
         std::to_string(o.line) + " column " + std::to_string(o.column) + " complete " +
         std::to_string(o.complete) + " nodes " + std::to_string(o.nodes.size());
}

// Piece lengths from a small generator: mostly short, now and then long.
class Pieces {
 public:
  explicit Pieces(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  size_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    const uint32_t r = state_;
    if (r % 8 == 0) return 1 + r / 8 % 512;
    return 1 + r / 8 % 16;
  }

 private:
  uint32_t state_;
};

// Before and after FinishParse; `seed` 0 feeds the text whole.
std::pair<Outcome, Outcome> Parse(std::string_view text, bool fastLane, bool strict,
                                  std::optional<int32_t> naming, uint32_t seed) {
  JsonDocument document;
  document.SetFastLaneForTesting(fastLane);
  Pieces pieces(seed);
  size_t from = seed == 0 ? text.size() : std::min(pieces.Next(), text.size());
  document.ParseBytes(text.substr(0, from), strict ? 1 : 0, naming);
  while (from < text.size()) {
    const size_t length = std::min(pieces.Next(), text.size() - from);
    document.加入json字节集(text.substr(from, length), std::nullopt, naming);
    from += length;
  }
  const Outcome before = OutcomeOf(document);
  document.FinishParse();
  return {before, OutcomeOf(document)};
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
  const uint8_t control = data[0];
  const bool strict = (control & 1) != 0;
  std::optional<int32_t> naming;
  switch (control >> 1 & 3) {
    case 1: case 3: naming = 1; break;
    case 2: naming = 0; break;
    default: break;
  }
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (control & 8) text = Utf8ToAnsi(text);
  Compare(text, strict, naming, 0);
  Compare(text, strict, naming, (control >> 4 | static_cast<uint32_t>(text.size()) << 4) | 1);
  return 0;
}
