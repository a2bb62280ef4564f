// The save guard: a save of every valid corpus document and of each demo character passes; the
// bytes the writer once wrote for each of its faults fail, with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/save_check.h"
#include "app/text_encoding.h"
#include "json/json_document.h"
#include "tests/support/corpus.h"
#include "tests/support/json_cases.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corpus's valid documents whose top level is a container (a character file is one).
std::vector<fs::path> CorpusContainerDocuments() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(testsupport::CorpusSuite() / "test_parsing", ec)) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = ReadFile(entry.path());
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (name.rfind("y_", 0) == 0 && first != std::string::npos &&
        (bytes[first] == '{' || bytes[first] == '['))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A document loaded as the editor loads one and saved pretty passes the save guard.
void ExpectSavePasses(const std::string& name, const std::string& utf8) {
  JsonDocument document;
  document.ParseText(Utf8ToGbkWithJsonEscapes(utf8));
  std::string saved;
  ASSERT_GT(document.ToJsonUtf8({}, {}, saved, true), 0) << name;
  std::string error = "untouched";
  EXPECT_TRUE(CheckSaveText(saved, &error)) << name << ": " << error;
  EXPECT_EQ(error, "untouched") << name;
}

TEST(CheckSaveText, EverySavedCharacterAndOurValidCasePasses) {
  std::error_code ec;
  int characters = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(FENDRA_SOURCE_DIR) / "demo" / "characters", ec)) {
    ExpectSavePasses(entry.path().filename().string(), ReadFile(entry.path()));
    ++characters;
  }
  EXPECT_GT(characters, 0) << "no demo characters in " << FENDRA_SOURCE_DIR << "/demo/characters";
  for (const std::string& text : testsupport::kValidJsonTexts) ExpectSavePasses(text, text);
}

TEST(CheckSaveText, EverySavedCorpusDocumentPasses) {
  const std::vector<fs::path> files = CorpusContainerDocuments();
  FENDRA_NEED_CORPUS(files.size() >= 10);
  for (const fs::path& file : files) ExpectSavePasses(file.filename().string(), ReadFile(file));
}

struct GuardCase {
  const char* what;
  std::string bytes;   // the file as it would have been written
  std::string reason;  // what the reason must say
};

TEST(CheckSaveText, TheFaultsOfTheOldWriterFail) {
  const GuardCase cases[] = {
      // Unreadable: the strict parse stops with its error code, line and column.
      {"member name with a raw quote", "{\r\n\t\"o\":\t\r\n\t{\r\n\t\t\"x\"y\":\tnull\r\n\t}\r\n}",
       "parse error 31 at line 4, column 6"},
      {"forced number stored as a bare word", "{\r\n\t\"a\":\tabc\r\n}", "parse error 61 at line 2"},
      {"forced boolean stored as a bare word", "[\r\n\txyz\r\n]", "parse error 61"},
      {"lax word ending in a backslash", "{\r\n\t\"a\":\t\"x\\\",\r\n\t\"c\":\t2\r\n}",
       "parse error 71 at line 2"},
      // The lone lead byte took the closing quote into "?" when the text was converted.
      {"lone lead byte before the quote", "{\r\n\t\"a\":\t\"x?,\r\n\t\"b\":\t1\r\n}",
       "parse error 71 at line 2"},
      {"a scalar root", "5\r\n", "parse error 2 at line 1, column 1"},
      {"a document cut short", "{\r\n\t\"a\":\t1", "ends before its document is closed"},
      {"no document", "", "holds no JSON document"},
      // Readable by the engine, but no standard parser's JSON: the engine saves it otherwise.
      {"raw control byte", "[\r\n\t\"a\x01\"\r\n]", "differ from byte 6 on"},
      {"number no standard parser reads", "[\r\n\t007\r\n]", "differ from byte 4 on"},
      {"invalid escape", "[\r\n\t\"a\\q\"\r\n]", "differ from byte 7 on"},
      // Not a save: another layout.
      {"compact text", "{\"a\":1}", "differ from byte 1 on"},
  };
  for (const GuardCase& c : cases) {
    std::string error;
    EXPECT_FALSE(CheckSaveText(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_FALSE(CheckSaveText("[]"));  // the reason is optional
}

}  // namespace
