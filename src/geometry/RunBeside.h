#pragma once

// Two halves of one piece of work at once: beside on a thread of its own while the calling
// thread runs here. Returns once both are done, and what either throws reaches the caller.
// Where no thread can be had, here runs first and beside after it, on the calling thread,
// so the result never depends on getting one.

#include <functional>
#include <future>
#include <system_error>

template <class Here, class Beside>
void RunBeside(Here&& here, Beside&& beside) {
  std::future<void> done;
  try {
    done = std::async(std::launch::async, std::ref(beside));
  } catch (const std::system_error&) {
    here();
    beside();
    return;
  }
  here();
  done.get();
}
