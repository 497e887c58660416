/*
 * Paints a sketch's constraint glyphs, dimension figures and angle arcs into an off-screen image,
 * then checks where they land, which colours they take and how picking, editing and finding them
 * behaves. A typical test opens a sketch on a ViewportWidget that is not shown, adds entities and
 * constraints through SketchNow(), paints with PaintGlyphMarks and reads SketchMarks(). Those
 * marks describe the last painted frame, so painting has to come before reading them or calling
 * the pick and find methods that rely on them. Mouse clicks are replaced by direct calls to
 * PickSketchMark and EditFigureAt. The unit system is shared through Figures::Now(), which is
 * reset around each test.
 */
#include "KeskTest.h"

#include "common/Figures.h"
#include "projectfiles/Sketch.h"
#include "sketch/SketchShapes.h"
#include "viewport/ViewportWidget.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Fills in only the kind and the references. A constraint that shows a figure also needs hasValue
// and value set by the caller, and an angle needs degrees as well.
SketchConstraint GlyphTie(const char* kind, std::vector<SketchRef> refs) {
  SketchConstraint c;
  c.kind = kind;
  c.refs = std::move(refs);
  return c;
}

// A view of 400 x 300 looking at an open sketch on XY.
void OpenGlyphSketch(ViewportWidget& view) {
  // The sketch is still empty when it is framed. Shapes added later do not reframe it, so their
  // pixel positions follow from this one view.
  view.resize(400, 300);
  view.StartSketch(SketchPlane::XY);
  view.FrameSketchView();
}

// Paints the glyph pass, the figures and the angle pass as a frame does; the image.
QImage PaintGlyphMarks(ViewportWidget& view) {
  // The image has the view's own size, so a mark's rectangle in view pixels can be used directly
  // to read pixels from the image.
  QImage image(view.width(), view.height(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is filled before anything is painted or read back.
  image.fill(Qt::black);
  QPainter painter(&image);
  // The order of the passes sets the order of SketchMarks(): glyphs first, then lengths and
  // diameters, then angles. Tests that index the marks rely on this, and the index differs from
  // the constraint's own index once badges and figures are mixed.
  view.DrawSketchGlyphs(painter);
  view.DrawSketchDimensions(painter);
  view.DrawAngleArcs(painter);
  return image;
}

// Maps a sketch point to view pixels for the expected positions. A point that cannot be mapped
// ends the whole run through qFatal, since this helper has no test result to fail.
QPointF GlyphPixelOf(const ViewportWidget& view, const SketchPointMm& p) {
  QPointF pixel;
  QString why;
  if (!view.SketchPixelFor(p, pixel, why)) qFatal("%s", qPrintable(why));
  return pixel;
}

// Inside a glyph's box, the ink that stands out most from the box fill.
QColor GlyphSymbolInk(const QImage& image, const QRectF& mark) {
  // Trimming 4 px from each side keeps the box's border out of the search: an 18 px badge leaves a
  // 10 px square around its symbol.
  const QRect box = mark.adjusted(4, 4, -4, -4).toRect();
  // The search starts from the fill colour with a distance of 0, so a box without any symbol
  // returns the fill itself.
  QColor best(0x2f, 0x2f, 0x2f);
  int most = 0;
  // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
  // both loops.
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The distance is the sum of the three channel differences. Ink of 0xc0 in each channel
      // scores 3 * (192 - 47) = 435, while a blended edge pixel scores less and loses to the full
      // ink.
      const int off = std::abs(c.red() - 0x2f) + std::abs(c.green() - 0x2f) + std::abs(c.blue() - 0x2f);
      if (off > most) {
        most = off;
        best = c;
      }
    }
  return best;
}

// The tolerance is a straight-line distance: a centre half a pixel off on one axis passes (0.5),
// one half a pixel off on both axes fails (about 0.71).
bool GlyphNear(const QPointF& a, const QPointF& b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y()) < 0.6;
}

}  // namespace

// The glyphs of a sketch's constraints and its angle arcs, the marks they leave, and
// the pick, find and list readers of those marks.
class ViewportSketchGlyphsTest : public QObject {
  Q_OBJECT

