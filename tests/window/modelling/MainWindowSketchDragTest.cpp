#include "KeskTest.h"
#include "UnitsBack.h"

#include "SketchTestKit.h"

#include "assist/MacroRecorder.h"
#include "common/Figures.h"
#include "project/History.h"
#include "sketch/SketchPanel.h"
#include "window/modelling/DimensionBoxFamily.h"
#include "window/modelling/SketchFamily.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The sketch on a shown window with a real OpenGL view: strokes made by mouse events,
// picks, the dimension box placed on what was drawn, and the line chain after undo.
class MainWindowSketchDragTest : public QObject {
  Q_OBJECT

  MainWindow* w = nullptr;

  QPoint Pixel(const SketchPointMm& p) const {
    QPointF pixel;
    QString why;
    if (!w->viewport->SketchPixelFor(p, pixel, why)) qFatal("%s", qPrintable(why));
    return pixel.toPoint();
  }

  // The pointer sent straight to the view, so no move is merged on the way.
  void MoveTo(const SketchPointMm& p, Qt::MouseButtons held) {
    const QPointF at = Pixel(p);
    QMouseEvent move(QEvent::MouseMove, at, w->viewport->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w->viewport, &move);
  }

  void Click(const SketchPointMm& p) { QTest::mouseClick(w->viewport, Qt::LeftButton, {}, Pixel(p)); }

  static bool NearMm(const SketchPointMm& a, const SketchPointMm& b) {
    return std::hypot(a.u - b.u, a.v - b.v) < 0.5;
  }

  QLineEdit* Box() const { return qobject_cast<QLineEdit*>(w->dimensionBoxes().dimensionBox); }

