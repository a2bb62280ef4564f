#pragma once
// FastText: the growable byte-text builder of the JSON engine. It collects the token the parser is
// reading and the text the serialiser writes. Appending is amortised O(1); the builder keeps its
// capacity across Clear, so a parse reuses one buffer for every token.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FastText {
 public:
  void Append(std::string_view text) { text_.append(text); }
  void Append(char byte) { text_.push_back(byte); }
  void Clear() { text_.clear(); }
  int32_t Length() const { return static_cast<int32_t>(text_.size()); }

  // The whole collected text.
  const std::string& Text() const { return text_; }
  // A piece of it: `length` bytes from the 1-based `start`, cut to what exists.
  std::string Text(int32_t start, int32_t length) const;

  // Hands the collected text over (the builder is empty afterwards).
  std::string Take() { return std::move(text_); }

  bool operator==(const FastText&) const = default;

 private:
  std::string text_;
};
