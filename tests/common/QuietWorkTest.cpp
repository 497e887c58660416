#include "KeskTest.h"
#include "common/QuietWork.h"

#include <QThread>

class QuietWorkTest : public QObject {
  Q_OBJECT

 private slots:
  // Work given to the quiet pool runs off the calling thread at a share lowered to at
  // most that of nice 10, its result coming back; the calling thread keeps its own share.
  void WorkRunsAsideAtTheLowerShare() {
#if !defined(__linux__)
    QSKIP("threads have a share of their own on Linux only");
#else
    const int callerBefore = QuietnessOfThisThread();
    QThread* caller = QThread::currentThread();
    QFuture<QList<int>> done = QuietlyRun([caller] {
      return QList<int>{QuietnessOfThisThread(), QThread::currentThread() == caller ? 1 : 0};
    });
    const QList<int> seen = done.result();
    QVERIFY(seen.at(0) >= 10);
    QCOMPARE(seen.at(1), 0);
    QCOMPARE(QuietnessOfThisThread(), callerBefore);
#endif
  }
};

KESK_TEST(QuietWorkTest)
#include "QuietWorkTest.moc"
