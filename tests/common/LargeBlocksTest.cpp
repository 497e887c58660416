#include "KeskTest.h"
#include "common/LargeBlocks.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A block of bytes, written through so the compiler keeps the allocation.
[[maybe_unused]] char* LargeBlocksTouched(std::size_t bytes) {
  auto* block = static_cast<char*>(std::malloc(bytes));
  volatile char* written = block;
  for (std::size_t at = 0; at < bytes; at += 4096) written[at] = 1;
  return block;
}

}  // namespace

class LargeBlocksTest : public QObject {
  Q_OBJECT

 private slots:
  // Once a large block has been freed, the next, smaller but still large block gets a
  // mapping of its own again instead of a place in the heap that is never given back;
  // a small block stays in the heap.
  void LargeBlocksStayMappedAfterALargerOneIsFreed() {
#if defined(KESK_ADDRESS_SANITIZER) || !defined(__GLIBC__)
    QSKIP("the mapping of blocks is glibc's own allocator's");
#else
    KeepLargeBlocksMapped();
    std::free(LargeBlocksTouched(16 * 1024 * 1024));
    const std::size_t mappedBefore = mallinfo2().hblks;
    char* large = LargeBlocksTouched(2 * 1024 * 1024);
    char* atTheSize = LargeBlocksTouched(kLargeBlockBytes);
    char* small = LargeBlocksTouched(kLargeBlockBytes / 8);
    QCOMPARE(mallinfo2().hblks, mappedBefore + 2);
    std::free(small);
    std::free(atTheSize);
    std::free(large);
    QCOMPARE(mallinfo2().hblks, mappedBefore);
#endif
  }
};

KESK_TEST(LargeBlocksTest)
#include "LargeBlocksTest.moc"
