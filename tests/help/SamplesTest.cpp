#include "KeskTest.h"

#include "help/Samples.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class SamplesTest : public QObject {
  Q_OBJECT

 private slots:
  void shownLeavesOutTheFixtureSamples() {
    const QList<Sample> shown = Samples::Shown();
    QStringList ids;
    for (const Sample& s : shown) ids << s.id;
    QCOMPARE(ids, QStringList({"v6", "cnc", "tokamak-coil", "con-rod"}));

    const Sample& rod = shown.last();
    QCOMPARE(rod.title, QString("V6 Connecting Rod"));
    QCOMPARE(rod.mainFile, QString("con-rod.json"));
    QCOMPARE(rod.stepArgs, QStringList({"cad", "stress", "rod-compression-tension.cadstress.spec.json"}));
    QCOMPARE(rod.answer, QString("rod-compression-tension.cadstress.json"));
    QVERIFY(rod.readyRecord.isEmpty());
    QVERIFY(shown.first().assembly);
    QCOMPARE(shown.first().readyRecord, QString("V6-v2.cadasm.json"));
  }

  // The built record's name follows the main file: an assembly's "-asm" is cut off.
  void builtRecordAndNeedsBuild_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("needsBuildWhenEmpty");
    QTest::newRow("assembly cut before -asm") << "gantry" << "gantry.cadasm.json" << true;
    QTest::newRow("part") << "con-rod" << "con-rod.cadbuild.json" << true;
    QTest::newRow("fixture part") << "bracket-render" << "bracket.cadbuild.json" << true;
    QTest::newRow("ready record ships") << "v6" << "V6-v2.cadasm.cadasm.json" << false;
    QTest::newRow("stress study ships its record") << "tokamak-coil" << "tf-centering.cadstress.cadbuild.json" << false;
  }
  void builtRecordAndNeedsBuild() {
    QFETCH(QString, id);
    QFETCH(QString, record);
    QFETCH(bool, needsBuildWhenEmpty);
    const Sample* sample = Samples::Find(id);
    QVERIFY(sample);
    QTemporaryDir copy;
    QCOMPARE(Samples::BuiltRecord(*sample, copy.path()), QDir(copy.path()).filePath(record));
    QCOMPARE(Samples::NeedsBuild(*sample, copy.path()), needsBuildWhenEmpty);
    QFile built(QDir(copy.path()).filePath(record));
    QVERIFY(built.open(QIODevice::WriteOnly));
    built.close();
    QVERIFY(!Samples::NeedsBuild(*sample, copy.path()));
  }
};

KESK_TEST(SamplesTest)
#include "SamplesTest.moc"
