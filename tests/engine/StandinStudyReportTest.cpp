#include "EngineTestSupport.h"
#include "KeskTest.h"

#include "common/FieldRecord.h"
#include "common/Figures.h"
#include "engine/Engine.h"
#include "records/StudyReportContent.h"
#include "records/ThermalRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace EngineTestSupport;

namespace {

bool ReportedStudyWrite(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One verb's whole reply in the folder.
EngineReply ReportedStudyRun(const QString& folder, const QList<QString>& args) {
  QObject owner;
  Replies replies;
  Engine::RunJsonAsyncIn(&owner, folder, args, replies.Catch(), 120000);
  if (!QTest::qWaitFor([&] { return !replies.got.isEmpty(); }, 120000)) return {};
  return replies.got.first();
}

// A bar of 30 x 20 x 10 mm built into bar.step; its ends at x = 0 and x = 30 are
// "face:Plane:200:0,10,5:-1,0,0:-:1" and "face:Plane:200:30,10,5:1,0,0:-:2".
bool ReportedStudyBar(const QString& folder) {
  const QJsonObject part{{"name", "bar"},
                         {"solid", QJsonObject{{"kind", "box"}, {"sizeMm", QJsonArray{30, 20, 10}}}}};
  return ReportedStudyWrite(QDir(folder).filePath("bar.json"), QJsonDocument(part).toJson()) &&
         ReportedStudyRun(folder, {"cad", "build", "bar.json", "--json"}).exitCode == 0;
}

const QString kReportedStudyEnd1 = QStringLiteral("face:Plane:200:0,10,5:-1,0,0:-:1");
const QString kReportedStudyEnd2 = QStringLiteral("face:Plane:200:30,10,5:1,0,0:-:2");

// The value of the first row of the report whose label ends with label.
QString ReportedStudyValue(const StudyReportSheet& sheet, const QString& label) {
  for (const ReportSection& section : sheet.sections)
    for (const ReportRow& row : section.rows)
      if (row.label.endsWith(label)) return row.value;
  return QStringLiteral("no row %1").arg(label);
}

}  // namespace

// The engine's study records carry what the study reports say of them: where the
// peak temperature lies, and where each material's figures came from.
class StandinStudyReportTest : public QObject {
  Q_OBJECT

