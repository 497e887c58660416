#include "geometry/RunBeside.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace BesideThread {
namespace {

// The kept thread and the one job it runs at a time. It is never stopped: it waits for
// work for as long as the program runs, and goes with the program.
struct Kept {
  std::mutex mutex;
  std::condition_variable changed;
  std::function<void()> job;
  std::exception_ptr thrown;
  bool busy = false;      // from Hand to the end of Wait
  bool finished = false;  // the job handed has run
  bool started = false;
  bool unavailable = false;

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return bool(job); });
      std::function<void()> run = std::move(job);
      job = nullptr;
      lock.unlock();
      std::exception_ptr threw;
      try {
        run();
      } catch (...) {
        threw = std::current_exception();
      }
      lock.lock();
      thrown = threw;
      finished = true;
      changed.notify_all();
    }
  }
};

// Made once and never destroyed, so that the thread never outlives what it waits on.
Kept& TheKept() {
  static Kept* const kept = new Kept;
  return *kept;
}

// The job handed out by this thread, which only this thread may wait for.
thread_local bool handedHere = false;

}  // namespace

bool Hand(std::function<void()> job) {
  Kept& kept = TheKept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  if (kept.busy || kept.unavailable) return false;
  if (!kept.started) {
    try {
      std::thread([&kept] { kept.Serve(); }).detach();
    } catch (const std::system_error&) {
      kept.unavailable = true;
      return false;
    }
    kept.started = true;
  }
  kept.busy = true;
  kept.finished = false;
  kept.thrown = nullptr;
  kept.job = std::move(job);
  handedHere = true;
  kept.changed.notify_all();
  return true;
}

std::exception_ptr Wait() {
  Kept& kept = TheKept();
  if (!handedHere) return nullptr;
  handedHere = false;
  std::unique_lock<std::mutex> lock(kept.mutex);
  kept.changed.wait(lock, [&kept] { return kept.finished; });
  kept.busy = false;
  return std::exchange(kept.thrown, nullptr);
}

}  // namespace BesideThread
