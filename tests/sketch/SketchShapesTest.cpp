/*
 * Runs the sketch shape tools on known strokes and compares the geometry, ties, note, anchors and
 * measures they produce with written-out rows. Each tool has a data function and a test function;
 * the test builds the base sketch and a pre-filled record, calls the tool and hands the outcome to
 * CheckShape, which fetches the shared columns of the current row. Entities and ties are turned
 * into short text first, so a row can be read as a drawing. A separate randomised test checks that
 * tied points meet, and the last test covers the mapping between tools and their names.
 */
#include "KeskTest.h"
#include "SketchTestSupport.h"

#include "sketch/SketchShapes.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>

namespace {

// Given to full double precision because expected lengths and areas are compared within 1e-9. With
// 3.14159 the expected 5 * kPi would already be about 1.3e-5 off.
constexpr double kPi = 3.141592653589793;

// Every tool starts on this sketch, so that new numbers start at 4 and a refusal
// can be seen to leave what was there: line 1, circle 2, arc 3 and one constraint.
SketchDoc Base() {
  SketchDoc doc;
  // Runs along +u, so a tangent arc leaves its end (10, 0) heading right and leaves its start (0,
  // 0) heading left.
  doc.AddLine({0, 0}, {10, 0});
  doc.AddCircle({0, 0}, 3, false);
  // Runs from (25, 0) anticlockwise to (20, 5). The tangent rows that start on entity 3 take their
  // start points and headings from these two ends.
  doc.AddArc({20, 0}, 5, 0, 90);
  // Has to be the first constraint in the sketch, because Ties drops the first description before
  // comparing.
  doc.AddConstraint(SketchConstraint{"Constraint1", "Horizontal", {{1, SketchAt::Whole}}, false, 0, false});
  return doc;
}

// A record as a caller might pass it, so that what a tool leaves alone shows.
SketchShapeMade Passed() {
  SketchShapeMade made;
  // Not zero, so that a tool which sets the count instead of adding to it is caught: a rectangle
  // must turn 2 into 10, not 8.
  made.ties = 2;
  made.note = "before";
  return made;
}

// Rounds to six decimals so that floating-point noise does not reach the expected text:
// 8.66025403784 becomes 8.660254. A tiny negative such as -1e-9 rounds to -0.0, which could print
// as "-0"; adding 0.0 and the test for zero both turn it into a plain 0.
QString Figure(double x) {
  const double rounded = std::round(x * 1e6) / 1e6 + 0.0;
  return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 12);
}

// The entities numbered 4 and up, one short line each.
QString NewGeometry(const SketchDoc& doc) {
  // Entities are listed in document order, so the text also checks the order in which a tool adds
  // its parts. For circles and arcs, from holds the centre.
  QStringList lines;
  for (const SketchEntity& e : doc.entities) {
    if (e.id < 4) continue;
    switch (e.kind) {
      case SketchEntityKind::Line:
        // The id is filled in first, and the remaining places are then filled in a single arg
        // call.
        lines << QStringLiteral("L%1 (%2, %3)-(%4, %5)")
                     .arg(e.id)
                     .arg(Figure(e.from.u), Figure(e.from.v), Figure(e.to.u), Figure(e.to.v));
        break;
      case SketchEntityKind::Circle:
        lines << QStringLiteral("C%1 (%2, %3) r%4%5")
                     .arg(e.id)
                     .arg(Figure(e.from.u), Figure(e.from.v), Figure(e.radius), e.construction ? " guide" : "");
        break;
      case SketchEntityKind::Arc:
        // Angles are printed as stored, without wrapping, so 270..450 and 270..90 count as
        // different results.
        lines << QStringLiteral("A%1 (%2, %3) r%4 %5..%6")
                     .arg(e.id)
                     .arg(Figure(e.from.u), Figure(e.from.v), Figure(e.radius), Figure(e.fromDeg), Figure(e.toDeg));
        break;
    }
  }
  return lines.join("; ");
}

