/*
 * Maps private anonymous read-write pages, asking Linux to prefault them with MAP_POPULATE where
 * it is defined; a failed mapping gives nullptr.
 */
#include "platform/fresh_pages.h"

#include <sys/mman.h>

namespace platform {

void* TakeFreshPages(size_t size) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#if defined(MAP_POPULATE)
  flags |= MAP_POPULATE;
#endif
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}

}  // namespace platform
