#include "json/compact_text.h"

#include <new>

namespace {

// Up to 15 bytes, every load before any store, so the two ranges may overlap. Most texts of a
// save are this short, and a call of memcpy would cost more than the copy.
inline void CopyShort(unsigned char* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    const unsigned char first = static_cast<unsigned char>(from[0]);
    const unsigned char middle = static_cast<unsigned char>(from[n / 2]);
    const unsigned char last = static_cast<unsigned char>(from[n - 1]);
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

}  // namespace

CompactText& CompactText::assign(std::string_view text) {
  const size_t length = text.size();
  if (length <= kInPlace) {
    if (!OnHeap()) {
      CopyShort(raw_, text.data(), length);
    } else {
      // The source may lie inside our own heap block: keep it before the block goes.
      unsigned char kept[kInPlace];
      CopyShort(kept, text.data(), length);
      Release();
      CopyShort(raw_, reinterpret_cast<const char*>(kept), length);
    }
    SetInPlaceLength(length);
    return *this;
  }
  if (length > UINT32_MAX - 1) throw std::bad_array_new_length();
  if (OnHeap() && length <= size()) {
    // A shorter text fits the block it replaces; memmove allows the source to lie inside it.
    char* block = HeapBlock();
    std::memmove(block, text.data(), length);
    block[length] = 0;
    const uint32_t stored = static_cast<uint32_t>(length);
    std::memcpy(raw_ + 8, &stored, sizeof stored);
    return *this;
  }
  char* block = new char[length + 1];
  std::memcpy(block, text.data(), length);
  block[length] = 0;
  Release();
  std::memcpy(raw_, &block, sizeof block);
  const uint32_t stored = static_cast<uint32_t>(length);
  std::memcpy(raw_ + 8, &stored, sizeof stored);
  raw_[kTag] = kOnHeap;
  return *this;
}
