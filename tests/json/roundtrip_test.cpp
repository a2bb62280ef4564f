// Round trips over the valid documents of JSONTestSuite: load as the editor loads a character,
// write pretty as the editor saves one, and check that (a) a standard JSON parser reads the saved
// text as the same data as the original, and (b) parsing the saved text again gives the same
// node table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/text_encoding.h"
#include "json/json_document.h"
#include "platform/codepage.h"
#include "tests/support/corpus.h"
#include "tests/support/json_cases.h"

namespace {

namespace fs = std::filesystem;

// Numbers whose exponent has no sign ("1e5") are no numbers for the engine: a lax load keeps them
// as undetermined values, which are written as strings. These documents hold such numbers.
const std::set<std::string> kUnsignedExponent = {
    "y_number.json",
    "y_number_0e1.json",
    "y_number_int_with_exp.json",
    "y_number_real_capital_e.json",
    "y_number_real_exponent.json",
    "y_number_real_fraction_exponent.json",
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TopLevelIsContainer(const std::string& bytes) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && (bytes[first] == '{' || bytes[first] == '[');
}

std::vector<fs::path> ContainerDocuments() {
  std::vector<fs::path> files;
  const fs::path folder = testsupport::CorpusSuite() / "test_parsing";
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("y_", 0) == 0 && TopLevelIsContainer(ReadFile(entry.path())))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One document loaded as the editor loads a character and saved as it saves one; `name` goes
// into `changedData` when a standard parser reads the saved text as other data.
void CheckRoundTrip(const std::string& name, const std::string& original,
                    std::set<std::string>& changedData) {
  SCOPED_TRACE(name);
  JsonDocument loaded;
  loaded.ParseText(Utf8ToGbkWithJsonEscapes(original));
  ASSERT_GT(loaded.NodeCount(), 0);
  std::string saved;
  ASSERT_EQ(loaded.ToJsonText({}, {}, saved, true), loaded.NodeCount());

  // (a) The saved text, as the file would hold it, is the same data for a standard parser.
  const nlohmann::json expected = nlohmann::json::parse(original);
  nlohmann::json actual;
  ASSERT_NO_THROW(actual = nlohmann::json::parse(platform::GbkToUtf8(saved))) << platform::GbkToUtf8(saved);
  if (actual != expected) changedData.insert(name);

  // (b) The engine reads its own text back into the same table. Values with an unsigned
  // exponent come back as the strings they were written as.
  JsonDocument again;
  EXPECT_EQ(again.ParseText(saved), 0);
  EXPECT_TRUE(again.IsParseComplete());
  std::vector<JsonNode> table = loaded.Nodes();
  if (kUnsignedExponent.count(name))
    for (JsonNode& node : table)
      if (node.type == kUndetermined) node.type = kString;
  EXPECT_EQ(again.Nodes(), table);
}

TEST(RoundTrip, OurValidCasesSurviveALoadAndASave) {
  std::set<std::string> changedData;
  for (const std::string& text : testsupport::kValidJsonTexts) CheckRoundTrip(text, text, changedData);
  EXPECT_TRUE(changedData.empty()) << ::testing::PrintToString(changedData);
}

TEST(RoundTrip, ValidCorpusDocumentsSurviveALoadAndASave) {
  const std::vector<fs::path> files = ContainerDocuments();
  FENDRA_NEED_CORPUS(!files.empty());

  std::set<std::string> changedData;
  for (const fs::path& file : files) CheckRoundTrip(file.filename().string(), ReadFile(file), changedData);
  std::vector<std::string> unexpected;
  std::set_symmetric_difference(changedData.begin(), changedData.end(), kUnsignedExponent.begin(),
                                kUnsignedExponent.end(), std::back_inserter(unexpected));
  EXPECT_TRUE(unexpected.empty()) << "data changed unexpectedly, or listed but unchanged: "
                                  << ::testing::PrintToString(unexpected);
}

}  // namespace
