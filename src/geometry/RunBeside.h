#pragma once

// Two halves of one piece of work at once: beside on a thread of its own while the calling
// thread runs here. Returns once both are done, and what either throws reaches the caller.
// Where no thread can be had, here runs first and beside after it, on the calling thread,
// so the result never depends on getting one.

#include <exception>
#include <functional>
#include <future>
#include <system_error>

namespace BesideThread {

// Hands job to the one thread kept for work run beside, started at the first call; false,
// with nothing run, when that thread is busy with another caller's job or cannot be had.
// Starting a thread for each piece cost some 60 microseconds, a twentieth of reading a
// file of 200,000 facets; waking the kept one costs about a third of that.
bool Hand(std::function<void()> job);
// Waits for the job handed and gives what it threw, if anything.
std::exception_ptr Wait();

}  // namespace BesideThread

template <class Here, class Beside>
void RunBeside(Here&& here, Beside&& beside) {
  if (BesideThread::Hand(std::ref(beside))) {
    std::exception_ptr thrown;
    try {
      here();
    } catch (...) {
      thrown = std::current_exception();
    }
    // The kept thread holds beside by reference: it is waited for before anything leaves.
    const std::exception_ptr besideThrew = BesideThread::Wait();
    if (thrown) std::rethrow_exception(thrown);
    if (besideThrew) std::rethrow_exception(besideThrew);
    return;
  }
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
