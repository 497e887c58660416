/*
 * Tests the timeline strip without its owner: steps go in through SetSteps, hand-made mouse and
 * help events are sent to the widget, and what comes back is read from its accessors, signals,
 * tool tips and painted pixels. The strip asks and does not act: a finished drag emits RollWanted,
 * and the marker stays until SetSteps is called again. The fixed coordinates share one layout,
 * with step i starting at x = 14 + 30 * i and the marker at 14 + 30 * count, so a change of layout
 * moves the numbers in nearly every slot.
 */
#include "KeskTest.h"

#include "forms/TimelineStrip.h"

#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

// Plain white, so Paints can tell a built icon from a veiled one by a single pixel.
QIcon Swatch() {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::white);
  return QIcon(pixmap);
}

// Only the first step has a note, which gives the tip test one step with a note and others
// without. Labels repeat after three.
QList<TimelineStep> Steps(int n) {
  QList<TimelineStep> steps;
  const QStringList labels{"Sketch1", "Extrude1", "Fillet1"};
  for (int i = 0; i < n; ++i) {
    TimelineStep s;
    s.label = labels.at(i % 3);
    s.note = i == 0 ? QStringLiteral("Finished; Extrude takes its profile") : QString();
    s.icon = Swatch();
    steps << s;
  }
  return steps;
}

// A move is sent with no button held, so a drag has to rest on what the strip noted at the press.
// sendEvent returns after the event is handled, so the checks can follow at once.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, int x, int y = 15) {
  const QPointF at(x, y);
  QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseMove ? Qt::NoButton : button,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

QString TipAt(QWidget* w, int x, int y = 15) {
  QHelpEvent e(QEvent::ToolTip, QPoint(x, y), w->mapToGlobal(QPoint(x, y)));
  QCoreApplication::sendEvent(w, &e);
  return QToolTip::text();
}

}  // namespace

class TimelineStripTest : public QObject {
  Q_OBJECT
 private slots:
  void Geometry() {
    TimelineStrip strip;
    QCOMPARE(strip.objectName(), QStringLiteral("Timeline"));
    QCOMPARE(strip.sizeHint(), QSize(58, 34));
    strip.resize(200, 34);
    // A marker beyond the steps is clamped to their count, and the -2 below to 0.
    strip.SetSteps(Steps(3), 7);
    QCOMPARE(strip.Marker(), 3);
    QCOMPARE(strip.MarkerX(), 104);
    // Three cells of 30 with 14 on either side make 118.
    QCOMPARE(strip.sizeHint(), QSize(118, 34));
    QCOMPARE(strip.StepRect(1), QRect(QPoint(44, 3), QPoint(73, 30)));
    QCOMPARE(strip.StepAt(QPoint(43, 10)), 0);
    QCOMPARE(strip.StepAt(QPoint(44, 10)), 1);
    QCOMPARE(strip.StepAt(QPoint(13, 10)), -1);
    QCOMPARE(strip.StepAt(QPoint(50, 31)), -1);
    QCOMPARE(strip.CountNearest(-5), 0);
    // Rounds to the nearest gap between steps: (59 - 14) / 30 = 1.5 gives 2. Positions off either
    // end are clamped.
    QCOMPARE(strip.CountNearest(59), 2);
    QCOMPARE(strip.CountNearest(500), 3);
    strip.SetSteps(Steps(3), -2);
    QCOMPARE(strip.Marker(), 0);
  }

  void DragsTheMarker() {
    TimelineStrip strip;
    strip.resize(200, 34);
    strip.SetSteps(Steps(3), 3);
    QSignalSpy roll(&strip, &TimelineStrip::RollWanted);
    Mouse(&strip, QEvent::MouseButtonPress, Qt::LeftButton, 104);
    QVERIFY(strip.Dragging());
    // The marker snaps while dragged: (50 - 14) / 30 = 1.2, so it shows at count 1, x = 44.
    Mouse(&strip, QEvent::MouseMove, Qt::NoButton, 50);
    QCOMPARE(strip.MarkerX(), 44);
    Mouse(&strip, QEvent::MouseButtonRelease, Qt::LeftButton, 50);
    QCOMPARE(roll.size(), 1);
    QCOMPARE(roll.at(0).at(0).toInt(), 1);
    QCOMPARE(strip.Marker(), 3);  // the owner rolls the part and sets the steps again

    // 6 px from the marker still grabs it, but 100 rounds back to count 3, and a drag that changes
    // nothing emits nothing.
    Mouse(&strip, QEvent::MouseButtonPress, Qt::LeftButton, 98);
    Mouse(&strip, QEvent::MouseButtonRelease, Qt::LeftButton, 100);
    QCOMPARE(roll.size(), 1);

    Mouse(&strip, QEvent::MouseButtonPress, Qt::LeftButton, 97);  // 7 px away: no drag
    QVERIFY(!strip.Dragging());

    TimelineStrip empty;
    empty.resize(200, 34);
    QSignalSpy none(&empty, &TimelineStrip::RollWanted);
    // Without steps the marker can be grabbed at x = 14, yet any release clamps to 0, so no roll
    // is asked for.
    Mouse(&empty, QEvent::MouseButtonPress, Qt::LeftButton, 16);
    QVERIFY(empty.Dragging());
    Mouse(&empty, QEvent::MouseButtonRelease, Qt::LeftButton, 120);
    QCOMPARE(none.size(), 0);
  }