// Describes the ties that the tool added, in the order it added them. Needs at least one
// constraint in the sketch, which Base provides.
QString Ties(const SketchDoc& doc) {
  QStringList ties = Described(doc.constraints);
  ties.removeFirst();  // the base sketch's own
  return ties.join("; ");
}

// Writes one end of the made shape as text, for example "4.start line end" or "7.centre". Entity 0
// means that there is no anchor there and gives "-", whatever the other two values are.
QString Anchor(int entity, SketchAt at, bool lineEnd) {
  if (entity == 0) return "-";
  return QStringLiteral("%1.%2%3").arg(entity).arg(AtWord(at), lineEnd ? " line end" : "");
}

// Adds the columns that CheckShape reads. Call it after adding the tool's own columns, since rows
// are streamed in column order: inputs first, then these eight. The types must match too, so an
// area of zero is written 0.0 and not 0.
void AddColumns() {
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("said");
  QTest::addColumn<QString>("geometry");
  QTest::addColumn<int>("tieCount");
  QTest::addColumn<QString>("ties");  // checked when not empty
  QTest::addColumn<QString>("anchors");
  QTest::addColumn<double>("area");
  QTest::addColumn<double>("length");
}

// Compares what the tool did with the row; a refusal must leave both the sketch and
// the record as they were.
void CheckShape(bool result, const SketchDoc& doc, const SketchShapeMade& made, const std::string& reason) {
  // The said column has two uses: the reason when the tool refuses, and the note when it succeeds.
  // A failed check in here returns from this helper alone, so the calling test function still runs
  // its remaining lines.
  QFETCH(bool, ok);
  QFETCH(QString, said);
  QCOMPARE(result, ok);
  if (!result) {
    QCOMPARE(QString::fromStdString(reason), said);
    // A fresh base sketch serves as the reference. The remaining columns of a refused row are not
    // read here, so they hold blanks and zeros.
    const SketchDoc base = Base();
    QCOMPARE(doc.entities, base.entities);
    QCOMPARE(doc.constraints, base.constraints);
    // Shows that no number was used up, which comparing the entities alone would miss if a tool
    // added something and then took it away again.
    QCOMPARE(doc.nextId, 4);
    QCOMPARE(made.note, std::string("before"));
    QCOMPARE(made.ties, 2);
    QVERIFY(made.entities.empty());
    return;
  }
  QCOMPARE(QString::fromStdString(made.note), said);
  QTEST(NewGeometry(doc), "geometry");
  QFETCH(int, tieCount);
  // The record started at 2 ties and the sketch at 1 constraint, so the same tieCount is checked
  // against two different bases.
  QCOMPARE(made.ties, 2 + tieCount);
  QCOMPARE(int(doc.constraints.size()), 1 + tieCount);
  QFETCH(QString, ties);
  // An empty column skips the comparison of the texts; the number of ties has been checked above
  // in either case.
  if (!ties.isEmpty()) QCOMPARE(Ties(doc), ties);
  // The record must name the new entities in the order in which they stand in the sketch, helper
  // circles included.
  std::vector<int32_t> added;
  for (const SketchEntity& e : doc.entities)
    if (e.id >= 4) added.push_back(e.id);
  QCOMPARE(made.entities, added);
  QTEST(Anchor(made.startEntity, made.startAt, made.startIsLineEnd) + " / " +
            Anchor(made.endEntity, made.endAt, made.endIsLineEnd),
        "anchors");
  QFETCH(double, area);
  QFETCH(double, length);
  // On failure the value is printed with 17 digits, because the default six would hide a
  // difference near 1e-9.
  QVERIFY2(std::fabs(made.areaMm2 - area) < 1e-9, qPrintable(QString::number(made.areaMm2, 'g', 17)));
  QVERIFY2(std::fabs(made.lengthMm - length) < 1e-9, qPrintable(QString::number(made.lengthMm, 'g', 17)));
}

}  // namespace

