/*
 * Checks the reading of cadbuild records, the cell texts and qualifications made from them, and
 * the triangle count of the mesh beside a record. Most tests change one member of the bracket
 * fixture with With or Without, read it through ReadCadBuild and compare flags, values or exact
 * strings. The mesh tests write a small box as an STL file into a temporary directory and pass
 * just paths, with no record read. Cells depend on the global unit setting, which is reset around
 * each test.
 */
#include "KeskTest.h"

#include "RecordTestKit.h"
#include "common/Figures.h"
#include "records/CadBuildRecord.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Bracket() {
  return RecordTestKit::Fixture(QStringLiteral("bracket.cadbuild.json"));
}

// For records that are expected to be accepted: a refusal aborts the run with its reason, so
// callers never go on with a cleared record.
CadBuildRecord ReadCadBuild(const QJsonObject& json) {
  CadBuildRecord record;
  QString why;
  if (!ReadCadBuildRecord(json, record, why)) qFatal("refused: %s", qPrintable(why));
  return record;
}

// The path inside step is the one inner value the reader demands; the other objects and lists may
// be empty. Mass and inertia are left out, which stands for a spec without a material.
QJsonObject Minimal() {
  return QJsonObject{{"name", "p"},         {"specSha256", "s"}, {"engine", "e"},
                     {"step", QJsonObject{{"path", "p.step"}}}, {"stl", QJsonObject{}},
                     {"measured", QJsonObject{}}, {"askedFor", QJsonArray{}}, {"mismatches", QJsonArray{}}};
}

// A closed box of 12 triangles, the two forms an STL file takes.
const float kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Each row is a triangle of indices into kCorners, two rows for each of the six sides. The corners
// run counterclockwise seen from outside, which alone gives the facing, as both writers put zeros
// for the normals.
const int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                           {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};

QByteArray BinaryBox() {
  // The 80 byte header is filled with spaces, so it does not begin with "solid", the word that
  // opens the text form.
  QByteArray bytes(80, ' ');
  // Append keeps the header and starts writing after it.
  QDataStream out(&bytes, QIODevice::Append);
  out.setByteOrder(QDataStream::LittleEndian);
  // Without this QDataStream writes a float as 8 bytes and the facets would have the wrong size.
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << quint32(12);
  // A facet is 50 bytes: a normal and three corners at 12 bytes each, then a 2 byte attribute. The
  // whole box is 80 + 4 + 12 * 50 = 684 bytes.
  for (const auto& face : kFaces) {
    out << 0.0f << 0.0f << 0.0f;
    for (int corner : face) out << kCorners[corner][0] << kCorners[corner][1] << kCorners[corner][2];
    out << quint16(0);
  }
  return bytes;
}

// The same triangles in the text form, so both forms must give a count of 12.
QByteArray AsciiBox() {
  QByteArray text = "solid box\n";
  for (const auto& face : kFaces) {
    text += "facet normal 0 0 0\n outer loop\n";
    for (int corner : face) {
      text += QStringLiteral("  vertex %1 %2 %3\n")
                  .arg(kCorners[corner][0])
                  .arg(kCorners[corner][1])
                  .arg(kCorners[corner][2])
                  .toUtf8();
    }
    text += " endloop\nendfacet\n";
  }
  return text + "endsolid box\n";
}

// Replaces any file already at the path. The file is closed when the function returns, so a reader
// opened afterwards sees all the bytes. A short write is fatal, as a cut mesh would look like a
// counting error.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
}

// Cells that depend on a material say why they are empty, where a plain missing measurement is
// just a dash.
const QString kNoMass = QStringLiteral("-   the spec names no material, so no mass was taken");
const QString kNoDensity = QStringLiteral("-   the spec names no material, so no density was read");
const QString kNoTensor = QStringLiteral("-   the spec names no material, so no tensor was taken");

