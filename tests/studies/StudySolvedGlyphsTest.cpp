#include "KeskTest.h"

#include "common/Figures.h"
#include "partfacts/PartSession.h"
#include "records/StudyRecord.h"
#include "records/ThermalRecord.h"
#include "studies/StudySolvedGlyphs.h"
#include "viewport/ViewportWidget.h"

#include <QtTest>

namespace {

PartSubshape SolvedFace(int index, double x, double areaMm2) {
  PartSubshape face;
  face.kind = QStringLiteral("face");
  face.index = index;
  face.centreMm = {x, 5, 10};
  face.sizeMm = areaMm2;
  return face;
}

StudyNamedFace Named(const QString& ref) {
  StudyNamedFace face;
  face.ref = ref;
  return face;
}

// A plate of three faces held on Face 1 and pushed 500 N down on Face 3.
StudyRecord SolvedPlate() {
  StudyRecord record;
  StudyRestraintRegion held;
  held.named = {Named(QStringLiteral("Face 1"))};
  record.restraint.regions = {held};
  record.hasLoad = true;
  record.load.askedForceN = {0, 0, -500};
  record.load.named = {Named(QStringLiteral("Face 3"))};
  return record;
}

QStringList Said(const QList<StudyGlyph>& glyphs) {
  QStringList said;
  for (const StudyGlyph& glyph : glyphs) {
    QString line = QStringLiteral("%1 on face %2 at %3, %4 mm2: %5")
                       .arg(glyph.kind)
                       .arg(glyph.face)
                       .arg(glyph.centreMm[0])
                       .arg(glyph.sizeMm)
                       .arg(glyph.label);
    if (glyph.hasDirection)
      line += QStringLiteral(" along %1, %2, %3").arg(glyph.direction[0]).arg(glyph.direction[1]).arg(glyph.direction[2]);
    said << line;
  }
  return said;
}

}  // namespace

// The marks of the supports and loads a stress record was solved with, on the faces of
// the part in hand, as a picture of that result draws them.
class StudySolvedGlyphsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void TheRecordsSetUpOnThePartsFaces_data() {
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("glyphs");
    const QString fixed = QStringLiteral("0 on face 1 at 0, 50 mm2: Fixed");
    QTest::newRow("a force") << 0 << QStringList{fixed, "1 on face 3 at 30, 70 mm2: 500 N along 0, 0, -1"};
    // Written without its space, as older records name faces.
    QTest::newRow("a face named without a space") << 1 << QStringList{fixed, "1 on face 2 at 20, 60 mm2: 500 N along 0, 0, -1"};
    // Nothing says where a face the part does not list stood, nor a support known by its
    // nodes alone: they are left off rather than drawn somewhere.
    QTest::newRow("a face the part does not list") << 2 << QStringList{fixed};
    QTest::newRow("a support known by its nodes") << 3
                                                  << QStringList{"1 on face 3 at 30, 70 mm2: 500 N along 0, 0, -1"};
    // The largest of the cases, as the legend's line on the solve names it.
    QTest::newRow("cases") << 4 << QStringList{fixed, "1 on face 3 at 30, 70 mm2: 800 N along 1, 0, 0"};
    QTest::newRow("a pressure") << 5 << QStringList{fixed, "2 on face 2 at 20, 60 mm2: 1.5 MPa"};
    QTest::newRow("no load") << 6 << QStringList{fixed};
  }
  void TheRecordsSetUpOnThePartsFaces() {
    QFETCH(int, change);
    QFETCH(QStringList, glyphs);
    const QList<PartSubshape> part{SolvedFace(1, 0, 50), SolvedFace(2, 20, 60), SolvedFace(3, 30, 70)};
    StudyRecord record = SolvedPlate();
    if (change == 1) record.load.named = {Named(QStringLiteral("Face2"))};
    if (change == 2) record.load.named = {Named(QStringLiteral("Face 9"))};
    if (change == 3) {
      record.restraint.regions = {StudyRestraintRegion()};
      record.restraint.nodeCount = 41;
    }
    if (change == 4) {
      StudyCaseRow small;
      small.hasLoad = true;
      small.load.askedForceN = {0, 0, -500};
      StudyCaseRow large = small;
      large.load.askedForceN = {800, 0, 0};
      record.cases = {small, large};
    }
    if (change == 5) {
      record.load.hasPressure = true;
      record.load.pressure.pressureMPa = 1.5;
      record.load.pressure.named = {Named(QStringLiteral("Face 2"))};
    }
    if (change == 6) {
      record.hasLoad = false;
      record.load = StudyRecord::Load();
    }
    QCOMPARE(Said(StudySolvedGlyphs(record, part)), glyphs);
  }

  // A heat record's conditions each on the faces they name, labelled as the thermal panel
  // labels its own; a heat load of nothing is no symbol, and a face the part does not
  // list is left off.
  void TheHeatRecordsConditionsOnThePartsFaces() {
    const QList<PartSubshape> part{SolvedFace(1, 0, 50), SolvedFace(2, 20, 60), SolvedFace(3, 30, 70)};
    ThermalRecord record;
    ThermalHold held;
    held.faceRefs = {QStringLiteral("Face 1"), QStringLiteral("Face 9")};
    held.temperatureC = 20;
    record.holds = {held};
    ThermalFilm film;
    film.faceRefs = {QStringLiteral("Face 2")};
    film.filmWm2K = 500;
    film.ambientC = 25;
    record.films = {film};
    record.hasPower = true;
    record.askedW = 25;
    record.powerFaceRefs = {QStringLiteral("Face 3")};
    ThermalFlux flux;
    flux.faceRefs = {QStringLiteral("Face 2")};
    flux.fluxWm2 = 2000;
    ThermalFlux none;
    none.faceRefs = {QStringLiteral("Face 3")};
    record.fluxes = {flux, none};
    ThermalRadiation radiation;
    radiation.faceRefs = {QStringLiteral("Face 3")};
    radiation.emissivity = 0.85;
    radiation.surroundC = 20;
    record.radiations = {radiation};
    QCOMPARE(Said(ThermalSolvedGlyphs(record, part)),
             (QStringList{"10 on face 1 at 0, 50 mm2: 20 \u00B0C", "13 on face 2 at 20, 60 mm2: 500 W/m\u00B2/K, 25 \u00B0C",
                          "11 on face 3 at 30, 70 mm2: 25 W", "12 on face 2 at 20, 60 mm2: 2000 W/m\u00B2",
                          "14 on face 3 at 30, 70 mm2: \u03B5 0.85, 20 \u00B0C"}));
  }
};

KESK_TEST(StudySolvedGlyphsTest)
#include "StudySolvedGlyphsTest.moc"