// Lets a SketchRef be stored as a test data column, as tangentArc_data does. The macro has to
// stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(SketchRef)

class SketchShapesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a test function with its rows by name: rectangle runs once for each row made in
  // rectangle_data. The same holds for the other pairs below.
  void rectangle_data() {
    QTest::addColumn<SketchPointMm>("corner");
    QTest::addColumn<SketchPointMm>("opposite");
    AddColumns();
    // One side is long enough, but a height of 0.005 mm is enough to have the rectangle refused.
    QTest::newRow("too thin") << SketchPointMm{0, 0} << SketchPointMm{10, 0.005} << false
                              << "Rectangle too small. Draw a larger rectangle." << "" << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("drawn down and left")
        << SketchPointMm{10, 20} << SketchPointMm{0, 0} << true << "rectangle  10 x 20 mm  4 lines, 8 ties"
        << "L4 (10, 20)-(0, 20); L5 (0, 20)-(0, 0); L6 (0, 0)-(10, 0); L7 (10, 0)-(10, 20)" << 8
        << "Coincident(4.end, 5.start); Coincident(5.end, 6.start); Coincident(6.end, 7.start); "
           "Coincident(7.end, 4.start); Horizontal(4.whole); Vertical(5.whole); Horizontal(6.whole); "
           "Vertical(7.whole)"
        << "4.start line end / 5.end line end" << 200.0 << 60.0;
    // The rounding is for the note alone. The area must be 2/3 within 1e-9, while 0.333333 x 2
    // would be short by about 7e-7.
    QTest::newRow("six figures in the note")
        << SketchPointMm{0, 0} << SketchPointMm{1.0 / 3, 2} << true
        << "rectangle  0.333333 x 2 mm  4 lines, 8 ties"
        << "L4 (0, 0)-(0.333333, 0); L5 (0.333333, 0)-(0.333333, 2); L6 (0.333333, 2)-(0, 2); L7 (0, 2)-(0, 0)" << 8
        << "" << "4.start line end / 5.end line end" << 2.0 / 3 << 2 * (1.0 / 3 + 2);
  }
  void rectangle() {
    QFETCH(SketchPointMm, corner);
    QFETCH(SketchPointMm, opposite);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchRectangle(doc, corner, opposite, made, reason), doc, made, reason);
  }

  void arcThroughThree_data() {
    QTest::addColumn<SketchPointMm>("first");
    QTest::addColumn<SketchPointMm>("through");
    QTest::addColumn<SketchPointMm>("last");
    AddColumns();
    QTest::newRow("in line") << SketchPointMm{0, 0} << SketchPointMm{5, 5} << SketchPointMm{10, 10} << false
                             << "Points are on one line. Pick three points that are not in line." << "" << 0 << ""
                             << "" << 0.0 << 0.0;
    // These points are not in line, but the circle through them has its centre at (0.001,
    // 0.001875) and a radius of just 0.002125 mm, so the reason is the size.
    QTest::newRow("too small") << SketchPointMm{0, 0} << SketchPointMm{0.001, 0.004} << SketchPointMm{0.002, 0}
                               << false << "Arc too small. Draw a larger arc." << "" << 0 << "" << "" << 0.0 << 0.0;
    // Arcs are stored anticlockwise. Going from (0, 0) over (5, 5) to (10, 0) is clockwise, so the
    // stored arc starts at the last click and the first click becomes 4.end. The next row clicks
    // the same points in reverse and gets the same arc with the anchors swapped.
    QTest::newRow("clockwise clicks start at the last")
        << SketchPointMm{0, 0} << SketchPointMm{5, 5} << SketchPointMm{10, 0} << true
        << "arc  radius 5 mm, 180 degrees  length 15.708 mm" << "A4 (5, 0) r5 0..180" << 0 << "" << "4.end / 4.start"
        << 0.0 << 5 * kPi;
    QTest::newRow("anticlockwise clicks start at the first")
        << SketchPointMm{10, 0} << SketchPointMm{5, 5} << SketchPointMm{0, 0} << true
        << "arc  radius 5 mm, 180 degrees  length 15.708 mm" << "A4 (5, 0) r5 0..180" << 0 << ""
        << "4.start / 4.end" << 0.0 << 5 * kPi;
    // The middle click lies at 22.5 degrees, not halfway, and has no effect on the result beyond
    // fixing the circle and the side.
    QTest::newRow("a quarter") << SketchPointMm{10, 0} << SketchPointMm{10 * std::cos(kPi / 8), 10 * std::sin(kPi / 8)}
                               << SketchPointMm{0, 10} << true << "arc  radius 10 mm, 90 degrees  length 15.708 mm"
                               << "A4 (0, 0) r10 0..90" << 0 << "" << "4.start / 4.end" << 0.0 << 5 * kPi;
  }
  void arcThroughThree() {
    QFETCH(SketchPointMm, first);
    QFETCH(SketchPointMm, through);
    QFETCH(SketchPointMm, last);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchArcThroughThree(doc, first, through, last, made, reason), doc, made, reason);
  }

  void arcFromCentre_data() {
    QTest::addColumn<SketchPointMm>("centre");
    QTest::addColumn<SketchPointMm>("start");
    QTest::addColumn<SketchPointMm>("toward");
    AddColumns();
    // The third point is on the centre as well, so this row also fixes the order of the checks:
    // the radius is judged first.
    QTest::newRow("too small, before the third point")
        << SketchPointMm{0, 0} << SketchPointMm{0.005, 0} << SketchPointMm{0, 0} << false
        << "Arc too small. Draw a larger arc." << "" << 0 << "" << "" << 0.0 << 0.0;
    // The point is about 0.00707 mm from the centre, which still counts as on it, since no
    // direction can be taken from so short a distance.
    QTest::newRow("third point on the centre")
        << SketchPointMm{0, 0} << SketchPointMm{5, 0} << SketchPointMm{0.005, 0.005} << false
        << "Third point is on the centre. Pick another point." << "" << 0 << "" << "" << 0.0 << 0.0;
    // The third point gives a direction and not a distance: (0, 3) is 3 mm from the centre, yet
    // the radius stays 5 from the second point and the arc ends at 90 degrees.
    QTest::newRow("a quarter") << SketchPointMm{0, 0} << SketchPointMm{5, 0} << SketchPointMm{0, 3} << true
                               << "arc  radius 5 mm, 90 degrees anticlockwise  length 7.85398 mm"
                               << "A4 (0, 0) r5 0..90" << 0 << "" << "4.centre / 4.start" << 0.0 << 2.5 * kPi;
    // Equal start and end angles, stored as 0..0, stand for a whole turn and not for an empty arc;
    // the length of 10 * kPi confirms it.
    QTest::newRow("the same direction is a full turn")
        << SketchPointMm{1, 1} << SketchPointMm{6, 1} << SketchPointMm{20, 1} << true
        << "arc  radius 5 mm, 360 degrees anticlockwise  length 31.4159 mm" << "A4 (1, 1) r5 0..0" << 0 << ""
        << "4.centre / 4.start" << 0.0 << 10 * kPi;
  }
  void arcFromCentre() {
    QFETCH(SketchPointMm, centre);
    QFETCH(SketchPointMm, start);
    QFETCH(SketchPointMm, toward);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchArcFromCentre(doc, centre, start, toward, made, reason), doc, made, reason);
  }

  void slot_data() {
    QTest::addColumn<SketchPointMm>("centre1");
    QTest::addColumn<SketchPointMm>("centre2");
    QTest::addColumn<double>("radius");
    AddColumns();
    // Both the radius and the length are too small here, and the radius must be the one reported.
    QTest::newRow("radius before length") << SketchPointMm{0, 0} << SketchPointMm{0, 0} << 0.005 << false
                                          << "Slot radius too small. Enter a larger radius." << "" << 0 << "" << ""
                                          << 0.0 << 0.0;
    QTest::newRow("too short") << SketchPointMm{0, 0} << SketchPointMm{0, 0.005} << 2.0 << false
                               << "Slot too short. Draw a longer slot." << "" << 0 << "" << "" << 0.0 << 0.0;
    // The outline starts on the left side of the stroke and goes round through the second centre's
    // arc back to the first. Each Tangent names two end points, so it joins them as well as making
    // them tangent. The area is 20 x 10 for the middle plus 25 * kPi for the two half discs; the
    // length is 2 x 20 plus 10 * kPi.
    QTest::newRow("along u") << SketchPointMm{0, 0} << SketchPointMm{20, 0} << 5.0 << true
                             << "slot  20 mm between centres, radius 5 mm  2 lines and 2 arcs, 5 ties"
                             << "L4 (0, 5)-(20, 5); A5 (20, 0) r5 -90..90; L6 (20, -5)-(0, -5); A7 (0, 0) r5 90..270"
                             << 5
                             << "Tangent(4.end, 5.end); Tangent(5.start, 6.start); Tangent(6.end, 7.end); "
                                "Tangent(7.start, 4.start); Equal(7.whole, 5.whole)"
                             << "7.centre / 5.centre" << 200 + 25 * kPi << 40 + 10 * kPi;
    QTest::newRow("leftwards, angles up to 450")
        << SketchPointMm{0, 0} << SketchPointMm{-10, 0} << 5.0 << true
        << "slot  10 mm between centres, radius 5 mm  2 lines and 2 arcs, 5 ties"
        << "L4 (0, -5)-(-10, -5); A5 (-10, 0) r5 90..270; L6 (-10, 5)-(0, 5); A7 (0, 0) r5 270..450" << 5 << ""
        << "7.centre / 5.centre" << 100 + 25 * kPi << 20 + 10 * kPi;
  }
  void slot() {
    QFETCH(SketchPointMm, centre1);
    QFETCH(SketchPointMm, centre2);
    QFETCH(double, radius);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchSlot(doc, centre1, centre2, radius, made, reason), doc, made, reason);
  }

  void tangentArc_data() {
    QTest::addColumn<SketchRef>("start");
    QTest::addColumn<SketchPointMm>("end");
    AddColumns();
    // Shared by five rows: a tangent arc needs a direction to leave in, which the end of a line or
    // arc gives. A circle's centre, a whole line, a line's centre and the entity numbers 0 and -1
    // are refused.
    const char* needsStart = "Tangent arc needs a start. Start on the end of a line or arc.";
    const char* straight = "Arc would be straight. Move the end point off the line.";
    QTest::newRow("on a circle") << SketchRef{2, SketchAt::Centre} << SketchPointMm{5, 5} << false << needsStart << ""
                                 << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("on the middle of a line") << SketchRef{1, SketchAt::Whole} << SketchPointMm{5, 5} << false
                                             << needsStart << "" << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("on nothing") << SketchRef{0, SketchAt::End} << SketchPointMm{5, 5} << false << needsStart << "" << 0
                                << "" << "" << 0.0 << 0.0;
    QTest::newRow("on the origin") << SketchRef{-1, SketchAt::End} << SketchPointMm{5, 5} << false << needsStart << ""
                                   << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("on a line's centre") << SketchRef{1, SketchAt::Centre} << SketchPointMm{5, 5} << false
                                        << needsStart << "" << 0 << "" << "" << 0.0 << 0.0;
    // The end is 0.005 mm from the start at (10, 0). It is also on the line's extension, so the
    // distance must be judged before the straightness.
    QTest::newRow("ends where it starts") << SketchRef{1, SketchAt::End} << SketchPointMm{10.005, 0} << false
                                          << "Arc ends where it starts. Pick another end point." << "" << 0 << ""
                                          << "" << 0.0 << 0.0;
    QTest::newRow("on the line's extension") << SketchRef{1, SketchAt::End} << SketchPointMm{20, 0} << false
                                             << straight << "" << 0 << "" << "" << 0.0 << 0.0;
    // The end is 0.5 mm further on and 1e-10 mm off the line. The radius is chord squared over
    // twice the offset, 0.25 / 2e-10, or about 1.25e9 mm, which counts as straight.
    QTest::newRow("a short stroke keeps the limit at 1e-9")
        << SketchRef{1, SketchAt::End} << SketchPointMm{10.5, 1e-10} << false << straight << "" << 0 << "" << ""
        << 0.0 << 0.0;
    // The end is 10 mm to the left of a heading along +u, so chord squared over twice the offset
    // is 100 / 20 = 5. The start has no anchor, as the Tangent tie already joins it to the old
    // line.
    QTest::newRow("turning left") << SketchRef{1, SketchAt::End} << SketchPointMm{10, 10} << true
                                  << "tangent arc  radius 5 mm, 180 deg, turning left off #1  1 arc, 1 tie"
                                  << "A4 (10, 5) r5 -90..90" << 1 << "Tangent(1.end, 4.start)" << "- / 4.end" << 0.0
                                  << 5 * kPi;
    // A right turn runs clockwise, but the arc is stored anticlockwise. Its stored end therefore
    // meets the line, which gives Tangent(1.end, 4.end), and the free end is 4.start.
    QTest::newRow("turning right") << SketchRef{1, SketchAt::End} << SketchPointMm{10, -10} << true
                                   << "tangent arc  radius 5 mm, 180 deg, turning right off #1  1 arc, 1 tie"
                                   << "A4 (10, -5) r5 -90..90" << 1 << "Tangent(1.end, 4.end)" << "- / 4.start"
                                   << 0.0 << 5 * kPi;
    // Leaving from a line's start reverses the heading to -u, so an end at +v lies to the right.
    QTest::newRow("back off a line's start") << SketchRef{1, SketchAt::Start} << SketchPointMm{-5, 5} << true
                                             << "tangent arc  radius 5 mm, 90 deg, turning right off #1  1 arc, 1 tie"
                                             << "A4 (0, 5) r5 -180..-90" << 1 << "Tangent(1.start, 4.end)"
                                             << "- / 4.start" << 0.0 << 2.5 * kPi;
    // Arc 3 arrives at (20, 5) heading along -u. The new arc crosses the 180 degree mark: 180..-90
    // is a sweep of 90 degrees, although the second figure is smaller.
    QTest::newRow("on from an arc's end") << SketchRef{3, SketchAt::End} << SketchPointMm{15, 10} << true
                                          << "tangent arc  radius 5 mm, 90 deg, turning right off #3  1 arc, 1 tie"
                                          << "A4 (20, 10) r5 180..-90" << 1 << "Tangent(3.end, 4.end)"
                                          << "- / 4.start" << 0.0 << 2.5 * kPi;
    // Going back past the start of arc 3 leaves (25, 0) heading along -v, and this end point
    // continues the same circle, centre (20, 0) and radius 5.
    QTest::newRow("back off an arc's start") << SketchRef{3, SketchAt::Start} << SketchPointMm{20, -5} << true
                                             << "tangent arc  radius 5 mm, 90 deg, turning right off #3  1 arc, 1 tie"
                                             << "A4 (20, 0) r5 -90..0" << 1 << "Tangent(3.start, 4.end)"
                                             << "- / 4.start" << 0.0 << 2.5 * kPi;
  }
  void tangentArc() {
    QFETCH(SketchRef, start);
    QFETCH(SketchPointMm, end);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchTangentArc(doc, start, end, made, reason), doc, made, reason);
    // Stricter than the 1e-9 allowed in CheckShape: QCOMPARE scales its tolerance to the smaller
    // of two doubles, so against 0.0 it takes nothing but zero. A refused row leaves no entities
    // and is skipped.
    if (!made.entities.empty()) QCOMPARE(made.areaMm2, 0.0);
  }

  void polygon_data() {
    QTest::addColumn<SketchPointMm>("pointer");
    QTest::addColumn<int>("sides");
    QTest::addColumn<bool>("around");
    QTest::addColumn<int>("extra");
    AddColumns();
    QTest::newRow("two sides") << SketchPointMm{10, 0} << 2 << false << 0 << false << "Polygon needs at least 3 sides."
                               << "" << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("too small") << SketchPointMm{0.001, 0} << 6 << false << 0 << false
                               << "Polygon too small. Draw a larger polygon." << "" << 0 << "" << "" << 0.0 << 0.0;
    QTest::newRow("hexagon to its corners")
        << SketchPointMm{10, 0} << 6 << false << 10 << true
        << "6-sided polygon  radius 10 mm, side 10 mm  6 lines and a construction circle"
        << "L4 (10, 0)-(5, 8.660254); L5 (5, 8.660254)-(-5, 8.660254); L6 (-5, 8.660254)-(-10, 0); "
           "L7 (-10, 0)-(-5, -8.660254); L8 (-5, -8.660254)-(5, -8.660254); L9 (5, -8.660254)-(10, 0); "
           "C10 (0, 0) r10 guide"
        << 17 << "" << "10.centre / 4.start line end" << 150 * std::sqrt(3.0) << 60.0;
    // The pointer is the middle of the first side, so there is no corner to anchor and the end is
    // "-". With 1 mm to the flats the corners are at 1 / cos 60 = 2 mm and a side is 2 * sqrt(3).
    // Extra names the inner circle 8, which passes through the pointer; the ties are 3 + 3 + 2,
    // plus one to centre it and one to touch side 4.
    QTest::newRow("triangle around a circle")
        << SketchPointMm{1, 0} << 3 << true << 8 << true
        << "3-sided polygon around a circle  1 mm to the flats, 2 mm to the corners, side 3.4641 mm  3 lines and two "
           "construction circles"
        << "L4 (1, -1.732051)-(1, 1.732051); L5 (1, 1.732051)-(-2, 0); L6 (-2, 0)-(1, -1.732051); C7 (0, 0) r2 guide; "
           "C8 (0, 0) r1 guide"
        << 10
        << "Coincident(4.end, 5.start); Coincident(5.end, 6.start); Coincident(6.end, 4.start); "
           "PointOnObject(4.start, 7.whole); PointOnObject(5.start, 7.whole); PointOnObject(6.start, 7.whole); "
           "Equal(4.whole, 5.whole); Equal(5.whole, 6.whole); Coincident(8.centre, 7.centre); "
           "Tangent(4.whole, 8.whole)"
        << "7.centre / -" << 3 * std::sqrt(3.0) << 6 * std::sqrt(3.0);
  }
  void polygon() {
    QFETCH(SketchPointMm, pointer);
    QFETCH(int, sides);
    QFETCH(bool, around);
    SketchDoc doc = Base();
    SketchShapeMade made = Passed();
    std::string reason;
    CheckShape(SketchPolygon(doc, {0, 0}, pointer, sides, made, reason, around), doc, made, reason);
    // Checked for refused rows as well, where extra must be 0.
    QTEST(int(made.extra), "extra");
  }

  // Whatever the stroke, a tie that joins two points joins points that are already
  // where the tie asks: the solver starts from a shape that holds.
  void pointTiesJoinPointsThatMeet() {
    // The fixed seed repeats the same strokes from run to run, so a round number in a failure
    // message can be looked up again. Coordinates fall from -50 up to, but not including, 50.
    QRandomGenerator random(20261217);
    auto any = [&random] { return SketchPointMm{random.bounded(100.0) - 50, random.bounded(100.0) - 50}; };
    int shapes = 0;
    for (int round = 0; round < 300; ++round) {
      SketchDoc doc;
      doc.AddLine(any(), any());
      doc.AddArc(any(), 1 + random.bounded(20.0), random.bounded(720.0) - 360, random.bounded(720.0) - 360);
      SketchShapeMade made;
      std::string reason;
      // Takes the seven cases in turn, so 300 rounds give each of them 42 or 43 strokes. The
      // results are ignored, as a refusal is seen from the empty record.
      switch (round % 7) {
        case 0: SketchArcThroughThree(doc, any(), any(), any(), made, reason); break;
        case 1: SketchArcFromCentre(doc, any(), any(), any(), made, reason); break;
        case 2: SketchRectangle(doc, any(), any(), made, reason); break;
        case 3: SketchSlot(doc, any(), any(), random.bounded(10.0), made, reason); break;
        // The entity is 1 or 2, the line or the arc added above.
        case 4: SketchTangentArc(doc, {1 + int(random.bounded(2)), SketchAt(1 + random.bounded(2))}, any(), made, reason);
                break;
        case 5: SketchPolygon(doc, any(), any(), 3 + int(random.bounded(10)), made, reason, false); break;
        case 6: SketchPolygon(doc, any(), any(), 3 + int(random.bounded(10)), made, reason, true); break;
      }
      // A random stroke may rightly be refused, for example a slot radius drawn close to zero.
      if (made.entities.empty()) continue;
      ++shapes;
      QCOMPARE(int(doc.constraints.size()), made.ties);
      for (const SketchConstraint& c : doc.constraints) {
        if (c.kind != "Coincident" && c.kind != "Tangent") continue;
        QCOMPARE(c.refs.size(), size_t(2));
        // A tie on a whole entity, such as a polygon side touching its inner circle, names no
        // point that could be compared.
        if (c.refs[0].at == SketchAt::Whole || c.refs[1].at == SketchAt::Whole) continue;
        SketchPointMm a, b;
        QVERIFY(doc.PointOf(c.refs[0].entity, c.refs[0].at, a));
        QVERIFY(doc.PointOf(c.refs[1].entity, c.refs[1].at, b));
        QVERIFY2(Near(a, b, 1e-9), qPrintable(QStringLiteral("%1 in round %2").arg(Described(c)).arg(round)));
      }
    }
    // Keeps the test from passing on refusals alone: at most 49 of the 300 rounds may make
    // nothing.
    QVERIFY(shapes > 250);
  }

  void toolNames() {
    // The position in the list is the value of the tool, so adding or reordering tools means
    // changing this list to match.
    const QStringList names{"None",       "Select",     "Line", "Circle", "Rectangle",
                            "Arc 3 Points", "Arc Centre", "Polygon", "Slot", "Tangent Arc"};
    for (int value = 0; value < names.size(); ++value) {
      QCOMPARE(QString(SketchToolName(SketchTool(value))), names[value]);
      // Starts on a real tool so that, for the other names, a lookup that reports success without
      // writing its result is caught.
      SketchTool tool = SketchTool::Select;
      QVERIFY(SketchToolNamed(names[value].toStdString(), tool));
      QCOMPARE(tool, SketchTool(value));
    }
    // A value past the last tool gets the name "None" instead of reading beyond the known names.
    QCOMPARE(QString(SketchToolName(SketchTool(12))), QString("None"));
    SketchTool tool = SketchTool::Slot;
    // Names must match exactly, including case and spaces, and a failed lookup leaves the caller's
    // tool as it was, here Slot.
    QVERIFY(!SketchToolNamed("line", tool));
    QVERIFY(!SketchToolNamed("Line ", tool));
    QCOMPARE(tool, SketchTool::Slot);
  }
};

KESK_TEST(SketchShapesTest)
#include "SketchShapesTest.moc"
