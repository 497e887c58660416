#include "GeometryMetaTypes.h"
#include "KeskTest.h"
#include "UnitsBack.h"

#include "common/Figures.h"
#include "viewport/ViewportWidget.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

#include <cmath>

namespace {

QString StrokeTiesSaid(const SketchDoc& sketch) {
  QStringList out;
  for (const SketchConstraint& c : sketch.constraints) {
    QString one = QString::fromStdString(c.kind);
    if (c.hasValue) one += QString(" %1").arg(c.value);
    out.append(one);
  }
  return out.join(", ");
}

bool StrokeNearMm(const SketchPointMm& a, const SketchPointMm& b, double tol = 1e-9) {
  return std::hypot(a.u - b.u, a.v - b.v) <= tol;
}

}  // namespace

// Sketch strokes driven by real mouse and key events on a shown view: typed figures,
// chains, Backspace and Escape, and the view kept while sketching.
class ViewportSketchHandTest : public QObject {
  Q_OBJECT

  // The view in a window with an Edit menu that owns Delete and Backspace, as the
  // workbench's window does.
  QMainWindow* window = nullptr;
  ViewportWidget* view = nullptr;
  QAction* deleting = nullptr;

  QPoint Pixel(const SketchPointMm& p) const {
    QPointF pixel;
    QString why;
    if (!view->SketchPixelFor(p, pixel, why)) qFatal("%s", qPrintable(why));
    return pixel.toPoint();
  }

  void Click(const SketchPointMm& p) { QTest::mouseClick(view, Qt::LeftButton, {}, Pixel(p)); }

  // The pointer moved straight to the view, so no move is merged or dropped on the way.
  void MoveTo(const SketchPointMm& p, Qt::MouseButtons held = Qt::NoButton) {
    const QPointF at = Pixel(p);
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
  }

  // Types into whatever holds the keyboard focus, as a person would.
  void Type(const QString& keys) {
    for (QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }

  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  QLineEdit* Field(const char* name) const {
    for (QLineEdit* field : view->findChildren<QLineEdit*>())
      if (KeskTest::HandIdOf(field) == QLatin1String(name)) return field;
    return nullptr;
  }

  // A line along u and an upright one, each with its glyph, drawn by a frame.
  void DrawTwoTiedLines(int& along, int& upright) {
    SketchDoc& sketch = view->SketchNow();
    along = sketch.AddLine({-40, 0}, {0, 0});
    upright = sketch.AddLine({30, -20}, {30, 20});
    SketchConstraint flat;
    flat.kind = "Horizontal";
    flat.refs = {{along, SketchAt::Whole}};
    sketch.AddConstraint(flat);
    SketchConstraint standing;
    standing.kind = "Vertical";
    standing.refs = {{upright, SketchAt::Whole}};
    sketch.AddConstraint(standing);
    view->SetSketchTool(SketchTool::Select);
    view->FrameSketchView();
    view->update();
    QTRY_COMPARE(view->SketchMarks().size(), 2);
  }

  bool OnAMark(const QPoint& pixel) const {
    for (const ViewportWidget::SketchMark& mark : view->SketchMarks())
      if (mark.rect.contains(pixel)) return true;
    return false;
  }

 private slots:
  void initTestCase() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
  }

