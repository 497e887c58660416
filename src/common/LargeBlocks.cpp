#include "common/LargeBlocks.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

bool held = false;

}  // namespace

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes));
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeapBytes));
#endif
}

void HoldHeapFor(std::size_t bytes) {
#if defined(__GLIBC__)
  if (held || bytes == 0) return;
  held = true;
  bytes = std::min(bytes, kMostHeapHeld);
  // Freed at the top, the blocks would be given back at once but for a threshold above them.
  mallopt(M_TRIM_THRESHOLD, int(std::min<std::size_t>(bytes + kKeptFreeHeapBytes, INT_MAX)));
  // Below the size mapped on its own, so that each block is cut from the heap's top.
  constexpr std::size_t kBlock = kLargeBlockBytes / 2;
  constexpr std::uintptr_t kPage = 4096;
  // MADV_POPULATE_WRITE, refused by kernels before 5.14.
#if defined(MADV_POPULATE_WRITE)
  constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
  constexpr int kPopulateWrite = 23;
#endif
  bool populate = true;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
    // The system hands the block's pages over now, in one call where it can (a third
    // faster than a fault a page), else at a write a page.
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + kBlock) & ~(kPage - 1);
    if (populate && madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite) == 0) continue;
    populate = false;
    volatile char* page = static_cast<volatile char*>(block);
    for (std::size_t at = 0; at < kBlock; at += kPage) page[at] = 0;
  }
  // The last first, so that each joins the free top as it goes.
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
#else
  (void)bytes;
#endif
}

void LetHeldHeapGo() {
  if (!held) return;
  held = false;
#if defined(__GLIBC__)
  // The next block freed gives back what lies free at the top beyond the usual keep.
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeapBytes));
#endif
}

bool HeapHeld() {
  return held;
}
