#include "KeskTest.h"
#include "common/AfterFirstPaint.h"

#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// A window that notes when it paints, so that a step can tell whether it came after.
class AfterFirstPaintWindow : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// What waits for a window's first frame: after it when the window is shown, at the next
// turn of the loop when it is not, and never for a widget gone meanwhile.
class AfterFirstPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void aShownWindowPaintsFirst() {
    AfterFirstPaintWindow window;
    auto* inside = new QWidget(&window);
    int paintsSeen = -1;
    int steps = 0;
    AfterFirstPaint(inside, [&] {
      paintsSeen = window.paints;
      ++steps;
    });
    window.resize(200, 100);
    window.show();
    QTRY_COMPARE(steps, 1);
    QVERIFY2(paintsSeen >= 1, qPrintable(QString::number(paintsSeen)));
    // Once the window has painted, a step waits only for the next turn of the loop.
    bool later = false;
    AfterFirstPaint(inside, [&] { later = true; });
    QVERIFY(!later);
    QTRY_VERIFY(later);
    QCOMPARE(steps, 1);
  }

  void aHiddenWindowWaitsOneTurn() {
    AfterFirstPaintWindow window;
    bool ran = false;
    AfterFirstPaint(&window, [&] { ran = true; });
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
    QCOMPARE(window.paints, 0);
  }

  // Each step in a turn of its own, in the order given, so that what came in meanwhile
  // (a click, a frame) is not held up until every step has run.
  void stepsTakeATurnEachInOrder() {
    AfterFirstPaintWindow window;
    QStringList said;
    for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
      AfterFirstPaint(&window, [&said, name] {
        said << name;
        QTimer::singleShot(0, [&said, name] { said << name + "'s turn over"; });
      });
    QTRY_COMPARE(said.size(), 6);
    QCOMPARE(said.join(' '), QStringLiteral("a a's turn over b b's turn over c c's turn over"));
  }

  void aWidgetGoneMeanwhileIsDropped() {
    AfterFirstPaintWindow window;
    auto* inside = new QWidget(&window);
    bool ran = false, other = false;
    AfterFirstPaint(inside, [&] { ran = true; });
    AfterFirstPaint(&window, [&] { other = true; });
    delete inside;
    QTRY_VERIFY(other);
    QVERIFY(!ran);
  }

  // A holder keeps the steps waiting past the window's first frame, for as many turns of
  // the loop as it holds, until it lets go or is gone.
  void aHolderKeepsTheStepsWaitingUntilItLetsGo_data() {
    QTest::addColumn<bool>("gone");
    QTest::newRow("let go") << false;
    QTest::newRow("gone") << true;
  }
  void aHolderKeepsTheStepsWaitingUntilItLetsGo() {
    QFETCH(bool, gone);
    AfterFirstPaintWindow window;
    auto* holder = new QWidget(&window);
    QStringList said;
    AfterFirstPaint(&window, [&said] { said << "a"; });
    AfterFirstPaint(&window, [&said] { said << "b"; });
    QVERIFY(!AfterFirstPaintHeld(&window));
    HoldAfterFirstPaint(holder, true);
    QVERIFY(AfterFirstPaintHeld(&window));
    int turns = 0;
    std::function<void()> turn = [&] {
      if (++turns < 20) QTimer::singleShot(0, turn);
    };
    QTimer::singleShot(0, turn);
    QTRY_COMPARE(turns, 20);
    QCOMPARE(said, QStringList());
    QVERIFY(!AfterFirstPaintSettled(&window));
    QVERIFY(AfterFirstPaintHeld(&window));
    if (gone)
      delete holder;
    else
      HoldAfterFirstPaint(holder, false);
    QVERIFY(!AfterFirstPaintHeld(&window));
    QTRY_COMPARE(said, QStringList({"a", "b"}));
    QVERIFY(AfterFirstPaintSettled(&window));
  }
};

KESK_TEST(AfterFirstPaintTest)

#include "AfterFirstPaintTest.moc"
