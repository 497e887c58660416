#include "KeskTest.h"

#include "records/LooseBodies.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

namespace {

QJsonObject LooseFaceOf(int solid, const QString& token, const QString& geometry, const QJsonArray& centre,
                        const QJsonArray& axis, double radius = -1) {
  QJsonObject face{{"kind", "face"}, {"solidIndex", solid}, {"token", token}, {"geometry", geometry},
                   {"centreMm", centre}, {"axis", axis}};
  if (radius >= 0) face.insert("radiusMm", radius);
  return face;
}

// The six faces of a box body of 20 x 10 x 5 mm with its low corner at x, tokens
// "s<solid>f1" (-z) to "s<solid>f6" (+x).
QJsonArray LooseBox(int solid, double x) {
  const QString s = QStringLiteral("s%1f").arg(solid);
  return {LooseFaceOf(solid, s + "1", "Plane", {x + 10, 5, 0}, {0, 0, -1}),
          LooseFaceOf(solid, s + "2", "Plane", {x + 10, 5, 5}, {0, 0, 1}),
          LooseFaceOf(solid, s + "3", "Plane", {x + 10, 0, 2.5}, {0, -1, 0}),
          LooseFaceOf(solid, s + "4", "Plane", {x + 10, 10, 2.5}, {0, 1, 0}),
          LooseFaceOf(solid, s + "5", "Plane", {x, 5, 2.5}, {-1, 0, 0}),
          LooseFaceOf(solid, s + "6", "Plane", {x + 20, 5, 2.5}, {1, 0, 0})};
}

// The box's four edges along x, which span it whole.
QJsonArray LooseBoxEdges(int solid, double x) {
  QJsonArray edges;
  for (const double y : {0.0, 10.0})
    for (const double z : {0.0, 5.0})
      edges.append(QJsonObject{{"kind", "edge"}, {"solidIndex", solid}, {"geometry", "Line"}, {"sizeMm", 20},
                               {"centreMm", QJsonArray{x + 10, y, z}}, {"axis", QJsonArray{1, 0, 0}}});
  return edges;
}

// A bar of radius 5 and 5 mm tall standing on end at (x, y): its side, its two ends and
// its two circles, each of 17 points.
QJsonArray LooseBar(int solid, double x, double y) {
  QJsonArray bar{LooseFaceOf(solid, "c", "Cylinder", {x, y, 2.5}, {0, 0, 1}, 5),
                 LooseFaceOf(solid, "c1", "Plane", {x, y, 0}, {0, 0, -1}),
                 LooseFaceOf(solid, "c2", "Plane", {x, y, 5}, {0, 0, 1})};
  for (const double z : {0.0, 5.0}) {
    QJsonArray points;
    for (int i = 0; i <= 16; ++i)
      points.append(QJsonArray{x + 5 * std::cos(i * M_PI / 8), y + 5 * std::sin(i * M_PI / 8), z});
    bar.append(QJsonObject{{"kind", "edge"}, {"solidIndex", solid}, {"geometry", "Circle"}, {"curvePointsMm", points}});
  }
  return bar;
}

QJsonArray LooseJoined(std::initializer_list<QJsonArray> parts) {
  QJsonArray all;
  for (const QJsonArray& part : parts)
    for (const QJsonValue& each : part) all.append(each);
  return all;
}

}  // namespace

// Which bodies of a part no held face reaches, from the face listing alone.
class LooseBodiesTest : public QObject {
  Q_OBJECT

