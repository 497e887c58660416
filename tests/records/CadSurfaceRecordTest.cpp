#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/CadSurfaceRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Panel() {
  return RecordTestKit::Fixture(QStringLiteral("panel.cadsurface.json"));
}

CadSurfaceRecord ReadCadSurface(const QJsonObject& json) {
  CadSurfaceRecord record;
  QString reason;
  if (!ReadCadSurfaceRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

const QString kCadSurfaceMissing = QStringLiteral("the surface record is missing %1, which every record cadsurface writes carries");
const QString kNoFile =
    QStringLiteral("the surface record names no exported file, so the second column has no shape on disk");
const QString kShape =
    QStringLiteral("the %1 shape on the surface record is missing %2, which every shape cadsurface writes carries");

const QString kVolume = QStringLiteral(
    "volume\tnull\tbuilt.volumeMm3, built.kernelVolumeMm3\nthis shape holds no solid, so the record's own volume is "
    "a field written as null; the kernel's own answer beside it bounds nothing");
const QString kShell = QStringLiteral(
    "shell\tnull\tbuilt.shellClosed\nthere is no shell here to be closed or open, which is what a lone face is; the "
    "dash is a field written as null");
const QString kTwo = QStringLiteral(
    "two shapes\tmeasured apart\tbuilt, exported\nthe kernel's shape and the one the STEP on disk reads back as were "
    "measured separately; the agreement column beside them is this window's own comparison and not a verdict the "
    "engine reached");
const QString kDigest = QStringLiteral(
    "digest\tas recorded\tstep.sha256\nthe digest is the one the run recorded, so it may be of a STEP that has since "
    "changed");

}  // namespace

class CadSurfaceRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const CadSurfaceRecord r = ReadCadSurface(Panel());
    QVERIFY(r.read);
    QCOMPARE(r.name, QStringLiteral("panel"));
    QCOMPARE(r.stepPath, QStringLiteral("panel.step"));
    QCOMPARE(r.stepSha256, QStringLiteral("c0ffee"));
    QVERIFY(r.stepStampFlattened);
    QCOMPARE(r.built.kind, QStringLiteral("Face"));
    QCOMPARE(r.built.faces, 1);
    QVERIFY(!r.built.hasVolume);
    QVERIFY(!r.built.hasShellClosed);
    QVERIFY(r.built.hasOpenings && r.built.hasOpenFrom && r.built.hasOpenTo && r.built.hasOpenAt);
    QCOMPARE(r.built.openEdgeCount, 4);
    QCOMPARE(r.built.openAtMm, (std::array<double, 3>{25, 0, 0}));
    QCOMPARE(r.exported.kind, QStringLiteral("Shell"));
    QVERIFY(r.exported.hasShellClosed && !r.exported.shellClosed);
    QCOMPARE(r.exported.areaMm2, 2500.001);
    QCOMPARE(r.askedFor, QStringList{"a face over the four edges"});
    QVERIFY(r.unshown.isEmpty() && r.innerUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("builtKind");  // what is left of the built shape after the refusal
    QTest::newRow("empty") << QJsonObject()
                           << kCadSurfaceMissing.arg("name, engine, step, stepStampFlattened, built, exported, askedFor, mismatches")
                           << "";
    QTest::newRow("askedFor and built") << Without(Without(Panel(), "askedFor"), "built")
                                        << kCadSurfaceMissing.arg("built, askedFor") << "";
    QTest::newRow("path empty") << With(Panel(), "step.path", "") << kNoFile << "";
    QTest::newRow("path a number, shapes broken too")
        << With(With(Panel(), "step.path", 3), "built", QJsonObject()) << kNoFile << "";
    QTest::newRow("step not an object") << With(Panel(), "step", "panel.step") << kNoFile << "";
    QTest::newRow("built lacks valid and openEdges")
        << Without(Without(With(Panel(), "exported", 1), "built.openEdges"), "built.valid")
        << kShape.arg("built", "valid, openEdges") << "";
    QTest::newRow("built not an object") << With(Panel(), "built", QJsonArray())
                                         << kShape.arg("built",
                                                       "kind, faces, shells, solids, areaMm2, volumeMm3, kernelVolumeMm3, "
                                                       "shellClosed, valid, sizeMm, openEdges")
                                         << "";
    QTest::newRow("exported lacks kind; the built shape stays read")
        << Without(Panel(), "exported.kind") << kShape.arg("exported", "kind") << "Face";
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    QFETCH(QString, builtKind);
    CadSurfaceRecord record = ReadCadSurface(Panel());
    QString why;
    QVERIFY(!ReadCadSurfaceRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read);
    QCOMPARE(record.built.kind, builtKind);
    QVERIFY(record.exported.kind.isEmpty());
    QVERIFY(record.name.isEmpty() && record.stepPath.isEmpty() && record.askedFor.isEmpty());
  }

  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(Panel(), "built.faces", 3.5);
    json = With(json, "built.kind", 4);
    json = With(json, "built.sizeMm", QJsonArray{1, 2});
    json = With(json, "built.valid", "yes");
    json = With(json, "built.openEdges", QJsonValue());
    json = With(json, "exported.openEdges.toMm", QJsonArray{1, 2, "3"});
    json = With(json, "stepStampFlattened", 1);
    const CadSurfaceRecord r = ReadCadSurface(json);
    QCOMPARE(r.built.faces, 0);
    QVERIFY(r.built.kind.isEmpty());
    QVERIFY(!r.built.hasSize);
    QVERIFY(!r.built.valid);
    QVERIFY(!r.built.hasOpenings);
    QCOMPARE(r.built.openEdgeCount, 0);
    QVERIFY(r.exported.hasOpenings && !r.exported.hasOpenTo && r.exported.hasOpenAt);
    QVERIFY(!r.stepStampFlattened);
  }

  void NamesMembersNotDrawn() {
    QJsonObject json = With(Panel(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "step.bytes", 10);
    json = With(json, "built.colour", "red");
    json = With(json, "built.openEdges.Worst", 1);
    json = With(json, "exported.openEdges.note", 1);
    QCOMPARE(ReadCadSurface(json).unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(ReadCadSurface(json).innerUnshown,
             (QStringList{"built.colour", "built.openEdges.Worst", "exported.openEdges.note", "step.bytes"}));
    // An opening written as null is not looked into.
    QCOMPARE(ReadCadSurface(With(json, "built.openEdges", QJsonValue())).innerUnshown,
             (QStringList{"built.colour", "exported.openEdges.note", "step.bytes"}));
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("a lone face") << Panel() << QStringList{kVolume, kShell, kTwo, kDigest};
    QJsonObject solid = With(Panel(), "built.volumeMm3", 10);
    solid = With(solid, "built.shellClosed", false);
    QTest::newRow("a solid") << solid << QStringList{kTwo, kDigest};
    // Only the built shape speaks for volume and shell.
    QTest::newRow("exported nulls do not count") << With(solid, "exported.shellClosed", QJsonValue())
                                                 << QStringList{kTwo, kDigest};
    QTest::newRow("exported kind empty, no digest")
        << With(With(solid, "exported.kind", ""), "step.sha256", QJsonValue()) << QStringList{};
    QTest::newRow("exported kind not text") << With(solid, "exported.kind", 5) << QStringList{kDigest};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(CadSurfaceQualifications(ReadCadSurface(json)), lines);
  }

  void ShapeCells() {
    const CadSurfaceRecord r = ReadCadSurface(With(Panel(), "exported.volumeMm3", 125.5));
    QCOMPARE(SurfaceShellText(r.built), QStringLiteral("-"));
    QCOMPARE(SurfaceShellText(r.exported), QStringLiteral("not closed"));
    CadSurfaceShape closed = r.exported;
    closed.shellClosed = true;
    QCOMPARE(SurfaceShellText(closed), QStringLiteral("closed"));
    QCOMPARE(SurfaceCountsText(r.built), QStringLiteral("1 face, 0 shells, 0 solids"));
    QCOMPARE(SurfaceCountsText(r.exported), QStringLiteral("1 face, 1 shell, 0 solids"));
    QCOMPARE(SurfaceAreaText(r.exported), QStringLiteral("2500.001 mm²"));
    QCOMPARE(SurfaceVolumeText(r.built), QStringLiteral("-"));
    QCOMPARE(SurfaceKernelVolumeText(r.built), QStringLiteral("0 mm³"));
    QCOMPARE(SurfaceVolumeText(r.exported), QStringLiteral("125.5 mm³"));
    QCOMPARE(SurfaceSizeText(r.built), QStringLiteral("50 x 50 x 0 mm"));
    QCOMPARE(SurfaceOpeningText(r.built),
             QStringLiteral("4 edges    200 mm    inside 0, 0, 0 mm to 50, 50, 0 mm    longest through 25, 0, 0 mm"));
    CadSurfaceShape one = r.built;
    one.openEdgeCount = 1;
    one.hasOpenTo = false;
    QCOMPARE(SurfaceOpeningText(one),
             QStringLiteral("1 edge    200 mm    inside 0, 0, 0 mm to -    longest through 25, 0, 0 mm"));
    CadSurfaceShape none;
    QCOMPARE(SurfaceOpeningText(none), QStringLiteral("-"));
    QCOMPARE(SurfaceSizeText(none), QStringLiteral("-"));
  }

  void ShapeCellsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("size");
    QTest::newRow("m") << int(Figures::System::Metres) << -1 << "0.0025 m²" << "0.05 x 0.05 x 0 m";
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "3.875 in²"
                        << "1.969 x 1.969 x 0 in";
    QTest::newRow("mm, 2 places") << int(Figures::System::Millimetres) << 2 << "2500 mm²" << "50 x 50 x 0 mm";
  }

  void ShapeCellsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, area);
    QFETCH(QString, size);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    const CadSurfaceRecord r = ReadCadSurface(Panel());
    QCOMPARE(SurfaceAreaText(r.exported), area);
    QCOMPARE(SurfaceSizeText(r.exported), size);
  }
};

KESK_TEST(CadSurfaceRecordTest)
#include "CadSurfaceRecordTest.moc"
