// The sketch dimension box on a context of its own with no window: no viewport, a box
// of the test's own on a bare window; the sketch stops the test if reached.

#include "FamilyFakes.h"
#include "KeskTest.h"

#include "window/modelling/DimensionBoxContext.h"
#include "window/modelling/DimensionBoxFamily.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

namespace {

class FakeDimensionWindow final : public DimensionBoxContext {
 public:
  QMainWindow host;
  QStringList refused;

  ViewportWidget* Viewport() const override { return nullptr; }
  SketchFamily& sketch() override { FamilyFakes::Reached("the dimension box", "the sketch"); }
  void SayRefused(const QString& what, const QString& reason) override { refused << what + ": " + reason; }
  MacroRecorder* Recorder() const override { return nullptr; }
  void LengthFromText(const QString&, std::function<void(bool, double, const QString&)>) override {
    FamilyFakes::Reached("the dimension box", "the engine's lengths");
  }
};

}  // namespace

class DimensionBoxFamilyTest : public QObject {
  Q_OBJECT

 private slots:
  // Without a viewport there is no sketch to dimension: each way in says why, asks
  // nothing of the sketch, and no box is made.
  void withoutAViewportNothingOpens() {
    FakeDimensionWindow window;
    DimensionBoxFamily boxes(window);
    QString why;
    QVERIFY(!boxes.OpenDimensionBox("Length", why));
    QCOMPARE(why, QString("Open a sketch first."));
    QVERIFY(!boxes.OpenFigureBox(0, why));
    QCOMPARE(why, QString("No sketch is active."));
    QVERIFY(!boxes.TypeInDimensionBox("12", why));
    QCOMPARE(why, QString("No dimension box open."));
    boxes.EnsureDimensionBox();
    QCOMPARE(boxes.dimensionBox, nullptr);
    QCOMPARE(boxes.DimensionBoxSaid(), QString("dimension box  not open"));
    QCOMPARE(boxes.dimensionOpened, quint64(0));
    QVERIFY(window.refused.isEmpty());
  }

  // The box keeps its Escape from the window's shortcut and goes with it; it goes when
  // left only once it had the focus; another field it watches is left alone.
  void escapeAndLeavingPutTheBoxAway() {
    FakeDimensionWindow window;
    DimensionBoxFamily boxes(window);
    auto* box = new QLineEdit(&window.host);
    auto* other = new QLineEdit(&window.host);
    box->installEventFilter(&boxes);
    other->installEventFilter(&boxes);
    boxes.dimensionBox = box;
    // Never shown, so that only the events sent here reach the box.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    shortcut.ignore();
    QVERIFY(QCoreApplication::sendEvent(box, &shortcut));
    QVERIFY(shortcut.isAccepted());
    QVERIFY(!box->isHidden());

    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
    QVERIFY(!box->isHidden());
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(box, &in);
    QCoreApplication::sendEvent(box, &out);
    QVERIFY(box->isHidden());
    QCOMPARE(box->property("held").toBool(), false);

    box->show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(QCoreApplication::sendEvent(box, &escape));
    QVERIFY(box->isHidden());

    QCoreApplication::sendEvent(other, &in);
    QCoreApplication::sendEvent(other, &out);
    QCoreApplication::sendEvent(other, &escape);
    QVERIFY(!other->isHidden());
    QVERIFY(!other->property("held").isValid());
  }
};

KESK_TEST(DimensionBoxFamilyTest)
#include "DimensionBoxFamilyTest.moc"
