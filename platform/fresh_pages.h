#pragma once
// Blocks of zeroed memory straight from the system, for an allocator that carves them up itself
// and keeps them until the process ends.
#include <cstddef>

namespace platform {

// `size` bytes (a multiple of 64 KiB), zeroed, every page already in place where the system can
// do that in one call (Linux) rather than one page fault per 4 KiB at first touch. nullptr when
// the system has no memory to give.
void* TakeFreshPages(size_t size);

}  // namespace platform
