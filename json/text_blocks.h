#pragma once
// The heap blocks of record texts too long to sit inside a CompactText.
//
// Most of them are 12 to 60 bytes. malloc adds a header to each and rounds it up to 16 bytes, so a
// 13-byte text costs 32; a save has tens of thousands of such texts. Here a block of up to
// kLargestClass bytes comes from a slab, in classes 8 bytes apart, with no header: the caller
// knows the size it asked for and gives it back on release. A released block waits on its
// class's list for the next text of that class, so the memory of a closed document serves the
// next one; slabs themselves are kept until the process ends. They come straight from the system
// with their pages in place (platform::TakeFreshPages): filling a save's texts would otherwise
// stop at a page fault every 4 KiB. Larger blocks come from new[].
//
// The lists and the slab being carved belong to the thread, so no lock is taken; a block may be
// released on another thread than the one that took it, and joins that thread's list.
#include <cstddef>

namespace text_blocks {

inline constexpr size_t kClassStep = 8;
inline constexpr size_t kLargestClass = 128;

// A block that holds `bytes` bytes (a text and its NUL). Throws std::bad_alloc.
char* Take(size_t bytes);
// Gives back a block that Take(bytes) returned.
void Give(char* block, size_t bytes) noexcept;
// Whether the block Take(had) returned also holds `wanted` bytes and is given back as Take(wanted)'s.
bool Holds(size_t had, size_t wanted) noexcept;

}  // namespace text_blocks
