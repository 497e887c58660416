#include "common/QuietWork.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

QThreadPool& QuietPool() {
  // One worker: the work given here is rare and large, and two of them at once would
  // only take each other's share.
  static QThreadPool* pool = [] {
    auto* made = new QThreadPool;
    made->setMaxThreadCount(1);
    return made;
  }();
  return *pool;
}

namespace {
// Against one busy thread of the default share, a tenth of a core: the idle class and
// the least nice value would leave the work waiting for seconds behind a busy machine.
constexpr int kQuietNice = 10;
}  // namespace

void RunQuietly() {
#if defined(__linux__)
  // Linux gives each thread its own nice value; one already lower in share (the whole
  // program started nicer) is left as it is.
  const id_t thread = id_t(syscall(SYS_gettid));
  if (getpriority(PRIO_PROCESS, thread) < kQuietNice) setpriority(PRIO_PROCESS, thread, kQuietNice);
#endif
}

int QuietnessOfThisThread() {
#if defined(__linux__)
  return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
#else
  return 0;
#endif
}
