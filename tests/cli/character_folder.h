#pragma once
// A temporary character folder (saves/) and data folder (data/) for the tests that run
// fendra-cli's character commands, and the files in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_paths.h"

namespace cli_test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// An INI file as the game ships them: GBK, CR LF line ends (unless told otherwise).
inline std::string Ini(const std::vector<std::string>& lines, const char* lineEnd = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += platform::Utf8ToGbkWithQuestionMarks(line) + lineEnd;
  return text;
}

// The lines of a command's output, without their LF.
inline std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  return lines;
}

// The TAB-separated fields of one line.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t end; (end = line.find('\t', start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

// Takes the write permission away: mode 0444 on POSIX, FILE_ATTRIBUTE_READONLY on Windows.
inline void MakeReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

class CharacterFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testsupport::MakeTempFolder("fendra-chars");
    ASSERT_FALSE(folder.empty());
    root = testsupport::U8(folder);
    saves = root / "saves";
    data = root / "data";
    fs::create_directories(saves);
    fs::create_directories(data);
  }
  void TearDown() override {
    // Windows deletes no read-only file: the write permission comes back first.
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root, ignored))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  // The command with --saves and --data after it.
  CliResult Run(std::vector<std::string> args) const {
    args.insert(args.end(), {"--saves", testsupport::Utf8(saves), "--data", testsupport::Utf8(data)});
    return RunCli(args);
  }
  // The file names in the backup folder, sorted (oldest first: the names sort by time).
  std::vector<std::string> Backups() const {
    std::vector<std::string> names;
    if (!fs::exists(saves / "editor-backups")) return names;
    for (const auto& entry : fs::directory_iterator(saves / "editor-backups"))
      names.push_back(testsupport::Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every entry of the character folder, the backup folder included, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(saves)) names.push_back(testsupport::Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root, saves, data;
};

}  // namespace cli_test
