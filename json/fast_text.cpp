#include "json/fast_text.h"

std::string FastText::Text(int32_t start, int32_t length) const {
  if (start < 1 || length <= 0) return {};
  size_t from = static_cast<size_t>(start) - 1;
  if (from >= text_.size()) return {};
  return text_.substr(from, static_cast<size_t>(length));
}
