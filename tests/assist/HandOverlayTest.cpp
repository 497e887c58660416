/*
 * Hands acts to a HandOverlay through Show and checks the outcome in two ways: by reading the
 * overlay's own members, such as caption, fade and point, and by grabbing the window as an image
 * and looking for colours in small areas. The pixel checks rest on the 400 by 300 window each of
 * those tests makes, and they wait for the window to be exposed before grabbing it. Every test
 * builds its own window and overlay, so nothing carries over from one to the next.
 */
#include "KeskTest.h"

#include "assist/HandOverlay.h"

#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVariantAnimation>
#include <QtTest>

// Lets a HandAct travel in a QVariant, as the "act" column and its QFETCH need. It has to stand at
// global scope and before the first use of that column.
Q_DECLARE_METATYPE(HandAct)

namespace {

// Sets only the four members nearly every act needs; a test fills in where, row, id, rect, at or
// path afterwards, and what it leaves alone keeps HandAct's default.
HandAct HandActOf(const QString& op, const QString& who, const QString& label, bool ok = true) {
  HandAct act;
  act.op = op;
  act.who = who;
  act.label = label;
  act.ok = ok;
  return act;
}

// Whether any pixel of the area has this colour, give or take the antialiasing.
bool HandAreaHolds(const QImage& image, const QRect& area, const QColor& colour) {
  // QRect's right() and bottom() are the last column and row inside it, hence <=: QRect(95, 160,
  // 4, 4) covers x 95 to 98 and y 160 to 163.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Each channel must be less than 24 away, so a green of 112 accepts 89 to 135. The blue, the
      // grey and the dark box colour used below lie much further apart than that and cannot be
      // taken for one another.
      if (qAbs(c.red() - colour.red()) < 24 && qAbs(c.green() - colour.green()) < 24 &&
          qAbs(c.blue() - colour.blue()) < 24) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// In each test the window is declared before the overlay, so the overlay, its child, is destroyed
// first and takes itself off the window's list of children. The other way round the window would
// delete an object that lives on the stack.
class HandOverlayTest : public QObject {
  Q_OBJECT

 private slots:
  void Captions_data() {
    QTest::addColumn<HandAct>("act");
    QTest::addColumn<QString>("caption");
    // A refusal replaces the verb of the op: "click" reads "refused", and the reason follows the
    // control after three spaces.
    HandAct refused = HandActOf("click", "macro", "StudyMeshSize", false);
    refused.refused = "the mesh size is locked while the study runs";
    QTest::newRow("refused by the model") << refused
                                          << "model  refused  study mesh size   the mesh size is locked while the study runs";
    QTest::newRow("a plan's click") << HandActOf("click", "plan", "StudyMeshSize") << "plan  clicked  study mesh size";
    QTest::newRow("a socket peer is the model")
        << HandActOf("type", "socket peer 2", "Apply") << "model  typed  Apply";
    // The place "window" is left out of the caption, while a menu's title, as in the next row,
    // goes before the label with " > ".
    HandAct window = HandActOf("press", "script", "DetailsDock");
    window.where = "window";
    QTest::newRow("found in the window") << window << "model  pressed  details dock";
    HandAct menu = HandActOf("select", "assistant", "Mesh");
    menu.where = "Tools";
    QTest::newRow("found in a menu") << menu << "model  chose  Tools > Mesh";
    // Without a label the row's text names the target; further down an act with only an id shows
    // that id unchanged, and one with neither says "a control".
    HandAct row = HandActOf("hover", "macro", QString());
    row.row = "Bolt 3";
    QTest::newRow("a row") << row << "model  pointed at  Bolt 3";
    QTest::newRow("nothing named, done") << HandActOf("drag", "macro", QString()) << "model  dragged  a control";
    HandAct unnamed = HandActOf("key", "macro", QString(), false);
    unnamed.id = "study.mesh-size";
    QTest::newRow("nothing named, refused without a sentence") << unnamed << "model  refused  study.mesh-size";
    // Camel case is split and lowered, as in "DetailsDock" to "details dock", but a name starting
    // with a run of capitals stays whole, or it would fall apart into single letters.
    QTest::newRow("lower-case run is kept") << HandActOf("click", "macro", "STLExport") << "model  clicked  STLExport";
  }

  void Captions() {
    QFETCH(HandAct, act);
    QFETCH(QString, caption);
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    // The window is never shown here: the caption is made inside Show itself, not while painting.
    overlay.Show(act);
    QCOMPARE(overlay.caption, caption);
    QCOMPARE(overlay.refusedAct, !act.ok);
  }

  void OffShowsNothingAndClearsAtOnce() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    overlay.SetEnabled(false);
    overlay.Show(HandActOf("click", "macro", "Apply"));
    QCOMPARE(overlay.caption, QString());
    QCOMPARE(overlay.fade, 0.0);
    // Switching on again must not bring back the act that came while the overlay was off: Show
    // drops it rather than keeping it for later.
    overlay.SetEnabled(true);
    QCOMPARE(overlay.caption, QString());
    overlay.Show(HandActOf("click", "macro", "Apply"));
    QCOMPARE(overlay.caption, QString("model  clicked  Apply"));
    QCOMPARE(overlay.fade, 1.0);
    // No event loop runs between this call and the checks, so the clearing has to happen inside
    // SetEnabled. The animation must be stopped too, or its next tick would set fade again.
    overlay.SetEnabled(false);
    QCOMPARE(overlay.caption, QString());
    QCOMPARE(overlay.fade, 0.0);
    QCOMPARE(overlay.animation->state(), QAbstractAnimation::Stopped);
  }

  // With nothing to draw the overlay is not shown over the window at all, before the
  // window is shown as after; an act shows it, and switching off hides it again.
  void ShownOnlyWhileItDraws() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    // Showing a window also shows each child that was not explicitly hidden, so the overlay has to
    // hide itself explicitly beforehand. The window must be visible for the later check as well,
    // since isVisible is false under a hidden parent.
    window.show();
    QVERIFY(!overlay.isVisible());
    overlay.Show(HandActOf("click", "macro", "Apply"));
    QVERIFY(overlay.isVisible());
    overlay.SetEnabled(false);
    QVERIFY(!overlay.isVisible());
  }

