#include "json/compact_text.h"

#include <new>

CompactText& CompactText::AssignSlow(std::string_view text) {
  const size_t length = text.size();
  if (length <= kInPlace) {
    // From the heap back into the record. The source may lie inside our own heap block: keep it
    // before the block goes.
    unsigned char kept[kInPlace];
    CopyShort(kept, text.data(), length);
    Release();
    CopyShort(raw_, reinterpret_cast<const char*>(kept), length);
    SetInPlaceLength(length);
    return *this;
  }
  if (length >= kOnHeapBit) throw std::bad_array_new_length();
  if (OnHeap() && text_blocks::Holds(size() + 1, length + 1)) {
    // The block it replaces holds it; memmove allows the source to lie inside it.
    char* block = HeapBlock();
    std::memmove(block, text.data(), length);
    block[length] = 0;
    const uint32_t stored = static_cast<uint32_t>(length) | kOnHeapBit;
    std::memcpy(raw_ + 8, &stored, sizeof stored);
    return *this;
  }
  char* block = text_blocks::Take(length + 1);
  std::memcpy(block, text.data(), length);
  block[length] = 0;
  Release();
  std::memcpy(raw_, &block, sizeof block);
  const uint32_t stored = static_cast<uint32_t>(length) | kOnHeapBit;
  std::memcpy(raw_ + 8, &stored, sizeof stored);
  return *this;
}
