#include "KeskTest.h"

#include "records/BodyInterior.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject InteriorFace(int solid, const QString& geometry, double size, const QJsonArray& centre,
                         const QJsonArray& axis = {}) {
  QJsonObject face{{"kind", "face"}, {"solidIndex", solid}, {"geometry", geometry}, {"sizeMm", size},
                   {"centreMm", centre}};
  if (!axis.isEmpty()) face.insert("axis", axis);
  return face;
}

// The six faces of a box body 100 x 40 x 10 mm from the origin, its two big faces first.
QJsonArray InteriorBox(int solid) {
  return {InteriorFace(solid, "Plane", 4000, {50, 20, 10}, {0, 0, 1}),
          InteriorFace(solid, "Plane", 4000, {50, 20, 0}, {0, 0, -1}),
          InteriorFace(solid, "Plane", 1000, {50, 0, 5}, {0, -1, 0}),
          InteriorFace(solid, "Plane", 1000, {50, 40, 5}, {0, 1, 0}),
          InteriorFace(solid, "Plane", 400, {0, 20, 5}, {-1, 0, 0}),
          InteriorFace(solid, "Plane", 400, {100, 20, 5}, {1, 0, 0})};
}

}  // namespace

// The bodies of a part named by a point inside each, found from its own flat faces.
class BodyInteriorTest : public QObject {
  Q_OBJECT

 private slots:
  // The first of the two largest faces is tried first; the point lies halfway through
  // the 10 mm thickness under its centre.
  void aBoxIsPointedHalfwayThroughItsThickness() {
    const QList<BodyInside> insides = InsidePoints(ReadBodyFaces(InteriorBox(1)), 1);
    QCOMPARE(insides.size(), 1);
    QCOMPARE(insides[0].name, QString("Solid1"));
    QVERIFY(insides[0].found);
    QVERIFY((insides[0].insideMm == std::array<double, 3>{50, 20, 5}));
    QVERIFY(insides[0].reason.isEmpty());
  }

  void whyABodyHasNoPoint_data() {
    QTest::addColumn<QJsonArray>("listed");
    QTest::addColumn<QString>("why");
    QTest::newRow("only curved faces")
        << QJsonArray{InteriorFace(1, "Cylinder", 300, {0, 0, 5}), InteriorFace(1, "Cone", 20, {0, 0, 0})}
        << "Solid1 has no flat face to find a point inside it from";
    QTest::newRow("one flat face beside curved ones")
        << QJsonArray{InteriorFace(1, "Plane", 30, {0, 0, 0}, {0, 0, -1}), InteriorFace(1, "Cylinder", 300, {0, 0, 5})}
        << "Solid1 has no two flat faces facing apart";
    QTest::newRow("flat faces all facing one way")
        << QJsonArray{InteriorFace(1, "Plane", 30, {0, 0, 0}, {0, 0, 1}), InteriorFace(1, "Plane", 30, {0, 0, 4}, {0, 0, 1})}
        << "Solid1 has no two flat faces facing apart";
    QTest::newRow("the opposite plane lies on the face")
        << QJsonArray{InteriorFace(1, "Plane", 30, {0, 0, 0}, {0, 0, 1}), InteriorFace(1, "Plane", 30, {5, 0, 0}, {0, 0, -1})}
        << "Solid1 has no two flat faces facing apart";
    QTest::newRow("faces of another body") << InteriorBox(2) << "Solid1 has no faces in the listing";
    QTest::newRow("faces without a centre of three numbers")
        << QJsonArray{InteriorFace(1, "Plane", 30, {0, 0}, {0, 0, 1})} << "Solid1 has no faces in the listing";
  }
  void whyABodyHasNoPoint() {
    QFETCH(QJsonArray, listed);
    QFETCH(QString, why);
    const QList<BodyInside> insides = InsidePoints(ReadBodyFaces(listed), 1);
    QCOMPARE(insides.size(), 1);
    QVERIFY(!insides[0].found);
    QCOMPARE(insides[0].reason, why);
  }

  // Only faces of a body with a centre are read; a plane without a three-number axis is
  // no flat face.
  void theListingIsReadStrictly() {
    const QJsonArray listed{QJsonObject{{"kind", "edge"}, {"solidIndex", 1}, {"centreMm", QJsonArray{0, 0, 0}}},
                            InteriorFace(0, "Plane", 10, {0, 0, 0}, {0, 0, 1}),
                            QJsonObject{{"kind", "face"}, {"solidIndex", 1.5}, {"centreMm", QJsonArray{0, 0, 0}}},
                            InteriorFace(3, "Plane", 10, {1, 2, 3}, {0, 1}),
                            InteriorFace(3, "Plane", 12, {1, 2, 3}, {0, 1, 0})};
    const QList<BodyFace> faces = ReadBodyFaces(listed);
    QCOMPARE(faces.size(), 2);
    QCOMPARE(faces[0].solidIndex, 3);
    QVERIFY(!faces[0].flat);
    QVERIFY(faces[1].flat);
    QCOMPARE(faces[1].sizeMm, 12.0);
    QVERIFY(InsidePoints(faces, 0).isEmpty());
    QCOMPARE(InsidePoints(faces, 3).size(), 3);
  }
};

KESK_TEST(BodyInteriorTest)
#include "BodyInteriorTest.moc"
