// FindFiles: one folder's regular files matched against a Windows wildcard pattern.
#include <dirent.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/pump.h"

namespace platform {
namespace {

// Length of the character starting at s[i]: one byte, or a whole UTF-8 sequence, so that "?"
// stands for one character of a name as Windows sees it.
size_t CharLength(std::string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80 &&
         static_cast<unsigned char>(s[i]) >= 0xC0)
    ++n;
  return n;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "*" matches any run (also empty), "?" exactly one character, anything else itself, ASCII
// letters without regard to case. Greedy with one backtrack point: linear in practice.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += CharLength(name, n);
    } else if (p < pattern.size() && FoldAscii(pattern[p]) == FoldAscii(name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      starN += CharLength(name, starN);
      n = starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

int32_t FindFiles(const std::string& folder, std::string_view pattern, bool withPath,
                  std::vector<std::string>& out) {
  out.clear();
  std::string prefix = WithTrailingSeparator(folder);
  DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return 0;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !WildcardMatch(name, pattern)) continue;
    std::string full = prefix + std::string(name);
    struct stat st;
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    out.push_back(withPath ? std::move(full) : std::string(name));
    PumpMessages();
  }
  ::closedir(dir);
  return static_cast<int32_t>(out.size());
}

}  // namespace platform
