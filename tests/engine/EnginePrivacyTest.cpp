/*
 * Checks when Engine::HoldPrivacy starts a change of the configured mode, and what the engine then
 * does to config.yaml. The tests share one config.yaml in KESK_HOME, which init removes so that
 * each starts without it. The decision tests point ProgramFolder at an empty folder, so only the
 * returned bool is judged. The later tests let the engine beside the window run and wait for its
 * work to show in the file.
 */
#include "EngineTestSupport.h"
#include "KeskTest.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace EngineTestSupport;

namespace {

// An unset KESK_HOME would make this a path relative to the working folder, so the tests need that
// variable set before they start.
QString ConfigIn(const QString& folder) {
  return QDir(folder).filePath("config.yaml");
}

// Opening for writing empties an existing file, and a short write counts as failure. The file is
// closed on return, so the text is on hand for the next reader.
bool Write(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A missing file reads as empty, which lets a waiting comparison keep trying until the engine has
// written it.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Keeping the engine's configured privacy mode in line with the window's.
class EnginePrivacyTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    Engine::SetProjectRoot(QString());
    QFile::remove(ConfigIn(qEnvironmentVariable("KESK_HOME")));
  }

  // Whether a change is started, from what config.yaml says; no engine is needed to tell.
  void decision_data() {
    QTest::addColumn<QByteArray>("config");  // null: no file
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("changes");
    // Without a file the mode counts as local, so asking for local changes nothing.
    QTest::newRow("no file, local") << QByteArray() << "local" << false;
    QTest::newRow("no file, any") << QByteArray() << "any" << true;
    QTest::newRow("same mode") << QByteArray("model: x\nprivacy: any\n") << "any" << false;
    QTest::newRow("other mode") << QByteArray("privacy: any\n") << "local" << true;
    QTest::newRow("case counts") << QByteArray("privacy: Any\n") << "any" << true;
    QTest::newRow("blanks after the word") << QByteArray("privacy:   any  \t\n") << "any" << false;
    // Text after the word keeps the line from being read as any; the mode falls back to local, so
    // asking for local starts no change.
    QTest::newRow("comment after the word") << QByteArray("privacy: any # mine\n") << "local" << false;
    QTest::newRow("second word") << QByteArray("privacy: any more\n") << "local" << false;
    QTest::newRow("quoted value") << QByteArray("privacy: \"any\"\n") << "any" << true;
    QTest::newRow("indented line") << QByteArray("ai:\n  privacy: any\n") << "local" << false;
    QTest::newRow("first line counts") << QByteArray("privacy: any\nprivacy: public\n") << "any" << false;
    // The blanks skipped after the colon include a line feed, so the word is found one line down.
    QTest::newRow("word on the next line") << QByteArray("privacy:\nany\n") << "any" << false;
    QTest::newRow("no line feed at the end") << QByteArray("privacy: public") << "public" << false;
  }
  void decision() {
    QFETCH(QByteArray, config);
    QFETCH(QString, wanted);
    // Null means that no file is written at all, which differs from writing an empty one.
    if (!config.isNull()) QVERIFY(Write(ConfigIn(qEnvironmentVariable("KESK_HOME")), config));
    QTemporaryDir empty;
    ProgramFolder seam(empty.path());
    QObject owner;
    QTEST(Engine::HoldPrivacy(&owner, wanted), "changes");
  }

  void emptyKeskHomeMeansHomeFolder() {
    // config.yaml in the home folder is overwritten here and deleted at the end, so the test must
    // run with a home of its own.
    const QString dotKesk = QDir::home().filePath(".kesk");
    QVERIFY(QDir().mkpath(dotKesk));
    QVERIFY(Write(ConfigIn(dotKesk), "privacy: any\n"));
    QVERIFY(Write(ConfigIn(qEnvironmentVariable("KESK_HOME")), "privacy: public\n"));
    QTemporaryDir empty;
    ProgramFolder seam(empty.path());
    QObject owner;
    QVERIFY(Engine::HoldPrivacy(&owner, "any"));
    // The two files disagree on purpose: KESK_HOME's says public and the home folder's says any.
    // Both answers below would be the other way round if the first file were still read.
    Env env{{"KESK_HOME", ""}};
    QVERIFY(!Engine::HoldPrivacy(&owner, "any"));
    QVERIFY(Engine::HoldPrivacy(&owner, "public"));
    QVERIFY(QFile::remove(ConfigIn(dotKesk)));
  }

  // The engine really changes its file, and the next call finds the mode in it.
  void engineChangesItsConfig() {
    const QString config = ConfigIn(qEnvironmentVariable("KESK_HOME"));
    QVERIFY(Write(config, "model: small\nprivacy: local\nbudget: 3\n"));
    QObject owner;
    QVERIFY(Engine::HoldPrivacy(&owner, "any"));
    // HoldPrivacy returns before the file has changed, so this waits. The neighbouring lines and
    // their order must survive.
    QTRY_COMPARE(Read(config), QByteArray("model: small\nprivacy: any\nbudget: 3\n"));
    QVERIFY(!Engine::HoldPrivacy(&owner, "any"));

    QVERIFY(QFile::remove(config));
    QVERIFY(Engine::HoldPrivacy(&owner, "public"));
    QTRY_COMPARE(Read(config), QByteArray("privacy: public\n"));
    // The file can be complete before its child is let go, so the test waits for that too.
    QTRY_COMPARE(Engine::ChildrenHeld(), 0);
  }

  void engineRefusesOtherModes() {
    const QString config = ConfigIn(qEnvironmentVariable("KESK_HOME"));
    QVERIFY(Write(config, "privacy: local\n"));
    QObject owner;
    Replies replies;
    Engine::RunJsonAsync(&owner, {"config", "set", "privacy", "everywhere"}, replies.Catch(), 30000);
    QTRY_COMPARE(replies.got.size(), 1);
    // A refusal is still a finished run: ran is true and the exit code tells that it failed.
    QVERIFY(replies.got.first().ran);
    QVERIFY(replies.got.first().exitCode != 0);
    QCOMPARE(replies.got.first().sentence(), QString("privacy is local, public or any, not everywhere"));
    QCOMPARE(Read(config), QByteArray("privacy: local\n"));
  }
};

KESK_TEST(EnginePrivacyTest)
#include "EnginePrivacyTest.moc"
