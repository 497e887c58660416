#include "common/LargeBlocks.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

bool held = false;

#if defined(__GLIBC__)
// glibc's own step by which the heap grows beyond a request.
constexpr std::size_t kHeapTopPadBytes = 128 * 1024;

// MADV_POPULATE_WRITE, refused by kernels before 5.14.
#if defined(MADV_POPULATE_WRITE)
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif

// The pages of a held heap are handed over on a thread of their own: on the thread that
// holds, 124 MB of them kept a window whose part was named at its start from answering
// its first expose for up to 170 ms. The system is only asked to hand pages over, which
// never changes what they hold, so the heap may meanwhile cut blocks from them. The
// thread is started before the heap's top is taken, since what starting it allocates
// would otherwise land above the held blocks and keep them from the top.
class HeapFiller {
 public:
  ~HeapFiller() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  // False where no thread can be had: the caller then writes the pages itself.
  bool Ready() {
    if (thread_.joinable()) return true;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }
  void Fill(std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = std::move(ranges);
      stop_ = false;
      busy_ = true;
    }
    changed_.notify_all();
  }
  // Returns once no page is being handed over.
  void Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    stop_ = true;
    changed_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return quit_ || busy_; });
      if (quit_) return;
      std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges = std::move(work_);
      lock.unlock();
      for (const auto& [from, to] : ranges) {
        if (stop_.load(std::memory_order_relaxed)) break;
        if (madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite) != 0) break;
      }
      ranges = {};
      lock.lock();
      busy_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> work_;
  std::atomic<bool> stop_{false};
  bool busy_ = false;
  bool quit_ = false;
  std::thread thread_;
};

// Blocks cut one after another from the heap's top lie a page or less apart: handed over
// a block a call, a hold asked the system a thousand times. Joined up to a few megabytes
// (a stop waits for no more than one such stretch), the page between two blocks with it,
// whose contents handing over leaves as they are.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>> Joined(
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> ranges) {
  constexpr std::uintptr_t kPage = 4096;
  constexpr std::uintptr_t kMostJoined = 4 * 1024 * 1024;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> joined;
  joined.reserve(ranges.size());
  for (const auto& range : ranges) {
    if (!joined.empty()) {
      auto& last = joined.back();
      if (range.first >= last.second && range.first - last.second <= kPage && range.second - last.first <= kMostJoined) {
        last.second = range.second;
        continue;
      }
    }
    joined.push_back(range);
  }
  return joined;
}

HeapFiller& Filler() {
  static HeapFiller filler;
  return filler;
}
#endif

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
  const bool filler = Filler().Ready();
  // The heap grows by what the blocks below need in one step: grown a block at a time,
  // it asked the system some thousand times, on the thread that waits for the part.
  mallopt(M_TOP_PAD, int(std::min<std::size_t>(bytes, INT_MAX)));
  // Below the size mapped on its own, so that each block is cut from the heap's top.
  constexpr std::size_t kBlock = kLargeBlockBytes / 2;
  constexpr std::uintptr_t kPage = 4096;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> pages;
  pages.reserve(bytes / kBlock + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + kBlock) & ~(kPage - 1);
    if (to > from) pages.emplace_back(from, to);
  }
  mallopt(M_TOP_PAD, int(kHeapTopPadBytes));
  // Where the system cannot hand a block's pages over in one call, or no thread can be had
  // to ask it, they are written here, a page at a time, while the blocks are still this
  // call's to write.
  const bool beside =
      filler && !pages.empty() &&
      madvise(reinterpret_cast<void*>(pages.front().first), pages.front().second - pages.front().first,
              kPopulateWrite) == 0;
  if (!beside) {
    for (void* block : blocks) {
      volatile char* page = static_cast<volatile char*>(block);
      for (std::size_t at = 0; at < kBlock; at += kPage) page[at] = 0;
    }
  }
  // The last first, so that each joins the free top as it goes.
  for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) std::free(*block);
  if (beside) {
    pages.erase(pages.begin());
    Filler().Fill(Joined(std::move(pages)));
  }
#else
  (void)bytes;
#endif
}

void LetHeldHeapGo() {
  if (!held) return;
  held = false;
#if defined(__GLIBC__)
  Filler().Stop();
  // The next block freed gives back what lies free at the top beyond the usual keep.
  mallopt(M_TRIM_THRESHOLD, int(kKeptFreeHeapBytes));
#endif
}

bool HeapHeld() {
  return held;
}

void GiveBackFreeHeap() {
  if (held) return;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
