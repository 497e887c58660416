/*
 * Checks how a cadthermal JSON record is read into a ThermalRecord and how that record is then put
 * into words. The reading tests start from one fixture, changed by With and Without, and look at
 * the fields, the leftover member names and the refusal sentences. The wording tests take a record
 * that was read or filled in by hand and compare the text the Thermal functions return. Those
 * texts depend on the shared unit setting in Figures::Now(), which is put back before each test.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/Figures.h"
#include "records/ThermalRecord.h"

#include <QJsonArray>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Plate() {
  return RecordTestKit::Fixture(QStringLiteral("../studies/plate.cadthermal.json"));
}

// Use this where the record must be accepted. A refusal ends the whole run through qFatal, since
// QVERIFY returns without a value and so does not compile in a function that returns a record.
// Tests that expect a refusal call ReadCadThermalRecord themselves.
ThermalRecord ReadThermal(const QJsonObject& json) {
  ThermalRecord record;
  QString why;
  if (!ReadCadThermalRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// Turns the steady fixture into a run of 60 s in 1 s steps from 20 °C. The points are the
// caller's, so a test can pass malformed ones.
QJsonObject Transient(const QJsonArray& points) {
  return With(Plate(), QStringLiteral("transient"),
              QJsonObject{{"seconds", 60}, {"stepSeconds", 1}, {"initialC", 20}, {"points", points}});
}

}  // namespace

class ThermalRecordTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row. ValueCells and
  // SaysWhatWasStudied switch the shared setting to inches, and without this reset the tests after
  // them would get Fahrenheit and psi where they expect Celsius and MPa.
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsAFullRecord() {
    const ThermalRecord r = ReadThermal(Plate());
    QVERIFY(r.isRead);
    QCOMPARE(r.name, QStringLiteral("plate"));
    QCOMPARE(r.ofPath, QStringLiteral("parts/plate.step"));
    // A failed QCOMPARE returns from the test, so the indexing of bodies below is reached just
    // when there are two. Keep the size check ahead of the element checks.
    QCOMPARE(r.bodies.size(), 2);
    QCOMPARE(r.bodies[0].materialName, QStringLiteral("Al-6061"));
    QVERIFY(r.bodies[0].named && r.bodies[0].hasDensity && r.bodies[0].hasSpecificHeat);
    QCOMPARE(r.bodies[0].specificHeatJkgK, 896.0);
    // The has and present flags tell a value the record leaves out from one that is zero. The
    // second body has no density but does have a mean temperature, and a yield table but no
    // modulus table.
    QVERIFY(!r.bodies[1].hasDensity && r.bodies[1].hasMeanC);
    QVERIFY(r.bodies[1].yieldByC.present && !r.bodies[1].youngsModulusByC.present);
    QCOMPARE(r.bodies[1].yieldByC.points.size(), 2);
    QCOMPARE(r.bodies[1].yieldByC.points[1].value, 50.0);
    QCOMPARE(r.bodies[1].yieldByC.source, QStringLiteral("typed"));
    QCOMPARE(r.interfaces.size(), 1);
    QCOMPARE(r.interfaces[0].second, 1);
    QCOMPARE(r.interfaces[0].sharedNodes, 44);
    QCOMPARE(r.meshElements, 800);
    QVERIFY(r.fragmented);
    QCOMPARE(r.holds.size(), 1);
    QVERIFY(r.holds[0].hasAt);
    QCOMPARE(r.holds[0].nodeCount, 1234);
    QVERIFY(r.hasPower);
    QCOMPARE(r.askedW, 10.0);
    QCOMPARE(r.films[0].filmWm2K, 25.0);
    // Here faces is a count, 3, while the names of faces are kept apart in faceRefs.
    QCOMPARE(r.films[0].faces, 3);
    QCOMPARE(r.fluxes[0].fluxWm2, 100000.0);
    // The faces the engine names under a condition; none where it names none.
    QCOMPARE(r.fluxes[0].faceRefs, QStringList{"Face2"});
    QCOMPARE(r.holds[0].faceRefs, QStringList());
    QCOMPARE(r.powerFaceRefs, QStringList());
    QCOMPARE(r.radiations[0].emissivity, 0.85);
    QVERIFY(r.radiations[0].hasHeatInW);
    QVERIFY(r.hasBalanceOffW);
    QCOMPARE(r.balanceOffW, 0.00012);
    QVERIFY(r.solved && !r.hasTransient && !r.hasField);
    QVERIFY(r.temperature.peakOnPower && r.temperature.hasMeanC);
    QVERIFY(r.hasStress && r.hasFactorOfSafety);
    QCOMPARE(r.factorOfSafetyAtTemperature.yieldThereMPa, 61.5);
    // The engine's sentences on what did not match are kept; an item that is no text is not.
    QCOMPARE(r.mismatches, QStringList{"the balance is off by 0.00012 W"});
    // The tools it ran on are read, so the key is not among the members left out.
    QCOMPARE(r.notDrawn, QStringList({"askedFor"}));
    QCOMPARE(r.ranOnCcx, QString("2.21"));
    QCOMPARE(r.ranOnGmsh, QString());
    QCOMPARE(r.meshNotDrawn, QStringList());
    // The mesh and stress objects have leftover lists of their own. An unread member inside stress
    // is listed here by its bare name and does not show up in the record's notDrawn.
    QCOMPARE(r.stressNotDrawn, QStringList({"displacement"}));
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    QTest::newRow("of and mesh missing")
        << Without(Without(Plate(), QStringLiteral("of")), QStringLiteral("mesh"))
        << QStringLiteral(
               "the thermal record is missing of, mesh, which every record cadthermal.ts writes carries");
    // The missing members are named in a fixed order that is not alphabetical: name, of, bodies,
    // mesh, temperature. They come in one sentence, so the reader does not stop at the first one
    // it misses.
    QTest::newRow("every required member missing")
        << QJsonObject{{"solver", 1}}
        << QStringLiteral(
               "the thermal record is missing name, of, bodies, mesh, temperature, which every record "
               "cadthermal.ts writes carries");
    // %1 is the point's index counted from 0, so the third point is reported as 2. %2 is its time
    // in short form: 0.5 stays 0.5, and a million seconds reads 1e+06.
    const QString point = QStringLiteral(
        "the thermal record's transient point %1 (t=%2 s) carries no peakC, which every point cadthermal.ts "
        "writes carries");
    QTest::newRow("third point without a peak")
        << Transient({QJsonObject{{"timeS", 0}, {"peakC", 20}}, QJsonObject{{"timeS", 0.25}, {"peakC", 30}},
                      QJsonObject{{"timeS", 0.5}}})
        << point.arg("2", "0.5");
    // A peak given as the string "30" is not converted; it counts as no peak at all.
    QTest::newRow("peak as a string")
        << Transient({QJsonObject{{"timeS", 120}, {"peakC", "30"}}}) << point.arg("0", "120");
    QTest::newRow("a million seconds") << Transient({QJsonObject{{"timeS", 1e6}}}) << point.arg("0", "1e+06");
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, why);
    ThermalRecord record;
    QString said;
    QVERIFY(!ReadCadThermalRecord(json, record, said));
    QCOMPARE(said, why);
    // The caller's record must stay marked as unread after a refusal, so that code looking at
    // isRead does not take it for a result.
    QVERIFY(!record.isRead);
  }

  void ReadsWrongTypesAsEmpty() {
    // A null mesh is still a member, so the record is accepted and its mesh fields read as 0 and
    // empty. Leaving the member out altogether is refused, as the Refuses rows show.
    QJsonObject json = With(Plate(), QStringLiteral("mesh"), QJsonValue::Null);
    // The first row has one number where two are needed. It is kept as 0 and 0, not as 100 and 0,
    // so the table still has two rows and the second reads 150.
    json = With(json, QStringLiteral("bodies[0].material.conductivityByC"),
                QJsonArray{QJsonArray{100}, QJsonArray{20, 150}});
    json = With(json, QStringLiteral("bodies[0].material.conductivityByCSource"), QStringLiteral("typed"));
    // An object in place of the array means there is no table, and then its source is not read
    // either: conductivityByCSource stays empty.
    json = With(json, QStringLiteral("bodies[1].material.conductivityByC"), QJsonObject{{"20", 390}});
    json =
        With(json, QStringLiteral("bodies[1].material.conductivityByCSource"), QStringLiteral("never read"));
    // A point needs exactly three numbers. Two numbers, or three entries with a string among them,
    // give hasInside false and 0, 0, 0, with no part of the input kept.
    json = With(json, QStringLiteral("bodies[0].insideMm"), QJsonArray{1, 2});
    json = With(json, QStringLiteral("bodies[1].insideMm"), QJsonArray{1, "2", 3});
    // A pair with three entries is not cut down to its first two: both indexes fall back to 0,
    // where 0 and 1 would have come from the first two. For sharedWith the rule is looser: the 7
    // is dropped and the two texts stay.
    json = With(json, QStringLiteral("interfaces[0].between"), QJsonArray{0, 1, 2});
    json = With(json, QStringLiteral("films[0].sharedWith"), QJsonArray{"flux 1", 7, "radiation 1"});
    json = With(json, QStringLiteral("power"), 10);
    json = With(json, QStringLiteral("ranOn.versions"), 7);
    json = With(json, QStringLiteral("field"), 3);
    json = With(json, QStringLiteral("stress"), QStringLiteral("none"));
    json = With(json, QStringLiteral("solver"), QStringLiteral("ccx"));
    json = With(json, QStringLiteral("Zeta"), 1);
    json = With(json, QStringLiteral("material"), QJsonObject{});
    json = With(json, QStringLiteral("conductivityWmmK"), 0.2);
    json = With(json, QStringLiteral("balanceOffW"), QStringLiteral("small"));
    const ThermalRecord r = ReadThermal(json);

    QCOMPARE(r.meshNodes, 0);
    QCOMPARE(r.elementType, QString());
    QCOMPARE(r.meshNotDrawn, QStringList());
    QVERIFY(r.bodies[0].hasConductivityByC);
    QCOMPARE(r.bodies[0].conductivityByC.size(), 2);
    QCOMPARE(r.bodies[0].conductivityByC[0].temperatureC, 0.0);
    QCOMPARE(r.bodies[0].conductivityByC[0].conductivityWmK, 0.0);
    QCOMPARE(r.bodies[0].conductivityByC[1].conductivityWmK, 150.0);
    QCOMPARE(r.bodies[0].conductivityByCSource, QStringLiteral("typed"));
    QVERIFY(!r.bodies[1].hasConductivityByC);
    QCOMPARE(r.bodies[1].conductivityByCSource, QString());
    for (const ThermalBody& body : r.bodies) {
      QVERIFY(!body.hasInside);
      QCOMPARE(body.insideMm, (ThermalTriple{0, 0, 0}));
    }
    QCOMPARE(r.interfaces[0].first, 0);
    QCOMPARE(r.interfaces[0].second, 0);
    QCOMPARE(r.films[0].sharedWith, QStringList({"flux 1", "radiation 1"}));
    QVERIFY(!r.hasPower && !r.hasField && !r.hasStress);
    // A balance that is not a number is none: not a balance of 0.
    QVERIFY(!r.hasBalanceOffW);
    QCOMPARE(r.balanceOffW, 0.0);
    // Power, field and stress are absent from this list although their types are wrong, because it
    // names members the reader does not know, not values it could not use. A nested one is given
    // with its path, as ranOn.versions. Capitals sort before small letters, so Zeta comes first.
    QCOMPARE(r.notDrawn, QStringList({"Zeta", "askedFor", "ranOn.versions", "solver"}));
    QCOMPARE(r.ranOnCcx, QString());
  }

  // A record that did not solve says why in the window's words: faces the changed part no
  // longer has by the names the choosers gave them, and the boundary left empty by them
  // not said twice.
  void WhyNotSolved_data() {
    QTest::addColumn<bool>("solved");
    QTest::addColumn<QStringList>("mismatches");
    QTest::addColumn<QStringList>("why");
    const QString gone4 =
        QStringLiteral("the face face:Plane:480:60,20,6:1,0,0:-:4 is not a face of Part1.step, so nothing was put on it");
    const QString gone2 =
        QStringLiteral("the face face:Plane:480:0,20,6:-1,0,0:-:2 is not a face of Part1.step, so nothing was put on it");
    const QString empty = QStringLiteral("a boundary found no nodes on the faces it names");
    // The sentence says Face 4 from the number that ends the face's id, and Part1 from the file
    // name without its ending. Faces keep the order of the mismatches, 4 before 2, and are not
    // sorted.
    QTest::newRow("two faces gone") << false << QStringList{gone4, gone2, empty}
                                    << QStringList{"Face 4 and Face 2 are no longer faces of Part1: the part changed "
                                                   "after they were chosen, so no boundary was put on them. Choose "
                                                   "the faces again, then solve."};
    // A repeated face is named once, and the wording is then singular: "it was chosen", "the
    // face". Counting mismatches instead of distinct faces would give the plural.
    QTest::newRow("one face gone, said twice")
        << false << QStringList{gone4, gone4}
        << QStringList{"Face 4 is no longer a face of Part1: the part changed after it was chosen, so no boundary "
                       "was put on it. Choose the face again, then solve."};
    QTest::newRow("an empty boundary alone")
        << false << QStringList{empty}
        << QStringList{"A boundary's faces hold no node of the mesh, so it held nothing. Choose its faces again, "
                       "then solve."};
    // A sentence with no wording of its own is passed on with a capital first letter and a full
    // stop added.
    QTest::newRow("another sentence") << false << QStringList{"ccx stopped: singular matrix"}
                                      << QStringList{"Ccx stopped: singular matrix."};
    QTest::newRow("no reason given") << false << QStringList()
                                     << QStringList{"The engine says the solve did not stand and gives no reason."};
    // The solved flag is decisive: a solved record gives no reasons even when it carries
    // mismatches.
    QTest::newRow("solved") << true << QStringList{gone4} << QStringList();
  }
  void WhyNotSolved() {
    QFETCH(bool, solved);
    QFETCH(QStringList, mismatches);
    QFETCH(QStringList, why);
    ThermalRecord record;
    record.ofPath = QStringLiteral("Part1.step");
    record.solved = solved;
    record.mismatches = mismatches;
    QCOMPARE(ThermalWhyNotSolved(record), why);
  }

  void PeakQualifier_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("text");
    // bits: held, power, film, flux, radiation, insulated face
    QTest::newRow("held and power") << 0b00011 << QStringLiteral("held, not solved for");
    QTest::newRow("power") << 0b00010 << QStringLiteral("on the heat source face");
    QTest::newRow("film and flux") << 0b01100 << QStringLiteral("on a film face");
    QTest::newRow("flux") << 0b01000 << QStringLiteral("on a flux face");
    QTest::newRow("radiation") << 0b10000 << QStringLiteral("on a radiating face");
    QTest::newRow("radiation and insulated") << 0b110000 << QStringLiteral("on a radiating face");
    QTest::newRow("insulated face") << 0b100000 << QStringLiteral("on an insulated face");
    QTest::newRow("none") << 0 << QStringLiteral("interior, solved for");
  }

  void PeakQualifier() {
    QFETCH(int, flags);
    QFETCH(QString, text);
    ThermalField field;
    // The masks follow the bit order noted above the rows, lowest bit first. 0b01100 has 4 and 8
    // set, so it means film and flux. A nonzero result becomes true, whatever bit it came from.
    field.peakIsHeld = flags & 1;
    field.peakOnPower = flags & 2;
    field.peakOnFilm = flags & 4;
    field.peakOnFlux = flags & 8;
    field.peakOnRadiation = flags & 16;
    field.peakOnInsulatedFace = flags & 32;
    QCOMPARE(ThermalPeakQualifier(field), text);
  }

  // A saved time says only whether its peak was held or on the power.
  void TransientPointQualifier_data() {
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("power");
    QTest::addColumn<QString>("text");
    QTest::newRow("held and power") << true << true << QStringLiteral("held, not solved for");
    QTest::newRow("power") << false << true << QStringLiteral("on the heat source face");
    QTest::newRow("neither") << false << false << QStringLiteral("interior, solved for");
  }
  void TransientPointQualifier() {
    QFETCH(bool, held);
    QFETCH(bool, power);
    QFETCH(QString, text);
    ThermalTransientPoint point;
    point.peakIsHeld = held;
    point.peakOnPower = power;
    QCOMPARE(ThermalTransientPointQualifier(point), text);
  }

  // The value cells, in the person's units; table figures at the fewest places that give
  // back their own double.
  void ValueCells_data() {
    QTest::addColumn<bool>("inches");
    QTest::addColumn<QString>("peak");
    QTest::addColumn<QString>("conductivity");
    QTest::addColumn<QString>("table");
    // The infinite conductivity in the third row is shown as a dash, with its temperature and unit
    // kept. The last table figure is 0.1 + 0.2, which is not the same double as 0.3, so no short
    // decimal gives it back and it is shown with nine significant digits.
    QTest::newRow("millimetres")
        << false << QStringLiteral("95.50 \u00B0C   on a film face")
        << QStringLiteral("20.00 \u00B0C: 167.000 W/m/K; 100.50 \u00B0C: 1234567.89 W/m/K; 200.00 \u00B0C: - W/m/K"
                          "   source typed")
        << QStringLiteral("20 \u00B0C: 2.5 MPa; 100.25 \u00B0C: 0.1 MPa; 300 \u00B0C: 210000 MPa; "
                          "400 \u00B0C: 0.300000000 MPa   source not stated in the record");
    // The same inputs in the other units: 95.5 °C is 95.5 × 1.8 + 32 = 203.9 °F, and 2.5 MPa is
    // about 362.6 psi. Temperature, conductivity and stress have to change together, or a cell
    // would mix the two systems.
    QTest::newRow("inches")
        << true << QStringLiteral("203.9 \u00B0F   on a film face")
        << QStringLiteral("68.00 \u00B0F: 96.491 BTU/(hr\u00B7ft\u00B7\u00B0F); 212.90 \u00B0F: 713320.138 "
                          "BTU/(hr\u00B7ft\u00B7\u00B0F); 392.00 \u00B0F: - BTU/(hr\u00B7ft\u00B7\u00B0F)   source typed")
        << QStringLiteral("68 \u00B0F: 362.6 psi; 212.45 \u00B0F: 14.5 psi; 572 \u00B0F: 30457925 psi; "
                          "752 \u00B0F: 43.5113213 psi   source not stated in the record");
  }
  void ValueCells() {
    QFETCH(bool, inches);
    QFETCH(QString, peak);
    QFETCH(QString, conductivity);
    QFETCH(QString, table);
    if (inches) Figures::Now().system = Figures::System::Inches;
    ThermalField field;
    field.peakC = 95.5;
    field.peakOnFilm = true;
    QCOMPARE(ThermalPeakValueText(field), peak);
    QCOMPARE(ThermalConductivityByCValueText({{20, 167}, {100.5, 1234567.891}, {200, qInf()}}), conductivity);
    // No source is set on this table, which gives "source not stated in the record". The
    // conductivity function is passed just the points, so its "source typed" does not come from
    // the caller.
    ThermalTable modulus;
    modulus.present = true;
    modulus.points = {{20, 2.5}, {100.25, 0.1}, {300, 210000}, {400, 0.1 + 0.2}};
    QCOMPARE(ThermalMaterialTableValueText(modulus, QStringLiteral("MPa")), table);
  }

  void EmptyAndSourcedCells() {
    QCOMPARE(ThermalConductivityByCValueText({}), QStringLiteral("   source typed"));
    ThermalTable table;
    table.source = QStringLiteral("typed");
    QCOMPARE(ThermalMaterialTableValueText(table, QStringLiteral("MPa")), QStringLiteral("   source typed"));
    // The table's present flag is not set here and the row is still printed: the cell goes by the
    // points and the source. The exponent is written without padding, 1e-5 and not 1e-05.
    table.points = {{-40.125, 1e-5}};
    QCOMPARE(ThermalMaterialTableValueText(table, QStringLiteral("1/C")),
             QStringLiteral("-40.125 \u00B0C: 1e-5 1/C   source typed"));
  }

  void EmissivityCell_data() {
    QTest::addColumn<double>("emissivity");
    QTest::addColumn<QString>("text");
    QTest::newRow("two places") << 0.85 << QStringLiteral("0.85 (typed)");
    QTest::newRow("trailing zero kept") << 0.9 << QStringLiteral("0.90 (typed)");
    QTest::newRow("rounded") << 0.126 << QStringLiteral("0.13 (typed)");
    QTest::newRow("not a number") << qQNaN() << QStringLiteral("- (typed)");
  }
  void EmissivityCell() {
    QFETCH(double, emissivity);
    QFETCH(QString, text);
    QCOMPARE(ThermalEmissivityValueText(emissivity), text);
  }

  void SaysTheRecord() {
    ThermalRecord r = ReadThermal(Plate());
    QCOMPARE(ThermalLimitsSaid(r),
             QStringLiteral("single mesh, not checked for convergence: 800 elements at 1.5 mm"));
    r.solved = false;
    QCOMPARE(
        ThermalLimitsSaid(r),
        QStringLiteral("single mesh, not checked for convergence: 800 elements at 1.5 mm; not solved"));
    // The factor is the yield over the stress at one node: 61.5 / 49.2 = 1.25, shown with the
    // temperature of 95.5 °C that the yield was taken at.
    QCOMPARE(ThermalFactorOfSafetyValueText(r.factorOfSafetyAtTemperature),
             QStringLiteral("1.25   61.5000 MPa yield over 49.2000 MPa at 95.5000 \u00B0C"));
    QCOMPARE(ThermalConductivityQualification(r),
             QStringLiteral("one constant conductivity per body: it does not change with temperature, so a metal "
                            "that conducts differently when hot is not modelled"));
    QVERIFY(
        ThermalYieldQualification(r).startsWith(QStringLiteral("compared at each node's own temperature")));
    // Clearing the flag is enough to change the sentence; the second body still has its yield
    // table at this point.
    r.hasFactorOfSafety = false;
    QVERIFY(ThermalYieldQualification(r).startsWith(
        QStringLiteral("not compared; no material gives a yield strength against temperature")));

    // The modulus table is on the first body and the yield table on the second, yet the sentence
    // names both: the kinds are gathered over the bodies and listed as modulus, expansion, yield.
    // An expansion table also adds the closing words about alpha.
    r.bodies[0].youngsModulusByC.present = true;
    const QString typed = ThermalMaterialQualification(r);
    QVERIFY2(typed.startsWith(
                 QStringLiteral("a modulus and yield table typed against temperature on at least one body, "
                                "not read off a material card; between two rows")),
             qPrintable(typed));
    QVERIFY(typed.endsWith(QStringLiteral("it keeps the end row's value")));
    r.bodies[1].expansionByC.present = true;
    QVERIFY(ThermalMaterialQualification(r).contains(
        QStringLiteral("a modulus and expansion and yield table typed against temperature")));
    QVERIFY(
        ThermalMaterialQualification(r).endsWith(QStringLiteral("not the sum of alpha over the rise")));
    // Clearing the three tables on each body brings back the sentence for constant properties. One
    // table left on one body would keep the typed wording.
    for (ThermalBody& body : r.bodies)
      body.youngsModulusByC = body.expansionByC = body.yieldByC = ThermalTable();
    QCOMPARE(ThermalMaterialQualification(r),
             QStringLiteral(
                 "one constant stiffness and one constant expansion per body, and no yield strength compared; "
                 "a metal that softens when hot is not modelled"));
  }

  // What a thermal result is headed with, from its record alone.
  void SaysWhatWasStudied() {
    const ThermalRecord plate = ReadThermal(Plate());
    QCOMPARE(ThermalContextSaid(plate),
             QStringLiteral("held at 20 \u00B0C; 10 W in; film 25 W/m\u00B2/K to 22.5 \u00B0C; flux 100000 W/m\u00B2; "
                            "radiating to 20 \u00B0C; Al 6061, Copper"));
    // The setting is read when the text is made, not when the record is read: this copy was read
    // under the default setting and now says 68 °F for 20 °C. With the other conditions and the
    // second body removed, their phrases go without leaving stray semicolons. The material Al-6061
    // is shown as Al 6061.
    Figures::Now().system = Figures::System::Inches;
    ThermalRecord held = plate;
    held.hasPower = false;
    held.films.clear();
    held.fluxes.clear();
    held.radiations.clear();
    held.bodies.removeLast();
    QCOMPARE(ThermalContextSaid(held), QStringLiteral("held at 68 \u00B0F; Al 6061"));
    QCOMPARE(ThermalContextSaid(ThermalRecord()), QString());
  }

  void SaysTime() {
    QJsonArray points;
    // The loop includes both ends, so t from 0 to 60 makes 61 points, with the peak rising from 20
    // to 80 °C.
    for (int t = 0; t <= 60; ++t) points << QJsonObject{{"timeS", t}, {"peakC", 20 + t}};
    ThermalRecord r = ReadThermal(Transient(points));
    QVERIFY(r.hasTransient);
    QCOMPARE(r.transientPoints.size(), 61);
    QCOMPARE(ThermalTransientQualification(r),
             QStringLiteral(
                 "solved to 60 s in 61 fixed 1 s steps from 20 C; no radiation in time, no phase change "
                 "and no time-varying boundary"));
    // The step in the text comes from stepSeconds, not from the spacing of the points, which are
    // still 1 s apart.
    r.stepSeconds = 0.25;
    QVERIFY(ThermalTransientQualification(r).contains(QStringLiteral("fixed 0.25 s steps")));
    QCOMPARE(
        ThermalTransientQualification(ReadThermal(Plate())),
        QStringLiteral(
            "steady state only: the temperatures once they have settled, with no heating-up time and no heat "
            "stored in the part"));
  }
  void SaysLoadsAndBalance() {
    ThermalRecord r;
    r.engine = QStringLiteral("ccx 2.21");
    QCOMPARE(ThermalLoadCaseSaid(r), QStringLiteral("none"));
    QCOMPARE(ThermalModelSaid(r), QStringLiteral("ccx 2.21; steady conduction"));
    // QCOMPARE on doubles allows a relative difference, so a result of 0 would not pass for 1e-9
    // here.
    QCOMPARE(ThermalBalanceToleranceW(r), 1e-9);  // never below, even with no heat flow stated

    r.hasPower = true;
    r.askedW = -12.5;
    r.powerNodeCount = 40;
    // One flux and one radiation against two holds and two films check singular and plural in the
    // same sentence.
    r.fluxes = {ThermalFlux()};
    r.holds = {ThermalHold(), ThermalHold()};
    r.films = {ThermalFilm(), ThermalFilm()};
    r.radiations = {ThermalRadiation()};
    QCOMPARE(ThermalLoadCaseSaid(r),
             QStringLiteral("-12.5 W in on 40 nodes, 1 flux, 2 held temperatures, 2 films, 1 radiation"));
    // The tolerance is one ten-thousandth of the largest heat flow, taken by size without its
    // sign: -12.5 W gives 0.00125 W. The hold's -300 W then raises it to 0.03 W, and the film's
    // 900 W to 0.09 W once hasHeatInW is set.
    QCOMPARE(ThermalBalanceToleranceW(r), 12.5e-4);
    r.holds[1].heatOutW = -300;
    r.films[1].heatInW = 900;  // not stated: ignored
    QCOMPARE(ThermalBalanceToleranceW(r), 300e-4);
    r.films[1].hasHeatInW = true;
    QCOMPARE(ThermalBalanceToleranceW(r), 900e-4);
    r.hasTransient = true;
    // A transient record has a tolerance of exactly 0, even though its heat flows are still set
    // and the steady floor of 1e-9 would be larger.
    QCOMPARE(ThermalBalanceToleranceW(r), 0.0);
    QCOMPARE(ThermalModelSaid(r), QStringLiteral("ccx 2.21; transient conduction"));
  }
};

KESK_TEST(ThermalRecordTest)
#include "ThermalRecordTest.moc"
