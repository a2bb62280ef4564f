#include "json/text_blocks.h"

#include <cstring>
#include <new>

#include "platform/fresh_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define FENDRA_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define FENDRA_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define FENDRA_POISON(block, size) ((void)(block), (void)(size))
#define FENDRA_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace text_blocks {
namespace {

constexpr size_t kClassCount = kLargestClass / kClassStep;
constexpr size_t kSlabSize = 64 * 1024;

size_t ClassOf(size_t bytes) { return (bytes + kClassStep - 1) / kClassStep - 1; }
size_t SizeOfClass(size_t index) { return (index + 1) * kClassStep; }

// Per thread: the first free block of each class (its first bytes hold the next one), and the
// part of the current slab not yet handed out. Plain pointers, so nothing runs at thread exit.
thread_local char* freeBlocks[kClassCount];
thread_local char* slabNext = nullptr;
thread_local char* slabEnd = nullptr;

char* NewSlab() {
  void* slab = platform::TakeFreshPages(kSlabSize);
  if (!slab) throw std::bad_alloc();
  FENDRA_POISON(slab, kSlabSize);
  return static_cast<char*>(slab);
}

}  // namespace

char* Take(size_t bytes) {
  if (bytes > kLargestClass) return new char[bytes];
  const size_t index = ClassOf(bytes);
  const size_t size = SizeOfClass(index);
  char* block = freeBlocks[index];
  if (block) {
    FENDRA_UNPOISON(block, size);
    std::memcpy(&freeBlocks[index], block, sizeof(char*));
    return block;
  }
  if (static_cast<size_t>(slabEnd - slabNext) < size) {
    // What is left of the old slab (less than one block of this class, so at most one of any
    // class) goes onto its own class's list, so nothing of it is lost.
    if (slabNext && slabEnd - slabNext >= static_cast<std::ptrdiff_t>(kClassStep)) {
      FENDRA_UNPOISON(slabNext, sizeof(char*));
      Give(slabNext, static_cast<size_t>(slabEnd - slabNext));
    }
    slabNext = NewSlab();
    slabEnd = slabNext + kSlabSize;
  }
  block = slabNext;
  slabNext += size;
  FENDRA_UNPOISON(block, size);
  return block;
}

void Give(char* block, size_t bytes) noexcept {
  if (bytes > kLargestClass) {
    delete[] block;
    return;
  }
  const size_t index = ClassOf(bytes);
  std::memcpy(block, &freeBlocks[index], sizeof(char*));
  freeBlocks[index] = block;
  FENDRA_POISON(block, SizeOfClass(index));
}

bool Holds(size_t had, size_t wanted) noexcept {
  if (had > kLargestClass) return wanted > kLargestClass && wanted <= had;
  return wanted <= kLargestClass && ClassOf(had) == ClassOf(wanted);
}

}  // namespace text_blocks
