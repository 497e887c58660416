/*
 * Checks how subshape records are read from JSON and from tokens, looked up by index or token,
 * compared with one another, and matched to a picked segment. Most tests are a data table plus a
 * slot that runs once per row. Records travel through Describe, which turns one into a single
 * string, so a row states the full expected result. The edge search is tested twice: on hand-made
 * cases at its limits, and on generated lists against BruteEdge, a second implementation in this
 * file that must agree with it.
 */
#include "KeskTest.h"

#include "partfacts/PartSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Text that does not parse gives an empty array, not an error, so a typing slip in a row's JSON
// would look like the "empty" row.
QJsonArray Array(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).array(); }

QString Exact(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString Three(const std::array<double, 3>& v) {
  return QStringLiteral("%1,%2,%3").arg(Exact(v[0]), Exact(v[1]), Exact(v[2]));
}

// Every field of a record in one line, so that a table row can say it whole.
QString Describe(const PartSubshape& s) {
  QStringList points;
  for (const Vec3& p : s.curvePointsMm) points << QStringLiteral("(%1 %2 %3)").arg(p.x).arg(p.y).arg(p.z);
  // The order here is the order of the expected strings in the tables. Optional fields go by their
  // flag, so a value left behind a false flag does not show. A record without curve points ends in
  // a bare bar.
  return QStringList{s.kind,
                     QString::number(s.solidIndex),
                     QString::number(s.index),
                     s.geometry,
                     s.token,
                     Exact(s.sizeMm),
                     Three(s.centreMm),
                     s.hasAxis ? Three(s.axis) : QStringLiteral("no axis"),
                     s.hasCurveCentre ? Three(s.curveCentreMm) : QStringLiteral("no curve centre"),
                     s.hasRadius ? Exact(s.radiusMm) : QStringLiteral("no radius"),
                     points.join(' ')}
      .join('|');
}

// Fills just these four fields; index, token, solid index and the optional flags keep the defaults
// of PartSubshape.
PartSubshape Shape(const char* kind, const char* geometry, double size, std::array<double, 3> centre) {
  PartSubshape s;
  s.kind = QLatin1String(kind);
  s.geometry = QLatin1String(geometry);
  s.sizeMm = size;
  s.centreMm = centre;
  return s;
}

// The length goes into sizeMm and the centre is the middle of the edge, which is what
// KernelEdgeEnds needs to work out the two ends. The axis is stored as given, not made unit
// length.
PartSubshape Line(int index, std::array<double, 3> centre, std::array<double, 3> axis, double length) {
  PartSubshape s = Shape("edge", "Line", length, centre);
  s.index = index;
  s.hasAxis = true;
  s.axis = axis;
  return s;
}

// The geometry "Circle" keeps KernelEdgeEnds from accepting the record, so the search has to
// measure against the points. The size and centre are fillers.
PartSubshape Curve(int index, QList<Vec3> points) {
  PartSubshape s = Shape("edge", "Circle", 1, {0, 0, 0});
  s.index = index;
  s.curvePointsMm = points;
  return s;
}

// An independent reading of the edge search, written as two passes over fits: the
// fits of every edge first, then the choice. Used to check the search on generated
// lists.
int BruteEdge(const QList<PartSubshape>& list, const Vec3& a, const Vec3& b, double tolerance, double& distance) {
  // One candidate edge. The list keeps the order of the input, and the choice below depends on it,
  // because a later equal fit replaces an earlier one.
  struct Fit {
    bool straight;
    int index;
    double fit;
  };
  QList<Fit> fits;
  for (const PartSubshape& s : list) {
    Vec3 p, q;
    if (KernelEdgeEnds(s, p, q)) {
      // The segment may run either way along the edge, so both pairings are measured. Each is as
      // bad as its worse end and the better pairing counts: (5,0,0) to (-5,0,0) on an edge from -5
      // to 5 gives 10 and 0, so the fit is 0.
      const float one = std::max(Length(a - p), Length(b - q));
      const float two = std::max(Length(a - q), Length(b - p));
      fits.append({true, s.index, double(std::min(one, two))});
      // A straight edge is finished here, whatever its fit; curve points it may carry are not
      // measured.
      continue;
    }
    if (s.kind != "edge" || s.curvePointsMm.size() < 2) continue;
    // Distance from a point to the nearest place on the polyline, taken as the least over its
    // pieces.
    auto toCurve = [&](const Vec3& v) {
      float least = std::numeric_limits<float>::infinity();
      for (int i = 0; i + 1 < s.curvePointsMm.size(); ++i) {
        const Vec3 from = s.curvePointsMm[i];
        const Vec3 d = s.curvePointsMm[i + 1] - from;
        const float dd = Dot(d, d);
        // The place along the piece, 0 at its start and 1 at its end. A piece of zero length would
        // divide by zero, so it counts as its start point. The clamp on the next line keeps the
        // nearest place on the piece and not on its endless line.
        float t = dd <= 0 ? 0.0f : Dot(v - from, d) / dd;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        least = std::min(least, Length(v - (from + d * t)));
      }
      return least;
    };
    const double fit = std::max(toCurve(a), toCurve(b));
    // Curves have limits of their own, apart from the tolerance: both ends within 0.025 and the
    // middle within 0.05. The middle check drops a curve that meets both ends but bows away
    // between them.
    if (fit <= 0.025 && double(toCurve((a + b) * 0.5f)) <= 0.05) fits.append({false, s.index, fit});
  }
  double best = tolerance;
  int result = -1;
  for (const Fit& f : fits) {
    // A straight edge has to reach the best fit so far, which starts at the tolerance. A curve is
    // taken whatever that fit is while no positive index is held; after that it has to fit at
    // least as well. Equal fits go to the later edge in both cases.
    const bool take = f.straight ? f.fit <= best : (result <= 0 || f.fit <= best);
    if (take) {
      best = f.fit;
      result = f.index;
    }
  }
  // An index of 0 or below is no find, so the caller's distance stays as it was, though the index
  // itself is still returned.
  if (result > 0) distance = best;
  return result;
}

}  // namespace