 private slots:
  // The bar's end at x = 0 is held at 20 °C (or, in time, the bar starts at 100 °C and
  // nothing is held); the heat comes in at the other end. The peak lies on the face
  // the heat comes in by, or, cooled from one end only, on the far end no condition
  // touches: on the skin, never inside.
  void ThePeakSaysWhereItLies_data() {
    QTest::addColumn<QJsonObject>("conditions");
    QTest::addColumn<QString>("key");  // the record's flag that says so
    QTest::addColumn<QString>("qualifier");
    const QJsonArray held{QJsonObject{{"faces", QJsonArray{kReportedStudyEnd1}}, {"temperatureC", 20}}};
    const QJsonArray end2{kReportedStudyEnd2};
    QTest::newRow("a film warmer than the part")
        << QJsonObject{{"holds", held},
                       {"films",
                        QJsonArray{QJsonObject{{"faces", end2}, {"filmWm2K", 50}, {"ambientC", 90}}}}}
        << "peakOnFilm"
        << "on a film face";
    QTest::newRow("a heat flux in") << QJsonObject{{"holds", held},
                                                   {"fluxes", QJsonArray{QJsonObject{{"faces", end2},
                                                                                     {"fluxWm2", 20000}}}}}
                                    << "peakOnFlux"
                                    << "on a flux face";
    QTest::newRow("a heat flow in") << QJsonObject{{"holds", held},
                                                   {"power", QJsonObject{{"faces", end2}, {"powerW", 2}}}}
                                    << "peakOnPower"
                                    << "on the heat source face";
    QTest::newRow("cooled from one end, in time")
        << QJsonObject{{"films",
                        QJsonArray{QJsonObject{{"faces", end2}, {"filmWm2K", 25}, {"ambientC", 20}}}},
                       {"transient", QJsonObject{{"seconds", 20}, {"stepSeconds", 10}, {"initialC", 100}}}}
        << "peakOnInsulatedFace"
        << "on an insulated face";
  }
  void ThePeakSaysWhereItLies() {
    QFETCH(QJsonObject, conditions);
    QFETCH(QString, key);
    QFETCH(QString, qualifier);
    QTemporaryDir folder;
    QVERIFY(ReportedStudyBar(folder.path()));
    QJsonObject spec{{"name", "bar"},
                     {"of", "bar.step"},
                     {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
                     {"meshSizeMm", 5},
                     {"elementOrder", 1}};
    for (auto it = conditions.begin(); it != conditions.end(); ++it) spec.insert(it.key(), it.value());
    QVERIFY(ReportedStudyWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply =
        ReportedStudyRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    const QJsonObject temperature = reply.json.object().value("temperature").toObject();
    for (const char* flag :
         {"peakIsHeld", "peakOnPower", "peakOnFilm", "peakOnFlux", "peakOnRadiation", "peakOnInsulatedFace"})
      QVERIFY2(temperature.value(flag).toBool() == (key == flag), flag);
    // The peak lies on the end the flag names.
    const double x = temperature.value("peakAtMm").toArray().at(0).toDouble();
    QVERIFY2(std::abs(x - (key == "peakOnInsulatedFace" ? 0 : 30)) < 1e-6, qPrintable(QString::number(x)));
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(reply.json.object(), record, why), qPrintable(why));
    QCOMPARE(ThermalPeakQualifier(record.temperature), qualifier);
  }

  // The report gives two means of one heat study: the record's over every node of the
  // mesh, the legend's over the surface's nodes the colours are drawn on. Warmed by a
  // film along one side and held at one end, the bar's inside is not its skin, and each
  // figure is of the set it names: the field's mean is that of its own values, the
  // record's is over more nodes than the surface has, the inside's share of it a
  // temperature the bar reaches, and the two differ.
  void TheTwoMeansAreOfTheNodesTheyName() {
    QTemporaryDir folder;
    QVERIFY(ReportedStudyBar(folder.path()));
    const QJsonObject spec{
        {"name", "bar"},
        {"of", "bar.step"},
        {"material", QJsonObject{{"name", "Aluminium-6061-T6"}}},
        {"meshSizeMm", 4},
        {"elementOrder", 1},
        {"holds", QJsonArray{QJsonObject{{"faces", QJsonArray{kReportedStudyEnd1}}, {"temperatureC", 20}}}},
        {"films", QJsonArray{QJsonObject{{"faces", QJsonArray{"Face3"}}, {"filmWm2K", 2000}, {"ambientC", 90}}}}};
    QVERIFY(ReportedStudyWrite(folder.filePath("bar.thermalstudy.json"), QJsonDocument(spec).toJson()));
    const EngineReply reply =
        ReportedStudyRun(folder.path(), {"cad", "thermal", "bar.thermalstudy.json", "--json"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    ThermalRecord record;
    QString why;
    QVERIFY2(ReadCadThermalRecord(reply.json.object(), record, why), qPrintable(why));
    QVERIFY(record.temperature.hasMeanC);
    FieldRecord field;
    QVERIFY2(ReadFieldRecordFile(folder.filePath(record.field), field, why), qPrintable(why));
    QCOMPARE(field.columns.size(), 1);
    const FieldColumn& column = field.columns.first();
    double sum = 0;
    for (double value : column.values) sum += value;
    const qsizetype surface = column.values.size();
    QVERIFY(surface > 0);
    QVERIFY(std::abs(column.mean - sum / double(surface)) < 1e-9);
    QVERIFY2(record.meshNodes > surface, qPrintable(QStringLiteral("%1 nodes, %2 on the surface")
                                                         .arg(record.meshNodes).arg(surface)));
    const double inside =
        (record.temperature.meanC * record.meshNodes - sum) / double(record.meshNodes - surface);
    QVERIFY2(inside >= record.temperature.minC && inside <= record.temperature.peakC, qPrintable(QString::number(inside)));
    QVERIFY2(std::abs(record.temperature.meanC - column.mean) > 0.01,
             qPrintable(QStringLiteral("%1 beside %2").arg(record.temperature.meanC).arg(column.mean)));
    // Each in its place in the report, named for its set.
    StudyReportSheet sheet;
    QVERIFY2(StudyReportFromFile(folder.filePath("bar.cadthermal.json"), ReportTemplate(), "2026-12-31", sheet, why),
             qPrintable(why));
    QCOMPARE(ReportedStudyValue(sheet, "Mean temperature"),
             QStringLiteral("%1 \u00B0C, over every node of the mesh").arg(Figures::Number(record.temperature.meanC, 4)));
    QCOMPARE(FieldLegendLines(column).last(), QStringLiteral("mean\t%1").arg(FieldValueFigure(column, column.mean)));
  }

  // A material read from a card is reported with the card's own words for it; one typed
  // into the spec says so. Neither report says the record does not know.
  void EachMaterialSaysWhereItCameFrom_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QJsonObject>("material");
    QTest::addColumn<QString>("source");
    const QJsonObject card{{"name", "Aluminium-6061-T6"}};
    QTest::newRow("stress, a card") << "stress" << card << "";
    QTest::newRow("thermal, a card") << "thermal" << card << "";
    QTest::newRow("stress, typed") << "stress"
                                   << QJsonObject{{"name", "My alloy"},
                                                  {"youngsModulusMPa", 70000},
                                                  {"poissonsRatio", 0.33}}
                                   << "typed into the study's spec, not read from a card";
  }
  void EachMaterialSaysWhereItCameFrom() {
    QFETCH(QString, kind);
    QFETCH(QJsonObject, material);
    QFETCH(QString, source);
    QTemporaryDir folder;
    QVERIFY(ReportedStudyBar(folder.path()));
    if (source.isEmpty()) {
      const EngineReply shown =
          ReportedStudyRun(folder.path(), {"materials", "show", material.value("name").toString(), "--json"});
      QVERIFY2(shown.exitCode == 0, qPrintable(shown.sentence()));
      source = shown.json.object().value("description").toString();
      QVERIFY(!source.isEmpty());
    }
    const QJsonArray end1{kReportedStudyEnd1};
    const QJsonArray end2{kReportedStudyEnd2};
    QJsonObject spec{{"name", "bar"}, {"of", "bar.step"}, {"material", material}, {"meshSizeMm", 6}};
    if (kind == "stress") {
      spec.insert("restraint", QJsonObject{{"kind", "face"}, {"faces", end1}});
      spec.insert("load", QJsonObject{{"kind", "face"}, {"faces", end2}, {"forceN", QJsonArray{0, 0, -100}}});
    } else {
      spec.insert("holds", QJsonArray{QJsonObject{{"faces", end1}, {"temperatureC", 20}},
                                      QJsonObject{{"faces", end2}, {"temperatureC", 60}}});
    }
    const QString specName = kind == "stress" ? "bar.study.json" : "bar.thermalstudy.json";
    QVERIFY(ReportedStudyWrite(folder.filePath(specName), QJsonDocument(spec).toJson()));
    const EngineReply reply = ReportedStudyRun(folder.path(), {"cad", kind, specName, "--json"});
    QVERIFY2(reply.exitCode == 0, qPrintable(reply.sentence()));
    StudyReportSheet sheet;
    QString why;
    const QString record = folder.filePath(kind == "stress" ? "bar.cadstress.json" : "bar.cadthermal.json");
    QVERIFY2(StudyReportFromFile(record, ReportTemplate(), "2026-12-31", sheet, why), qPrintable(why));
    QCOMPARE(ReportedStudyValue(sheet, "Material source"), source);
  }
};

KESK_TEST(StandinStudyReportTest)
#include "StandinStudyReportTest.moc"
