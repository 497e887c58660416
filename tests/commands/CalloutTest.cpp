#include "KeskTest.h"

#include "commands/Callout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QtTest>

namespace {

// A refused control whose press brings the call-out up in its parent and lets the
// press go on to the parent, as a control that does not take the press does: the
// application sees that press a second time once the call-out is up.
class CalloutRefusingControl : public QWidget {
 public:
  CalloutRefusingControl(QWidget* parent, Callout* callout) : QWidget(parent), callout(callout) {
    setGeometry(20, 20, 60, 24);
  }
  Callout* callout;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    callout->ShowUnder(geometry(), QStringLiteral("Select one or more edges."));
    event->ignore();
  }
};

struct CalloutPressParent : QWidget {
  CalloutPressParent() : callout(new Callout(this)), control(new CalloutRefusingControl(this, callout)) {
    resize(400, 300);
  }
  Callout* callout;
  CalloutRefusingControl* control;
};

}  // namespace

class CalloutTest : public QObject {
  Q_OBJECT

 private slots:
  // bottomGap > 0: the call-out's bottom edge is expected that far above the parent's.
  void PlacedInsideTheParent_data() {
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("bottomGap");
    QTest::newRow("narrow parent: the left margin wins") << QSize(150, 300) << QRect(10, 10, 40, 20) << 200 << 8
                                                          << 35 << 0;
    QTest::newRow("wide parent") << QSize(1000, 600) << QRect(100, 50, 40, 20) << 360 << 100 << 75 << 0;
    QTest::newRow("between the bounds") << QSize(300, 400) << QRect(30, 50, 40, 20) << 276 << 16 << 75 << 0;
    QTest::newRow("anchor at the far right") << QSize(600, 400) << QRect(560, 10, 40, 20) << 360 << 232 << 35 << 0;
    QTest::newRow("anchor near the bottom") << QSize(600, 400) << QRect(20, 380, 40, 16) << 360 << 20 << -1 << 8;
    QTest::newRow("no anchor") << QSize(600, 400) << QRect() << 360 << 8 << -1 << 30;
  }
  void PlacedInsideTheParent() {
    QFETCH(QSize, parentSize);
    QFETCH(QRect, anchor);
    QFETCH(int, width);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, bottomGap);
    QWidget parent;
    parent.resize(parentSize);
    parent.show();
    Callout callout(&parent);
    const QString sentence =
        QStringLiteral("Select one or more edges of the body before you round them off with a fillet.");
    callout.ShowUnder(anchor, sentence);
    QVERIFY(callout.isVisible());
    QCOMPARE(callout.width(), width);
    auto* label = callout.findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(callout.height(), label->heightForWidth(width - 23) + 16);
    QCOMPARE(callout.x(), x);
    QCOMPARE(callout.y(), bottomGap > 0 ? parentSize.height() - callout.height() - bottomGap : y);
    QCOMPARE(callout.Said(), sentence);
  }

  // The press that shows the call-out does not hide it; the next press, or a key, does.
  void HiddenByTheNextPress() {
    CalloutPressParent parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(parent.callout->Said(), QString());
    QTest::mousePress(parent.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(parent.callout->isVisible());
    QCOMPARE(parent.callout->pos(), QPoint(20, 49));
    QCoreApplication::processEvents();
    QVERIFY(parent.callout->isVisible());
    QCOMPARE(parent.callout->Said(), QString("Select one or more edges."));
    QTest::mouseRelease(parent.control, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(parent.callout->isVisible());

    QWidget other;
    other.show();
    QTest::mousePress(&other, Qt::RightButton);
    QVERIFY(!parent.callout->isVisible());
    QCOMPARE(parent.callout->Said(), QString());

    parent.callout->ShowUnder(QRect(), QStringLiteral("Again."));
    QCoreApplication::processEvents();
    QTest::keyClick(&other, Qt::Key_A);
    QVERIFY(!parent.callout->isVisible());
  }

  // The timer hides it; a sentence from the engine is shown as it stands, not as markup.
  void HiddenByTheTimer() {
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    Callout callout(&parent);
    callout.SetShownMs(30);
    const QString sentence = QStringLiteral("<b>part</b> could not be cut");
    callout.ShowUnder(QRect(10, 10, 20, 20), sentence);
    QCOMPARE(callout.Said(), sentence);
    QCOMPARE(callout.findChild<QLabel*>()->textFormat(), Qt::PlainText);
    QTRY_VERIFY(!callout.isVisible());
    QCOMPARE(callout.Said(), QString());
  }
};

KESK_TEST(CalloutTest)
#include "CalloutTest.moc"
