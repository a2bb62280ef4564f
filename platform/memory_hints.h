#pragma once
// Hints to the system about large buffers. They change no result, only how memory is mapped;
// where the system has no such hint they do nothing.
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

#if defined(__linux__)
namespace detail {
// madvise over the whole `block`-sized blocks inside [data, data + size).
inline void AdviseWholeBlocks(const void* data, size_t size, uintptr_t block, int advice) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t from = (start + block - 1) & ~(block - 1);
  const uintptr_t to = (start + size) & ~(block - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, advice);
}
}  // namespace detail
#endif

// Asks for huge pages (2 MiB on x86-64) under the whole 2 MiB blocks of [data, data + size): a
// buffer of tens of megabytes that is filled once then costs a few hundred page faults instead of
// thousands. Smaller buffers are left alone.
inline void AdviseHugePages(const void* data, size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  if (size < 2 * kHuge) return;
  detail::AdviseWholeBlocks(data, size, kHuge, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

// Asks for the whole pages inside [data, data + size) to be put in place now, in one call,
// instead of one page fault each when first written. Their contents do not change.
inline void PopulatePages(void* data, size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  detail::AdviseWholeBlocks(data, size, 4096, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace platform