  // A line of the given length held by a distance, with the box opened on its mark.
  void OpenOnAHeldLine(double lengthMm, QPointF& mark) {
    SketchDoc& doc = w->viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{lengthMm, 0});
    SketchConstraint distance{"", "Distance", {SketchRef{1, SketchAt::Whole}}};
    distance.hasValue = true;
    distance.value = lengthMm;
    doc.AddConstraint(distance);
    w->viewport->SketchTouched();
    w->viewport->update();
    QString why;
    QTRY_VERIFY2(w->viewport->SketchGlyphPixel("Distance", 1, mark, why), qPrintable(why));
    QVERIFY2(w->dimensionBoxes().OpenFigureBox(0, why), qPrintable(why));
  }

 private slots:
  void init() {
    w = new MainWindow;
    w->resize(1280, 860);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QApplication::setActiveWindow(w);
    QString why;
    QVERIFY2(w->sketch().NewSketch("XY", why), qPrintable(why));
    w->sketch().sketchPanel->SetName("Bracket");
    QTRY_VERIFY2(w->viewport->verdict.canDraw, qPrintable(w->viewport->drawingSaid));
    w->viewport->FrameSketchView();
  }

  void cleanup() {
    delete w;
    w = nullptr;
  }

  // A press, a move with the button held and a release draw one line, one act, and
  // one drag step of a macro being recorded, from ground point to ground point.
  void DragDrawsALine() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("plate"));
    QString why;
    QVERIFY(w->macroRecorder->Start(dir.filePath("plate"), "drag", why));
    w->viewport->SetSketchTool(SketchTool::Line);
    const SketchPointMm from{10, 10};
    const SketchPointMm to{50, 30};
    QTest::mousePress(w->viewport, Qt::LeftButton, {}, Pixel(from));
    MoveTo({30, 20}, Qt::LeftButton);
    MoveTo(to, Qt::LeftButton);
    QTest::mouseRelease(w->viewport, Qt::LeftButton, {}, Pixel(to));
    const SketchDoc& doc = w->viewport->SketchNow();
    QCOMPARE(doc.entities.size(), size_t(1));
    QCOMPARE(doc.entities[0].kind, SketchEntityKind::Line);
    QVERIFY(NearMm(doc.entities[0].from, from));
    QVERIFY(NearMm(doc.entities[0].to, to));
    QCOMPARE(w->history->UndoableCount(), 2);  // the sketch's start and the stroke
    QCOMPARE(w->history->acts.last().title, QStringLiteral("Line in Bracket"));
    QFile file(w->macroRecorder->Stop());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);
    const QJsonObject step = QJsonDocument::fromJson(lines[1]).object();
    QCOMPARE(step.keys(), (QStringList{"ground", "id", "op"}));
    QCOMPARE(step.value("op").toString(), QStringLiteral("drag"));
    QCOMPARE(step.value("id").toString(), QStringLiteral("viewport"));
    const QJsonArray ends = step.value("ground").toArray();
    QCOMPARE(ends.size(), 2);
    const SketchPointMm points[] = {from, to};
    for (int i = 0; i < 2; ++i) {
      const QJsonArray p = ends[i].toArray();
      QCOMPARE(p.size(), 3);
      QVERIFY2(NearMm({p[0].toDouble(), p[1].toDouble()}, points[i]) && std::abs(p[2].toDouble()) < 1e-6,
               lines[1].constData());
    }
  }

  // Drawing by name drags the tool between two points, whatever its case.
  void DrawByName_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("radius");
    QTest::newRow("line") << "line" << int(SketchEntityKind::Line) << 0.0;
    QTest::newRow("circle") << "circle" << int(SketchEntityKind::Circle) << 20.0;
  }
  void DrawByName() {
    QFETCH(QString, tool);
    QFETCH(int, kind);
    QFETCH(double, radius);
    QString why;
    QVERIFY2(w->sketch().SketchDraw(tool, 10, 10, 30, 10, why), qPrintable(why));
    const SketchDoc& doc = w->viewport->SketchNow();
    QCOMPARE(doc.entities.size(), size_t(1));
    QCOMPARE(int(doc.entities[0].kind), kind);
    QVERIFY(NearMm(doc.entities[0].from, {10, 10}));
    if (radius > 0) QVERIFY(std::abs(doc.entities[0].radius - radius) < 0.5);
    QCOMPARE(w->history->UndoableCount(), 2);  // the sketch's start and the stroke
  }

  // A pick where the camera cannot see is refused and puts the tool back; a pick on a
  // line takes it and keeps Select.
  void PickBehindTheCamera() {
    QString why;
    QVERIFY(w->sketch().SketchDraw("line", 0, 0, 40, 0, why));
    w->viewport->SetSketchTool(SketchTool::Circle);
    Camera& camera = w->viewport->CameraNow();
    const Camera framed = camera;
    camera.orthographic = false;
    camera.target = Vec3{0, 0, 0};
    camera.yaw = 0;
    camera.pitch = 0.2f;
    camera.distance = 100;
    // The eye looks along -y from above y = 98 mm; y = 10 m lies behind it.
    QVERIFY(!w->sketch().SketchPickAt(0, 10000, false, why));
    QCOMPARE(why, QStringLiteral("0, 10000 mm on XY is behind the camera."));
    QCOMPARE(w->viewport->SketchToolNow(), SketchTool::Circle);
    QVERIFY(w->viewport->SketchPicksNow().isEmpty());
    camera = framed;
    QVERIFY2(w->sketch().SketchPickAt(20, 0, false, why), qPrintable(why));
    QCOMPARE(w->viewport->SketchPicksNow(), QList<int>{1});
    QCOMPARE(w->viewport->SketchToolNow(), SketchTool::Select);
  }

  // Clicking line after line chains them; undo takes the last away and the chain goes
  // on from the end of the line before it; with something else last it stops.
  void UndoReseatsTheLineChain() {
    w->viewport->SetSketchTool(SketchTool::Line);
    Click({10, 10});
    Click({40, 10});
    Click({40, 30});
    const SketchDoc& doc = w->viewport->SketchNow();
    QCOMPARE(doc.entities.size(), size_t(2));
    QVERIFY(w->viewport->StrokeChaining());
    QVERIFY(NearMm(w->viewport->StrokeStart(), {40, 30}));
    QVERIFY(w->history->Undo());
    QCOMPARE(doc.entities.size(), size_t(1));
    QVERIFY(w->viewport->StrokeChaining());
    QVERIFY(NearMm(w->viewport->StrokeStart(), {40, 10}));
    // The next click goes on from there.
    Click({60, 10});
    QCOMPARE(doc.entities.size(), size_t(2));
    QVERIFY(NearMm(doc.entities[1].from, {40, 10}));
    QVERIFY(NearMm(doc.entities[1].to, {60, 10}));
    // A circle last: undoing what followed it leaves no chain.
    QVERIFY(w->viewport->SketchEscape());
    QVERIFY(!w->viewport->StrokeChaining());
    w->viewport->SetSketchTool(SketchTool::Line);
    w->viewport->SketchNow().AddCircle(SketchPointMm{-30, -30}, 5, false);
    w->viewport->SketchTouched();
    Click({-10, 40});
    Click({10, 40});
    QVERIFY(w->viewport->StrokeChaining());
    QVERIFY(w->history->Undo());
    QCOMPARE(doc.entities.back().kind, SketchEntityKind::Circle);
    QVERIFY(!w->viewport->StrokeChaining());
  }

  // A dimension drawn on the sketch opens the box on its mark, centred there, with its
  // value; what is typed moves the drawing.
  void FigureBoxOnADimension() {
    SketchDoc& doc = w->viewport->SketchNow();
    QPointF mark;
    OpenOnAHeldLine(40, mark);
    if (QTest::currentTestFailed()) return;
    QString why;
    QCOMPARE(Box()->text(), QStringLiteral("40.000 mm"));
    QCOMPARE(Box()->selectedText(), QStringLiteral("40.000"));
    QCOMPARE(Box()->toolTip(),
             QStringLiteral("the length held; type over it and press Return to move the drawing to "
                            "it, Escape puts this away"));
    QCOMPARE(Box()->x(), int(mark.x()) - Box()->width() / 2);
    QCOMPARE(Box()->y(), int(mark.y()) - Box()->height() / 2);
    QCOMPARE(w->dimensionBoxes().DimensionBoxSaid(),
             QStringLiteral("dimension box  Length  holding 40.000 mm  at %1, %2 in the viewport")
                 .arg(Box()->x())
                 .arg(Box()->y()));
    QTRY_COMPARE(QApplication::focusWidget(), Box());
    QVERIFY(w->dimensionBoxes().TypeInDimensionBox("55", why));
    QCOMPARE(doc.constraints[0].value, 55.0);
    QCOMPARE(w->lastMessage, QStringLiteral("Distance: 55 mm"));
    QVERIFY(Box()->isHidden());
    QCOMPARE(w->dimensionBoxes().dimensionRow, -1);
  }

  // In inches the box writes the held length rounded to its places; taken as written, it
  // keeps the length it was written from rather than moving the drawing by the rounding,
  // and the info line says the length in inches.
  void FigureBoxTakenAsShownKeepsItsLength() {
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System::Inches;
    SketchDoc& doc = w->viewport->SketchNow();
    QPointF mark;
    OpenOnAHeldLine(70, mark);
    if (QTest::currentTestFailed()) return;
    QString why;
    QCOMPARE(Box()->text(), QStringLiteral("2.75591 in"));
    QVERIFY(w->dimensionBoxes().TypeInDimensionBox(Box()->text(), why));
    QTRY_VERIFY(Box()->isHidden());
    QCOMPARE(doc.constraints[0].value, 70.0);
    QCOMPARE(w->lastMessage, QStringLiteral("Distance: 2.756 in"));
  }

  // The box is put away, with nothing changed, when the focus leaves it.
  void FocusLossPutsTheBoxAway() {
    SketchDoc& doc = w->viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{40, 0});
    w->viewport->SetSketchPicks({1});
    w->sketch().NoteSketch();
    QString why;
    QVERIFY2(w->dimensionBoxes().OpenDimensionBox("Length", why), qPrintable(why));
    QTRY_COMPARE(QApplication::focusWidget(), Box());
    QVERIFY(Box()->property("held").toBool());
    QTest::keyClicks(Box(), "25");
    w->viewport->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(Box()->isHidden());
    QVERIFY(!Box()->property("held").toBool());
    QVERIFY(doc.constraints.empty());
    QCOMPARE(w->dimensionBoxes().DimensionBoxSaid(), QStringLiteral("dimension box  not open"));
  }

  // A take of the box is one macro step with the text as typed; the take again with
  // the engine's conversion adds none.
  void BoxTakeIsAMacroStep() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("plate"));
    QString why;
    QVERIFY(w->macroRecorder->Start(dir.filePath("plate"), "box", why));
    SketchDoc& doc = w->viewport->SketchNow();
    doc.AddLine(SketchPointMm{0, 0}, SketchPointMm{40, 0});
    w->viewport->SetSketchPicks({1});
    w->sketch().NoteSketch();
    QVERIFY2(w->dimensionBoxes().OpenDimensionBox("Length", why), qPrintable(why));
    QVERIFY(w->dimensionBoxes().TypeInDimensionBox("1 in", why));
    QTRY_COMPARE_WITH_TIMEOUT(doc.constraints.size(), size_t(1), 60000);
    QVERIFY(std::abs(doc.constraints[0].value - 25.4) < 1e-9);
    const QString path = w->macroRecorder->Stop();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 3);  // the note, the step, the empty rest after the last line feed
    QCOMPARE(lines[1], QByteArray("{\"id\":\"viewport.dimension\",\"op\":\"press\",\"text\":\"1 in\"}"));
  }
};

KESK_GL_ALONE_TEST(MainWindowSketchDragTest)
#include "MainWindowSketchDragTest.moc"
