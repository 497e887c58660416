/*
 * Checks that the watcher set up by WatchAiPrivacy starts one engine verb when the AI privacy mode
 * changes, and none for another preference group or a repeated mode. Preferences go in through the
 * setters, and the effect is read from the count of running verbs and the text of config.yaml.
 */
#include "KeskTest.h"

#include "app/AiWatcher.h"
#include "common/Preferences.h"
#include "engine/Engine.h"
#include "engine/EngineInternal.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class AiWatcherTest : public QObject {
  Q_OBJECT

  static QByteArray Config() {
    QFile config(QDir(qEnvironmentVariable("KESK_HOME")).filePath(QStringLiteral("config.yaml")));
    return config.open(QIODevice::ReadOnly) ? config.readAll() : QByteArray();
  }

 private slots:
  void initTestCase() { Engine::Internal::SetProgramFolder(QStringLiteral(KESK_BIN_DIR)); }
  void cleanupTestCase() { Engine::Internal::SetProgramFolder(QString()); }

  void OnlyTheAiGroupMovesTheEngine() {
    QObject context;
    WatchAiPrivacy(&context);
    QCOMPARE(Engine::VerbsRunning(), 0);

    Preferences::The()->SetInvertZoom(true);  // the "navigation" group
    QCOMPARE(Engine::VerbsRunning(), 0);

    Preferences::The()->SetAiPrivacy(QStringLiteral("any"), QString());
    // Read before the event loop turns again, so the verb must already count as running when the
    // setter returns.
    QCOMPARE(Engine::VerbsRunning(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(Config().contains("privacy: any"), 30000);
    // The file can hold the new mode before the verb counts as ended; without this wait the last
    // check could still see the first verb.
    QTRY_COMPARE(Engine::VerbsRunning(), 0);

    // The engine already holds the mode: nothing to ask.
    Preferences::The()->SetAiPrivacy(QStringLiteral("any"), QString());
    QCOMPARE(Engine::VerbsRunning(), 0);
  }
};

KESK_TEST(AiWatcherTest)
#include "AiWatcherTest.moc"
