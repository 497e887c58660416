#include "KeskTest.h"
#include "common/RepeatedMapExpose.h"

#include <QEvent>
#include <QExposeEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Counts the exposes that reach a window past the watch.
class RepeatedMapExposeCount : public QObject {
 public:
  int exposes = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose) ++exposes;
    return false;
  }
};

void SendRepeatedMapExpose(QWindow* window) {
  QExposeEvent expose(QRegion(QRect(QPoint(), window->size())));
  QCoreApplication::sendEvent(window, &expose);
}

}  // namespace

// Of the exposes that come with a window's map, the server's repeat of the toolkit's own
// goes unanswered; every other expose reaches the window.
class RepeatedMapExposeTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyARepeatInTheMapsTurnIsDropped_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("reached");
    // E an expose, T a turn of the event loop.
    QTest::newRow("a repeat in the same turn") << "EE" << 1;
    QTest::newRow("a third in the same turn") << "EEE" << 2;
    QTest::newRow("a repeat after the loop turned") << "ETE" << 2;
  }

  void onlyARepeatInTheMapsTurnIsDropped() {
    QFETCH(QString, steps);
    QFETCH(int, reached);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    RepeatedMapExposeCount count;
    handle->installEventFilter(&count);
    DropRepeatedMapExpose(handle);
    for (const QChar step : steps) {
      if (step == QLatin1Char('E')) {
        SendRepeatedMapExpose(handle);
      } else {
        QTRY_VERIFY(!handle->findChild<QObject*>(QStringLiteral("RepeatedMapExposeWatch")));
      }
    }
    QCOMPARE(count.exposes, reached);
    handle->removeEventFilter(&count);
  }
};

KESK_TEST(RepeatedMapExposeTest)

#include "RepeatedMapExposeTest.moc"
