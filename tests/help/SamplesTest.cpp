#include "KeskTest.h"

#include "help/Samples.h"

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
};

KESK_TEST(SamplesTest)
#include "SamplesTest.moc"