  void MenuAndEdit() {
    TimelineStrip strip;
    strip.resize(200, 34);
    strip.SetSteps(Steps(3), 2);
    QSignalSpy menu(&strip, &TimelineStrip::MenuWanted);
    QSignalSpy edit(&strip, &TimelineStrip::EditWanted);
    // x = 74 is the left edge of step 2 and also where the marker stands; the right button asks
    // for the menu there. Off the steps the menu is still asked for, with -1.
    Mouse(&strip, QEvent::MouseButtonPress, Qt::RightButton, 74);
    Mouse(&strip, QEvent::MouseButtonPress, Qt::RightButton, 10);
    QCOMPARE(menu.size(), 2);
    QCOMPARE(menu.at(0).at(0).toInt(), 2);
    QCOMPARE(menu.at(0).at(1).toPoint(), strip.mapToGlobal(QPoint(74, 15)));
    QCOMPARE(menu.at(1).at(0).toInt(), -1);
    Mouse(&strip, QEvent::MouseButtonDblClick, Qt::LeftButton, 50);
    Mouse(&strip, QEvent::MouseButtonDblClick, Qt::LeftButton, 150);
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit.at(0).at(0).toInt(), 1);
  }

  void TipsAndWords() {
    TimelineStrip strip;
    strip.resize(200, 34);
    strip.show();
    strip.SetSteps(Steps(3), 1);
    QCOMPARE(TipAt(&strip, 20), QStringLiteral("Sketch1: Finished; Extrude takes its profile"));
    QCOMPARE(TipAt(&strip, 80), QStringLiteral("Fillet1\nRolled back"));
    // The text is not compared here because QToolTip hides with a delay; the next line waits until
    // it is gone.
    TipAt(&strip, 120);
    QTRY_VERIFY(!QToolTip::isVisible());
    strip.SetSteps(Steps(3), 3);
    // 108 is 4 px from the marker at 104 and past the last step, so the tip is about dragging. At
    // 110 there is none.
    QCOMPARE(TipAt(&strip, 108), QStringLiteral("Drag to roll the part back to a step"));
    TipAt(&strip, 110);
    QTRY_VERIFY(!QToolTip::isVisible());

    strip.SetSteps(Steps(2), 1);
    QCOMPARE(strip.WhatItSays(), (QStringList{"1  Sketch1  built", "2  Extrude1  rolled back"}));
  }

  void Paints() {
    TimelineStrip strip;
    strip.resize(200, 34);
    QImage empty(strip.size(), QImage::Format_RGB32);
    strip.render(&empty);
    QCOMPARE(empty.pixelColor(150, 20), QColor(0x2f, 0x2f, 0x2f));
    QCOMPARE(empty.pixelColor(14, 20), QColor(0x2f, 0x2f, 0x2f));  // no marker without steps
    // Any pixel that differs from the background counts as text, which keeps the check free of the
    // font in use.
    bool words = false;
    for (int x = 14; x < 100 && !words; ++x)
      for (int y = 0; y < 34 && !words; ++y) words = empty.pixelColor(x, y) != QColor(0x2f, 0x2f, 0x2f);
    QVERIFY(words);

    strip.SetSteps(Steps(3), 1);
    QImage image(strip.size(), QImage::Format_RGB32);
    strip.render(&image);
    QCOMPARE(image.pixelColor(44, 20), QColor(0x00, 0x70, 0xe0));
    QCOMPARE(image.pixelColor(44, 3), QColor(0x00, 0x70, 0xe0));  // the handle
    // Step 0 covers x 14 to 43 and lies before the marker; step 2, sampled below at 88, lies after
    // it.
    QCOMPARE(image.pixelColor(28, 17), QColor(Qt::white));        // built icon
    QVERIFY(image.pixelColor(88, 17).lightness() < 200);          // rolled back: veiled
    QCOMPARE(image.pixelColor(190, 20), QColor(0x2f, 0x2f, 0x2f));
  }
};

KESK_TEST(TimelineStripTest)
#include "TimelineStripTest.moc"
