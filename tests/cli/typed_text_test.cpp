// Text typed at the terminal reaches the save as the character typed, read back by a standard
// parser: `set` and `json set --write`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/character_folder.h"
#include "tests/support/backslash_trail.h"

namespace {

using cli_test::CharacterFolder;
using cli_test::ReadFile;
using cli_test::WriteFile;

// A save with one string member per character, "c0", "c1", ..., each "x".
std::string SaveWithMembers(size_t count) {
  std::string json = "{\"Stats\":{\"Level\":1}";
  for (size_t i = 0; i < count; ++i) json += ",\"c" + std::to_string(i) + "\":\"x\"";
  return json + "}";
}

class TypedText : public CharacterFolder {};

TEST_F(TypedText, BackslashTrailCharactersAreWrittenOnce) {
  const std::vector<std::string> characters = testsupport::BackslashTrailCharacters();
  ASSERT_GT(characters.size(), 100u);
  WriteFile(saves / "Aria.json", SaveWithMembers(characters.size()));
  WriteFile(saves / "Json.json", SaveWithMembers(characters.size()));

  std::vector<std::string> args = {"set", "Aria"};
  for (size_t i = 0; i < characters.size(); ++i) {
    args.push_back("c" + std::to_string(i));
    args.push_back(characters[i]);
    const std::string file = testsupport::Utf8(saves / "Json.json");
    const CliResult set = RunCli({"json", "set", file, "c" + std::to_string(i), characters[i], "--write"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
  }
  const CliResult set = Run(args);
  ASSERT_EQ(set.exitCode, 0) << set.err;

  for (const char* name : {"Aria.json", "Json.json"}) {
    const std::string saved = ReadFile(saves / name);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(saved)) << name;
    for (size_t i = 0; i < characters.size(); ++i)
      EXPECT_EQ(parsed["c" + std::to_string(i)].get<std::string>(), characters[i]) << name << " c" << i;
  }
}

}  // namespace
