#include "KeskTest.h"
#include "RecordTestKit.h"

#include "common/Figures.h"
#include "records/SensitivityRecord.h"

#include <QJsonArray>
#include <QtTest>

using RecordTestKit::With;
using RecordTestKit::Without;

namespace {

QJsonObject SensitivityFixture() { return RecordTestKit::Fixture(QStringLiteral("bracket.cadsensitivity.json")); }

const QString kSensitivityNoReason =
    QStringLiteral("-   the record carries no trial step and no reason for there being none");

}  // namespace

class SensitivityRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Figures::Now() = Figures::Setting(); }

  void Refused_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("reason");
    const QString missing =
        QStringLiteral("the sensitivity record is missing %1, which every record cadsensitivity writes carries");
    const QString noList = QStringLiteral(
        "the sensitivity record has no cannot list. This seam writes five such sentences into every record; a "
        "record without them is not one of its");
    QTest::newRow("name and cannot, in the list's order")
        << Without(Without(SensitivityFixture(), "cannot"), "name") << missing.arg("name, cannot");
    QTest::newRow("every required member") << QJsonObject{{"kind", "cadsensitivity"}}
                                           << missing.arg("name, engine, of, objective, objectiveValue, mesh, "
                                                          "designNodes, filterRadiusMm, solved, cannot");
    QTest::newRow("empty cannot") << With(SensitivityFixture(), "cannot", QJsonArray()) << noList;
    QTest::newRow("cannot as a string") << With(SensitivityFixture(), "cannot", "none") << noList;
  }

  void Refused() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, reason);
    SensitivityRecord record;
    record.name = QStringLiteral("stale");
    QString why;
    QVERIFY(!ReadSensitivityRecord(json, record, why));
    QCOMPARE(why, reason);
    QCOMPARE(record.name, QString());
    QVERIFY(record.extra.isEmpty());
  }

  void ReadWhole() {
    SensitivityRecord record;
    QString why = QStringLiteral("untouched");
    QVERIFY(ReadSensitivityRecord(SensitivityFixture(), record, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QCOMPARE(record.name, QStringLiteral("bracket-compliance"));
    QCOMPARE(record.of.path, QStringLiteral("parts/bracket.step"));
    QCOMPARE(record.mesh.nodes, 5120);
    QCOMPARE(record.mesh.elementType, QStringLiteral("C3D10"));
    QCOMPARE(record.designNodes, 412);
    QCOMPARE(record.filterRadiusMm, 3.0);
    QVERIFY(record.hasTrial && record.trial.lowered && record.trial.agrees && record.trial.hasAgreesWithin);
    QCOMPARE(record.trial.agreesWithin[1], 1.2);
    QCOMPARE(record.solves, 2);
    QVERIFY(record.solved);
    QCOMPARE(record.cannot.size(), 5);
    QVERIFY(record.extra.isEmpty());
    QVERIFY(record.extraNested.isEmpty());

    QCOMPARE(SensitivityDesignText(record), QStringLiteral("412 of 1800 surface nodes"));
    QCOMPARE(SensitivityMeshText(record), QStringLiteral("5120 nodes    2650 elements    C3D10    order 2"));
    QCOMPARE(SensitivityObjectiveText(record), QStringLiteral("12.5 N mm    compliance"));
    QCOMPARE(SensitivityBeforeText(record), QStringLiteral("12.5 N mm"));
    QCOMPARE(SensitivityAfterText(record), QStringLiteral("12.47 N mm"));
    QCOMPARE(SensitivityPredictedText(record), QStringLiteral("-0.031 N mm"));
    QCOMPARE(SensitivityMeasuredText(record), QStringLiteral("-0.03 N mm"));
    QCOMPARE(SensitivityRatioText(record), QStringLiteral("0.967742    of 0.8 to 1.2"));
    QCOMPARE(SensitivityGradientText(record), QStringLiteral("0.25"));
    QCOMPARE(SensitivityEndText(record.lowest), QStringLiteral("-0.0125 per mm    at 10, 0, 5.5 mm    node 311"));
  }

  // Figures converted out of the record's units read at four significant figures, never at
  // its six places carried into the other unit.
  void TextsInOtherSystems_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("mm") << int(Figures::System::Millimetres)
                        << QStringList{"12.5 N mm    compliance", "12.5 N mm",
                                       "-0.0125 per mm    at 10, 0, 5.5 mm    node 311"};
    QTest::newRow("in") << int(Figures::System::Inches)
                        << QStringList{"0.1106 lbf in    compliance", "0.1106 lbf in",
                                       "-0.0125 per mm    at 0.3937, 0, 0.2165 in    node 311"};
  }
  void TextsInOtherSystems() {
    QFETCH(int, system);
    QFETCH(QStringList, texts);
    SensitivityRecord record;
    QString why;
    QVERIFY(ReadSensitivityRecord(SensitivityFixture(), record, why));
    Figures::Now() = Figures::Setting{Figures::System(system), -1};
    const QStringList said{SensitivityObjectiveText(record), SensitivityBeforeText(record),
                           SensitivityEndText(record.lowest)};
    Figures::Now() = Figures::Setting();
    QCOMPARE(said, texts);
  }

  // Members of a wrong type read empty and nothing is dropped unnamed.
  void ReadLeniently_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("extraNested");
    const QJsonObject f = SensitivityFixture();
    QTest::newRow("null solved is present, reads false")
        << With(f, "solved", QJsonValue::Null) << "solved" << "false" << QStringList() << QStringList();
    QTest::newRow("node 12.5 reads 0") << With(f, "lowest.node", 12.5) << "lowest"
                                       << "-0.0125 per mm    at 10, 0, 5.5 mm    node 0" << QStringList()
                                       << QStringList();
    QTest::newRow("empty lowest") << With(f, "lowest", QJsonObject()) << "lowest" << "0 per mm    at -    node 0"
                                  << QStringList() << QStringList();
    QTest::newRow("no lowest") << Without(f, "lowest") << "lowest" << "-" << QStringList() << QStringList();
    QTest::newRow("position of two") << With(f, "lowest.atMm", QJsonArray{1, 2}) << "lowest"
                                     << "-0.0125 per mm    at -    node 311" << QStringList() << QStringList();
    QTest::newRow("position with a string")
        << With(f, "lowest.atMm", QJsonArray{1, "2", 3}) << "lowest" << "-0.0125 per mm    at -    node 311"
        << QStringList() << QStringList();
    QTest::newRow("band of one") << With(f, "trial.agreesWithin", QJsonArray{0.8}) << "ratio" << "0.967742"
                                 << QStringList() << QStringList();
    QTest::newRow("band with a string") << With(f, "trial.agreesWithin", QJsonArray{0.8, "1.2"}) << "ratio"
                                        << "0.967742" << QStringList() << QStringList();
    QTest::newRow("trial a string") << With(With(f, "trial", "skipped"), "trialSkipped", "the part is singular")
                                    << "ratio" << "-   the part is singular" << QStringList() << QStringList();
    QTest::newRow("no trial, no reason") << Without(f, "trial") << "before" << kSensitivityNoReason << QStringList()
                                         << QStringList();
    QTest::newRow("trial beside a skip sentence") << With(f, "trialSkipped", "not taken") << "before" << "12.5 N mm"
                                                  << QStringList() << QStringList();
    QTest::newRow("design count a string") << With(f, "designNodes", "412") << "design"
                                           << "0 of 1800 surface nodes" << QStringList() << QStringList();
    QTest::newRow("numbers-only cannot") << With(f, "cannot", QJsonArray{1, 2}) << "cannot" << "" << QStringList()
                                         << QStringList();
    QTest::newRow("extra and nested")
        << With(With(With(With(f, "kind", "cadsensitivity"), "mesh.Quality", 0.9), "trial.note", "x"), "Zeta", 1)
        << "design" << "412 of 1800 surface nodes" << QStringList{"Zeta", "kind"}
        << QStringList{"mesh.Quality", "trial.note"};
    QTest::newRow("trial a string lists nothing under it")
        << With(f, "trial", "x") << "before" << kSensitivityNoReason << QStringList() << QStringList();
    QTest::newRow("gradient 0.1") << With(f, "gradientLength", 0.1) << "gradient" << "0.1" << QStringList()
                                  << QStringList();
    QTest::newRow("gradient beyond nine digits") << With(f, "gradientLength", 1.0 / 3) << "gradient" << "0.333333333"
                                                 << QStringList() << QStringList();
  }

  void ReadLeniently() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, member);
    QFETCH(QString, text);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, extraNested);
    SensitivityRecord record;
    QString why;
    QVERIFY2(ReadSensitivityRecord(json, record, why), qPrintable(why));
    QString shown;
    if (member == QLatin1String("solved")) shown = record.solved ? QStringLiteral("true") : QStringLiteral("false");
    if (member == QLatin1String("lowest")) shown = SensitivityEndText(record.lowest);
    if (member == QLatin1String("ratio")) shown = SensitivityRatioText(record);
    if (member == QLatin1String("before")) shown = SensitivityBeforeText(record);
    if (member == QLatin1String("design")) shown = SensitivityDesignText(record);
    if (member == QLatin1String("cannot")) shown = record.cannot.join(u'|');
    if (member == QLatin1String("gradient")) shown = SensitivityGradientText(record);
    QCOMPARE(shown, text);
    QCOMPARE(record.extra, extra);
    QCOMPARE(record.extraNested, extraNested);
  }

  void Qualifications() {
    SensitivityRecord record;
    QString why;
    QVERIFY(ReadSensitivityRecord(With(SensitivityFixture(), "trial.agrees", false), record, why));
    const QStringList all = SensitivityQualifications(record);
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.at(0), QStringLiteral(
                            "what this is\tnot optimisation\tcannot, iterations\n5 sentences under What this cannot do "
                            "are the seam's own, and iterations is 0: one gradient, one trial step, no design carried "
                            "forward and no shape written"));
    QVERIFY(all.at(1).startsWith(QStringLiteral("the gradient\toutside the band\t")));
    QVERIFY(all.at(2).startsWith(QStringLiteral("the step\tlowered, and the gradient did not agree\t")));
    QVERIFY(all.at(3).startsWith(QStringLiteral("the measured change\t2 solves\tsolves\n")));
    QVERIFY(all.at(4).startsWith(QStringLiteral("the trial step\tno re-mesh\t")));
    QVERIFY(all.at(5).startsWith(QStringLiteral("the mesh\tthis machine's own draw\t")));
    QVERIFY(all.at(6).startsWith(QStringLiteral("the filter\tthe solver's own card\tfilterCard\n")));

    QVERIFY(ReadSensitivityRecord(
        With(Without(Without(SensitivityFixture(), "trial"), "filterCard"), "solves", 0), record, why));
    const QStringList two = SensitivityQualifications(record);
    QCOMPARE(two.size(), 2);
    QVERIFY(two.at(0).startsWith(QStringLiteral("what this is\t")));
    QVERIFY(two.at(1).startsWith(QStringLiteral("the mesh\t")));
  }
};

KESK_TEST(SensitivityRecordTest)
#include "SensitivityRecordTest.moc"
