#pragma once
// CompactText: the owned, NUL-terminated byte text of a node record's name and value.
//
// A save holds hundreds of thousands of records, most of whose texts are short ("[3]", "12",
// "Level"). std::string spends 32 bytes on each; CompactText spends 12 and keeps up to 11 bytes
// in place, so a record shrinks from 72 to 28 bytes and a 16 MB save's table from about 37 to
// 14 MB. A longer text lives in a block of text_blocks of its size plus the NUL.
//
// Layout of the 12 bytes: in place, bytes 0..10 hold the text and byte 11 holds 11 minus its
// length (so an 11-byte text ends in the 0 that terminates it); on the heap, bytes 0..7 hold the
// block's address and bytes 8..11 the length with its top bit set, so byte 11, the last, has its
// top bit set only then.
//
// It reads like a const std::string (size, data, c_str, find, substr, comparisons) where the
// engine and its callers need it, and converts to std::string_view; a copy as std::string is str().
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "json/text_blocks.h"

class CompactText {
 public:
  static constexpr size_t npos = std::string_view::npos;

  CompactText() noexcept { SetInPlaceLength(0); }
  CompactText(std::string_view text) { Init(text); }          // NOLINT: implicit like std::string
  CompactText(const char* text) { Init(std::string_view(text)); }  // NOLINT
  CompactText(const std::string& text) { Init(text); }        // NOLINT
  CompactText(const CompactText& other) { Init(other.view()); }
  CompactText(CompactText&& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof raw_);
    other.SetInPlaceLength(0);
  }
  ~CompactText() { Release(); }

  CompactText& operator=(const CompactText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(raw_, other.raw_, sizeof raw_);
      other.SetInPlaceLength(0);
    }
    return *this;
  }
  CompactText& operator=(std::string_view text) { return assign(text); }
  CompactText& operator=(const std::string& text) { return assign(text); }
  CompactText& operator=(const char* text) { return assign(std::string_view(text)); }

  // Replaces the text. A heap block that also holds the new text is reused. The common case, a short
  // text over a short one, is inline.
  CompactText& assign(std::string_view text) {
    if (text.size() <= kInPlace && !OnHeap()) {
      CopyShort(raw_, text.data(), text.size());
      SetInPlaceLength(text.size());
      return *this;
    }
    return AssignSlow(text);
  }
  CompactText& assign(const char* text, size_t length) { return assign(std::string_view(text, length)); }
  void clear() noexcept {
    Release();
    SetInPlaceLength(0);
  }
  void swap(CompactText& other) noexcept {
    unsigned char temporary[sizeof raw_];
    std::memcpy(temporary, raw_, sizeof raw_);
    std::memcpy(raw_, other.raw_, sizeof raw_);
    std::memcpy(other.raw_, temporary, sizeof raw_);
  }

  size_t size() const noexcept {
    if (OnHeap()) {
      uint32_t length;
      std::memcpy(&length, raw_ + 8, sizeof length);
      return length & ~kOnHeapBit;
    }
    return kInPlace - raw_[kTag];
  }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept { return OnHeap() ? HeapBlock() : reinterpret_cast<const char*>(raw_); }
  const char* c_str() const noexcept { return data(); }
  char operator[](size_t i) const noexcept { return data()[i]; }

  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads like a string
  std::string str() const { return std::string(view()); }

  size_t find(std::string_view text, size_t from = 0) const noexcept { return view().find(text, from); }
  size_t find(char c, size_t from = 0) const noexcept { return view().find(c, from); }
  std::string substr(size_t from, size_t count = npos) const { return std::string(view().substr(from, count)); }

  friend bool operator==(const CompactText& a, const CompactText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const CompactText& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }
  friend auto operator<=>(const CompactText& a, const CompactText& b) noexcept { return a.view() <=> b.view(); }
  friend auto operator<=>(const CompactText& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::string operator+(const CompactText& a, std::string_view b) {
    std::string joined(a.view());
    joined += b;
    return joined;
  }
  friend std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.view(); }

 private:
  static constexpr size_t kInPlace = 11;   // longest text kept in the record itself
  static constexpr size_t kTag = 11;       // index of the tag byte, the length's top byte on the heap
  static constexpr uint32_t kOnHeapBit = 0x80000000u;
  static_assert(std::endian::native == std::endian::little, "the tag byte is the length's top byte");

  // Up to 11 bytes, every load before any store, so the two ranges may overlap. Most texts of a
  // save are this short, and a call of memcpy would cost more than the copy.
  static void CopyShort(unsigned char* to, const char* from, size_t n) noexcept {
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
  CompactText& AssignSlow(std::string_view text);
  bool OnHeap() const noexcept { return (raw_[kTag] & 0x80) != 0; }
  char* HeapBlock() const noexcept {
    char* block;
    std::memcpy(&block, raw_, sizeof block);
    return block;
  }
  void SetInPlaceLength(size_t length) noexcept {
    raw_[length] = 0;
    raw_[kTag] = static_cast<unsigned char>(kInPlace - length);
  }
  void Init(std::string_view text) {
    SetInPlaceLength(0);
    assign(text);
  }
  void Release() noexcept {
    if (OnHeap()) text_blocks::Give(HeapBlock(), size() + 1);
  }

  // Four-byte aligned so that a record of two texts and one 4-byte word packs into 28 bytes; the
  // address is read and written with memcpy.
  alignas(4) unsigned char raw_[12];
};

static_assert(sizeof(CompactText) == 12);