  // hold is the part of the duration during which the marks stay at full strength. A click holds
  // for 700 of 1000 ms and a drag for 900 of 1200 ms, so both fade over 300 ms; with still
  // pictures the marks hold for 999 ms and then vanish at once.
  void MarksFadeOverTheLastMomentsAndTheCaptionGoes_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<bool>("still");
    QTest::addColumn<int>("duration");
    QTest::addColumn<double>("hold");
    QTest::newRow("click") << "click" << false << 1000 << 0.7;
    QTest::newRow("drag") << "drag" << false << 1200 << 0.75;
    QTest::newRow("drag, still pictures") << "drag" << true << 1000 << 0.999;
  }

  void MarksFadeOverTheLastMomentsAndTheCaptionGoes() {
    QFETCH(QString, op);
    QFETCH(bool, still);
    QFETCH(int, duration);
    QFETCH(double, hold);
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    overlay.reduceMotion = still;
    overlay.Show(HandActOf(op, "macro", "Apply"));
    QCOMPARE(overlay.animation->duration(), duration);
    // keyValueAt finds only a key set at exactly this step and otherwise gives an invalid
    // QVariant, which reads as 0.0; hold must therefore equal the overlay's own number.
    QCOMPARE(overlay.animation->keyValueAt(hold).toDouble(), 1.0);
    QCOMPARE(overlay.animation->keyValueAt(1.0).toDouble(), 0.0);
    QCOMPARE(overlay.captionTimer->interval(), 4000);
    QVERIFY(overlay.captionTimer->isActive());
    // Cuts the four seconds to nothing, so the timer fires as soon as QTRY_COMPARE runs the event
    // loop.
    overlay.captionTimer->setInterval(0);
    overlay.captionTimer->start();
    QTRY_COMPARE(overlay.caption, QString());
  }

  void CoversItsParentAfterAResize() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    QCOMPARE(overlay.geometry(), QRect(0, 0, 400, 300));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(640, 480);
    QTRY_COMPARE(overlay.geometry(), QRect(0, 0, 640, 480));
    // The overlay lies over the whole window, so it must let the mouse through and take no focus,
    // or the controls beneath could not be used.
    QVERIFY(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(overlay.focusPolicy(), Qt::NoFocus);
  }

  void FrameFollowsTheControlAndGoesWithIt() {
    QWidget window;
    window.resize(400, 300);
    // Here the second argument is a child filling the window instead of the window itself, so the
    // caption still lands at the same pixels as in the other tests.
    auto* watched = new QWidget(&window);
    watched->setGeometry(0, 0, 400, 300);
    auto* button = new QPushButton(QStringLiteral("Apply"), &window);
    button->setGeometry(100, 150, 80, 30);
    HandOverlay overlay(&window, watched);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HandAct act = HandActOf("press", "macro", "Apply");
    act.widget = button;
    // The act gives its place in global coordinates, while the checks below are in the window's:
    // the button's left edge is at x 100, so the frame at 97 falls within 95 to 98.
    act.rect = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    overlay.Show(act);
    const QColor done(0, 112, 224);
    QImage picture = window.grab().toImage();
    // The frame stands 3 pixels out from the button's left edge.
    QVERIFY(HandAreaHolds(picture, QRect(95, 160, 4, 4), done));
    // The caption box at the viewport's top left, with its stripe.
    QVERIFY(HandAreaHolds(picture, QRect(12, 14, 3, 20), done));
    QVERIFY(HandAreaHolds(picture, QRect(40, 16, 4, 4), QColor(36, 36, 36)));
    // No new Show follows: the overlay has to notice by itself, when it next paints, that the
    // control is hidden.
    button->hide();
    picture = window.grab().toImage();
    QVERIFY(!HandAreaHolds(picture, QRect(95, 160, 4, 4), done));
    // A control destroyed after the act leaves the frame where the act was.
    button->show();
    overlay.Show(act);
    delete button;
    picture = window.grab().toImage();
    QVERIFY(HandAreaHolds(picture, QRect(95, 160, 4, 4), done));
  }

  // A caption longer than the viewport is cut: its box ends 12 pixels short of the
  // viewport's right edge. An act with neither a rectangle nor a point draws no mark.
  void ALongCaptionIsCutAndAnActWithoutPlaceShowsOnlyIt() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    overlay.Show(HandActOf("press", "macro", QString(300, 'w')));
    QVERIFY(overlay.target.isNull());
    QCOMPARE(overlay.point, QPointF());
    const QImage picture = window.grab().toImage();
    const QColor box(36, 36, 36);
    // Twelve pixels short of 400 makes 387 the box's last column. The checks take 385 and 386 as
    // box and 389 to 399 as free, leaving the edge itself unjudged.
    QVERIFY(HandAreaHolds(picture, QRect(385, 13, 2, 2), box));
    QVERIFY(!HandAreaHolds(picture, QRect(389, 0, 11, 300), box));
    QVERIFY(HandAreaHolds(picture, QRect(12, 14, 3, 20), QColor(0, 112, 224)));
    // Blue may appear only in the stripe, columns 12 to 14; any from column 15 on would be a mark
    // drawn for an act that has no place.
    QVERIFY(!HandAreaHolds(picture, QRect(15, 0, 385, 300), QColor(0, 112, 224)));
  }

  void RefusedActIsGrey() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    HandAct act = HandActOf("click", "macro", "Apply", false);
    // With a point and no rectangle the overlay draws a circle instead of a frame, so target stays
    // null.
    act.at = QPointF(window.mapToGlobal(QPoint(200, 200)));
    overlay.Show(act);
    QCOMPARE(overlay.point, QPointF(200, 200));
    QVERIFY(overlay.target.isNull());
    const QImage picture = window.grab().toImage();
    // The circle's rim, 7 pixels right of the point, and the stripe in grey.
    QVERIFY(HandAreaHolds(picture, QRect(206, 199, 3, 3), QColor(138, 143, 152)));
    QVERIFY(HandAreaHolds(picture, QRect(12, 14, 3, 20), QColor(138, 143, 152)));
    QVERIFY(!HandAreaHolds(picture, QRect(0, 0, 400, 300), QColor(0, 112, 224)));
  }

  void DragTrackIsKeptOnlyForADrag() {
    QWidget window;
    window.resize(400, 300);
    HandOverlay overlay(&window, &window);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    HandAct act = HandActOf("drag", "macro", "Viewport");
    act.at = QPointF(origin + QPoint(50, 60));
    // Global points are mapped to the overlay and rounded to whole pixels: (10.5, 20.4) becomes
    // (11, 20).
    act.path = {QPointF(origin) + QPointF(10.5, 20.4), QPointF(origin + QPoint(50, 60))};
    overlay.Show(act);
    QCOMPARE(overlay.path, (QList<QPointF>{QPointF(11, 20), QPointF(50, 60)}));
    // The act still carries its path, so it is the op alone that decides whether the track is
    // kept, and the earlier drag's track has to go as well.
    act.op = "click";
    overlay.Show(act);
    QVERIFY(overlay.path.isEmpty());
    QCOMPARE(overlay.point, QPointF(50, 60));
  }
};


KESK_TEST(HandOverlayTest)
#include "HandOverlayTest.moc"
