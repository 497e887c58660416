#include "KeskTest.h"
#include "common/LargeBlocks.h"

#include <cstdlib>
#include <cstring>
#include <vector>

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

// What of this process lies in memory now, in bytes.
[[maybe_unused]] std::size_t LargeBlocksResidentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() < 2 ? 0 : std::size_t(fields[1].toULongLong()) * 4096;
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

  // Small blocks freed at the top of the heap stay there for the next ones, as a
  // renderer's frame after frame needs them, until more than the kept size lies free.
  void FreedSmallBlocksStayForTheNextOnes() {
#if defined(KESK_ADDRESS_SANITIZER) || !defined(__GLIBC__)
    QSKIP("the heap's top is glibc's own allocator's");
#else
    KeepLargeBlocksMapped();
    malloc_trim(0);
    const std::size_t before = mallinfo2().arena;
    std::vector<char*> blocks;
    const std::size_t block = kLargeBlockBytes / 4;
    for (std::size_t held = 0; held < 16 * 1024 * 1024; held += block)
      blocks.push_back(LargeBlocksTouched(block));
    const std::size_t grown = mallinfo2().arena;
    QVERIFY(grown >= before + 16 * 1024 * 1024);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    QCOMPARE(mallinfo2().arena, grown);
    malloc_trim(0);
    QVERIFY(mallinfo2().arena < grown);
#endif
  }

  // A heap held for a frame stays free beyond the usual keep, its pages handed over
  // without the holder writing them, serves blocks without growing, and goes back with
  // the next block freed once let go. Free, not only at the top: a hole left free lower
  // in the heap by what ran before serves the first blocks, as it serves the frame's.
  void AHeldHeapStaysUntilLetGo() {
#if defined(KESK_ADDRESS_SANITIZER) || !defined(__GLIBC__)
    QSKIP("the heap's top is glibc's own allocator's");
#else
    KeepLargeBlocksMapped();
    malloc_trim(0);
    const std::size_t bytes = kKeptFreeHeapBytes + 32 * 1024 * 1024;
    const std::size_t resident = LargeBlocksResidentBytes();
    HoldHeapFor(bytes);
    QVERIFY(HeapHeld());
    QVERIFY(mallinfo2().fordblks >= bytes);
    QTRY_VERIFY_WITH_TIMEOUT(LargeBlocksResidentBytes() >= resident + bytes - bytes / 16, 20000);
    const std::size_t arena = mallinfo2().arena;
    HoldHeapFor(bytes);
    QCOMPARE(mallinfo2().arena, arena);
    const std::size_t block = 64 * 1024;
    // Reserved first, so that no growth of its own lands among the blocks.
    std::vector<char*> blocks;
    blocks.reserve(bytes / block);
    for (std::size_t taken = 0; taken < bytes - block; taken += block) blocks.push_back(LargeBlocksTouched(block));
    QCOMPARE(mallinfo2().arena, arena);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    QVERIFY(mallinfo2().fordblks >= bytes);
    LetHeldHeapGo();
    QVERIFY(!HeapHeld());
    std::free(LargeBlocksTouched(kLargeBlockBytes / 2));
    QVERIFY(mallinfo2().keepcost < kKeptFreeHeapBytes);
#endif
  }
};

KESK_TEST(LargeBlocksTest)
#include "LargeBlocksTest.moc"
