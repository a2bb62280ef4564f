// Path pieces, the same code on every system: the separators are the system's (folders.h).
#include "platform/folders.h"

namespace platform {
namespace {

// The last separator of `path`, or npos.
size_t LastSeparator(std::string_view path) {
  // Counts down from the end, so the first hit is the last separator; `i-- > 0` stops after index
  // 0 without wrapping the unsigned counter.
  for (size_t i = path.size(); i-- > 0;)
    if (IsPathSeparator(path[i])) return i;
  return std::string_view::npos;
}

}  // namespace

std::string WithTrailingSeparator(std::string_view path) {
  std::string result(path);
  // An empty path stays empty, so JoinPath with an empty folder yields the relative part alone
  // rather than a path starting at the root.
  if (!result.empty() && !IsPathSeparator(result.back())) result.push_back(kPathSeparator);
  return result;
}

std::string NativeSeparators(std::string_view path) {
  std::string result(path);
  for (char& c : result)
    if (IsPathSeparator(c)) c = kPathSeparator;
  return result;
}

std::string JoinPath(std::string_view folder, std::string_view relative) {
  return WithTrailingSeparator(folder) + NativeSeparators(relative);
}

std::string ParentFolder(std::string_view path) {
  // Drops one trailing separator first, so "a/b/c/" is searched as "a/b/c" and gives "a/b/"; a
  // lone "/" becomes empty and gives the empty text.
  if (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
  size_t slash = LastSeparator(path);
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

std::string FileBaseName(std::string_view path, bool keepExtension) {
  if (!path.empty() && IsPathSeparator(path.back())) return {};
  size_t slash = LastSeparator(path);
  std::string_view component = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (keepExtension) return std::string(component);
  size_t dot = std::string_view::npos;
  // Tracks the last dot, and a later space forgets it: "a.b c" keeps its whole name, while
  // "a.b.txt" gives "a.b".
  for (size_t i = 0; i < component.size(); ++i) {
    if (component[i] == '.') dot = i;
    else if (component[i] == ' ') dot = std::string_view::npos;
  }
  return std::string(dot == std::string_view::npos ? component : component.substr(0, dot));
}

}  // namespace platform