 private slots:
  void bodiesNoHeldFaceReaches_data() {
    QTest::addColumn<QJsonArray>("listed");
    QTest::addColumn<int>("bodies");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QList<int>>("loose");
    const QJsonArray first = LooseBox(1, 0);
    QTest::newRow("two boxes 10 mm apart, the first held")
        << LooseJoined({first, LooseBox(2, 30)}) << 2 << QStringList{"s1f1"} << true << QList<int>{2};
    QTest::newRow("two boxes apart, each held")
        << LooseJoined({first, LooseBox(2, 30)}) << 2 << QStringList{"s1f1", "s2f1"} << true << QList<int>();
    // The first box's +x face and the second's -x face lie in one plane, facing.
    QTest::newRow("two boxes end to end") << LooseJoined({first, LooseBox(2, 20)}) << 2 << QStringList{"s1f1"} << true
                                          << QList<int>();
    QTest::newRow("end to end within a rounding")
        << LooseJoined({first, LooseBox(2, 20.02)}) << 2 << QStringList{"s1f1"} << true << QList<int>();
    QTest::newRow("a third box touching the second, apart from the first")
        << LooseJoined({first, LooseBox(2, 30), LooseBox(3, 50)}) << 3 << QStringList{"s2f1"} << true
        << QList<int>{1};
    QTest::newRow("held on the third, through the second")
        << LooseJoined({first, LooseBox(2, 20), LooseBox(3, 40)}) << 3 << QStringList{"s3f6"} << true << QList<int>();
    // A bar of radius 5 lying on the first box's top, its axis along x; standing on end
    // beside the box, it cannot lie along any of its faces.
    QTest::newRow("a round bar lying on the box")
        << LooseJoined({first, QJsonArray{LooseFaceOf(2, "c", "Cylinder", {10, 5, 10}, {1, 0, 0}, 5)}}) << 2
        << QStringList{"s1f1"} << true << QList<int>();
    QTest::newRow("a round bar standing apart") << LooseJoined({first, LooseBar(2, 60, 30)}) << 2
                                                << QStringList{"s1f1"} << true << QList<int>{2};
    // 3 mm beside the box's end, the bar's side could lie along the end's plane as far as
    // the faces tell; the edges of both say they stand apart.
    QTest::newRow("a round bar 3 mm from the box, no edges listed")
        << LooseJoined({first, LooseBar(2, 28, 5)}) << 2 << QStringList{"s1f1"} << true << QList<int>();
    QTest::newRow("a round bar 3 mm from the box")
        << LooseJoined({first, LooseBoxEdges(1, 0), LooseBar(2, 28, 5)}) << 2 << QStringList{"s1f1"} << true
        << QList<int>{2};
    QTest::newRow("a round bar against the box's end")
        << LooseJoined({first, LooseBoxEdges(1, 0), LooseBar(2, 25, 5)}) << 2 << QStringList{"s1f1"} << true
        << QList<int>();
    QTest::newRow("a ball resting on the box")
        << LooseJoined({first, QJsonArray{LooseFaceOf(2, "b", "Sphere", {10, 5, 8}, {0, 0, 1}, 3)}}) << 2
        << QStringList{"s1f1"} << true << QList<int>();
    // A surface the listing gives no form of may meet anything.
    QTest::newRow("a free-form body") << LooseJoined({first, QJsonArray{LooseFaceOf(2, "n", "BSplineSurface", {90, 90, 90},
                                                                                 {0, 0, 1})}})
                                      << 2 << QStringList{"s1f1"} << true << QList<int>();
    QTest::newRow("a held face the listing does not hold")
        << LooseJoined({first, LooseBox(2, 30)}) << 2 << QStringList{"gone"} << false << QList<int>();
    QTest::newRow("a body with no face listed") << first << 2 << QStringList{"s1f1"} << false << QList<int>();
    QTest::newRow("nothing held") << LooseJoined({first, LooseBox(2, 30)}) << 2 << QStringList() << false
                                  << QList<int>();
  }
  void bodiesNoHeldFaceReaches() {
    QFETCH(QJsonArray, listed);
    QFETCH(int, bodies);
    QFETCH(QStringList, held);
    QFETCH(bool, known);
    QFETCH(QList<int>, loose);
    bool told = !known;
    QCOMPARE(LooseBodies(ReadLooseListing(listed), bodies, held, told), loose);
    QCOMPARE(told, known);
  }

  // A face picked is found in the listing by its token, its reference, or the figures its
  // token carries when a listing writes them apart in their last digits.
  void aFaceIsFoundByTokenReferenceOrFigures() {
    QJsonObject face = LooseFaceOf(2, "face:Plane:200:30,10,5:1,0,0:-:7", "Plane", {30, 10, 5}, {1, 0, 0});
    face.insert("ref", "Face7");
    const QList<LooseFace> faces = ReadLooseListing(QJsonArray{LooseBox(1, 0).first(), face}).faces;
    QCOMPARE(LooseBodyOf(faces, "face:Plane:200:30,10,5:1,0,0:-:7"), 2);
    QCOMPARE(LooseBodyOf(faces, "Face7"), 2);
    QCOMPARE(LooseBodyOf(faces, "face:Plane:200.0000001:30,10,5.0000001:1,0,0:-:7"), 2);
    QCOMPARE(LooseBodyOf(faces, "face:Plane:200:90,10,5:1,0,0:-:7"), 0);
    QCOMPARE(LooseBodyOf(faces, QString()), 0);
  }

  void namesAreJoinedAsASentenceJoinsThem() {
    QCOMPARE(LooseNames({2}), QString("Solid2"));
    QCOMPARE(LooseNames({1, 3}), QString("Solid1 and Solid3"));
    QCOMPARE(LooseNames({1, 2, 4}), QString("Solid1, Solid2 and Solid4"));
  }
};

KESK_TEST(LooseBodiesTest)

#include "LooseBodiesTest.moc"
