#include "KeskTest.h"

#include "common/WheelHold.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// What the control holds, as a number: a box's value, a chooser's row, a slider's place.
double WheelHoldValue(QWidget* control) {
  if (auto* box = qobject_cast<QSpinBox*>(control)) return box->value();
  if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) return box->value();
  if (auto* chooser = qobject_cast<QComboBox*>(control)) return chooser->currentIndex();
  if (auto* slider = qobject_cast<QSlider*>(control)) return slider->value();
  return -1;
}

QWidget* WheelHoldControl(const QString& kind, QWidget* parent) {
  if (kind == "number box") {
    auto* box = new QSpinBox(parent);
    box->setRange(0, 1000);
    box->setValue(100);
    return box;
  }
  if (kind == "decimal box") {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(0, 1000);
    box->setValue(100);
    return box;
  }
  if (kind == "chooser") {
    auto* chooser = new QComboBox(parent);
    chooser->addItems({"A4", "A3", "A2"});
    chooser->setCurrentIndex(1);
    return chooser;
  }
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, 100);
  slider->setValue(50);
  return slider;
}

// A wheel turned down over the control, as a mouse gives it.
void WheelHoldTurn(QWidget* control) {
  const QPointF at(control->width() / 2.0, control->height() / 2.0);
  QWheelEvent turn(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(control, &turn);
}

// A wheel turned down with the pointer at a point of the screen, given to the widget
// that is under it there.
void WheelHoldTurnAt(QWidget* under, const QPoint& global) {
  const QPointF at = under->mapFromGlobal(QPointF(global));
  QWheelEvent turn(at, QPointF(global), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(under, &turn);
}

}  // namespace

class WheelHoldTest : public QObject {
  Q_OBJECT

 private slots:
  // Scrolling past a control in a held form scrolls the form and leaves the control as
  // it was; once the person has clicked or tabbed into it, the wheel changes it. A
  // control made after the form was held is held too.
  void WheelScrollsTheFormUntilAControlHasFocus_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("later");
    QTest::newRow("number box") << "number box" << false;
    QTest::newRow("decimal box") << "decimal box" << false;
    QTest::newRow("chooser") << "chooser" << false;
    QTest::newRow("slider") << "slider" << false;
    QTest::newRow("number box made later") << "number box" << true;
    QTest::newRow("chooser made later") << "chooser" << true;
  }
  void WheelScrollsTheFormUntilAControlHasFocus() {
    QFETCH(QString, kind);
    QFETCH(bool, later);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(240, 160);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    for (int i = 0; i < 20; ++i) rows->addWidget(new QLabel(QStringLiteral("row %1").arg(i), page));
    QWidget* control = nullptr;
    if (!later) {
      control = WheelHoldControl(kind, page);
      rows->insertWidget(0, control);
    }
    area.setWidget(page);
    WheelOnlyWhenFocused(&area);
    WheelOnlyWhenFocused(&area);  // twice changes nothing
    if (later) {
      control = WheelHoldControl(kind, page);
      rows->insertWidget(0, control);
    }
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(control->focusPolicy(), Qt::StrongFocus);
    // A window shown gives its first control the focus; the person has not chosen it.
    control->clearFocus();
    QVERIFY(!control->hasFocus());
    const double before = WheelHoldValue(control);
    QScrollBar* bar = area.verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    WheelHoldTurn(control);
    QCOMPARE(WheelHoldValue(control), before);
    QVERIFY(bar->value() > 0);

    QApplication::setActiveWindow(&area);
    control->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(control->hasFocus());
    const int scrolled = bar->value();
    WheelHoldTurn(control);
    QVERIFY(WheelHoldValue(control) != before);
    QCOMPARE(bar->value(), scrolled);
  }

  // The person set a box and scrolls on: the form moves under the still pointer, and the
  // box it brings there keeps its value although it has the focus. Once the pointer
  // moves onto it, or the person clicks or types in the form, the wheel edits it again.
  void AFocusedBoxScrolledUnderThePointerKeepsItsValue_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("then");
    QTest::newRow("number box, pointer moved") << "number box" << "moved";
    QTest::newRow("decimal box, clicked") << "decimal box" << "clicked";
    QTest::newRow("chooser, typed") << "chooser" << "typed";
  }
  void AFocusedBoxScrolledUnderThePointerKeepsItsValue() {
    QFETCH(QString, kind);
    QFETCH(QString, then);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(240, 160);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    for (int i = 0; i < 6; ++i) rows->addWidget(new QLabel(QStringLiteral("row %1").arg(i), page));
    QWidget* control = WheelHoldControl(kind, page);
    rows->addWidget(control);
    for (int i = 6; i < 30; ++i) rows->addWidget(new QLabel(QStringLiteral("row %1").arg(i), page));
    area.setWidget(page);
    WheelOnlyWhenFocused(&area);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QApplication::setActiveWindow(&area);
    control->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(control->hasFocus());
    const double before = WheelHoldValue(control);
    QScrollBar* bar = area.verticalScrollBar();

    // The pointer rests over a row at the top; the wheel scrolls the form there until
    // the box stands under that same point.
    const QPoint pointer = area.viewport()->mapToGlobal(QPoint(control->width() / 2, 10));
    WheelHoldTurnAt(area.viewport(), pointer);
    QVERIFY(bar->value() > 0);
    bar->setValue(control->y() + control->height() / 2 - 10);
    QVERIFY(control->rect().contains(control->mapFromGlobal(pointer)));
    const int scrolled = bar->value();
    WheelHoldTurnAt(control, pointer);
    QCOMPARE(WheelHoldValue(control), before);
    QVERIFY(bar->value() > scrolled);

    // Back under the pointer, and the person now means the box.
    bar->setValue(control->y() + control->height() / 2 - 10);
    QPoint at = pointer;
    if (then == "moved") {
      at += QPoint(6, 0);
    } else if (then == "clicked") {
      QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->mapFromGlobal(pointer));
    } else {
      QTest::keyClick(control, Qt::Key_Shift);
    }
    QVERIFY(control->hasFocus());
    const double edited = WheelHoldValue(control);
    const int held = bar->value();
    WheelHoldTurnAt(control, at);
    QVERIFY(WheelHoldValue(control) != edited);
    QCOMPARE(bar->value(), held);
  }
};

KESK_TEST(WheelHoldTest)
#include "WheelHoldTest.moc"
