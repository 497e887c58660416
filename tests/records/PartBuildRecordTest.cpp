#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/PartBuildRecord.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject Screw() {
  return RecordTestKit::Fixture(QStringLiteral("m6.partbuild.json"));
}

PartBuildRecord ReadPartBuild(const QJsonObject& json) {
  PartBuildRecord record;
  QString reason;
  if (!ReadPartBuildRecord(json, record, reason)) qFatal("refused: %s", qPrintable(reason));
  return record;
}

const QString kPartBuildMissing = QStringLiteral("the part record is missing %1, which every record partsbuild writes carries");
const QString kNoDimension = QStringLiteral(
    "the part record carries no dimension, and a designation with no figures behind it cannot say what was built");
const QString kNoSolid = QStringLiteral(
    "the part record's build names no exported file or measurement. Nothing here was read back from a solid");

const QString kClause = QStringLiteral(
    "clause\tnull\tdimensions[].clause\nno figure above has a clause number. No copy of the standard was read where "
    "these tables were written; what stands in its place is under Established by");
const QString kPartBuildDigests = QStringLiteral(
    "digests\tas recorded\tbuild.step.sha256, build.stl.sha256\nthese are the digests the run recorded. A STEP and "
    "an STL may have changed since");
const QString kSolid = QStringLiteral(
    "solid\tread off STEP\tbuild.measured\nthe kernel read these figures back from the exported file, not from the "
    "build inputs");
const QString kBox = QStringLiteral(
    "box\tnull\tbuild.measured.sizeMm\nthe kernel wrote no bounding box. The dash is null, not a size of zero");

}  // namespace

class PartBuildRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void ReadsTheFixture() {
    const PartBuildRecord r = ReadPartBuild(Screw());
    QVERIFY(r.read);
    QCOMPARE(r.designation, QStringLiteral("ISO 4762 M6x20"));
    QCOMPARE(r.family, QStringLiteral("socket head cap screw"));
    QCOMPARE(r.dimensions.size(), 2);
    const PartBuildDimension& dk = r.dimensions.at(1);
    QCOMPARE(dk.symbol, QStringLiteral("dk"));
    QCOMPARE(dk.limit, QStringLiteral("max"));
    QCOMPARE(dk.valueMm, 10.0);
    QVERIFY(!dk.hasClause);
    QCOMPARE(dk.establishedBy.size(), 2);
    QCOMPARE(r.geometryIsNot, QStringList{"no thread is modelled"});
    QCOMPARE(r.buildName, QStringLiteral("m6x20"));
    QCOMPARE(r.stepPath, QStringLiteral("m6x20.step"));
    QCOMPARE(r.stlSha256, QStringLiteral("99"));
    QVERIFY(r.stepStampFlattened);
    QCOMPARE(r.solids, 1);
    QVERIFY(r.closed && r.hasSize && r.hasCentre);
    QCOMPARE(r.volumeMm3, 950.5);
    QVERIFY(r.configuration.declared && r.configuration.named);
    QCOMPARE(r.configuration.notBuilt, QStringList{"M8"});
    QCOMPARE(r.askedFor, QStringList{"an M6 by 20 screw"});
    QCOMPARE(r.recordPath, QStringLiteral("m6x20.partbuild.json"));
    QVERIFY(r.unshown.isEmpty() && r.dimensionUnshown.isEmpty() && r.buildUnshown.isEmpty() &&
            r.measuredUnshown.isEmpty());
  }

  void Refuses_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QJsonObject()
                           << kPartBuildMissing.arg(
                                  "designation, family, standard, title, dimensions, geometryIs, geometryIsNot, build, "
                                  "mismatches");
    QTest::newRow("title and mismatches") << Without(Without(Screw(), "mismatches"), "title")
                                          << "the part record is missing title, mismatches, which every record "
                                             "partsbuild writes carries";
    QTest::newRow("dimensions empty") << With(Screw(), "dimensions", QJsonArray()) << kNoDimension;
    QTest::newRow("dimensions object") << With(Screw(), "dimensions", QJsonObject{{"symbol", "d"}}) << kNoDimension;
    QTest::newRow("dimensions number before the build")
        << With(With(Screw(), "dimensions", 3), "build", QJsonObject()) << kNoDimension;
    QTest::newRow("build lacks measured") << Without(Screw(), "build.measured") << kNoSolid;
    QTest::newRow("build lacks step") << Without(Screw(), "build.step") << kNoSolid;
    QTest::newRow("build not an object") << With(Screw(), "build", "m6x20") << kNoSolid;
  }

  void Refuses() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    PartBuildRecord record = ReadPartBuild(Screw());
    QString why;
    QVERIFY(!ReadPartBuildRecord(json, record, why));
    QCOMPARE(why, reason);
    QVERIFY(!record.read && record.dimensions.isEmpty() && record.designation.isEmpty());
    QVERIFY(!record.configuration.declared);
  }

  void ReadsWrongTypesLeniently() {
    QJsonObject json = With(Screw(), "build.measured.sizeMm", QJsonArray{10, "10", 26});
    json = With(json, "build.measured.solids", 2.5);
    json = With(json, "build.step", "m6.step");
    json = With(json, "dimensions[0].clause", "");
    json = With(json, "dimensions[1]", 4);
    json = With(json, "geometryIsNot", QJsonArray{"a", 1});
    const PartBuildRecord r = ReadPartBuild(json);
    QVERIFY(!r.hasSize);
    QCOMPARE(r.solids, 0);
    QVERIFY(r.stepPath.isEmpty());
    QVERIFY(r.dimensions.at(0).hasClause);
    QVERIFY(r.dimensions.at(0).clause.isEmpty());
    QCOMPARE(r.dimensions.size(), 2);
    QVERIFY(r.dimensions.at(1).symbol.isEmpty() && !r.dimensions.at(1).hasClause);
    QCOMPARE(r.geometryIsNot, QStringList{"a"});
  }

  void NamesMembersNotDrawn() {
    QJsonObject json = With(Screw(), "zeta", 1);
    json = With(json, "Alpha", 1);
    json = With(json, "dimensions[0].tolerance", 1);
    json = With(json, "dimensions[1].tolerance", 2);
    json = With(json, "dimensions[1].Grade", 2);
    json = With(json, "build.host", "x");
    json = With(json, "build.measured.mass", 1);
    json = With(json, "build.step.bytes", 1);  // named nowhere, as "stl" and "record" extras are
    json = With(json, "record.kind", "x");
    json = With(json, "build.configuration.extra", 1);
    const PartBuildRecord r = ReadPartBuild(json);
    QCOMPARE(r.unshown, (QStringList{"Alpha", "zeta"}));
    QCOMPARE(r.dimensionUnshown, (QStringList{"Grade", "tolerance"}));
    QCOMPARE(r.buildUnshown, QStringList{"host"});
    QCOMPARE(r.measuredUnshown, QStringList{"mass"});
  }

  void ReadPartDimensionsAppends() {
    QList<PartBuildDimension> dimensions;
    QStringList names;
    const QJsonArray array{QJsonObject{{"symbol", "s"}, {"b", 1}}, QJsonObject{{"a", 1}, {"b", 2}}};
    ReadPartDimensions(array, dimensions, names);
    QCOMPARE(dimensions.size(), 2);
    QCOMPARE(names, (QStringList{"a", "b"}));
  }

  void Qualifications_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fixture") << Screw() << QStringList{kClause, kPartBuildDigests, kSolid};
    QTest::newRow("a clause of empty text") << With(Screw(), "dimensions[1].clause", "")
                                            << QStringList{kPartBuildDigests, kSolid};
    QJsonObject bare = Without(Screw(), "build.step.sha256");
    bare = Without(bare, "build.measured.engine");
    bare = With(bare, "build.measured.sizeMm", QJsonArray{1, 2});
    QTest::newRow("no digest, no engine, no box") << bare << QStringList{kClause, kBox};
  }

  void Qualifications() {
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, lines);
    QCOMPARE(PartBuildQualifications(ReadPartBuild(json)), lines);
  }

  void Cells() {
    const PartBuildRecord r = ReadPartBuild(Screw());
    QCOMPARE(PartSizeText(r), QStringLiteral("10 x 10 x 26 mm"));
    QCOMPARE(PartCentreText(r), QStringLiteral("0, 0, 9.5 mm"));
    QCOMPARE(PartEstablishedBy(r), (QStringList{"the library's table of nominal sizes", "a maker's drawing"}));
    QVERIFY(PartEstablishedBy(PartBuildRecord()).isEmpty());
    PartBuildRecord bare;
    QCOMPARE(PartSizeText(bare), QStringLiteral("-"));
    QCOMPARE(PartCentreText(bare), QStringLiteral("-"));
  }

  void DimensionText_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("means");
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QString>("text");
    const int mm = int(Figures::System::Millimetres);
    QTest::newRow("all parts") << mm << -1 << "max" << "head diameter" << "ISO 4762"
                               << "10.25 mm    max    head diameter    [ISO 4762]";
    QTest::newRow("nothing but the value") << mm << -1 << "" << "" << "" << "10.25 mm    ";
    QTest::newRow("standard only") << mm << -1 << "" << "" << "ISO 4762" << "10.25 mm        [ISO 4762]";
    QTest::newRow("in") << int(Figures::System::Inches) << -1 << "nominal" << "" << ""
                        << "0.4035 in    nominal";
    QTest::newRow("m, 2 places") << int(Figures::System::Metres) << 2 << "nominal" << "" << "" << "0.01 m    nominal";
  }

  void DimensionText() {
    QFETCH(int, system);
    QFETCH(int, decimals);
    QFETCH(QString, limit);
    QFETCH(QString, means);
    QFETCH(QString, standard);
    QFETCH(QString, text);
    Figures::Now() = Figures::Setting{Figures::System(system), decimals};
    PartBuildDimension d;
    d.valueMm = 10.25;
    d.limit = limit;
    d.means = means;
    d.standard = standard;
    QCOMPARE(PartDimensionText(d), text);
  }
};

KESK_TEST(PartBuildRecordTest)
#include "PartBuildRecordTest.moc"
