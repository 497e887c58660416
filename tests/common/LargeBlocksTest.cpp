#include "KeskTest.h"
#include "common/LargeBlocks.h"

#include <cstdio>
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

#if defined(__GLIBC__) && !defined(KESK_ADDRESS_SANITIZER)
// The first thread's heap: what it holds from the system and what lies free in it, at
// its top or below. mallinfo2() sums the heaps of every thread, the test runner's
// watchdog among them, and its keepcost is the top alone: a block that whatever ran
// before (Qt's start, the runner's own books, the size of the environment) left in use
// high in the heap keeps a free stretch below it that no trim gives back, the allocator
// serves the next blocks from that stretch first, and the top then holds less than was
// taken though the heap holds all of it.
struct LargeBlocksHeap {
  std::size_t system = 0;
  std::size_t free = 0;
};

std::size_t LargeBlocksFigure(const char* from, const char* to, const char* key) {
  const char* at = std::strstr(from, key);
  if (!at || at >= to) return 0;
  return std::strtoull(at + std::strlen(key), nullptr, 10);
}

LargeBlocksHeap LargeBlocksMainHeap() {
  char* text = nullptr;
  std::size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  LargeBlocksHeap heap;
  if (!out) return heap;
  malloc_info(0, out);
  std::fclose(out);
  const char* from = std::strstr(text, "<heap nr=\"0\">");
  const char* to = from ? std::strstr(from, "</heap>") : nullptr;
  if (to) {
    heap.system = LargeBlocksFigure(from, to, "<system type=\"current\" size=\"");
    // "rest" counts the top with the free blocks below it; "fast" the small ones kept apart.
    for (const char* kind : {"<total type=\"fast\" count=\"", "<total type=\"rest\" count=\""}) {
      const char* total = std::strstr(from, kind);
      if (total && total < to) heap.free += LargeBlocksFigure(total, to, "size=\"");
    }
  }
  std::free(text);
  return heap;
}

// A free stretch of the heap kept from its top by a block left in use above it, as the
// runner's own blocks can leave one; the block goes when the test lets it.
class LargeBlocksStretch {
 public:
  explicit LargeBlocksStretch(std::size_t bytes) {
    std::vector<char*> below;
    below.reserve(bytes / kBlock);
    for (std::size_t taken = 0; taken < bytes; taken += kBlock) below.push_back(LargeBlocksTouched(kBlock));
    above = LargeBlocksTouched(kBlock);
    for (char* block : below) std::free(block);
  }
  ~LargeBlocksStretch() { std::free(above); }
  LargeBlocksStretch(const LargeBlocksStretch&) = delete;
  LargeBlocksStretch& operator=(const LargeBlocksStretch&) = delete;

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  char* above = nullptr;
};
#endif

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
    const LargeBlocksStretch stretch(4 * 1024 * 1024);
    malloc_trim(0);
    const std::size_t wanted = 16 * 1024 * 1024;
    const std::size_t block = kLargeBlockBytes / 4;
    std::vector<char*> blocks;
    blocks.reserve(wanted / block);
    for (std::size_t held = 0; held < wanted; held += block) blocks.push_back(LargeBlocksTouched(block));
    const std::size_t grown = LargeBlocksMainHeap().system;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    const LargeBlocksHeap freed = LargeBlocksMainHeap();
    QCOMPARE(freed.system, grown);
    QVERIFY(freed.free >= wanted);
    malloc_trim(0);
    QVERIFY(LargeBlocksMainHeap().system < grown);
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
    const LargeBlocksStretch stretch(4 * 1024 * 1024);
    malloc_trim(0);
    const std::size_t bytes = kKeptFreeHeapBytes + 32 * 1024 * 1024;
    const std::size_t resident = LargeBlocksResidentBytes();
    HoldHeapFor(bytes);
    QVERIFY(HeapHeld());
    const LargeBlocksHeap held = LargeBlocksMainHeap();
    // All that was taken lies free, wherever in the heap the allocator cut it from.
    QVERIFY(held.free >= bytes);
    QTRY_VERIFY_WITH_TIMEOUT(LargeBlocksResidentBytes() >= resident + bytes - bytes / 16, 20000);
    HoldHeapFor(bytes);
    QCOMPARE(LargeBlocksMainHeap().system, held.system);
    const std::size_t block = 64 * 1024;
    // Reserved first, so that no growth of its own lands among the blocks; a few blocks
    // short of the whole, for the ends of free stretches too short for one more.
    std::vector<char*> blocks;
    blocks.reserve(bytes / block);
    for (std::size_t taken = 0; taken + 16 * block < bytes; taken += block) blocks.push_back(LargeBlocksTouched(block));
    QCOMPARE(LargeBlocksMainHeap().system, held.system);
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    const LargeBlocksHeap served = LargeBlocksMainHeap();
    QCOMPARE(served.system, held.system);
    QVERIFY(served.free >= bytes);
    LetHeldHeapGo();
    QVERIFY(!HeapHeld());
    std::free(LargeBlocksTouched(kLargeBlockBytes / 2));
    QVERIFY(mallinfo2().keepcost < kKeptFreeHeapBytes);
    QVERIFY(LargeBlocksMainHeap().system < held.system);
    // The hold grows the heap in one step; let go, the heap grows by its usual step again,
    // not by a hold's size for the next block that does not fit.
    malloc_trim(0);
    const std::size_t before = LargeBlocksMainHeap().system;
    std::vector<char*> more;
    std::size_t grown = 0;
    for (int i = 0; i < 4096 && grown == 0; ++i) {
      more.push_back(static_cast<char*>(std::malloc(kLargeBlockBytes / 2)));
      const std::size_t now = LargeBlocksMainHeap().system;
      if (now > before) grown = now - before;
    }
    for (auto it = more.rbegin(); it != more.rend(); ++it) std::free(*it);
    QVERIFY(grown > 0);
    QVERIFY2(grown < 8 * 1024 * 1024, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(grown)));
#endif
  }
};

KESK_TEST(LargeBlocksTest)
#include "LargeBlocksTest.moc"