 private slots:
  // Now() hands out the shared setting itself, so the assignment resets it for whatever reads it
  // next.
  void init() { Figures::Now() = Figures::Setting(); }
  // Qt Test runs this even when a check has failed and left the test early, so a unit chosen by
  // one row cannot leak into the next.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  // A dimension's figure is a length in the chosen unit system with its unit; an angle
  // stays in degrees whatever the system.
  void dimensionFiguresFollowTheUnitSystem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("figure");
    // The systems travel through the table as plain ints and are cast back in the test, which
    // spares the enum a metatype registration.
    const int mm = int(Figures::System::Millimetres), m = int(Figures::System::Metres),
              in = int(Figures::System::Inches);
    QTest::newRow("length in mm") << "Distance" << 70.0 << mm << "70 mm";
    // Inch figures keep four significant figures: 70 / 25.4 = 2.7559 is written 2.756.
    QTest::newRow("length in in") << "Distance" << 70.0 << in << "2.756 in";
    QTest::newRow("length in m") << "Distance" << 70.0 << m << "0.07 m";
    QTest::newRow("x in in") << "DistanceX" << 25.4 << in << "x 1 in";
    QTest::newRow("y in in") << "DistanceY" << 28.0 << in << "y 1.102 in";
    QTest::newRow("radius in mm") << "Radius" << 2.5 << mm << "R2.5 mm";
    QTest::newRow("radius in in") << "Radius" << 10.0 << in << "R0.3937 in";
    QTest::newRow("diameter in in") << "Diameter" << 20.0 << in << "\u23000.7874 in";
    QTest::newRow("40 mm across in in, four figures") << "DistanceX" << 40.0 << in << "x 1.575 in";
    // Leading zeros do not count as figures: 8.5 / 25.4 = 0.33465 becomes 0.3346, not 0.33465.
    QTest::newRow("8.5 mm diameter in in, never five places") << "Diameter" << 8.5 << in << "\u23000.3346 in";
    // Trailing zeros are dropped: 38.1 / 25.4 is exactly 1.5 and is not padded to 1.500.
    QTest::newRow("1.5 in typed reads as typed") << "Distance" << 38.1 << in << "1.5 in";
    QTest::newRow("angle in in") << "Angle" << 30.0 << in << "30 deg";
  }
  void dimensionFiguresFollowTheUnitSystem() {
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(int, system);
    QFETCH(QString, figure);
    Figures::Now().system = Figures::System(system);
    QCOMPARE(SketchDimensionFigure(kind, value), figure);
  }

  // The figure drawn over the sketch is that text: its box is as wide as the inch figure.
  void aDrawnLengthIsWrittenInInches() {
    Figures::Now().system = Figures::System::Inches;
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int line = sketch.AddLine({-35, 0}, {35, 0});
    SketchConstraint length = GlyphTie("Distance", {{line, SketchAt::Whole}});
    length.hasValue = true;
    length.value = 70;
    sketch.AddConstraint(length);
    QImage image(view.width(), view.height(), QImage::Format_ARGB32);
    // Takes the default font of a painter on such an image, the same starting font PaintGlyphMarks
    // gets. The temporary painter ends with this statement and so lets go of the image.
    QFont font = QPainter(&image).font();
    PaintGlyphMarks(view);
    QCOMPARE(view.SketchMarks().size(), 1);
    // Size and weight have to match those the dimension pass draws with, or the measured text
    // width no longer agrees with the box.
    font.setPixelSize(11);
    font.setWeight(QFont::Weight(500));
    // The text itself is not stored where the test reads, so the width stands in for it: the
    // advance of the expected text plus 4 px.
    QCOMPARE(view.SketchMarks()[0].rect.width(), QFontMetrics(font).horizontalAdvance("2.756 in") + 4.0);
  }

  // The same line is drawn in both directions, because the row of glyphs follows the line's
  // direction while the side it stands on must not change.
  void glyphsBesideALineLineUpBelowIt_data() {
    QTest::addColumn<bool>("leftward");
    QTest::newRow("drawn rightward") << false;
    QTest::newRow("drawn leftward") << true;
  }

  void glyphsBesideALineLineUpBelowIt() {
    QFETCH(bool, leftward);
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const SketchPointMm a{-20, 5}, b{20, 5};
    // Only the order of the ends differs, so a and b still name the left and right ends in both
    // rows.
    const int line = leftward ? sketch.AddLine(b, a) : sketch.AddLine(a, b);
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    // The same constraint is added twice on purpose: both are kept, and they give two badges that
    // compete for one place.
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    const QPointF left = GlyphPixelOf(view, a), right = GlyphPixelOf(view, b), middle = (left + right) / 2;
    // The offsets checked below are plain screen offsets, which hold only if the line is level in
    // the view and u runs to the right.
    QVERIFY2(std::fabs(left.y() - right.y()) < 0.01 && left.x() < right.x(), "the sketch's u runs rightward");
    PaintGlyphMarks(view);
    const QList<ViewportWidget::SketchMark>& marks = view.SketchMarks();
    QCOMPARE(marks.size(), 2);
    // 14 px below the line, the second 18 px on towards the line's end.
    QVERIFY(GlyphNear(marks[0].rect.center(), middle + QPointF(0, 14)));
    // A step of 18 px equals the badge's width, so the two boxes stand side by side. A line drawn
    // leftward has its end on the left, which turns the step into -18.
    QVERIFY(GlyphNear(marks[1].rect.center(), middle + QPointF(leftward ? -18 : 18, 14)));
    QCOMPARE(marks[0].rect.size(), QSizeF(18, 18));
    // A mark's constraint is an index into the sketch's constraints, while its entity is an entity
    // id.
    QCOMPARE(marks[1].constraint, 1);
    QCOMPARE(marks[1].entity, line);
    QVERIFY(!marks[1].figure);
  }

  // Three constraints meet at the point (30, 10). The Coincident one becomes a dot on the point,
  // and the other two become badges that must find room near it without touching each other or the
  // circle.
  void pointGlyphsStandInARowBesideTheDot() {
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int one = sketch.AddLine({10, 10}, {30, 10});
    const int two = sketch.AddLine({30, 10}, {30, 30});
    // With its centre at u = 50 and a radius of 20, the circle's leftmost point is (30, 10), the
    // end of the first line.
    const int round = sketch.AddCircle({50, 10}, 20, false);
    sketch.AddConstraint(GlyphTie("Coincident", {{one, SketchAt::End}, {two, SketchAt::Start}}));
    sketch.AddConstraint(GlyphTie("PointOnObject", {{one, SketchAt::End}, {round, SketchAt::Whole}}));
    sketch.AddConstraint(GlyphTie("Tangent", {{one, SketchAt::End}, {round, SketchAt::Whole}}));
    // At the origin: the mark stands by the entity, not by the origin.
    sketch.AddConstraint(GlyphTie("Coincident", {{-1, SketchAt::Whole}, {two, SketchAt::End}}));
    const QPointF corner = GlyphPixelOf(view, {30, 10});
    const QImage image = PaintGlyphMarks(view);
    const QList<ViewportWidget::SketchMark>& marks = view.SketchMarks();
    QCOMPARE(marks.size(), 4);
    QVERIFY(GlyphNear(marks[0].rect.center(), corner));
    QCOMPARE(marks[0].rect.size(), QSizeF(10, 10));
    // Beside the dot, apart, and off the circle through the point, which runs up and to
    // the right of it, where a badge usually stands.
    for (int i : {1, 2}) {
      const QPointF at = marks[i].rect.center();
      // Standing clear must not push a badge far away: its centre stays within 40 px of the point
      // it belongs to.
      QVERIFY2(std::hypot(at.x() - corner.x(), at.y() - corner.y()) < 40, qPrintable(QString::number(i)));
      // Walks the circle in half-degree steps and requires each sampled point to lie outside the
      // badge.
      for (int k = 0; k < 720; ++k) {
        const double t = 2 * M_PI * k / 720;
        QVERIFY(!marks[i].rect.contains(GlyphPixelOf(view, {50 + 20 * std::cos(t), 10 + 20 * std::sin(t)})));
      }
    }
    QVERIFY(!marks[1].rect.intersects(marks[2].rect));
    // The reference to the origin, entity -1, comes first in this constraint, yet the mark carries
    // the id of the real entity.
    QCOMPARE(marks[3].entity, two);
    // The dot is drawn on the point in the glyph ink.
    QCOMPARE(image.pixelColor(corner.toPoint()), QColor(0xc0, 0xc0, 0xc0));
    const QPointF end = GlyphPixelOf(view, {30, 30});
    // Each glyph is reported as its kind, entity id and centre in whole pixels, in mark order. The
    // two Coincident entries are compared with the points themselves, since their dots sit right
    // on them.
    QCOMPARE(
        view.SketchGlyphsSaid(),
        (QStringList{
            QString("Coincident  %1  %2, %3").arg(one).arg(corner.x(), 0, 'f', 0).arg(corner.y(), 0, 'f', 0),
            QString("PointOnObject  %1  %2, %3")
                .arg(one)
                .arg(marks[1].rect.center().x(), 0, 'f', 0)
                .arg(marks[1].rect.center().y(), 0, 'f', 0),
            QString("Tangent  %1  %2, %3")
                .arg(one)
                .arg(marks[2].rect.center().x(), 0, 'f', 0)
                .arg(marks[2].rect.center().y(), 0, 'f', 0),
            QString("Coincident  %1  %2, %3").arg(two).arg(end.x(), 0, 'f', 0).arg(end.y(), 0, 'f', 0)}));
  }

  void coloursOfPickedAndTroubledGlyphs() {
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int line = sketch.AddLine({-20, 0}, {20, 0});
    const int upright = sketch.AddLine({40, -20}, {40, 20});
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    sketch.AddConstraint(GlyphTie("Vertical", {{upright, SketchAt::Whole}}));
    // The names go to the constraints in order, so c2 is the Vertical one. The solution names
    // troubled constraints, while picks use indexes.
    QVERIFY(sketch.TakeConstraintNames({"c1", "c2"}));
    SketchSolution solution;
    solution.answered = true;
    solution.redundant = QStringList{"c2"};
    view.SetSketchSolution(solution);
    // Both constraints are picked, so the second is picked and redundant at once and shows which
    // colour takes precedence.
    view.SetSketchFiguresPicked({0, 1});
    QImage image = PaintGlyphMarks(view);
    const QColor picked = GlyphSymbolInk(image, view.SketchMarks()[0].rect);
    const QColor trouble = GlyphSymbolInk(image, view.SketchMarks()[1].rect);
    QVERIFY2(picked.blue() > picked.red() + 60, qPrintable(picked.name()));
    // In trouble wins over picked.
    QVERIFY2(trouble.red() > trouble.blue() + 60, qPrintable(trouble.name()));
    // Only the picks are cleared. The solution still lists c2 as redundant, so the plain colour is
    // read from the first mark alone.
    view.SetSketchFiguresPicked({});
    image = PaintGlyphMarks(view);
    const QColor plain = GlyphSymbolInk(image, view.SketchMarks()[0].rect);
    // Grey means that red and blue nearly agree. The box fill is grey too, so red must also exceed
    // 90, well above the fill's 47, to prove that a symbol was found.
    QVERIFY2(std::abs(plain.red() - plain.blue()) < 8 && plain.red() > 90, qPrintable(plain.name()));
  }

  void pickShiftPickAndUnpick() {
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int line = sketch.AddLine({-20, 0}, {20, 0});
    const int upright = sketch.AddLine({40, -20}, {40, 20});
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    sketch.AddConstraint(GlyphTie("Vertical", {{upright, SketchAt::Whole}}));
    SketchConstraint angle = GlyphTie("Angle", {{line, SketchAt::Whole}, {upright, SketchAt::Whole}});
    angle.hasValue = true;
    angle.value = 90;
    angle.degrees = true;
    sketch.AddConstraint(angle);
    PaintGlyphMarks(view);
    // A copy keeps the positions of this one frame for the clicks that follow.
    const QList<ViewportWidget::SketchMark> marks = view.SketchMarks();
    QCOMPARE(marks.size(), 3);
    QSignalSpy picked(&view, &ViewportWidget::SketchPicked);
    QSignalSpy opened(&view, &ViewportWidget::SketchFigureClicked);
    // The second argument says whether the click extends the picks, as Shift does. Without it the
    // clicked mark replaces them.
    QVERIFY(view.PickSketchMark(marks[0].rect.center(), false));
    QCOMPARE(view.SketchFiguresPicked(), QList<int>{0});
    QVERIFY(view.PickSketchMark(marks[1].rect.center(), true));
    QCOMPARE(view.SketchFiguresPicked(), (QList<int>{0, 1}));
    // An extending click on a mark that is already picked takes it out again, so {0, 1} becomes
    // {1}.
    QVERIFY(view.PickSketchMark(marks[0].rect.center(), true));
    QCOMPARE(view.SketchFiguresPicked(), QList<int>{1});
    // SketchPicked is emitted once per click that hits a mark, including the one that unpicks.
    QCOMPARE(picked.count(), 3);
    QCOMPARE(opened.count(), 0);
    // A plain click picks only the glyph; one on an angle figure opens it.
    QVERIFY(view.PickSketchMark(marks[0].rect.center(), false));
    QCOMPARE(view.SketchFiguresPicked(), QList<int>{0});
    QVERIFY(marks[2].figure);
    // Even an extending click on a figure replaces the picks, here {0} by {2}, and opens the
    // figure with its constraint index.
    QVERIFY(view.PickSketchMark(marks[2].rect.center(), true));
    QCOMPARE(view.SketchFiguresPicked(), QList<int>{2});
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.last().at(0).toInt(), 2);
    // No mark lies near the view's corner. The miss returns false and emits nothing, so the count
    // stays at the three picks above plus the two since.
    QVERIFY(!view.PickSketchMark(QPointF(2, 2), false));
    QCOMPARE(picked.count(), 5);
  }

  void aDoubleClickEditsOnlyAFigure() {
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int line = sketch.AddLine({-20, 0}, {20, 0});
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    SketchConstraint length = GlyphTie("Distance", {{line, SketchAt::Whole}});
    length.hasValue = true;
    length.value = 40;
    sketch.AddConstraint(length);
    PaintGlyphMarks(view);
    QCOMPARE(view.SketchMarks().size(), 2);
    const ViewportWidget::SketchMark glyph = view.SketchMarks()[0], figure = view.SketchMarks()[1];
    QVERIFY(figure.figure && !glyph.figure);
    QSignalSpy picked(&view, &ViewportWidget::SketchPicked);
    QSignalSpy opened(&view, &ViewportWidget::SketchFigureClicked);
    // A glyph has no value to edit, so a double click on it is refused and nothing opens.
    QVERIFY(!view.EditFigureAt(glyph.rect.center()));
    QCOMPARE(opened.count(), 0);
    // The glyph is picked first to show that editing the figure replaces the pick. Setting picks
    // this way emits no SketchPicked, which is why the count below is 1.
    view.SetSketchFiguresPicked({0});
    QVERIFY(view.EditFigureAt(figure.rect.center()));
    QCOMPARE(view.SketchFiguresPicked(), QList<int>{1});
    QCOMPARE(picked.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.last().at(0).toInt(), 1);
    // Closing the sketch ends editing: the same pixel that opened the figure a moment ago is now
    // refused.
    view.StopSketch();
    QVERIFY(!view.EditFigureAt(figure.rect.center()));
  }

  void anglesDrawAnArcAndAFigure() {
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int one = sketch.AddLine({10, 10}, {40, 10});
    const int two = sketch.AddLine({10, 10}, {40, 40});
    SketchConstraint angle = GlyphTie("Angle", {{one, SketchAt::Whole}, {two, SketchAt::Whole}});
    angle.hasValue = true;
    angle.value = 45;
    angle.degrees = true;
    sketch.AddConstraint(angle);
    PaintGlyphMarks(view);
    QCOMPARE(view.SketchMarks().size(), 1);
    const ViewportWidget::SketchMark figure = view.SketchMarks().front();
    QCOMPARE(figure.kind, QString("Angle"));
    // An angle refers to two lines, and its mark carries the id of the first one.
    QCOMPARE(figure.entity, one);
    // The figure stands 1.55 times the 32 px arc radius from the corner, halfway round.
    const QPointF corner = GlyphPixelOf(view, {10, 10});
    // Half of 45 degrees is pi / 8. The direction is taken between two mapped points, so the
    // downward y of the screen is already accounted for.
    const QPointF toward = GlyphPixelOf(view, {10 + std::cos(M_PI / 8), 10 + std::sin(M_PI / 8)}) - corner;
    const QPointF off = figure.rect.center() - corner;
    // 1.55 * 32 = 49.6 px, with 1 px allowed for rounding.
    QVERIFY2(std::fabs(std::hypot(off.x(), off.y()) - 49.6) < 1,
             qPrintable(QString::number(std::hypot(off.x(), off.y()))));
    // The cross product divided by the length of toward is the distance from the bisector, so this
    // keeps the figure's centre within 1.5 px of it.
    QVERIFY(std::fabs(off.x() * toward.y() - off.y() * toward.x()) <
            1.5 * std::hypot(toward.x(), toward.y()));
  }

  // A hole's diameter and the badge of its fix, a line's length and its badge, and an
  // angle's figure: none covers another, however small the hole is drawn.
  void figuresAndBadgesDoNotCoverEachOther_data() {
    QTest::addColumn<double>("radius");
    QTest::newRow("a pin hole") << 1.0;
    QTest::newRow("a small hole") << 3.0;
    QTest::newRow("a hole") << 8.0;
  }
  void figuresAndBadgesDoNotCoverEachOther() {
    QFETCH(double, radius);
    ViewportWidget view;
    OpenGlyphSketch(view);
    SketchDoc& sketch = view.SketchNow();
    const int hole = sketch.AddCircle({0, 0}, radius, false);
    sketch.AddConstraint(GlyphTie("Block", {{hole, SketchAt::Whole}}));
    SketchConstraint across = GlyphTie("Diameter", {{hole, SketchAt::Whole}});
    across.hasValue = true;
    // The value follows the radius of the row, so figure and geometry agree.
    across.value = 2 * radius;
    sketch.AddConstraint(across);
    const int edge = sketch.AddLine({-30, -25}, {30, -25});
    // A short side rising 4 over 4, at 45 degrees to the edge, so the angle's figure has to share
    // a crowded corner with the edge's badge and length.
    const int side = sketch.AddLine({-30, -25}, {-26, -21});
    sketch.AddConstraint(GlyphTie("Horizontal", {{edge, SketchAt::Whole}}));
    SketchConstraint length = GlyphTie("Distance", {{edge, SketchAt::Whole}});
    length.hasValue = true;
    length.value = 60;
    sketch.AddConstraint(length);
    SketchConstraint angle = GlyphTie("Angle", {{edge, SketchAt::Whole}, {side, SketchAt::Whole}});
    angle.hasValue = true;
    angle.value = 45;
    angle.degrees = true;
    sketch.AddConstraint(angle);
    PaintGlyphMarks(view);
    const QList<ViewportWidget::SketchMark>& marks = view.SketchMarks();
    QCOMPARE(marks.size(), 5);
    // Compares each pair once. QRectF::intersects is false for boxes that merely share an edge, so
    // marks may touch.
    for (int i = 0; i < marks.size(); ++i)
      for (int j = i + 1; j < marks.size(); ++j)
        QVERIFY2(!marks[i].rect.intersects(marks[j].rect),
                 qPrintable(QString("%1 covers %2").arg(marks[i].kind, marks[j].kind)));
    // The diameter still stands by its hole, up and to the right of it.
    const QPointF centre = GlyphPixelOf(view, {0, 0});
    // The diameter is constraint 1 but mark 2, because the glyph pass has already left the Block
    // and Horizontal badges at 0 and 1.
    const ViewportWidget::SketchMark& figure = marks[2];
    QCOMPARE(figure.kind, QString("Diameter"));
    // Pixel y grows downward, so a figure above the centre has the smaller y.
    QVERIFY(figure.rect.center().x() > centre.x() && figure.rect.center().y() < centre.y());
  }

  // The day's plate, 70 by 28 with a 20 mm hole at its middle, as the rectangle and
  // circle tools make it with typed sizes: every figure stands clear of every badge.
  void thePlatesFiguresStandClearOfItsBadges_data() {
    QTest::addColumn<QSize>("view");
    QTest::newRow("a small view") << QSize(400, 300);
    QTest::newRow("a desktop's view") << QSize(1300, 760);
    QTest::newRow("a laptop's view") << QSize(760, 520);
  }
  void thePlatesFiguresStandClearOfItsBadges() {
    QFETCH(QSize, view);
    ViewportWidget widget;
    widget.resize(view);
    widget.StartSketch(SketchPlane::XY);
    SketchDoc& sketch = widget.SketchNow();
    SketchShapeMade made;
    std::string why;
    QVERIFY(SketchRectangle(sketch, {-35, -14}, {35, 14}, made, why));
    std::vector<SketchConstraint> sizes;
    // This call only fills sizes; the loop after it puts the constraints into the sketch. The
    // rectangle's first entity is a side along u and takes the width, the second takes the height.
    QVERIFY(SketchConstraintsFromPicks(sketch, {made.entities[0]}, "DistanceX", 70, sizes, why));
    for (const SketchConstraint& c : sizes) sketch.AddConstraint(c);
    QVERIFY(SketchConstraintsFromPicks(sketch, {made.entities[1]}, "DistanceY", 28, sizes, why));
    for (const SketchConstraint& c : sizes) sketch.AddConstraint(c);
    const int hole = sketch.AddCircle({0, 0}, 10, false);
    // Entity -1 stands for the sketch's own origin, so this ties the hole's centre to (0, 0).
    sketch.AddConstraint(GlyphTie("Coincident", {{hole, SketchAt::Centre}, {-1, SketchAt::Start}}));
    SketchConstraint across = GlyphTie("Diameter", {{hole, SketchAt::Whole}});
    across.hasValue = true;
    across.value = 20;
    sketch.AddConstraint(across);
    // Framed after the plate is drawn, so the scale, and with it the room between marks, depends
    // on both the plate and the size of the view.
    widget.FrameSketchView();
    PaintGlyphMarks(widget);
    const QList<ViewportWidget::SketchMark>& marks = widget.SketchMarks();
    for (int i = 0; i < marks.size(); ++i)
      for (int j = i + 1; j < marks.size(); ++j)
        QVERIFY2(!marks[i].rect.intersects(marks[j].rect),
                 qPrintable(QString("%1 covers %2").arg(marks[i].kind, marks[j].kind)));
  }

  // A rectangle typed 40 by 20 and a circle typed 8 across, as drawn on a fresh sketch:
  // every figure stands clear of the lines, the circle, the points' crosses and the other
  // marks, and beside what it measures.
  void typedFiguresStandClearOfTheGeometry_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QPointF>("hole");
    // The rectangle runs from (-15, -16) to (25, 4), so its middle is (5, -6).
    QTest::newRow("the desktop's day, the hole at the middle") << QSize(1297, 695) << false << QPointF(5, -6);
    QTest::newRow("drawn from the far corner") << QSize(1297, 695) << true << QPointF(5, -6);
    // With a radius of 4 the hole reaches u = 24, which leaves 1 mm to the right side at u = 25
    // and little room for a figure between them.
    QTest::newRow("the hole by the right side") << QSize(1297, 695) << false << QPointF(20, -6);
    QTest::newRow("a laptop's view") << QSize(760, 520) << false << QPointF(5, -6);
    QTest::newRow("a small view") << QSize(400, 300) << true << QPointF(5, -6);
  }
  void typedFiguresStandClearOfTheGeometry() {
    QFETCH(QSize, view);
    QFETCH(bool, backwards);
    QFETCH(QPointF, hole);
    ViewportWidget widget;
    widget.resize(view);
    widget.StartSketch(SketchPlane::XY);
    // Here the empty sketch is framed before anything is drawn, as on a fresh sketch, so the view
    // is not fitted to the shapes.
    widget.FrameSketchView();
    SketchDoc& sketch = widget.SketchNow();
    SketchShapeMade made;
    std::string why;
    const SketchPointMm a{-15, -16}, b{25, 4};
    QVERIFY(SketchRectangle(sketch, backwards ? b : a, backwards ? a : b, made, why));
    std::vector<SketchConstraint> sizes;
    QVERIFY(SketchConstraintsFromPicks(sketch, {made.entities[0]}, "DistanceX", 40, sizes, why));
    for (const SketchConstraint& c : sizes) sketch.AddConstraint(c);
    // The same vector is reused. If it still held the width, the loop below would add that
    // constraint a second time and upset the count of figures at the end.
    QVERIFY(SketchConstraintsFromPicks(sketch, {made.entities[1]}, "DistanceY", 20, sizes, why));
    for (const SketchConstraint& c : sizes) sketch.AddConstraint(c);
    const int circle = sketch.AddCircle({hole.x(), hole.y()}, 4, false);
    SketchConstraint across = GlyphTie("Diameter", {{circle, SketchAt::Whole}});
    across.hasValue = true;
    across.value = 8;
    sketch.AddConstraint(across);
    PaintGlyphMarks(widget);
    const QList<ViewportWidget::SketchMark>& marks = widget.SketchMarks();
    // Every drawn point of the geometry, a pixel apart, and the points with a cross.
    std::vector<QPointF> ink, crosses;
    for (const SketchEntity& e : sketch.entities) {
      if (e.kind == SketchEntityKind::Line) {
        const QPointF from = GlyphPixelOf(widget, e.from), to = GlyphPixelOf(widget, e.to);
        // The extra step keeps the samples less than a pixel apart and avoids dividing by zero for
        // a line with no length.
        const int steps = int(std::hypot(to.x() - from.x(), to.y() - from.y())) + 1;
        for (int k = 0; k <= steps; ++k) ink.push_back(from + (to - from) * (double(k) / steps));
        crosses.push_back(from);
        crosses.push_back(to);
      } else {
        // Anything that is not a line is sampled as a full circle around from: 720 steps of pi /
        // 360.
        for (int k = 0; k < 720; ++k) {
          const double t = k * M_PI / 360;
          ink.push_back(GlyphPixelOf(widget, {e.from.u + e.radius * std::cos(t), e.from.v + e.radius * std::sin(t)}));
        }
        crosses.push_back(GlyphPixelOf(widget, e.from));
      }
    }
    int figures = 0;
    for (int i = 0; i < marks.size(); ++i) {
      const ViewportWidget::SketchMark& mark = marks[i];
      // This runs before badges are skipped, so pairs of badges are compared as well as pairs with
      // a figure.
      for (int j = i + 1; j < marks.size(); ++j)
        QVERIFY2(!mark.rect.intersects(marks[j].rect), qPrintable(QString("%1 covers %2").arg(mark.kind, marks[j].kind)));
      // Badges are left out of the checks below, which hold only figures clear of the geometry.
      if (!mark.figure) continue;
      ++figures;
      for (const QPointF& p : ink)
        QVERIFY2(!mark.rect.contains(p), qPrintable(QString("the %1 figure crosses the geometry at %2, %3")
                                                        .arg(mark.kind).arg(p.x()).arg(p.y())));
      // The margin of 4 px on each side leaves room for the arms of the cross, not just its
      // middle.
      for (const QPointF& p : crosses)
        QVERIFY2(!mark.rect.adjusted(-4, -4, 4, 4).contains(p),
                 qPrintable(QString("the %1 figure covers the cross at %2, %3").arg(mark.kind).arg(p.x()).arg(p.y())));
      // Beside what it measures: within 40 pixels of that piece.
      const SketchEntity* measured = sketch.Find(mark.entity);
      // Find looks the entity up by id. The check stops the test here if there is none, before the
      // pointer is used.
      QVERIFY(measured);
      double nearest = 1e9;
      // 201 samples cover both ends of a line. For a circle the last one falls on the first again.
      for (int k = 0; k <= 200; ++k) {
        const double t = k / 200.0;
        const SketchPointMm at =
            measured->kind == SketchEntityKind::Line
                ? SketchPointMm{measured->from.u + (measured->to.u - measured->from.u) * t,
                                measured->from.v + (measured->to.v - measured->from.v) * t}
                : SketchPointMm{measured->from.u + measured->radius * std::cos(2 * M_PI * t),
                                measured->from.v + measured->radius * std::sin(2 * M_PI * t)};
        const QPointF p = GlyphPixelOf(widget, at);
        // The horizontal gap from the point to the box, 0 when the point lies within its width:
        // for a box from 100 to 140, p.x = 90 gives 10 and p.x = 120 gives 0. dy does the same
        // vertically.
        const double dx = std::max({mark.rect.left() - p.x(), 0.0, p.x() - mark.rect.right()});
        const double dy = std::max({mark.rect.top() - p.y(), 0.0, p.y() - mark.rect.bottom()});
        nearest = std::min(nearest, std::hypot(dx, dy));
      }
      QVERIFY2(nearest <= 40, qPrintable(QString("the %1 figure stands %2 px from what it measures").arg(mark.kind).arg(nearest)));
    }
    // Width, height and diameter make three. Without this count the test would pass if no figure
    // were drawn at all.
    QCOMPARE(figures, 3);
  }

  void arcSteps_data() {
    // The expected counts fit one step per 4 degrees, rounded up, with at least 8: 90 / 4 = 22.5
    // gives 23, 33 / 4 = 8.25 gives 9, and 20 / 4 = 5 is raised to 8. The sign of the sweep does
    // not matter.
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("steps");
    QTest::newRow("a right angle") << 90.0 << 23;
    QTest::newRow("twenty degrees") << 20.0 << 8;
    QTest::newRow("clockwise") << -90.0 << 23;
    QTest::newRow("just past a step") << 33.0 << 9;
  }

  void arcSteps() {
    QFETCH(double, sweep);
    QFETCH(int, steps);
    QCOMPARE(ViewportWidget::AngleArcSteps(sweep), steps);
  }

  void findingAGlyphOrSayingWhatIsDrawn() {
    ViewportWidget view;
    QPointF pixel;
    QString why;
    // The refusal gives its reason through the last argument, and a closed sketch is reported
    // differently from an open one without the mark.
    QVERIFY(!view.SketchGlyphPixel("Horizontal", 7, pixel, why));
    QCOMPARE(why, QString("no sketch is open, so no constraint is drawn"));
    QCOMPARE(view.SketchGlyphsSaid(), QStringList());
    OpenGlyphSketch(view);
    PaintGlyphMarks(view);
    QVERIFY(!view.SketchGlyphPixel("Horizontal", 7, pixel, why));
    QCOMPARE(why, QString("no Horizontal mark stands by #7 in the last frame; drawn are: none"));
    SketchDoc& sketch = view.SketchNow();
    const int line = sketch.AddLine({-20, 0}, {20, 0});
    sketch.AddConstraint(GlyphTie("Horizontal", {{line, SketchAt::Whole}}));
    sketch.AddConstraint(GlyphTie("Block", {{line, SketchAt::Whole}}));
    // The search reads the last frame, so the new constraints can be found only after another
    // paint.
    PaintGlyphMarks(view);
    // Both the kind and the entity must match. The refusal then lists the kind and entity of each
    // drawn mark, which helps the caller correct the request.
    QVERIFY(!view.SketchGlyphPixel("Horizontal", 7, pixel, why));
    QCOMPARE(why,
             QString("no Horizontal mark stands by #7 in the last frame; drawn are: Horizontal %1, Block %1")
                 .arg(line));
    QVERIFY(view.SketchGlyphPixel("Block", line, pixel, why));
    QCOMPARE(pixel, view.SketchMarks()[1].rect.center());
    // With Show Constraints off the glyph pass leaves no marks.
    view.SetSketchShow("Show Constraints", false);
    // Switching the setting is followed by a fresh paint, because the marks belong to a frame.
    // This sketch has no dimension or angle, so no other pass adds a mark.
    PaintGlyphMarks(view);
    QVERIFY(view.SketchMarks().isEmpty());
  }
};

KESK_TEST(ViewportSketchGlyphsTest)

#include "ViewportSketchGlyphsTest.moc"
