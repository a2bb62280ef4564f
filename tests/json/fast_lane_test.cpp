// The parser's fast lane and its run skipping are shortcuts through the state handlers: switched
// off, every byte goes through its handler. Over the shared corpus and the demo saves both ways
// give the same table, error, position, line, column and completeness, fed whole and in pieces,
// before and after FinishParse, and the same saved text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "tests/support/corpus.h"
#include "tests/support/json_cases.h"
#include "tests/support/parse_outcome.h"

namespace {

namespace fs = std::filesystem;


// The outcomes of a parse fed in pieces of `piece` bytes (0: whole), before and after FinishParse.
std::pair<ParseOutcome, ParseOutcome> Parse(const std::string& text, bool fastLane, int strict,
                                  std::optional<int32_t> naming, size_t piece) {
  JsonDocument document;
  document.SetFastLaneForTesting(fastLane);
  const size_t first = piece == 0 ? text.size() : std::min(piece, text.size());
  document.ParseBytes(std::string_view(text).substr(0, first), strict, naming);
  for (size_t from = first; from < text.size(); from += piece)
    document.加入json字节集(std::string_view(text).substr(from, piece), std::nullopt, naming);
  const ParseOutcome before = ParseOutcomeOf(document, true);
  document.FinishParse();
  return {before, ParseOutcomeOf(document, true)};
}

std::vector<fs::path> FilesIn(const std::vector<fs::path>& folders) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::path& folder : folders)
    for (const auto& entry : fs::directory_iterator(folder, error)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectSameOutcomes(const std::string& name, const std::string& raw) {
  // As written, and as the editor loads a save: converted to GBK first.
  for (const std::string& text : {raw, Utf8ToGbkWithJsonEscapes(raw)}) {
    for (int strict : {kLax, kStrict}) {
      for (std::optional<int32_t> naming : {std::optional<int32_t>(), std::optional<int32_t>(kNamedTopLevel)}) {
        // Whole, byte by byte, and pieces that cut tokens at odd places.
        for (size_t piece : {size_t{0}, size_t{1}, size_t{7}}) {
          if (piece == 1 && text.size() > 20000) continue;  // the few huge files: whole and long pieces
          const auto fast = Parse(text, true, strict, naming, piece);
          const auto handlers = Parse(text, false, strict, naming, piece);
          EXPECT_TRUE(fast.first == handlers.first)
              << name << " strict " << strict << " naming " << naming.value_or(0)
              << " piece " << piece << ": fast lane " << Describe(fast.first) << ", handlers "
              << Describe(handlers.first);
          EXPECT_TRUE(fast.second == handlers.second)
              << "after FinishParse: " << name << " strict " << strict << " naming "
              << naming.value_or(0) << " piece " << piece;
        }
      }
    }
  }
}

TEST(FastLane, GivesWhatTheHandlersGiveOnTheDemoSavesAndOurCases) {
  const std::vector<fs::path> demo = FilesIn({fs::path(FENDRA_SOURCE_DIR) / "demo" / "characters"});
  ASSERT_FALSE(demo.empty()) << "no demo characters in " << FENDRA_SOURCE_DIR << "/demo/characters";
  for (const fs::path& file : demo) ExpectSameOutcomes(file.filename().string(), ReadBytes(file));
  for (const auto* cases : {&testsupport::kValidJsonTexts, &testsupport::kInvalidJsonTexts})
    for (const std::string& text : *cases) ExpectSameOutcomes(text, text);
}

TEST(FastLane, GivesWhatTheHandlersGiveOnTheCorpus) {
  const std::vector<fs::path> files =
      FilesIn({testsupport::CorpusSuite() / "test_parsing", testsupport::CorpusSuite() / "test_transform"});
  FENDRA_NEED_CORPUS(files.size() >= 100);
  for (const fs::path& file : files) ExpectSameOutcomes(file.filename().string(), ReadBytes(file));
}

}  // namespace
