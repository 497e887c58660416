#include "KeskTest.h"

#include "help/InstallRecord.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject InstallRecordJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

}  // namespace

class InstallRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void refusalsFollowTheReadingOrder_data() {
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << "{}" << "Doctor answered without a list of checks";
    QTest::newRow("checks not a list") << "{\"checks\":{},\"machine\":{}}"
                                       << "Doctor answered without a list of checks";
    QTest::newRow("finding without severity")
        << "{\"checks\":[{\"id\":\"disk\",\"severity\":3}]}"
        << "Doctor sent a finding called disk with no severity, so nothing says whether it stops this install working";
    QTest::newRow("nameless finding without severity")
        << "{\"checks\":[{\"severity\":\"info\"},7],\"machine\":{}}"
        << "Doctor sent a finding called nothing with no severity, so nothing says whether it stops this install "
           "working";
    QTest::newRow("no machine") << "{\"checks\":[],\"machine\":[]}"
                                << "Doctor answered without a machine block, which is the half of it a buyer on "
                                   "another architecture reads";
  }
  void refusalsFollowTheReadingOrder() {
    QFETCH(QString, reply);
    QFETCH(QString, reason);
    DoctorReport report;
    report.read = true;
    QString why;
    QVERIFY(!ReadDoctorReport(QJsonDocument::fromJson(reply.toUtf8()).object(), report, why));
    QCOMPARE(why, reason);
    QVERIFY(!report.read);
  }

  void aWholeReplyIsReadAndWhatIsNotDrawnIsListed() {
    const QJsonObject reply = InstallRecordJson("{"
        "\"version\": \"1\", \"checks\": ["
        "{\"id\": \"gpu\", \"severity\": \"alert\", \"message\": \"m\", \"extra\": 1, \"zz\": 0},"
        "{\"id\": \"disk\", \"area\": \"data\", \"severity\": \"warn\", \"fix\": \"f\", \"path\": \"a//b/\", \"extra\": 2},"
        "{\"severity\": \"Info\"}, {\"severity\": \"info\"}],"
        "\"machine\": {\"platform\": \"linux\", \"arch\": \"x86_64\", \"cpu\": \"c\", \"cores\": 8.5, \"memoryBytes\": 1024.9,"
        "\"freeDiskBytes\": \"lots\", \"other\": 1,"
        "\"engines\": ["
        "{\"name\": \"gmsh\", \"path\": \"/opt//gmsh/bin/../bin/gmsh\", \"archs\": [\"x86_64\", 3, \"arm64\"],"
        "\"carries\": \"meshing\", \"envVar\": \"KESK_GMSH\", \"version\": \"4\"},"
        "{\"name\": \"ffmpeg\", \"path\": 5, \"archs\": \"x86_64\", \"zeta\": true}]},"
        "\"alpha\": 0}");
    DoctorReport report;
    QString why = QStringLiteral("untouched");
    QVERIFY(ReadDoctorReport(reply, report, why));
    QCOMPARE(why, QStringLiteral("untouched"));
    QVERIFY(report.read);
    QCOMPARE(report.checks.size(), 4);
    QCOMPARE(report.checks[1].path, QStringLiteral("a//b/"));
    QCOMPARE(report.checks[1].area, QStringLiteral("data"));
    QCOMPARE(report.alerts, 1);
    QCOMPARE(report.warns, 1);
    QCOMPARE(report.infos, 1);  // "Info" is kept on its finding and counted nowhere
    QCOMPARE(report.cores, 0);
    QCOMPARE(report.memoryBytes, qint64(1024));
    QVERIFY(!report.hasFreeDisk);
    QCOMPARE(report.engines.size(), 2);
    QVERIFY(report.engines[0].hasPath);
    QCOMPARE(report.engines[0].path, QStringLiteral("/opt/gmsh/bin/gmsh"));
    QCOMPARE(report.engines[0].archs, QStringList({"x86_64", "arm64"}));
    QCOMPARE(report.engines[0].envVar, QStringLiteral("KESK_GMSH"));
    QVERIFY(!report.engines[1].hasPath);
    QVERIFY(report.engines[1].path.isEmpty());
    QVERIFY(!report.engines[1].hasArchs);
    QCOMPARE(report.unshown, QStringList({"alpha", "version"}));
    QCOMPARE(report.findingUnshown, QStringList({"extra", "zz"}));
    QCOMPARE(report.engineUnshown, QStringList({"version", "zeta"}));
    QCOMPARE(DoctorExitCode(report), 2);
  }

  void architecturesText_data() {
    QTest::addColumn<bool>("hasArchs");
    QTest::addColumn<QStringList>("archs");
    QTest::addColumn<QString>("text");
    QTest::newRow("not told") << false << QStringList() << "-";
    QTest::newRow("empty list") << true << QStringList() << "none named";
    QTest::newRow("two") << true << QStringList({"x86_64", "arm64"}) << "x86_64, arm64";
  }
  void architecturesText() {
    QFETCH(bool, hasArchs);
    QFETCH(QStringList, archs);
    QFETCH(QString, text);
    DoctorEngine engine;
    engine.hasArchs = hasArchs;
    engine.archs = archs;
    QCOMPARE(DoctorArchsText(engine), text);
  }
};

KESK_TEST(InstallRecordTest)
#include "InstallRecordTest.moc"
