#pragma once
// Small string helpers every layer shares.
#include <string>
#include <string_view>

namespace platform {

// Every occurrence of `from` (not empty) replaced by `to`, left to right; a replacement is not
// searched again.
inline std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  size_t start = 0;
  for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
    out.append(text.substr(start, hit - start));
    out.append(to);
    start = hit + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// The error text of a call whose caller may not want it.
inline void SetError(std::string* error, std::string_view text) {
  if (error) error->assign(text);
}

}  // namespace platform