// Lets a record be the type of a table column, as in SameSubshapeAtItsLimits_data. It has to stand
// at namespace scope, outside the class and the unnamed namespace.
Q_DECLARE_METATYPE(PartSubshape)

class PartSubshapeTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsSubshapeLists_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("empty") << "[]" << true << QStringList();
    QTest::newRow("full face")
        << R"([{"kind":"face","token":"t1","solidIndex":2,"index":3,"geometry":"Cylinder","sizeMm":12.5,
               "centreMm":[1,2,3],"axis":[0,0,1],"radiusMm":4,"curveCentreMm":[5,6,7]}])"
        << true << QStringList{"face|2|3|Cylinder|t1|12.5|1,2,3|0,0,1|5,6,7|4|"};
    // Short or mistyped members are not errors. A centre of [7] is filled up with zeros, while an
    // axis or curve centre of two numbers is dropped, and so is a radius given as a string. Of the
    // curve points, [1,2] and "x" go, but [1,"y",2] stays with 0 for its middle.
    QTest::newRow("sparse and odd members")
        << R"([{"kind":"edge","token":"t","centreMm":[7],"axis":[0,0],"radiusMm":"5","curveCentreMm":[1,2],
               "curvePointsMm":[[0,0,0],[1,2],[3,4,5],"x",[1,"y",2]],"sizeMm":"9","geometry":4}])"
        << true << QStringList{"edge|0|0||t|0|7,0,0|no axis|no curve centre|no radius|(0 0 0) (3 4 5) (1 0 2)"};
    // A radius of 0 still sets hasRadius. The fourth centre number is ignored, and an axis of
    // three members counts even when one is not a number; that one reads as 0.
    QTest::newRow("radius zero counts, long centre")
        << R"([{"kind":"edge","token":"t","radiusMm":0,"centreMm":[1,2,3,4],"axis":[1,"a",0]}])" << true
        << QStringList{"edge|0|0||t|0|1,2,3|1,0,0|no curve centre|0|"};
    // A number that is not whole or does not fit an int reads as 0: 1e300, 3.5 and 2147483648
    // here. The lowest int, -2147483648, is kept.
    QTest::newRow("whole numbers checked")
        << R"([{"kind":"vertex","token":"v","index":1e300,"solidIndex":3.5},
               {"kind":"vertex","token":"w","index":-2147483648,"solidIndex":2147483648}])"
        << true
        << QStringList{"vertex|0|0||v|0|0,0,0|no axis|no curve centre|no radius|",
                       "vertex|0|-2147483648||w|0|0,0,0|no axis|no curve centre|no radius|"};
    // One bad record refuses the whole list, so the good one before it must not be left in the
    // output.
    QTest::newRow("missing token empties all")
        << R"([{"kind":"face","token":"a"},{"kind":"face"}])" << false << QStringList();
    QTest::newRow("empty kind empties all")
        << R"([{"kind":"face","token":"a"},{"kind":"","token":"b"}])" << false << QStringList();
    QTest::newRow("non-object element") << R"([{"kind":"face","token":"a"},7])" << false << QStringList();
  }
  void ReadsSubshapeLists() {
    QFETCH(QString, json);
    QFETCH(bool, ok);
    QFETCH(QStringList, records);
    // Starts with a record in the list, so that the rows expecting no records prove the reader
    // clears it, both when it succeeds on "[]" and when it refuses.
    QList<PartSubshape> out{Shape("face", "Plane", 1, {0, 0, 0})};
    QCOMPARE(ReadPartSubshapes(Array(json.toUtf8().constData()), out), ok);
    QStringList read;
    for (const PartSubshape& s : out) read << Describe(s);
    QCOMPARE(read, records);
  }

  // A token has seven fields split by colons: kind, geometry, size, centre, axis, radius and
  // index. A "-" stands for no axis or no radius.
  void ReadsTokens_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("record");  // empty: refused
    QTest::newRow("plane face") << "face:Plane:100:0,0,5:0,0,1:-:3"
                                << "face|0|3|Plane|face:Plane:100:0,0,5:0,0,1:-:3|100|0,0,5|0,0,1|no curve "
                                   "centre|no radius|";
    QTest::newRow("round edge") << "edge:Circle:31.4:1.5,-2,0:-:5:-7"
                                << "edge|0|-7|Circle|edge:Circle:31.4:1.5,-2,0:-:5:-7|31.4|1.5,-2,0|no axis|no "
                                   "curve centre|5|";
    QTest::newRow("int max index") << "vertex:Point:0:0,0,0:-:-:2147483647"
                                   << "vertex|0|2147483647|Point|vertex:Point:0:0,0,0:-:-:2147483647|0|0,0,0|no "
                                      "axis|no curve centre|no radius|";
    // The figures are read as numbers, 2e1 as 20 and .5 as 0.5, yet the record keeps the token's
    // text as given, blank and plus sign included.
    QTest::newRow("figures with a plus, a blank and a bare point")
        << "face:Plane: 100:+1.5,.5,2e1:0,0,-1:-:3"
        << "face|0|3|Plane|face:Plane: 100:+1.5,.5,2e1:0,0,-1:-:3|100|1.5,0.5,20|0,0,-1|no curve centre|no radius|";
    // Reading 1e400 overflows a double; the token is refused and no infinite size gets into a
    // record.
    QTest::newRow("a size past what a double holds") << "face:Plane:1e400:0,0,5:-:-:3" << "";
    QTest::newRow("six fields") << "face:Plane:100:0,0,5:0,0,1:-" << "";
    // The colon at the end opens an eighth field, which is empty but still counts.
    QTest::newRow("eight fields") << "face:Plane:100:0,0,5:0,0,1:-:3:" << "";
    QTest::newRow("empty kind") << ":Plane:100:0,0,5:-:-:3" << "";
    QTest::newRow("empty geometry") << "face::100:0,0,5:-:-:3" << "";
    QTest::newRow("size not a number") << "face:Plane:x:0,0,5:-:-:3" << "";
    QTest::newRow("two centre numbers") << "face:Plane:100:0,0:-:-:3" << "";
    QTest::newRow("centre not numbers") << "face:Plane:100:0,a,5:-:-:3" << "";
    // An empty axis field is not the same as "-": the first is refused, the second means there is
    // none.
    QTest::newRow("empty axis") << "face:Plane:100:0,0,5::-:3" << "";
    QTest::newRow("bad radius") << "face:Plane:100:0,0,5:-:r:3" << "";
    QTest::newRow("index not whole") << "face:Plane:100:0,0,5:-:-:3.5" << "";
    // One more than the largest int, whose row above is accepted.
    QTest::newRow("index past 32 bits") << "face:Plane:100:0,0,5:-:-:2147483648" << "";
    QTest::newRow("index empty") << "face:Plane:100:0,0,5:-:-:" << "";
    QTest::newRow("index in hex") << "face:Plane:100:0,0,5:-:-:0x10" << "";
  }
  void ReadsTokens() {
    QFETCH(QString, token);
    QFETCH(QString, record);
    PartSubshape out = Shape("edge", "Line", 9, {1, 1, 1});
    // A solid index that no accepted row expects. Those rows want 0, so a reader that left old
    // fields in place would fail.
    out.solidIndex = 4;
    // A refused token must leave the record as it was, so the state before the call is what such a
    // row is compared with.
    const QString before = Describe(out);
    QCOMPARE(SubshapeOfToken(token, out), !record.isEmpty());
    QCOMPARE(Describe(out), record.isEmpty() ? before : record);
  }

  // The array is written while the text is read, so after a refusal it can hold a mix: "1,x,3"
  // leaves 1, then 0 for the bad figure, then the old 9. A wrong count of figures, as in "4,5", is
  // refused before anything is written.
  void ReadThreeWritesAsItReads() {
    double three[3] = {9, 9, 9};
    QVERIFY(!ReadThree("1,x,3", three));
    QCOMPARE(three[0], 1.0);
    QCOMPARE(three[1], 0.0);
    QCOMPARE(three[2], 9.0);
    QVERIFY(!ReadThree("4,5", three));
    QCOMPARE(three[0], 1.0);
    QVERIFY(ReadThree("-1.5,2e3,0", three));
    QCOMPARE(three[0], -1.5);
    QCOMPARE(three[1], 2000.0);
    QCOMPARE(three[2], 0.0);
  }

  // The answer is -1 for a token that is not an edge's, has too few fields or has a size that is
  // not a number.
  void LengthInEdgeToken_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<double>("length");
    QTest::newRow("edge") << "edge:Line:12.5:0,0,0:1,0,0:-:4" << 12.5;
    QTest::newRow("face") << "face:Plane:100:0,0,5:0,0,1:-:3" << -1.0;
    QTest::newRow("six fields") << "edge:Line:12.5:0,0,0:1,0,0:-" << -1.0;
    QTest::newRow("size not a number") << "edge:Line:long:0,0,0:1,0,0:-:4" << -1.0;
  }
  void LengthInEdgeToken() {
    QFETCH(QString, token);
    QFETCH(double, length);
    // The leading :: reaches the free function; without it the name would mean this slot, which
    // takes no arguments.
    QCOMPARE(::LengthInEdgeToken(token), length);
  }

  void LookupsTakeTheFirstOfTheirKind() {
    // Index 3 is shared by an edge and two faces, so a lookup that ignored the kind would stop at
    // the edge, which comes first.
    PartSubshape edge3 = Line(3, {0, 0, 0}, {1, 0, 0}, 4);
    edge3.token = "e3";
    PartSubshape face3 = Shape("face", "Plane", 1, {0, 0, 0});
    face3.index = 3;
    face3.token = "f3";
    PartSubshape face3b = face3;
    face3b.solidIndex = 1;
    face3b.token = "f3b";
    PartSubshape vertex2 = Shape("vertex", "Point", 0, {0, 0, 0});
    vertex2.index = 2;
    vertex2.token = "v2";
    const QList<PartSubshape> list{edge3, face3, face3b, vertex2};
    // Compares addresses: the lookup points into the list itself, so the result is good just as
    // long as the list is neither changed nor destroyed. The face of the other solid has the same
    // index and comes later, so it is not reached.
    QCOMPARE(FaceByIndex(list, 3), &list[1]);
    QCOMPARE(EdgeByIndex(list, 3), &list[0]);
    // Index 2 exists, but as a vertex, which neither lookup may return.
    QCOMPARE(FaceByIndex(list, 2), nullptr);
    QCOMPARE(EdgeByIndex(list, 2), nullptr);
    QCOMPARE(TokenOfFace(list, 3), QStringLiteral("f3"));
    QCOMPARE(TokenOfFace(list, 4), QString());
    QCOMPARE(SubshapeNamed(list, "f3b"), QStringLiteral("Face 3"));
    QCOMPARE(SubshapeNamed(list, "v2"), QStringLiteral("Vertex 2"));
    QCOMPARE(SubshapeNamed(list, "e3"), QStringLiteral("Face 3"));
    // Tokens are compared with regard to case, so "F3" finds nothing and the general wording is
    // used.
    QCOMPARE(SubshapeNamed(list, "F3"), QStringLiteral("the picked face"));
    QCOMPARE(SubshapeNamed({}, ""), QStringLiteral("the picked face"));
  }

  void SameSubshapeAtItsLimits_data() {
    QTest::addColumn<PartSubshape>("a");
    QTest::addColumn<PartSubshape>("b");
    QTest::addColumn<bool>("same");
    // A size of 1000 makes the relative allowance easy to see: a millionth of it is 0.001, so
    // 1000.0009 passes and 1000.002 does not.
    const PartSubshape plane = [] {
      PartSubshape s = Shape("face", "Plane", 1000, {0, 0, 0});
      s.hasAxis = true;
      s.axis = {0, 0, 1};
      return s;
    }();
    // Takes the record by value, so each row changes a copy and the base record stays the same for
    // the next one.
    auto with = [](PartSubshape s, auto change) {
      change(s);
      return s;
    };
    QTest::newRow("itself") << plane << plane << true;
    QTest::newRow("size 1000.0009") << plane << with(plane, [](auto& s) { s.sizeMm = 1000.0009; }) << true;
    QTest::newRow("size 1000.002") << plane << with(plane, [](auto& s) { s.sizeMm = 1000.002; }) << false;
    // The relative part comes from the second: 1e-6 of 0.5 is below the 1e-6 floor.
    QTest::newRow("small sizes, floor") << with(plane, [](auto& s) { s.sizeMm = 0.5 + 1.0 / (1 << 20); })
                                        << with(plane, [](auto& s) { s.sizeMm = 0.5; }) << true;
    // The sizes differ by 1.0000005. With b at 1000000 the allowance is 1, which is too little;
    // swapped, b is 1000001.0000005 and allows just over 1.000001, which is enough. The order of
    // the arguments therefore matters at the limit.
    QTest::newRow("relative from b") << with(plane, [](auto& s) { s.sizeMm = 1000001.0000005; })
                                     << with(plane, [](auto& s) { s.sizeMm = 1000000; }) << false;
    QTest::newRow("relative from b, swapped") << with(plane, [](auto& s) { s.sizeMm = 1000000; })
                                              << with(plane, [](auto& s) { s.sizeMm = 1000001.0000005; }) << true;
    QTest::newRow("centre 0.0001") << plane << with(plane, [](auto& s) { s.centreMm[1] = 0.0001; }) << true;
    QTest::newRow("centre 0.00011") << plane << with(plane, [](auto& s) { s.centreMm[2] = 0.00011; }) << false;
    // A plane face keeps the direction of its normal, so opposite normals make two faces. For a
    // cylinder, or an edge, the rows below accept the reversed axis.
    QTest::newRow("opposite normals") << plane << with(plane, [](auto& s) { s.axis = {0, 0, -1}; }) << false;
    const PartSubshape cylinder = with(plane, [](auto& s) {
      s.geometry = "Cylinder";
      s.hasRadius = true;
      s.radiusMm = 5;
    });
    QTest::newRow("opposite cylinder axes") << cylinder << with(cylinder, [](auto& s) { s.axis = {0, 0, -1}; })
                                            << true;
    QTest::newRow("plane edge reversed") << with(plane, [](auto& s) { s.kind = "edge"; })
                                         << with(plane, [](auto& s) {
                                              s.kind = "edge";
                                              s.axis = {0, 0, -1};
                                            })
                                         << true;
    // The dot product of the two axes is 0.999998, about 0.002 radians of tilt, and that is
    // already too much.
    QTest::newRow("tilted axis") << cylinder << with(cylinder, [](auto& s) { s.axis = {0, 0.002, 0.999998}; })
                                 << false;
    QTest::newRow("one without axis") << plane << with(plane, [](auto& s) { s.hasAxis = false; }) << false;
    QTest::newRow("one without radius") << cylinder << with(cylinder, [](auto& s) { s.hasRadius = false; })
                                        << false;
    QTest::newRow("radius within") << cylinder << with(cylinder, [](auto& s) { s.radiusMm = 5.000001; }) << true;
    QTest::newRow("radius beyond") << cylinder << with(cylinder, [](auto& s) { s.radiusMm = 5.00001; }) << false;
    QTest::newRow("geometry case") << plane << with(plane, [](auto& s) { s.geometry = "plane"; }) << false;
    QTest::newRow("kind") << plane << with(plane, [](auto& s) { s.kind = "edge"; }) << false;
    // The comparison goes by shape alone, so a record still matches after its token and numbering
    // have changed.
    QTest::newRow("token and index ignored") << plane << with(plane, [](auto& s) {
      s.token = "other";
      s.index = 9;
      s.solidIndex = 2;
    }) << true;
  }
  void SameSubshapeAtItsLimits() {
    QFETCH(PartSubshape, a);
    QFETCH(PartSubshape, b);
    QFETCH(bool, same);
    QCOMPARE(SameSubshape(a, b), same);
  }

  void KernelEdgeEndsOfStraightEdges() {
    Vec3 from, to;
    // The axis has length 2 yet the ends are at -5 and 5, half of the size 10 each way, so the
    // direction is made unit length first. Used as given it would reach -10 and 10.
    QVERIFY(KernelEdgeEnds(Line(1, {0, 0, 0}, {2, 0, 0}, 10), from, to));
    QCOMPARE(from, (Vec3{-5, 0, 0}));
    QCOMPARE(to, (Vec3{5, 0, 0}));
    // Marker values: the refusals below must leave both ends alone, and the last line checks this
    // on one of them.
    from = to = Vec3{7, 7, 7};
    QVERIFY(!KernelEdgeEnds(Line(1, {0, 0, 0}, {0, 0, 0}, 10), from, to));
    QVERIFY(!KernelEdgeEnds(Line(1, {0, 0, 0}, {1, 0, 0}, 0), from, to));
    PartSubshape circle = Line(1, {0, 0, 0}, {1, 0, 0}, 10);
    circle.geometry = "Circle";
    QVERIFY(!KernelEdgeEnds(circle, from, to));
    PartSubshape noAxis = Line(1, {0, 0, 0}, {1, 0, 0}, 10);
    // The axis values are still there; the flag alone decides.
    noAxis.hasAxis = false;
    QVERIFY(!KernelEdgeEnds(noAxis, from, to));
    QCOMPARE(from, (Vec3{7, 7, 7}));
  }

  void KernelEdgeOfSegmentTiesAndCurves() {
    double distance = -1;
    // Two straight edges that fit equally: the later wins.
    const QList<PartSubshape> twins{Line(4, {0, 0, 0}, {1, 0, 0}, 10), Line(9, {0, 0, 0}, {-1, 0, 0}, 10)};
    QCOMPARE(KernelEdgeOfSegment(twins, {-5, 0, 0}, {5, 0, 0}, 0.001, distance), 9);
    QCOMPARE(distance, 0.0);
    // Reversed direction fits too.
    QCOMPARE(KernelEdgeOfSegment({twins[0]}, {5, 0, 0}, {-5, 0.0005f, 0}, 0.001, distance), 4);
    // Lengths are floats widened to double, so the expected value is widened the same way. A plain
    // 0.0005 differs by more than QCOMPARE allows for doubles.
    QCOMPARE(distance, double(0.0005f));
    // Beyond the tolerance: nothing, and distance untouched.
    distance = -1;
    QCOMPARE(KernelEdgeOfSegment(twins, {-5, 0.01f, 0}, {5, 0, 0}, 0.001, distance), -1);
    QCOMPARE(distance, -1.0);
    QCOMPARE(KernelEdgeOfSegment({}, {0, 0, 0}, {1, 0, 0}, 0.001, distance), -1);

    // The first curve that holds the segment is taken beyond the tolerance; a later
    // curve must then fit at least as well.
    const PartSubshape arc = Curve(6, {{0, 0.02f, 0}, {1, 0.02f, 0}, {2, 0.02f, 0}});
    // The arc lies 0.02 away, twenty times the tolerance of 0.001, and is taken because curves
    // answer to their own limit of 0.025.
    QCOMPARE(KernelEdgeOfSegment({arc}, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), 6);
    QCOMPARE(distance, double(0.02f));
    // At 0.024 this would be taken if it stood alone, but it comes after the arc's 0.02 and does
    // not fit as well.
    const PartSubshape worse = Curve(7, {{0, 0.024f, 0}, {2, 0.024f, 0}});
    const PartSubshape better = Curve(8, {{0, -0.01f, 0}, {2, -0.01f, 0}});
    QCOMPARE(KernelEdgeOfSegment({arc, worse}, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), 6);
    QCOMPARE(KernelEdgeOfSegment({arc, worse, better}, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), 8);
    QCOMPARE(distance, double(0.01f));
    // A curve farther than 0.025, and one whose middle strays from the segment's.
    const PartSubshape far = Curve(3, {{0, 0.03f, 0}, {2, 0.03f, 0}});
    QCOMPARE(KernelEdgeOfSegment({far}, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), -1);
    // Both ends touch the curve exactly, but the segment's middle (1,0,0) is about 0.257 from it,
    // well past 0.05.
    const PartSubshape bent = Curve(3, {{0.5f, 0, 0}, {1, 0.3f, 0}, {1.5f, 0, 0}});
    QCOMPARE(KernelEdgeOfSegment({bent}, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), -1);
    // A curve of one point, a face with curve points, and a zero-length piece.
    QCOMPARE(KernelEdgeOfSegment({Curve(2, {{0, 0, 0}})}, {0, 0, 0}, {0, 0, 0}, 0.001, distance), -1);
    PartSubshape face = Curve(2, {{0, 0, 0}, {1, 0, 0}});
    face.kind = "face";
    QCOMPARE(KernelEdgeOfSegment({face}, {0, 0, 0}, {1, 0, 0}, 0.001, distance), -1);
    // Both points coincide, so the piece has no direction. The ends are 0 and 0.01 away from it,
    // within 0.025, and the edge is found.
    QCOMPARE(KernelEdgeOfSegment({Curve(5, {{1, 0, 0}, {1, 0, 0}})}, {1, 0, 0}, {1, 0.01f, 0}, 0.001, distance), 5);
    // A straight edge after a taken curve must beat the curve's fit, not the tolerance.
    const QList<PartSubshape> mixed{arc, Line(11, {1, 0.015, 0}, {1, 0, 0}, 1)};
    // The line lies 0.015 away: too far for the tolerance, but closer than the 0.02 of the arc
    // before it, so it takes over.
    QCOMPARE(KernelEdgeOfSegment(mixed, {0.5f, 0, 0}, {1.5f, 0, 0}, 0.001, distance), 11);
    QCOMPARE(distance, double(0.015f));
  }

  void KernelEdgeOfSegmentMatchesABruteForceReading() {
    // The fixed seed gives the same lists on each run, so a failing round can be repeated.
    QRandomGenerator random(20261217);
    auto coord = [&](double span) { return static_cast<float>(random.bounded(span)); };
    for (int round = 0; round < 300; ++round) {
      QList<PartSubshape> list;
      const int edges = 1 + random.bounded(12);
      // Few distinct places, so that ties and near misses come up often.
      const Vec3 a{float(random.bounded(3)), float(random.bounded(2)), 0};
      const Vec3 b = a + Vec3{1, 0, 0};
      for (int i = 0; i < edges; ++i) {
        // From -1 to 5, so indexes repeat, and 0 and -1 come up, which the search treats as
        // nothing found.
        const int index = random.bounded(-1, 6);
        // Steps of 0.005 from 0 to 0.03, on both sides of the curve limit and of the two
        // tolerances below.
        const float shift = 0.005f * random.bounded(7);
        const Vec3 mid = (a + b) * 0.5f;
        if (random.bounded(2) == 0) {
          list.append(Line(index, {mid.x, mid.y + shift, mid.z}, {random.bounded(2) ? 1.0 : -1.0, 0, 0},
                           random.bounded(3) ? 1.0 : 1.0 + coord(0.01)));
        } else {
          list.append(Curve(index, {{a.x, a.y + shift, 0}, {mid.x, mid.y + shift + coord(0.01), 0},
                                    {b.x, b.y + shift, 0}}));
        }
      }
      const double tolerance = random.bounded(2) ? 0.001 : 0.02;
      // Both start from the same value, so a distance that one search writes and the other leaves
      // alone shows up as a difference.
      double fast = -7, slow = -7;
      const int got = KernelEdgeOfSegment(list, a, b, tolerance, fast);
      const int want = BruteEdge(list, a, b, tolerance, slow);
      QCOMPARE(got, want);
      QCOMPARE(fast, slow);
    }
  }

  void EdgesInBracketAscending() {
    PartSubshape face = Shape("face", "Plane", 10, {0, 0, 0});
    face.index = 1;
    // Out of order on purpose, with index 2 twice and a face whose size lies within the bracket.
    const QList<PartSubshape> list{Line(7, {0, 0, 0}, {1, 0, 0}, 10.1), Line(2, {0, 0, 0}, {1, 0, 0}, 9.9),
                                   Line(5, {0, 0, 0}, {1, 0, 0}, 10), face,
                                   Line(2, {0, 0, 0}, {1, 0, 0}, 10), Line(3, {0, 0, 0}, {1, 0, 0}, 10.2)};
    // Both bounds belong to the bracket, so 9.9 and 10.1 are in and 10.2 is out. The result is
    // sorted by index, repeats stay, and the face is passed over.
    QCOMPARE(EdgesInBracket(list, 9.9, 10.1), (QList<int>{2, 2, 5, 7}));
    QCOMPARE(EdgesInBracket(list, 11, 12), QList<int>());
  }
};

KESK_TEST(PartSubshapeTest)
#include "PartSubshapeTest.moc"
