// Opening a character a block at a time gives what reading it whole gives: the same table, the
// same damage, the same fingerprint, wherever the blocks cut the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/character_file.h"
#include "json/json_document.h"
#include "platform/files.h"
#include "tests/support/random.h"
#include "tests/support/temp_folder_test.h"

namespace {

// Uses the temp-folder fixture's PathOf, Write and Read.
class BlockLoading : public TempFolderTest {};

// Puts every compared field into one string, so a mismatch prints all of them at once.
std::string Describe(const LoadedCharacter& loaded) {
  const Damage& d = loaded.damage;
  return "readable " + std::to_string(loaded.readable) + ", size " +
         std::to_string(loaded.fingerprint.size) + ", hash " + std::to_string(loaded.fingerprint.hash) +
         ", damage " + std::to_string(static_cast<int>(d.kind)) + " code " + std::to_string(d.code) +
         " at " + std::to_string(d.line) + ":" + std::to_string(d.column) + " offset " +
         std::to_string(d.offset) + " " + d.message;
}

TEST(ByteHasher, PiecesHashLikeTheWhole) {
  // A fixed seed gives the same 300 bytes on every run.
  testsupport::Random random(7);
  std::string bytes;
  for (int k = 0; k < 300; ++k) bytes.push_back(static_cast<char>(random.Between(0, 255)));
  // The lengths and steps are mixed so that the last piece is sometimes shorter than a step.
  for (size_t length : {0, 1, 7, 8, 9, 64, 300}) {
    const std::string_view whole = std::string_view(bytes).substr(0, length);
    for (size_t step : {1, 3, 8, 13}) {
      ByteHasher hasher;
      // substr clamps the last piece to what is left. For example, length 9 with step 8 gives
      // pieces of 8 and 1.
      for (size_t at = 0; at < whole.size(); at += step) hasher.Add(whole.substr(at, step));
      EXPECT_EQ(hasher.Finish(), HashBytes(whole)) << length << " in pieces of " << step;
    }
  }
  // Runs of zero bytes must still differ by length: 8 zeros and 9 zeros hash differently.
  EXPECT_NE(HashBytes(std::string(8, '\0')), HashBytes(std::string(9, '\0')));
}

TEST_F(BlockLoading, EveryCutGivesWhatTheWholeFileGives) {
  std::string big = "{\"journal\":[";
  // 400 entries of multi-byte UTF-8, including Chinese, Korean and a four-byte emoji, so small
  // blocks cut inside characters.
  for (int k = 0; k < 400; ++k) big += (k ? "," : "") + std::string("{\"t\":\"第") + std::to_string(k) + "天 한 🌙\"}";
  big += "]}";
  const std::vector<std::string> texts = {
      Read(testsupport::Utf8(std::filesystem::path(FENDRA_SOURCE_DIR) / "demo" / "characters" / "Aria.json")),
      big,
      "",
      "  \n ",
      "{\"a\":1,}",                                  // damaged: read strictly, then laxly
      "{\"a\":[1,2",                                 // left open
      std::string("{\"a\":\"x\0y\"}", 11),          // a zero byte ends the text
      "{\"名\":\"\xE4\xB8\",\"b\":\"\xFF\x80\x80\x80\x80\xF0\x9F\"}",  // invalid UTF-8
      "{\"誠\":\"\\\"q\\u4E2D\"} trailing",          // text after the end
      "\xEF\xBB\xBF{\"bom\":true}",
  };
  // The demo character must be large enough for small blocks to cut it many times.
  ASSERT_GT(texts[0].size(), 1000u);
  for (size_t t = 0; t < texts.size(); ++t) {
    const std::string path = PathOf("c" + std::to_string(t) + ".json");
    Write(path, texts[t]);
    JsonDocument whole;
    // The reference result comes from reading the file whole into its own document.
    const LoadedCharacter expected = LoadCharacterBytes(path, *platform::ReadWholeFile(path), whole);
    // Block sizes run from single bytes up to 1 << 20, that is 1,048,576 bytes.
    for (size_t block : {1, 2, 3, 7, 8, 64, 4096, 1 << 20}) {
      JsonDocument inBlocks;
      const LoadedCharacter loaded = LoadCharacterInBlocks(path, inBlocks, false, block);
      EXPECT_EQ(inBlocks.Nodes(), whole.Nodes()) << "text " << t << ", blocks of " << block;
      EXPECT_EQ(Describe(loaded), Describe(expected)) << "text " << t << ", blocks of " << block;
      // Checked on its own because Describe prints only the fingerprint's size and hash.
      EXPECT_EQ(loaded.fingerprint, expected.fingerprint);
    }
    JsonDocument rawWhole, rawBlocks;
    // The raw flag must agree as well, here with blocks of 5 bytes.
    LoadCharacterBytes(path, *platform::ReadWholeFile(path), rawWhole, true);
    LoadCharacterInBlocks(path, rawBlocks, true, 5);
    EXPECT_EQ(rawBlocks.Nodes(), rawWhole.Nodes()) << "text " << t << ", raw";
  }
}

TEST_F(BlockLoading, AMissingFileReadsAsNothing) {
  JsonDocument document;
  // The document already holds nodes. A missing file must leave it empty, with no fingerprint and
  // nothing readable.
  document.ParseText("{\"old\":1}");
  const LoadedCharacter loaded = LoadCharacterInBlocks(PathOf("none.json"), document, false, 64);
  EXPECT_FALSE(loaded.readable);
  EXPECT_FALSE(loaded.fingerprint.exists);
  EXPECT_EQ(document.NodeCount(), 0);
}

}  // namespace
