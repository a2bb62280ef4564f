#pragma once
// Paths in tests: the program holds UTF-8 in std::string on every system; std::filesystem is
// handed them through U8 (MinGW's std::filesystem would read a plain std::string in the ANSI code
// page) and gives them back through Utf8. Fresh temporary folders of their own.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "platform/folders.h"

namespace testsupport {

namespace fs = std::filesystem;

inline fs::path U8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// "a/b/c" with the system's separators.
inline std::string Native(std::string_view path) { return platform::NativeSeparators(path); }

// Creates a new folder "<temporary folder>/<prefix>-<random>" and returns its path (UTF-8,
// native separators, no trailing separator); empty when none could be made.
inline std::string MakeTempFolder(const std::string& prefix) {
  static std::mt19937_64 random{std::random_device{}()};
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path folder = base / (prefix + "-" + std::to_string(random() % 1000000000));
    if (fs::create_directory(folder, ec)) return Native(Utf8(folder));
  }
  return {};
}

}  // namespace testsupport