  void init() {
    window = new QMainWindow;
    view = new ViewportWidget(window);
    window->setCentralWidget(view);
    deleting = window->menuBar()->addMenu("Edit")->addAction("Delete");
    deleting->setShortcuts({QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)});
    window->resize(500, 400);
    QSignalSpy checked(view, &ViewportWidget::DrawingChecked);
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(checked.count(), 1);
    QVERIFY(view->verdict.canDraw);
    view->StartSketch(SketchPlane::XY);
    view->FrameSketchView();
    view->SetSketchTool(SketchTool::Line);
    view->setFocus();
  }

  void cleanup() {
    delete window;
    window = nullptr;
    view = nullptr;
  }

  void aClickOpensTheTypedFields() {
    const SketchPointMm start{20, 10};
    Click(start);
    QVERIFY(view->StrokeClicking() && view->StrokeChaining());
    QVERIFY(view->TypedFrame() && !view->TypedFrame()->isHidden());
    QCOMPARE(view->TypedFrame()->objectName(), QString("SketchTypedFields"));
    QLineEdit* first = Field("viewport.typed-first");
    QVERIFY(first && Field("viewport.typed-second"));
    QCOMPARE(QApplication::focusWidget(), first);
    QCOMPARE(
        view->SketchTypedSaid(),
        QString("typed fields  Length, mm [] shows 0.00  Angle, deg [] shows 0.00  focus on Length, mm"));
    // The live figures follow the pointer: 30 mm straight up.
    MoveTo({20, 40});
    const double live = std::hypot(view->StrokeCurrent().u - view->StrokeStart().u,
                                   view->StrokeCurrent().v - view->StrokeStart().v);
    QVERIFY(live > 25);
    QCOMPARE(first->placeholderText(), QString::number(live, 'f', 2));
    Type("120");
    QVERIFY(view->SketchTypedSaid().startsWith("typed fields  Length, mm [120] shows "));
    Key(Qt::Key_Tab);
    QVERIFY(view->SketchTypedSaid().endsWith("  focus on Angle, deg"));
    Key(Qt::Key_Escape);
    QVERIFY(!view->StrokeClicking());
    QVERIFY(view->TypedFrame()->isHidden());
    QCOMPARE(view->SketchTypedSaid(), QString("typed fields  not open"));
    QCOMPARE(QApplication::focusWidget(), view);
  }

  // With Grid snap on, the cursor readout gives the point the tool will place, the
  // snapped one, both before the first click and while the stroke follows the pointer.
  void theReadoutGivesThePointPlaced_data() {
    QTest::addColumn<int>("tool");
    QTest::newRow("line") << int(SketchTool::Line);
    QTest::newRow("rectangle") << int(SketchTool::Rectangle);
    QTest::newRow("circle") << int(SketchTool::Circle);
  }
  void theReadoutGivesThePointPlaced() {
    QFETCH(int, tool);
    view->SetSketchTool(SketchTool(tool));
    QString why;
    QVERIFY(view->SetSketchSnap("Grid", true, why));
    const double step = view->SketchSnapMm();
    QVERIFY(step > 0);
    QSignalSpy readout(view, &ViewportWidget::GroundPointMoved);
    const auto onGrid = [step](double mm) { return std::fabs(mm / step - std::round(mm / step)) < 1e-6; };
    const auto said = [&readout] { return readout.last().at(1).value<Vec3>(); };
    // Off the grid by a fraction of its step, whatever the step is.
    const SketchPointMm off{8 * step + 0.27 * step, 4 * step - 0.31 * step};
    MoveTo(off);
    QVERIFY(!readout.isEmpty());
    QCOMPARE(view->HoverSnapNow().kind, SketchSnapKind::Grid);
    QVERIFY2(onGrid(said().x) && onGrid(said().y), qPrintable(QString("%1, %2").arg(said().x).arg(said().y)));
    QCOMPARE(said().x, float(view->HoverSnapNow().point.u));
    QCOMPARE(said().y, float(view->HoverSnapNow().point.v));

    Click({0, 0});
    const SketchPointMm far{16 * step + 0.27 * step, 8 * step - 0.31 * step};
    MoveTo(far);
    const SketchPointMm placed = view->StrokeCurrent();
    QVERIFY2(onGrid(placed.u) && onGrid(placed.v), qPrintable(QString("%1, %2").arg(placed.u).arg(placed.v)));
    QCOMPARE(said().x, float(placed.u));
    QCOMPARE(said().y, float(placed.v));
  }

  // The fields typed into while a circle is drawn stand clear of the figures already
  // drawn: a click just above and to the left of the rectangle's "y 20 mm", beside its
  // left side, would put them over it where they usually go, below and to the right of
  // the point.
  void theTypedFieldsHideNoFigure() {
    SketchDoc& sketch = view->SketchNow();
    sketch.AddLine({0, 0}, {40, 0});
    sketch.AddLine({40, 0}, {40, 20});
    sketch.AddLine({40, 20}, {0, 20});
    const int left = sketch.AddLine({0, 20}, {0, 0});
    SketchConstraint tall;
    tall.kind = "DistanceY";
    tall.refs = {{left, SketchAt::End}, {left, SketchAt::Start}};
    tall.hasValue = true;
    tall.value = 20;
    sketch.AddConstraint(tall);
    view->FrameSketchView();
    view->update();
    QRectF label;
    QTRY_VERIFY([&] {
      for (const ViewportWidget::SketchMark& mark : view->SketchMarks())
        if (mark.figure) label = mark.rect;
      return !label.isNull();
    }());
    QString why;
    for (const char* snap : {"Endpoint", "Midpoint", "Center", "Perpendicular", "Intersection", "Tangent"})
      QVERIFY(view->SetSketchSnap(snap, false, why));
    view->SetSketchTool(SketchTool::Circle);
    const QPoint centre = label.topLeft().toPoint() - QPoint(18 - 5, 18 - 5);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre);
    QVERIFY(view->TypedFrame() && !view->TypedFrame()->isHidden());
    QVERIFY(view->SketchTypedSaid().startsWith("typed fields  Diameter, mm"));
    const QRect fields = view->TypedFrame()->geometry();
    for (const ViewportWidget::SketchMark& mark : view->SketchMarks())
      QVERIFY2(!mark.rect.intersects(QRectF(fields)),
               qPrintable(QString("the fields at %1, %2 %3 x %4 cover the mark at %5, %6")
                              .arg(fields.x()).arg(fields.y()).arg(fields.width()).arg(fields.height())
                              .arg(mark.rect.x()).arg(mark.rect.y())));
  }

  // A constraint's badge stands off the geometry of the sketch: the top of a rectangle,
  // drawn from right to left, has its badge inside, where a circle drawn in the rectangle
  // passes right through it.
  void aBadgeStandsOffTheSketchsLines() {
    SketchDoc& sketch = view->SketchNow();
    sketch.AddLine({0, 0}, {40, 0});
    sketch.AddLine({40, 0}, {40, 20});
    const int top = sketch.AddLine({40, 20}, {0, 20});
    sketch.AddLine({0, 20}, {0, 0});
    SketchConstraint flat;
    flat.kind = "Horizontal";
    flat.refs = {{top, SketchAt::Whole}};
    sketch.AddConstraint(flat);
    view->FrameSketchView();
    const double pxPerMm = (Pixel({20, 10}) - Pixel({20, 20})).y() / 10.0;
    QVERIFY(pxPerMm > 1);
    // The circle's top where the badge usually stands, 14 pixels inside the top.
    const double radius = 10 - 14 / pxPerMm;
    const int circle = sketch.AddCircle({20, 10}, radius, false);
    view->update();
    QTRY_COMPARE(view->SketchMarks().size(), 1);
    const QRectF badge = view->SketchMarks().front().rect;
    for (const SketchEntity& e : sketch.entities) {
      for (int k = 0; k <= 720; ++k) {
        const double t = k / 720.0;
        const SketchPointMm on = e.id == circle
                                     ? SketchPointMm{20 + radius * std::cos(2 * M_PI * t), 10 + radius * std::sin(2 * M_PI * t)}
                                     : SketchPointMm{e.from.u + (e.to.u - e.from.u) * t, e.from.v + (e.to.v - e.from.v) * t};
        QPointF pixel;
        QString why;
        QVERIFY(view->SketchPixelFor(on, pixel, why));
        QVERIFY2(!badge.contains(pixel), qPrintable(QString("the badge at %1, %2 covers entity %3 at %4, %5")
                                                         .arg(badge.x()).arg(badge.y()).arg(e.id).arg(on.u).arg(on.v)));
      }
    }
  }

  void typedFiguresMakeTheLineAndItsTies_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<double>("u");
    QTest::addColumn<double>("v");
    QTest::addColumn<QString>("ties");
    QTest::newRow("length and upright") << "50"
                                        << "90" << 20.0 << 60.0 << "Distance 50, Vertical";
    QTest::newRow("an angle") << "50"
                              << "30" << 20 + 50 * std::cos(M_PI / 6) << 10 + 25.0 << "Distance 50, Angle 30";
    QTest::newRow("minus ninety is upright") << "40"
                                             << "-90" << 20.0 << -30.0 << "Distance 40, Vertical";
    QTest::newRow("a half turn is level") << "10"
                                          << "180" << 10.0 << 10.0 << "Distance 10, Horizontal";
    // Only a length typed: the pointer's level alignment stays, with its tie.
    QTest::newRow("a sum as the length") << "2*15"
                                         << "" << 50.0 << 10.0 << "Horizontal, Distance 30";
  }

  void typedFiguresMakeTheLineAndItsTies() {
    QFETCH(QString, length);
    QFETCH(QString, angle);
    QFETCH(double, u);
    QFETCH(double, v);
    QFETCH(QString, ties);
    Click({20, 10});
    const SketchPointMm start = view->StrokeStart();
    // Without a typed angle the pointer gives the direction: along +u.
    MoveTo({60, 10});
    QCOMPARE(view->HoverSnapNow().kind, SketchSnapKind::Horizontal);
    Field("viewport.typed-first")->setFocus();
    Type(length);
    if (!angle.isEmpty()) {
      Key(Qt::Key_Tab);
      Type(angle);
    }
    Key(Qt::Key_Return);
    const SketchDoc& sketch = view->SketchNow();
    QCOMPARE(int(sketch.entities.size()), 1);
    QVERIFY(StrokeNearMm(sketch.entities[0].from, start));
    const SketchPointMm expected{start.u - 20 + u, start.v - 10 + v};
    QVERIFY2(StrokeNearMm(sketch.entities[0].to, expected),
             qPrintable(QString("%1, %2").arg(sketch.entities[0].to.u).arg(sketch.entities[0].to.v)));
    QCOMPARE(StrokeTiesSaid(sketch), ties);
    // A line landed from a click chain goes on from its end.
    QVERIFY(view->StrokeClicking());
    QVERIFY(StrokeNearMm(view->StrokeStart(), sketch.entities[0].to));
  }

  // In inches the length field names inches, shows the live length in them and keeps
  // what is typed there in millimetres.
  void aLengthTypedInInches() {
    const KeskTest::UnitsBack back;
    Figures::Now().system = Figures::System::Inches;
    Click({20, 10});
    const SketchPointMm start = view->StrokeStart();
    MoveTo({60, 10});
    QLineEdit* first = Field("viewport.typed-first");
    const double live = std::hypot(view->StrokeCurrent().u - start.u, view->StrokeCurrent().v - start.v);
    QCOMPARE(first->placeholderText(), QString::number(live / 25.4, 'f', 4));
    QVERIFY2(view->SketchTypedSaid().startsWith("typed fields  Length, in [] shows "), qPrintable(view->SketchTypedSaid()));
    first->setFocus();
    Type("2");
    Key(Qt::Key_Return);
    const SketchDoc& sketch = view->SketchNow();
    QCOMPARE(int(sketch.entities.size()), 1);
    QVERIFY2(StrokeNearMm(sketch.entities[0].to, {start.u + 50.8, start.v}),
             qPrintable(QString("%1, %2").arg(sketch.entities[0].to.u).arg(sketch.entities[0].to.v)));
    QCOMPARE(StrokeTiesSaid(sketch), QString("Horizontal, Distance 50.8"));
  }

  void digitsGoToTheStrokeNotToTheViewKeys() {
    QSignalSpy viewKeys(view, &ViewportWidget::ViewKeyPressed);
    Click({20, 10});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_3);
    QCOMPARE(Field("viewport.typed-first")->text(), QString("3"));
    QCOMPARE(viewKeys.count(), 0);
    // A Slot takes no figures: the same digit turns the view.
    view->SetSketchTool(SketchTool::Slot);
    Click({20, 10});
    QVERIFY(view->StrokeClicking());
    QVERIFY(view->TypedFrame()->isHidden());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_3);
    QCOMPARE(viewKeys.count(), 1);
    QCOMPARE(viewKeys.last().at(0).toString(), QString("Right"));
  }

  void enterWithZeroIsTooShort() {
    QSignalSpy nothing(view, &ViewportWidget::SketchDrewNothing);
    Click({20, 10});
    Type("0");
    Key(Qt::Key_Enter);
    QCOMPARE(nothing.count(), 1);
    QCOMPARE(nothing.last().at(0).toString(),
             QString("Line too short. Click a second point away from the first."));
    QVERIFY(view->SketchNow().entities.empty());
    QVERIFY(!view->StrokeClicking());
  }

  void chainsGoOnUntilAnEndpointAndBackspaceTakesThemBack() {
    const SketchPointMm a{20, 10}, b{60, 10}, c{60, 40};
    Click(a);
    Click(b);
    Click(c);
    SketchDoc& sketch = view->SketchNow();
    QCOMPARE(int(sketch.entities.size()), 2);
    const SketchPointMm second = sketch.entities[0].to;
    // The chain's lines meet: the second starts where the first ends, tied there.
    QVERIFY(StrokeNearMm(sketch.entities[1].from, second));
    QVERIFY(StrokeTiesSaid(sketch).contains("Coincident"));
    // Backspace with the view holding the keys: the Edit menu's Delete is not run.
    QSignalSpy deleted(deleting, &QAction::triggered);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(int(sketch.entities.size()), 1);
    QVERIFY(view->StrokeClicking());
    QVERIFY(StrokeNearMm(view->StrokeStart(), second));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Backspace);
    QVERIFY(sketch.entities.empty());
    QVERIFY(!view->StrokeClicking());
    QCOMPARE(deleted.count(), 0);
    // Landing on an existing endpoint closes the chain.
    Click(a);
    Click(b);
    Click(c);
    Click(a);
    QCOMPARE(int(sketch.entities.size()), 3);
    QVERIFY(StrokeNearMm(sketch.entities[2].to, sketch.entities[0].from));
    QVERIFY(!view->StrokeClicking());
  }

  void aDraggedLineDoesNotChain() {
    QTest::mousePress(view, Qt::LeftButton, {}, Pixel({20, 10}));
    MoveTo({40, 10}, Qt::LeftButton);
    MoveTo({60, 20}, Qt::LeftButton);
    QTest::mouseRelease(view, Qt::LeftButton, {}, Pixel({60, 20}));
    QCOMPARE(int(view->SketchNow().entities.size()), 1);
    QVERIFY(!view->StrokeClicking() && !view->StrokeDragging());
    QVERIFY(!view->TypedFrame() || view->TypedFrame()->isHidden());
  }

  void aTypedEndIsTiedOnlyWhenItFallsOnAPoint_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("tied");
    QTest::newRow("exactly on the end") << "30" << true;
    QTest::newRow("a thousandth short") << "29.999" << false;
  }

  void aTypedEndIsTiedOnlyWhenItFallsOnAPoint() {
    QFETCH(QString, length);
    QFETCH(bool, tied);
    SketchDoc& sketch = view->SketchNow();
    const int base = sketch.AddLine({10, 10}, {60, 10});
    const int side = sketch.AddLine({60, 10}, {60, 40});
    view->SketchTouched();
    // The click snaps to the side's top end, so the stroke starts exactly there.
    Click({60, 40});
    QVERIFY(StrokeNearMm(view->StrokeStart(), {60, 40}));
    Type(length);
    Key(Qt::Key_Tab);
    Type("270");
    Key(Qt::Key_Return);
    QCOMPARE(int(sketch.entities.size()), 3);
    const int made = sketch.entities.back().id;
    int endTies = 0;
    for (const SketchConstraint& c : sketch.constraints)
      if (c.kind == "Coincident" && !c.refs.empty() && c.refs[0] == SketchRef{made, SketchAt::End}) ++endTies;
    QCOMPARE(endTies, tied ? 1 : 0);
    QCOMPARE(StrokeTiesSaid(sketch).count("Vertical"), 1);
    Q_UNUSED(base);
    Q_UNUSED(side);
    // A tied end closes the chain; a free one goes on.
    QCOMPARE(view->StrokeClicking(), !tied);
  }

  void escapeStepsBackOutOfTheSketch() {
    QSignalSpy picked(view, &ViewportWidget::SketchPicked);
    QSignalSpy leave(view, &ViewportWidget::SketchLeaveWanted);
    QSignalSpy deleted(deleting, &QAction::triggered);
    Click({20, 10});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->StrokeClicking());
    QCOMPARE(view->SketchToolNow(), SketchTool::Line);
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(view->SketchToolNow(), SketchTool::Select);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(leave.count(), 0);
    // The window's nearest escape acts as the key does.
    view->SketchEscapeKey();
    QCOMPARE(leave.count(), 1);
    // With no stroke, Backspace is the window's Delete.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(deleted.count(), 1);
  }

  void aSelectClickAfterAMarkPicksTheEntity() {
    int along = 0, upright = 0;
    DrawTwoTiedLines(along, upright);
    QCOMPARE(view->SketchMarks().size(), 2);
    QSignalSpy picked(view, &ViewportWidget::SketchPicked);
    QSignalSpy parts(view, &ViewportWidget::PartSelected);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->SketchMarks()[0].rect.center().toPoint());
    QCOMPARE(view->SketchFiguresPicked(), QList<int>{0});
    const QPoint onAlong = Pixel({-30, 0}), onUpright = Pixel({30, -15});
    QVERIFY(!OnAMark(onAlong) && !OnAMark(onUpright));
    // The line lets the glyph go and is the only pick.
    QTest::mouseClick(view, Qt::LeftButton, {}, onAlong);
    QCOMPARE(view->SketchPicksNow(), QList<int>{along});
    QCOMPARE(view->SketchFiguresPicked(), QList<int>{});
    // Shift adds and takes away; a Shift click on nothing changes nothing.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, onUpright);
    QCOMPARE(view->SketchPicksNow(), (QList<int>{along, upright}));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, onAlong);
    QCOMPARE(view->SketchPicksNow(), QList<int>{upright});
    const QPoint empty = Pixel({-20, 15});
    QVERIFY(!OnAMark(empty));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, empty);
    QCOMPARE(view->SketchPicksNow(), QList<int>{upright});
    // A plain click on nothing empties the picks.
    QTest::mouseClick(view, Qt::LeftButton, {}, empty);
    QCOMPARE(view->SketchPicksNow(), QList<int>{});
    QCOMPARE(picked.count(), 6);
    QCOMPARE(parts.count(), 0);
  }

  void aSketchClickNeedsTheSketchesInScope_data() {
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("takes");
    QTest::newRow("all") << int(ViewportWidget::Scope::All) << true;
    QTest::newRow("model") << int(ViewportWidget::Scope::Model) << false;
    QTest::newRow("sketches") << int(ViewportWidget::Scope::Sketches) << true;
    QTest::newRow("results") << int(ViewportWidget::Scope::Results) << true;
  }

  void aSketchClickNeedsTheSketchesInScope() {
    QFETCH(int, scope);
    QFETCH(bool, takes);
    int along = 0, upright = 0;
    DrawTwoTiedLines(along, upright);
    QCOMPARE(view->SketchMarks().size(), 2);
    view->SetScope(ViewportWidget::Scope(scope));
    QSignalSpy picked(view, &ViewportWidget::SketchPicked);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->SketchMarks()[1].rect.center().toPoint());
    QCOMPARE(view->SketchFiguresPicked(), takes ? QList<int>{1} : QList<int>{});
    QTest::mouseClick(view, Qt::LeftButton, {}, Pixel({30, -15}));
    QCOMPARE(view->SketchPicksNow(), takes ? QList<int>{upright} : QList<int>{});
    QCOMPARE(picked.count(), takes ? 2 : 0);
  }

  void theKeptViewIsTheFirstOne() {
    view->StopSketch();
    const Camera before = view->CameraNow();
    view->KeepViewForSketch();
    view->CameraNow().distance = before.distance * 3;
    view->KeepViewForSketch();
    view->CameraNow().yaw = before.yaw + 1;
    QVERIFY(view->RestoreViewAfterSketch());
    QCOMPARE(view->CameraNow().distance, before.distance);
    QCOMPARE(view->CameraNow().yaw, before.yaw);
    QVERIFY(!view->RestoreViewAfterSketch());
    // An empty sketch with nothing drawn is framed on the plane's origin.
    view->StartSketch(SketchPlane::XZ);
    view->FrameSketchView();
    QCOMPARE(view->CameraNow().target, Vec3{});
  }
};

KESK_GL_ALONE_TEST(ViewportSketchHandTest)

#include "ViewportSketchHandTest.moc"
