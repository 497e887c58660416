#include "KeskTest.h"

#include "engine/EngineInternal.h"
#include "common/Samples.h"
#include "engine/EngineSession.h"
#include "window/MainWindow.h"
#include "window/chrome/VoiceFamily.h"
#include "window/documents/DocumentTabs.h"
#include "window/documents/DocumentsFamily.h"
#include "window/documents/SamplesFamily.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

// The fixture samples of the checkout, found from the build's own program folder as a
// build inside the checkout finds them: each is copied, built or assembled, and its
// step run against the stand-in, leaving its catalogue answer for Read Answer to open.
class MainWindowFixtureSamplesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
    Samples::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR));
  }
  void cleanup() {
    Samples::Internal::SetProgramFolder(QString());
    QDir(Samples::CopyParent()).removeRecursively();
    QFile::remove(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("config.yaml")));
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kesk"), QStringLiteral("KeskLayout")).clear();
  }

  void eachFixtureRunsToItsAnswer_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("built");  // what opening leaves in the copy
    QTest::addColumn<QString>("said");   // what the run says in the Sample dock
    QTest::newRow("bracket") << "bracket" << "bracket.cadbuild.json" << "Answered";
    QTest::newRow("heatsink") << "heatsink" << "heatsink.cadbuild.json" << "Answered";
    QTest::newRow("gantry") << "gantry" << "gantry.cadasm.json" << "Answered";
    QTest::newRow("bracket-render") << "bracket-render" << "bracket.cadbuild.json" << "Answered";
  }

  void eachFixtureRunsToItsAnswer() {
    QFETCH(QString, id);
    QFETCH(QString, built);
    QFETCH(QString, said);
    const Sample* sample = Samples::Find(id);
    QVERIFY(sample && sample->fixture);
    QVERIFY2(Samples::Shipped(*sample), qPrintable(Samples::ShippedDir(*sample)));
    QCOMPARE(QDir::cleanPath(Samples::FixtureRoot()), QDir::cleanPath(QStringLiteral(KESK_SOURCE_DIR "/Source/Developer/Check/Samples")));
    QVERIFY(!Samples::ReadmeText(*sample, QString()).isEmpty());
    // The render sample renders where config.yaml's render.host says; here, on this machine.
    if (id == QLatin1String("bracket-render")) {
      QFile config(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("config.yaml")));
      QVERIFY(config.open(QIODevice::WriteOnly));
      config.write("render.host: local\n");
    }

    MainWindow w;
    w.NobodyIsHere();
    w.samples().OpenSample(id);
    const QString copy = Samples::CopyDir(*sample, Samples::CopyParent());
    QCOMPARE(w.samples().currentSampleFolder, copy);
    QTRY_VERIFY(!w.samples().sampleRunning);
    QVERIFY2(QFileInfo(QDir(copy).filePath(built)).isFile(), qPrintable(w.samples().sampleSaid));
    QVERIFY(!Samples::NeedsBuild(*sample, copy));
    QVERIFY2(!w.samples().sampleWarned, qPrintable(w.samples().sampleSaid));

    const QString answer = QDir(copy).filePath(sample->answer);
    QVERIFY(!QFileInfo::exists(answer));
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    w.samples().RunSample(id);
    QVERIFY(w.samples().sampleRunning);
    QTRY_VERIFY(!w.samples().sampleRunning);
    QCOMPARE(w.samples().sampleSaid, said);
    QCOMPARE(w.samples().sampleWarned, said != QLatin1String("Answered"));
    QVERIFY(QFileInfo(answer).isFile());
    QVERIFY(QFileInfo(answer).lastModified() >= started);
    QFile written(answer);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(written.readAll()).isObject());

    // A part opening on the kernel holds the document until it has answered.
    QTRY_VERIFY(!w.session || w.session->waiting.isEmpty());
    w.voice().refusalMessage.clear();
    w.samples().ReadSampleAnswer(id);
    QVERIFY2(w.voice().refusalMessage.isEmpty(), qPrintable(w.voice().refusalMessage));
    // Reading an answer already on disk is no change a save must keep: the answer's tab
    // and the window's title are not marked unsaved.
    QStringList marked;
    for (int tab = 1; tab < w.docs().documentTabs->Count(); ++tab)
      if (w.docs().documentTabs->Unsaved(tab)) marked << w.docs().documentTabs->Title(tab);
    if (w.isWindowModified()) marked << w.windowTitle();
    QCOMPARE(marked.join(", "), QString());
  }
};

KESK_TEST(MainWindowFixtureSamplesTest)

#include "MainWindowFixtureSamplesTest.moc"
