#include "KeskTest.h"

#include "assist/LocalModelSetup.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using LocalModelRecord::Asked;

class LocalModelSetupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    // The sizes are judged for a fixed computer, not this one.
    qputenv("KESK_STANDIN_MACHINE", "fixed");
  }

  // One question at a time: further asks while it runs start nothing and say nothing.
  void AskTwiceWhileAskingRunsOnce() {
    LocalModelSetup* setup = LocalModelSetup::Instance();
    QSignalSpy changed(setup, &LocalModelSetup::Changed);
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "asks.log");
    setup->Ask();
    QCOMPARE(setup->inputs.asked, Asked::Asking);
    setup->Ask();
    setup->Ask();
    QCOMPARE(changed.size(), 1);
    QTRY_COMPARE(setup->inputs.asked, Asked::Answered);
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("asks.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 1);
    QCOMPARE(setup->inputs.report.rungs.size(), 3);
    QCOMPARE(setup->inputs.report.RungSays("small"), QStringLiteral("Small (qwen2.5:3b): runs on the graphics card."));

    // Asked again, the report read stays in view; a failed answer keeps it.
    KeskTest::Env fail("KESK_STANDIN_RUN_EXIT", "3");
    setup->Ask();
    QCOMPARE(setup->inputs.asked, Asked::Answered);
    QTRY_COMPARE(setup->inputs.asked, Asked::Failed);
    QCOMPARE(setup->inputs.askWhy, QStringLiteral("the engine exited 3 and said nothing"));
    QCOMPARE(setup->inputs.report.rungs.size(), 3);
  }

  // Check Again, or a download's end, while a report is on its way: that report was
  // asked for before the change, so one more question follows it, and only one.
  void AgainWhileAskingAsksOnceMore() {
    LocalModelSetup* setup = LocalModelSetup::Instance();
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "again.log");
    setup->Ask();
    setup->Again();
    setup->Again();
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
    QCOMPARE(setup->inputs.asked, Asked::Answered);
    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("again.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 2);
  }

  void StopWithNothingRunning() {
    QSignalSpy changed(LocalModelSetup::Instance(), &LocalModelSetup::Changed);
    QString why;
    QVERIFY(!LocalModelSetup::Instance()->Stop(why));
    QCOMPARE(why, QStringLiteral("No download is running."));
    QCOMPARE(changed.size(), 0);
  }

  // A download that ends part-way starts afresh next time; one that ends done says who
  // registered it, then asks for the report again.
  void PartialThenFreshThenDone() {
    LocalModelSetup* setup = LocalModelSetup::Instance();
    QString why;
    {
      KeskTest::Env out("KESK_STANDIN_RUN_STDOUT",
                        R"({"event":"progress","tier":"small","model":"m-s","doneBytes":5,"totalBytes":10}\n)"
                        R"(not json\n)"
                        R"({"event":"refused","tier":"small","reason":"partial","say":"Half a file."}\n)");
      QVERIFY(setup->SetUp(QStringLiteral("small"), why));
      QVERIFY(setup->inputs.pulling);
      QString again;
      QVERIFY(!setup->SetUp(QStringLiteral("medium"), again));
      QCOMPARE(again, QStringLiteral("Download of qwen2.5:3b in progress. Wait for it to finish."));
      QTRY_VERIFY(setup->inputs.ended);
    }
    QVERIFY(!setup->inputs.pulling);
    QCOMPARE(setup->inputs.pullModel, QStringLiteral("m-s"));
    QVERIFY(setup->inputs.hasProgress);
    QCOMPARE(setup->inputs.stepNote, QStringLiteral("The model download returned unreadable progress: not json"));
    QCOMPARE(setup->inputs.end.reason, QStringLiteral("partial"));
    QCOMPARE(setup->inputs.brokeOff, QString());

    qputenv("KESK_STANDIN_PULL_STEP_MS", "0");
    KeskTest::Env log("KESK_STANDIN_RUN_LOG", "pulls.log");
    QSignalSpy registered(setup, &LocalModelSetup::Registered);
    QVERIFY(setup->SetUp(QStringLiteral("small"), why));
    QVERIFY(setup->inputs.fresh);
    QVERIFY(!setup->inputs.hasProgress);
    QVERIFY(registered.wait(120000));
    QCOMPARE(registered.first().first().toString(), QStringLiteral("ollama"));
    QCOMPARE(setup->inputs.freshNote, QStringLiteral("starting afresh"));
    QCOMPARE(setup->inputs.end.event, QStringLiteral("done"));
    // The report is asked for again, and now holds the size as downloaded.
    QTRY_VERIFY_WITH_TIMEOUT(setup->inputs.report.RungOf("small") && setup->inputs.report.RungOf("small")->present, 60000);
    QFile file(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("pulls.log")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains(R"(["models","local","pull","small","--json","--fresh"])"));

    // Check Again forgets the ended download.
    setup->Again();
    QVERIFY(!setup->inputs.ended);
    QCOMPARE(setup->inputs.pullTier, QString());
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }

  // A child that ends without a last line: why it broke off is kept.
  void BrokeOff() {
    LocalModelSetup* setup = LocalModelSetup::Instance();
    KeskTest::Env crash("KESK_STANDIN_RUN_STDERR", "the disk went away");
    KeskTest::Env exit("KESK_STANDIN_RUN_EXIT", "4");
    QString why;
    QVERIFY(setup->SetUp(QStringLiteral("nowhere"), why));
    QCOMPARE(setup->inputs.pullModel, QString());
    QTRY_VERIFY(setup->inputs.ended);
    QCOMPARE(setup->inputs.brokeOff, QStringLiteral("the disk went away"));
    QTRY_COMPARE(Engine::VerbsRunning(), 0);
  }
};

KESK_TEST(LocalModelSetupTest)
#include "LocalModelSetupTest.moc"
