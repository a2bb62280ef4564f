#include "platform/fresh_pages.h"

#include <windows.h>

namespace platform {

// 64 KiB is Windows' allocation granularity, so blocks of that size waste no address space.
void* TakeFreshPages(size_t size) {
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace platform
