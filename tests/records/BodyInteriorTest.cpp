#include "KeskTest.h"

#include "records/BodyInterior.h"
#include "records/StudyMaterials.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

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
  // The largest flat face that has a plane facing away from it gives the point, halfway
  // to the nearest such plane; equal sizes keep the listing's order.
  void theLargestFlatFacePointsInside_data() {
    QTest::addColumn<QJsonArray>("listed");
    QTest::addColumn<QList<double>>("inside");
    QTest::newRow("a box, halfway through its 10 mm") << InteriorBox(1) << QList<double>{50, 20, 5};
    QTest::newRow("two faces of one size, the first listed")
        << QJsonArray{InteriorFace(1, "Plane", 50, {0, 0, 8}, {0, 0, 1}),
                      InteriorFace(1, "Plane", 50, {0, 0, 0}, {0, 0, -1})}
        << QList<double>{0, 0, 4};
    // The plane 5e-7 mm under the largest face is passed over for the one 4 mm under it.
    QTest::newRow("an opposite plane within 1e-6 is passed over")
        << QJsonArray{InteriorFace(1, "Plane", 90, {0, 0, 0}, {0, 0, 1}),
                      InteriorFace(1, "Plane", 80, {3, 0, -5e-7}, {0, 0, -1}),
                      InteriorFace(1, "Plane", 70, {0, 0, -4}, {0, 0, -1}), InteriorFace(1, "Cylinder", 99, {0, 0, 3})}
        << QList<double>{0, 0, -2};
  }
  void theLargestFlatFacePointsInside() {
    QFETCH(QJsonArray, listed);
    QFETCH(QList<double>, inside);
    const QList<BodyInside> insides = InsidePoints(ReadBodyFaces(listed), 1);
    QCOMPARE(insides.size(), 1);
    QCOMPARE(insides[0].name, QString("Solid1"));
    QVERIFY(insides[0].found);
    QVERIFY(insides[0].reason.isEmpty());
    for (int i = 0; i < 3; ++i) QVERIFY2(std::fabs(insides[0].insideMm[i] - inside[i]) < 1e-12, qPrintable(QString::number(i)));
  }

  // Each body of a part of two finds its own point.
  void everyBodyIsPointedByItsOwnFaces() {
    QJsonArray listed = InteriorBox(2);
    for (const QJsonValue& face : InteriorBox(1)) listed.append(face);
    const QList<BodyInside> insides = InsidePoints(ReadBodyFaces(listed), 3);
    QCOMPARE(insides.size(), 3);
    QVERIFY(insides[0].found && insides[1].found && !insides[2].found);
    QCOMPARE(insides[1].name, QString("Solid2"));
    QCOMPARE(insides[2].reason, QString("Solid3 has no faces in the listing"));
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
    QTest::newRow("planes farther apart than a number holds")
        << QJsonArray{InteriorFace(1, "Plane", 30, {1e308, 0, 0}, {1, 0, 0}),
                      InteriorFace(1, "Plane", 30, {-1e308, 0, 0}, {-1, 0, 0})}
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

  // The entries before the first that is not a number are already written.
  void aTripleStopsAtTheFirstNonNumber() {
    double out[3] = {9, 9, 9};
    QVERIFY(!Triple(QJsonArray{1, "two", 3}, out));
    QCOMPARE(out[0], 1.0);
    QCOMPARE(out[1], 9.0);
    QVERIFY(!Triple(QJsonArray{4, 5}, out));
    QCOMPARE(out[0], 1.0);
    QVERIFY(Triple(QJsonArray{4, 5, 6}, out));
    QCOMPARE(out[2], 6.0);
  }

  // One material for the whole part, or one per body named only by its point inside.
  void theMaterialsBlockNamesBodiesByTheirPoints() {
    const QJsonObject steel{{"name", "S355"}, {"E", 210000}};
    QJsonObject whole{{"material", "replaced"}};
    WriteStudyMaterials(whole, steel, {});
    QCOMPARE(whole.value("material").toObject(), steel);
    QVERIFY(!whole.contains("materials"));
    BodyMaterial one{"Solid1", {1, 2, 3}, true, "  Al-6061 \t"};
    BodyMaterial two{"Solid2", {4, 5, 6}, false, "S355"};
    QJsonObject spec;
    WriteStudyMaterials(spec, steel, {one, two});
    QVERIFY(!spec.contains("material"));
    const QJsonArray materials = spec.value("materials").toArray();
    QCOMPARE(materials.size(), 2);
    QCOMPARE(materials[0].toObject(), (QJsonObject{{"insideMm", QJsonArray{1, 2, 3}},
                                                  {"material", QJsonObject{{"name", "Al-6061"}}}}));
    QCOMPARE(materials[1].toObject().value("insideMm").toArray(), (QJsonArray{4, 5, 6}));
    QVERIFY(!QJsonDocument(spec).toJson().contains("Solid"));
  }
};

KESK_TEST(BodyInteriorTest)
#include "BodyInteriorTest.moc"
