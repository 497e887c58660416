#include "KeskTest.h"

#include "geometry/RunBeside.h"

#include <QtTest>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>

class RunBesideTest : public QObject {
  Q_OBJECT

 private slots:
  // Each half runs once, the beside one on another thread; and a half that throws leaves
  // the thread kept for the next piece of work, whichever half it was.
  void runsBothHalvesAndHandsOnWhatTheyThrow() {
    for (int round = 0; round < 3; ++round) {
      std::thread::id hereOn, besideOn;
      int here = 0, beside = 0;
      RunBeside([&] { ++here, hereOn = std::this_thread::get_id(); },
                [&] { ++beside, besideOn = std::this_thread::get_id(); });
      QCOMPARE(here, 1);
      QCOMPARE(beside, 1);
      QCOMPARE(hereOn, std::this_thread::get_id());
      QVERIFY(besideOn != hereOn);

      bool besideRan = false;
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunBeside([] {}, [] { throw std::runtime_error("beside"); }));
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, RunBeside([] { throw std::runtime_error("here"); },
                                                             [&] { besideRan = true; }));
      // The beside half is waited for even when here throws: it ran to its end.
      QVERIFY(besideRan);
    }
  }

  // Two callers at once each get both their halves done: the second finds the kept thread
  // busy with the first's and runs its own beside elsewhere.
  void twoCallersAtOnceEachFinish() {
    std::latch bothInside(2);
    std::atomic<int> halves{0};
    const auto work = [&] {
      RunBeside(
          [&] {
            bothInside.arrive_and_wait();
            ++halves;
          },
          [&] { ++halves; });
    };
    std::thread other(work);
    work();
    other.join();
    QCOMPARE(halves.load(), 4);
  }

  // A half may itself run two halves beside.
  void aHalfMayRunHalvesOfItsOwn() {
    std::atomic<int> halves{0};
    const auto inner = [&] { RunBeside([&] { ++halves; }, [&] { ++halves; }); };
    RunBeside(inner, inner);
    QCOMPARE(halves.load(), 4);
  }
};

KESK_TEST(RunBesideTest)
#include "RunBesideTest.moc"