// Shortens each qualification to its first two tab-separated fields. "the mass\tno material
// named\tmass, inertia" and the prose below it become "the mass/no material named". value() gives
// an empty string for a missing field, so a malformed line fails the comparison and not the
// helper.
QStringList Topics(const QStringList& lines) {
  QStringList topics;
  for (const QString& line : lines) {
    const QStringList parts = line.section(u'\n', 0, 0).split(u'\t');
    topics << parts.value(0) + u'/' + parts.value(1);
  }
  return topics;
}

}  // namespace

class CadBuildRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }
  // Resets after each row as well, so no unit setting outlives this class's last test.
  void cleanup() { Figures::Now() = Figures::Setting(); }

  void ReadsTheWholeRecord() {
    CadBuildRecord r;
    QString why = QStringLiteral("untouched");
    QVERIFY(ReadCadBuildRecord(Bracket(), r, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QVERIFY(r.read);
    QCOMPARE(r.name, QStringLiteral("bracket"));
    QCOMPARE(r.engine, QStringLiteral("kesk 0.9 (cad kernel)"));
    QCOMPARE(r.recordedAt, QStringLiteral("2026-12-17T10:00:00Z"));
    QCOMPARE(r.stepPath, QStringLiteral("bracket.step"));
    QCOMPARE(r.stepSha256, QStringLiteral("aa11"));
    QCOMPARE(r.stlPath, QStringLiteral("bracket.stl"));
    QCOMPARE(r.stlSha256, QStringLiteral("bb22"));
    QVERIFY(r.stepStampFlattened);
    QCOMPARE(r.measuredEngine, QStringLiteral("kernel 7.7"));
    QCOMPARE(r.solids, 1);
    QVERIFY(r.closed);
    // A zero figure and an absent one look alike in the values, so each has a flag that must be
    // checked before the value is used.
    QVERIFY(r.hasVolume && r.hasArea && r.hasSize && r.hasCentre && r.hasMass && r.hasInertia);
    QCOMPARE(r.volumeMm3, 24000.0);
    QCOMPARE(r.areaMm2, 5200.5);
    QCOMPARE(r.sizeMm, (std::array<double, 3>{40, 30, 20}));
    QCOMPARE(r.centreOfMassMm, (std::array<double, 3>{20, 15, 10}));
    // Agrees with the other figures: 24000 mm³ at 7850 kg/m³ is 0.1884 kg.
    QCOMPARE(r.massKg, 0.1884);
    QCOMPARE(r.densityKgM3, 7850.0);
    QCOMPARE(r.massSource, QStringLiteral("card steel"));
    // The record's three rows are laid end to end, so the diagonal is at indices 0, 4 and 8.
    QCOMPARE(r.inertiaKgMm2, (std::array<double, 9>{22.61, 0, 0, 0, 31.4, 0, 0, 0, 39.25}));
    QCOMPARE(r.inertiaAbout, QStringLiteral("centre of mass"));
    QCOMPARE(r.inertiaAxes, QStringLiteral("spec axes"));
    QCOMPARE(r.configuration.name, QStringLiteral("wide"));
    QCOMPARE(r.configuration.parameters.size(), 2);
    QCOMPARE(r.askedFor, QStringList{"width 40"});
    QCOMPARE(r.mismatches, QStringList());
    // The reader knows all of the fixture's members, which gives the tests of unshown members a
    // clean start.
    QCOMPARE(r.unshown, QStringList());
    QCOMPARE(r.innerUnshown, QStringList());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("why");
    const QString missing = QStringLiteral("the build record is missing %1, which every record cadbuild writes carries");
    const QString noSolid = QStringLiteral(
        "the build record names no solid on disk, so there is nothing here the figures below were measured on");
    QTest::newRow("empty object") << QJsonObject()
                                  << missing.arg("name, specSha256, engine, step, stl, measured, askedFor, mismatches");
    // All missing members are named at once and in a fixed order, not just the first one found.
    QTest::newRow("engine and mismatches") << Without(Without(Bracket(), "engine"), "mismatches")
                                           << missing.arg("engine, mismatches");
    // A step that is no object, and a path that is empty, a number or absent, all come to the same
    // refusal: no solid is named.
    QTest::newRow("step a string") << With(Bracket(), "step", "bracket.step") << noSolid;
    QTest::newRow("step.path empty") << With(Bracket(), "step.path", "") << noSolid;
    QTest::newRow("step.path a number") << With(Bracket(), "step.path", 3) << noSolid;
    QTest::newRow("step.path absent") << Without(Bracket(), "step.path") << noSolid;
  }
  void Refuses() {
    QFETCH(QJsonObject, json);
    // The record is filled first, so the checks below prove that a refusal wipes an earlier read,
    // the nested configuration included.
    CadBuildRecord record = ReadCadBuild(Bracket());
    QString why = QStringLiteral("untouched");
    QVERIFY(!ReadCadBuildRecord(json, record, why));
    QTEST(why, "why");
    QVERIFY(!record.read);
    QCOMPARE(record.name, QString());
    QVERIFY(!record.hasMass);
    QVERIFY(record.configuration.parameters.isEmpty());
  }

  void NullMembersArePresent() {
    QJsonObject json = Minimal();
    // step is not in this list, because a null there would leave no path and the record would be
    // refused.
    for (const char* key : {"name", "specSha256", "engine", "stl", "measured", "askedFor", "mismatches"})
      json[key] = QJsonValue::Null;
    const CadBuildRecord r = ReadCadBuild(json);
    QVERIFY(r.read);
    QCOMPARE(r.name, QString());
    QCOMPARE(r.stlPath, QString());
    // A null measured object passes as present and yields no figures, so the flags stay false
    // instead of the figures reading as zero.
    QVERIFY(!r.hasVolume && !r.hasArea && !r.hasSize);
  }

  // Members of the wrong type or length are treated as absent and do not refuse the record. Each
  // row spoils one member, and the other columns show that its neighbours are still read.
  void ReadsMembersByType_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("solids");
    QTest::addColumn<bool>("hasSize");
    QTest::addColumn<bool>("hasCentre");
    QTest::addColumn<bool>("hasInertia");
    QTest::addColumn<QString>("about");
    // A solid count has to be a whole number; 2.5 is not rounded but read as 0.
    QTest::newRow("solids 2.5") << With(Bracket(), "measured.solids", 2.5) << 0 << true << true << true
                                << "centre of mass";
    QTest::newRow("solids a string") << With(Bracket(), "measured.solids", "1") << 0 << true << true << true
                                     << "centre of mass";
    // A triple needs exactly three numbers: two, four, or a string among them all count as no
    // triple.
    QTest::newRow("size of two") << With(Bracket(), "measured.sizeMm", QJsonArray{1, 2}) << 1 << false << true << true
                                 << "centre of mass";
    QTest::newRow("size with a string") << With(Bracket(), "measured.sizeMm", QJsonArray{1, "2", 3}) << 1 << false
                                        << true << true << "centre of mass";
    QTest::newRow("centre of four") << With(Bracket(), "measured.centreOfMassMm", QJsonArray{1, 2, 3, 4}) << 1 << true
                                    << false << true << "centre of mass";
    // The tensor is taken whole or not at all. One short row drops the nine values together with
    // the text on what it is about.
    QTest::newRow("short inertia row")
        << With(Bracket(), "inertia.kgMm2", QJsonArray{QJsonArray{1, 0, 0}, QJsonArray{0, 1}, QJsonArray{0, 0, 1}})
        << 1 << true << true << false << "";
    QTest::newRow("inertia row with a string")
        << With(Bracket(), "inertia.kgMm2", QJsonArray{QJsonArray{1, 0, 0}, QJsonArray{0, 1, 0}, QJsonArray{0, "0", 1}})
        << 1 << true << true << false << "";
    QTest::newRow("two inertia rows") << With(Bracket(), "inertia.kgMm2", QJsonArray{QJsonArray{1, 0, 0}, QJsonArray{0, 1, 0}})
                                      << 1 << true << true << false << "";
    QTest::newRow("inertia an array") << With(Bracket(), "inertia", QJsonArray{}) << 1 << true << true << false << "";
  }
  void ReadsMembersByType() {
    QFETCH(QJsonObject, json);
    const CadBuildRecord r = ReadCadBuild(json);
    QTEST(r.solids, "solids");
    QTEST(r.hasSize, "hasSize");
    QTEST(r.hasCentre, "hasCentre");
    QTEST(r.hasInertia, "hasInertia");
    QTEST(r.inertiaAbout, "about");
    // Nothing of a half-read triple may stay behind: [1, "2", 3] must leave zeros and not a 1 in
    // the first place.
    if (!r.hasSize) QCOMPARE(r.sizeMm, (std::array<double, 3>{0, 0, 0}));
    if (!r.hasInertia) {
      QCOMPARE(r.inertiaKgMm2, (std::array<double, 9>{}));
      QCOMPARE(r.inertiaAxes, QString());
      // A dropped tensor also takes its qualification with it, and its rows read as they do for a
      // record with no inertia member.
      QVERIFY(!Topics(CadBuildQualifications(r)).contains("the tensor/about the centre of mass"));
      QCOMPARE(CadBuildInertiaRowText(r, 0), kNoTensor);
    }
  }

  // Members the page does not draw are reported by name, so that extra data in a record is not
  // passed over silently. Top-level names go into unshown, and names one level down go into
  // innerUnshown with their parent in front.
  void NamesMembersItDoesNotDraw() {
    QJsonObject json = With(Bracket(), "comment", "hand made");
    json = With(json, "Zeta", 1);
    json = With(json, "mass.units", "kg");
    json = With(json, "measured.triangles", 12);
    json = With(json, "step.Unit", "mm");
    // Appears in neither list below: names under parameters are the spec's own, so none of them
    // counts as unknown.
    json = With(json, "configuration.parameters.extra", "x");
    json = With(json, "configuration.by", "me");
    json = With(json, "inertia.note", "x");
    json = With(json, "stl.bytes", 84);
    const CadBuildRecord r = ReadCadBuild(json);
    // Sorted by character code, which puts the capital Z before the small c.
    QCOMPARE(r.unshown, (QStringList{"Zeta", "comment"}));
    QCOMPARE(r.innerUnshown, (QStringList{"configuration.by", "inertia.note", "mass.units", "measured.triangles",
                                          "step.Unit", "stl.bytes"}));
  }

  // With no object there are no members to name, so a wrong type only clears the flags and adds
  // nothing to innerUnshown.
  void MassAndInertiaNotObjectsNameNothingInside() {
    QJsonObject json = With(Bracket(), "mass", QJsonArray{1});
    json = With(json, "inertia", 3);
    const CadBuildRecord r = ReadCadBuild(json);
    QVERIFY(!r.hasMass);
    QVERIFY(!r.hasInertia);
    QCOMPARE(r.innerUnshown, QStringList());
  }

  void Qualifies_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("topics");
    // The list is compared entry by entry, so the order of the qualifications is checked along
    // with their presence.
    QTest::newRow("whole") << Bracket()
                           << QStringList{"the two files/one is the geometry", "the figures/read back, not restated",
                                          "the mass/one density throughout", "the tensor/about the centre of mass",
                                          "the triangle count/counted here, now", "the step/stamp flattened",
                                          "the digests/as recorded"};
    // Shows that qualifications follow what the record has: the missing mass brings its own line
    // in place of the one on density, and the lines on the tensor and the flattened stamp are
    // gone.
    QTest::newRow("minimal") << With(Minimal(), "stl", QJsonObject{})
                             << QStringList{"the two files/one is the geometry", "the mass/no material named"};
  }
  void Qualifies() {
    QFETCH(QJsonObject, json);
    const QStringList lines = CadBuildQualifications(ReadCadBuild(json));
    QTEST(Topics(lines), "topics");
  }

  void QualificationLinesHaveTheirShape() {
    const QStringList lines = CadBuildQualifications(ReadCadBuild(Minimal()));
    // A line is three tab-separated fields, a topic, a short verdict and the members concerned,
    // followed by a newline and the explanation. Topics relies on this shape.
    QCOMPARE(lines.value(1),
             QStringLiteral("the mass\tno material named\tmass, inertia\nboth members are absent from the record, "
                            "which is the spec naming no material; a part nobody named the material of has no mass "
                            "here, and that is not a mass of nought"));
  }

  // The system column is cast to Figures::System: 0 is millimetres, 1 metres and 2 inches.
  // Decimals of -1 fixes no number of places. The cells stand in the order in which SaysCells
  // calls the text functions.
  void SaysCells_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("cells");
    const QString degrees;
    QTest::newRow("mm") << Bracket() << 0 << -1
                        << QStringList{"24000 mm³", "5200.5 mm²", "40 by 30 by 20 mm", "20, 15, 10 mm", "0.1884 kg",
                                       "7850 kg/m³    card steel", "22.61, 0, 0 kg mm²", "0, 31.4, 0 kg mm²",
                                       "0, 0, 39.25 kg mm²", "centre of mass    spec axes"};
    // Volume, area and inertia scale by powers of the length: 24000 mm³ is 0.000024 m³, and 22.61
    // kg mm² is 0.00002261 kg m². Mass stays in kilograms.
    QTest::newRow("m") << Bracket() << 1 << -1
                       << QStringList{"0.000024 m³", "0.005201 m²", "0.04 by 0.03 by 0.02 m", "0.02, 0.015, 0.01 m",
                                      "0.1884 kg", "7850 kg/m³    card steel", "0.00002261, 0, 0 kg m²",
                                      "0, 0.0000314, 0 kg m²", "0, 0, 0.00003925 kg m²", "centre of mass    spec axes"};
    // Inches bring pounds too: 0.1884 kg is 0.4154 lb, and 22.61 kg mm² times 2.20462 over 645.16
    // is 0.07726 lb in². The density keeps the unit the record gives it in.
    QTest::newRow("in") << Bracket() << 2 << -1
                        << QStringList{"1.465 in³", "8.061 in²", "1.575 by 1.181 by 0.7874 in",
                                       "0.7874, 0.5906, 0.3937 in", "0.4154 lb", "7850 kg/m³    card steel",
                                       "0.07726, 0, 0 lb in²", "0, 0.1073, 0 lb in²", "0, 0, 0.1341 lb in²",
                                       "centre of mass    spec axes"};
    // One decimal is an upper limit and adds no zeros: 0.1884 becomes 0.2 and 39.25 becomes 39.3,
    // while 24000 stays as it is. The density ignores the setting.
    QTest::newRow("mm, 1 decimal") << Bracket() << 0 << 1
                                   << QStringList{"24000 mm³", "5200.5 mm²", "40 by 30 by 20 mm", "20, 15, 10 mm",
                                                  "0.2 kg", "7850 kg/m³    card steel", "22.6, 0, 0 kg mm²",
                                                  "0, 31.4, 0 kg mm²", "0, 0, 39.3 kg mm²",
                                                  "centre of mass    spec axes"};
    // In millimetres this rounds to minus zero, which must be written without its sign. In inches,
    // with four significant figures, it is -0.000000000006102, so there the sign is real and
    // stays.
    QJsonObject odd = With(Bracket(), "measured.volumeMm3", -0.0000001);
    odd = With(odd, "measured.areaMm2", 0.00001234);
    odd = With(odd, "mass.densityKgM3", 7850.1234567);
    QTest::newRow("minus zero, exponent, density unconverted")
        << odd << 0 << -1
        << QStringList{"0 mm³", "1.2e-5 mm²", "40 by 30 by 20 mm", "20, 15, 10 mm", "0.1884 kg",
                       "7850.12346 kg/m³    card steel", "22.61, 0, 0 kg mm²", "0, 31.4, 0 kg mm²",
                       "0, 0, 39.25 kg mm²", "centre of mass    spec axes"};
    QTest::newRow("tiny figures in inches, density unconverted")
        << odd << 2 << -1
        << QStringList{"-0.000000000006102 in³", "0.00000001913 in²", "1.575 by 1.181 by 0.7874 in", "0.7874, 0.5906, 0.3937 in",
                       "0.4154 lb", "7850.12346 kg/m³    card steel", "0.07726, 0, 0 lb in²", "0, 0.1073, 0 lb in²",
                       "0, 0, 0.1341 lb in²", "centre of mass    spec axes"};
    // Shows the two kinds of empty cell side by side: bare dashes for what was not measured,
    // reasons for what needs a material.
    QTest::newRow("nothing measured, no material")
        << Minimal() << 0 << -1
        << QStringList{"-", "-", "-", "-", kNoMass, kNoDensity, kNoTensor, kNoTensor, kNoTensor, kNoTensor};
    QTest::newRow("area absent is a dash") << Without(Bracket(), "measured.areaMm2") << 0 << -1
                                           << QStringList{"24000 mm³", "-", "40 by 30 by 20 mm", "20, 15, 10 mm",
                                                          "0.1884 kg", "7850 kg/m³    card steel",
                                                          "22.61, 0, 0 kg mm²", "0, 31.4, 0 kg mm²",
                                                          "0, 0, 39.25 kg mm²", "centre of mass    spec axes"};
  }
  void SaysCells() {
    QFETCH(QJsonObject, json);
    QFETCH(int, system);
    QFETCH(int, decimals);
    // Set before the texts are made, since they read the global setting when called.
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const CadBuildRecord r = ReadCadBuild(json);
    const QStringList cells{CadBuildVolumeText(r),        CadBuildAreaText(r),        CadBuildBoxText(r),
                            CadBuildCentreText(r),        CadBuildMassText(r),        CadBuildDensityText(r),
                            CadBuildInertiaRowText(r, 0), CadBuildInertiaRowText(r, 1), CadBuildInertiaRowText(r, 2),
                            CadBuildInertiaAboutText(r)};
    QTEST(cells, "cells");
  }

  // A row index outside 0 to 2 gives a dash and must not read past the nine stored values.
  void InertiaRowsOutOfRangeAreDashes() {
    const CadBuildRecord r = ReadCadBuild(Bracket());
    QCOMPARE(CadBuildInertiaRowText(r, 3), QStringLiteral("-"));
    QCOMPARE(CadBuildInertiaRowText(r, -1), QStringLiteral("-"));
  }

  // The text column is the short cell and the why column its explanation. The why is compared in
  // full except for the corrupt mesh, where it holds just the beginning.
  void CountsTheMeshBesideTheRecord_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("recordName");
    QTest::addColumn<QString>("stated");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<int>("triangles");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    const QString counted = QStringLiteral(
        "how many triangles are in the mesh beside the record, counted by this window opening that file now. The "
        "record has no triangle count. This is a count of the file on disk today, not a figure the run wrote.");
    const QString absent =
        QStringLiteral("part.stl is named by the record but is not in the record's directory, so there is no mesh to count");
    QTest::newRow("binary") << "binary" << "part.cadbuild.json" << "part.stl" << true << 12 << "12 triangles" << counted;
    QTest::newRow("ascii") << "ascii" << "part.cadbuild.json" << "part.stl" << true << 12 << "12 triangles" << counted;
    // Only the file name of the stated path is used, and it is looked up in the record's own
    // directory.
    QTest::newRow("folder in the stated path is ignored")
        << "binary" << "part.cadbuild.json" << "sub/part.stl" << true << 12 << "12 triangles" << counted;
    // The reverse case: the mesh does exist where the stated path points, but not beside the
    // record, so it is not found.
    QTest::newRow("only in the stated folder") << "in sub" << "part.cadbuild.json" << "sub/part.stl" << false << 0
                                               << "not beside the record" << absent;
    QTest::newRow("missing") << "none" << "part.cadbuild.json" << "part.stl" << false << 0 << "not beside the record"
                             << absent;
    // Opening a fifo for reading waits until someone writes to it, so it has to be turned down
    // before any open or the window would hang.
    QTest::newRow("a fifo") << "fifo" << "part.cadbuild.json" << "part.stl" << false << 0 << "not beside the record"
                            << absent;
    // The name exists, but a directory is no mesh file, so it is answered like a missing one.
    QTest::newRow("a folder") << "folder" << "part.cadbuild.json" << "part.stl" << false << 0
                              << "not beside the record" << absent;
    QTest::newRow("corrupt") << "corrupt" << "part.cadbuild.json" << "part.stl" << false << 0 << "unreadable"
                             << "the mesh is beside the record and this window could not read it: ";
    // A dash means there was nothing to look for, which is kept apart from "not beside the
    // record", where a file was looked for and not found.
    QTest::newRow("no record path")
        << "binary" << "" << "part.stl" << false << 0 << "-"
        << "this page was given a record, not a file, so no mesh on disk was counted. A dash is a question nobody "
           "asked and not a mesh that is missing.";
    QTest::newRow("no stated path")
        << "binary" << "part.cadbuild.json" << "" << false << 0 << "-"
        << "the record states no path for the mesh, so there is nothing to open and count. A dash is a question "
           "nobody asked and not a mesh that is missing.";
    // "sub/" has no file name after its last slash, so it is treated like an empty path.
    QTest::newRow("stated path ends in a folder")
        << "binary" << "part.cadbuild.json" << "sub/" << false << 0 << "-"
        << "the record states no path for the mesh, so there is nothing to open and count. A dash is a question "
           "nobody asked and not a mesh that is missing.";
  }
  void CountsTheMeshBesideTheRecord() {
    QFETCH(QString, setup);
    QFETCH(QString, recordName);
    QFETCH(QString, stated);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Made for each row, so that a stated "sub/part.stl" names a real folder even where the mesh
    // is not in it.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString mesh = dir.filePath(QStringLiteral("part.stl"));
    if (setup == QLatin1String("binary")) Write(mesh, BinaryBox());
    if (setup == QLatin1String("ascii")) Write(mesh, AsciiBox());
    if (setup == QLatin1String("in sub")) Write(dir.filePath(QStringLiteral("sub/part.stl")), BinaryBox());
    // The header still promises 12 triangles, or 684 bytes, but 200 bytes hold two whole facets
    // and 16 bytes of a third.
    if (setup == QLatin1String("corrupt")) Write(mesh, BinaryBox().left(200));
    if (setup == QLatin1String("fifo")) QCOMPARE(mkfifo(QFile::encodeName(mesh).constData(), 0600), 0);
    if (setup == QLatin1String("folder")) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("part.stl")));
    const QString record = recordName.isEmpty() ? QString() : dir.filePath(recordName);
    const MeshTriangles answer = TrianglesBesideTheRecord(record, stated);
    QTEST(answer.counted, "counted");
    QTEST(answer.triangles, "triangles");
    QTEST(answer.text, "text");
    QFETCH(QString, why);
    // The reader's own message follows the fixed beginning, so the test asks only that something
    // does follow and does not tie itself to the wording.
    if (setup == QLatin1String("corrupt")) {
      QVERIFY2(answer.why.startsWith(why) && answer.why.size() > why.size(), qPrintable(answer.why));
    } else {
      QCOMPARE(answer.why, why);
    }
  }

  // The same path is counted twice with different contents, so an answer kept from the first call
  // would fail.
  void CountsTheFileAsItIsNow() {
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("part.cadbuild.json"));
    Write(dir.filePath(QStringLiteral("part.stl")), BinaryBox());
    QCOMPARE(TrianglesBesideTheRecord(record, "part.stl").triangles, 12);
    // Header and count take 84 bytes and two facets 100, so the file is cut to exactly 184 bytes.
    QByteArray two = BinaryBox().left(84 + 2 * 50);
    // Byte 80 is the lowest byte of the little-endian count. The three above it are zero already,
    // so this one byte turns 12 into 2 and matches the cut file.
    two[80] = 2;
    Write(dir.filePath(QStringLiteral("part.stl")), two);
    QCOMPARE(TrianglesBesideTheRecord(record, "part.stl").text, QStringLiteral("2 triangles"));
  }
};

KESK_TEST(CadBuildRecordTest)
#include "CadBuildRecordTest.moc"
