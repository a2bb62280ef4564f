#pragma once
// A test fixture with a fresh temporary folder of its own, removed afterwards (even when a test
// took its write permission away), and the small file helpers such tests need. Paths are UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = testsupport::MakeTempFolder("fendra-test");
    ASSERT_FALSE(folder.empty());
    folder_ = testsupport::U8(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  // `name` ("a/b" allowed) inside the folder, as the program would name it.
  std::string PathOf(const std::string& name) const {
    return testsupport::Utf8(folder_) + platform::kPathSeparator + testsupport::Native(name);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(testsupport::U8(path), std::ios::binary);
    out << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(testsupport::U8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in `folder`, sorted.
  static std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(testsupport::Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> FolderNames() const { return Names(folder_); }

  std::filesystem::path folder_;
};
