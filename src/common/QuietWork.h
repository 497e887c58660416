#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// A pool of one worker for work whose result is waited for only after what a person
// waits for first (a file's own reading, its first frame): it runs at a small share of
// the processor, so that on a machine with few cores it takes what the reading and the
// drawing leave idle rather than half of a core from them, and yet does not wait long
// behind a busy machine.
QThreadPool& QuietPool();

// Lowers the calling thread to that share; the pool's own worker does so before each
// piece of work, and a thread once lowered stays so.
void RunQuietly();

// The nice value of the calling thread (0 where threads have none of their own).
int QuietnessOfThisThread();

template <typename Work>
auto QuietlyRun(Work work) {
  return QtConcurrent::run(&QuietPool(), [work = std::move(work)]() mutable {
    RunQuietly();
    return work();
  });
}
